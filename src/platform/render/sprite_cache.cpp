#include "platform/render/sprite_cache.h"

#include "platform/render/frame_workers.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gloam {

namespace {

// Rows of a picture painted together on one thread: a band of its texture, packed on that thread.
constexpr int kStripRows = raster::Texture::kBandRows;

/// A size a hair over a step keeps that step: the pass that paints ahead and the frames work a
/// card's pixels out through different transforms, and their rounding must not ask a frame for a
/// picture that was never painted (a card exactly a step's size on screen).
constexpr float kStepSlack = 1e-3f;
// Must stay in ascending order: sizeStep takes the first entry that is large enough, and the last
// one is the upper limit.
constexpr std::array<int, 18> kSizes{4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048};

std::uint64_t mixKey(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The noise a dissolve eats a picture by, per texel of a width x height picture.
void dissolveNoise(std::vector<float>& out, int width, int height)
{
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    float scale = 9.0f / static_cast<float>(std::max(height, 1));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vec2 q{static_cast<float>(x) * scale, static_cast<float>(y) * scale};
            float n = art::fbm(q, 0x5eedu, 4) * 0.8f + art::hash2(x, y, 0x77u) * 0.2f;
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                std::clamp((n - 0.25f) * 2.0f, 0.0f, 1.0f);
        }
}

// The whole picture eaten in blotches from the outside in, leaving a pale ember rim at the front.
void dissolve(raster::Texture& t, const raster::Texture& whole, int step, const std::vector<float>& noise)
{
    float threshold = static_cast<float>(step) / SpriteCache::kCutSteps;
    t.format = raster::Texture::Format::Argb;
    t.width = whole.width;
    t.height = whole.height;
    t.pixels.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
    for (int y = 0; y < t.height; ++y) {
        std::uint32_t* row = t.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width);
        whole.expandRow(y, row);
        for (int x = 0; x < t.width; ++x) {
            std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x);
            std::uint32_t& p = row[x];
            if ((p >> 24) == 0)
                continue;
            float n = noise[at];
            if (n < threshold) {
                p = 0;
                continue;
            }
            float ember = 1.0f - std::clamp((n - threshold) / 0.07f, 0.0f, 1.0f);
            if (ember <= 0 || step == 0)
                continue;
            std::uint32_t a = p >> 24;
            auto blend = [&](std::uint32_t c, float target) {
                float v = static_cast<float>(c) + (target * static_cast<float>(a) - static_cast<float>(c)) * ember;
                return std::min(static_cast<std::uint32_t>(std::max(v, 0.0f)), a);
            };
            std::uint32_t r = blend((p >> 16) & 0xff, 235), g = blend((p >> 8) & 0xff, 205), b = blend(p & 0xff, 160);
            p = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

/// Hands the memory that painting took and gave back (strips, the bands of pictures repacked)
/// back to the system: the painting threads' own heaps keep it otherwise, beside the frame and
/// all that the scene in play takes afterwards.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

/// What a picture of width x height was reckoned to hold before it was painted.
std::size_t reckoned(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(std::uint32_t) +
           static_cast<std::size_t>(height) * sizeof(raster::Texture::Row);
}

} // namespace

// Rounds up, so the slightest cut already shows: 0.01 gives step 1, 0.15 gives 8, and 0.3 or more
// gives 16. The small subtraction keeps a rounding error just above a whole step from reaching the
// next one. Zero, negative and NaN values give 0.
int SpriteCache::cutStep(float cut)
{
    if (!(cut > 0))
        return 0;
    return std::clamp(static_cast<int>(std::ceil(cut / kCutGone * kCutSteps - 1e-4f)), 0, kCutSteps);
}

int SpriteCache::sizeStep(float pixels)
{
    for (int s : kSizes)
        if (static_cast<float>(s) >= pixels - kStepSlack)
            return s;
    return kSizes.back();
}

const raster::Texture& SpriteCache::picture(const art::SpriteArt& art, float widthPx, float heightPx, Vec2 units, int cutStep,
                                            long frame)
{
    return find(art, widthPx, heightPx, units, cutStep, frame).texture;
}

SpriteCache::Entry& SpriteCache::find(const art::SpriteArt& art, float widthPx, float heightPx, Vec2 units, int cutStep, long frame)
{
    int w = sizeStep(widthPx * art.detail), h = sizeStep(heightPx * art.detail);
    // Detail that keeps its real size (bricks, stones) follows the card's size in quarters of a
    // unit; everything else ignores it, so a flickering scale does not repaint the picture.
    auto quarters = [](float v) { return static_cast<std::uint64_t>(std::lround(std::min(std::fabs(v), 4000.0f) * 4.0f)); };
    std::uint64_t key = reinterpret_cast<std::uintptr_t>(&art);
    key = mixKey(key, static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint64_t>(h));
    if (art.realSize)
        key = mixKey(key, quarters(units.x) << 20 | quarters(units.y));
    key = mixKey(key, static_cast<std::uint64_t>(cutStep));
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame;
        it->second.scene = scene_;
        return it->second;
    }
    const Entry* whole = nullptr;
    if (cutStep > 0) {
        Entry& from = find(art, widthPx, heightPx, units, 0, frame);
        from.keepsNoise = true;
        whole = &from;
        dropDissolves(frame);
    }
    Entry* made = nullptr;
    if (cutStep > 0 && !spareSteps_.empty()) {
        // A step let go earlier lends its place and its memory: steady play allocates nothing.
        auto node = std::move(spareSteps_.back());
        spareSteps_.pop_back();
        node.key() = key;
        made = &entries_.insert(std::move(node)).position->second;
    } else {
        made = &entries_.emplace(key, Entry{}).first->second;
    }
    Entry& entry = *made;
    entry.lastUsed = frame;
    entry.scene = scene_;
    entry.dissolved = cutStep > 0;
    pending_.push_back({&entry, &art, w, h, units, cutStep, whole});
    if (cutStep > 0)
        ++dissolves_;
    else
        ++paints_;
    // What the picture may hold once painted (pixels and row notes), until it is.
    bytes_ += reckoned(w, h);
    if (bytes_ > budget_)
        evict(frame);
    return entry;
}

void SpriteCache::startPainting(FrameWorkers& workers)
{
    if (pending_.empty() || painting_)
        return;
    // Whole pictures first, the largest first so that no thread is left with a big one at the
    // end; then the dissolved ones, made from them.
    // (Put in order through a second list kept between frames: a dissolve's step in play
    // allocates nothing.)
    ordered_.clear();
    for (const Job& j : pending_)
        if (!j.whole)
            ordered_.push_back(j);
    wholeCount_ = ordered_.size();
    for (const Job& j : pending_)
        if (j.whole)
            ordered_.push_back(j);
    pending_.swap(ordered_);
    std::sort(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(wholeCount_),
              [](const Job& a, const Job& b) { return a.width * a.height > b.width * b.height; });

    // Painters shade each pixel from its place alone, so a picture is painted in strips of rows,
    // as many at once as there are threads, each strip on a small canvas of its own that goes
    // straight into its rows of the texture: no picture is ever held whole at full depth.
    strips_.clear();
    for (std::size_t i = 0; i < wholeCount_; ++i) {
        const Job& job = pending_[i];
        job.entry->texture.beginBands(job.width, job.height);
        for (int y = 0; y < job.height; y += kStripRows)
            strips_.push_back({i, y, std::min(y + kStripRows, job.height)});
    }
    auto paintStrip = [](void* context, int k) {
        SpriteCache& cache = *static_cast<SpriteCache*>(context);
        const Strip& strip = cache.strips_[static_cast<std::size_t>(k)];
        const Job& job = cache.pending_[strip.job];
        // Each thread takes one scratch a painting and keeps the largest strip it has painted on it.
        thread_local long run = 0;
        thread_local int slot = 0;
        if (run != cache.run_) {
            run = cache.run_;
            slot = cache.scratchTaken_.fetch_add(1);
        }
        Scratch& scratch = cache.scratch_[static_cast<std::size_t>(slot)];
        std::size_t need = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(strip.rowEnd - strip.rowBegin);
        if (scratch.canvas.size() < need) {
            scratch.canvas.resize(std::max(need, static_cast<std::size_t>(kStripRows) * 512));
            scratch.argb.resize(scratch.canvas.size());
        }
        art::Canvas rows(job.width, job.height, std::max(std::fabs(job.units.x), 1e-3f), std::max(std::fabs(job.units.y), 1e-3f),
                         0x1234u, strip.rowBegin, strip.rowEnd, scratch.canvas.data());
        rows.clearRows();
        if (job.art->paint)
            job.art->paint(rows);
        rows.toArgbRows(scratch.argb.data());
        job.entry->texture.packBand(strip.rowBegin / kStripRows, scratch.argb.data());
    };
    static std::atomic<long> runs{0};
    run_ = ++runs;
    scratch_.resize(static_cast<std::size_t>(workers.threads()));
    scratchTaken_ = 0;
    painting_ = true;
    workers.start(static_cast<int>(strips_.size()), paintStrip, this);
}

void SpriteCache::finishPainting(FrameWorkers& workers)
{
    if (!painting_)
        startPainting(workers);
    if (!painting_)
        return;
    workers.finish();
    painting_ = false;
    std::vector<Scratch>().swap(scratch_);
    for (std::size_t i = 0; i < wholeCount_; ++i) {
        raster::Texture& t = pending_[i].entry->texture;
        t.endBands();
        t.analyseWhole();
        bytes_ = bytes_ - reckoned(pending_[i].width, pending_[i].height) + t.bytes();
    }
    // The noise of every whole picture that may dissolve, once: its steps are made from it as
    // they show, at a few operations a texel.
    noisy_.clear();
    for (auto& [key, entry] : entries_)
        if (entry.keepsNoise && entry.noise.empty() && entry.texture.width > 0) {
            noisy_.push_back(&entry);
            bytes_ += static_cast<std::size_t>(entry.texture.width) * static_cast<std::size_t>(entry.texture.height) * sizeof(float);
        }
    auto noiseOne = [&](int k) {
        Entry& e = *noisy_[static_cast<std::size_t>(k)];
        dissolveNoise(e.noise, e.texture.width, e.texture.height);
    };
    workers.forEach(static_cast<int>(noisy_.size()), noiseOne);
    auto dissolveOne = [&](int k) {
        const Job& job = pending_[wholeCount_ + static_cast<std::size_t>(k)];
        raster::Texture& t = job.entry->texture;
        dissolve(t, job.whole->texture, job.cutStep, job.whole->noise);
        t.analyse();
    };
    workers.forEach(static_cast<int>(pending_.size() - wholeCount_), dissolveOne);
    if (wholeCount_ > 0)
        releaseFreedMemory();
    pending_.clear();
    strips_.clear();
}

void SpriteCache::ask(const art::SpriteArt& art, float widthPx, float heightPx, Vec2 units, Vec2 lo, Vec2 hi, int cutFrom,
                      int cutTo, long frame)
{
    // Along one axis the stretch f moves the size step and the quarter units each by steps of
    // their own; between two neighbouring steps of either, every f gives the same picture, so one
    // f inside each such stretch (and both ends) covers the whole reach.
    auto along = [&](float px, float u, float flo, float fhi, std::vector<Vec2>& out) {
        out.clear();
        out.push_back({px, u});
        if (!(fhi > flo) || px <= 0)
            return;
        thread_local std::vector<float> cuts;
        cuts.clear();
        cuts.push_back(flo);
        cuts.push_back(fhi);
        float scaled = px * art.detail;
        for (int s : kSizes) {
            float f = (static_cast<float>(s) + kStepSlack) / scaled;
            if (f > flo && f < fhi)
                cuts.push_back(f);
        }
        float au = std::fabs(u);
        if (art.realSize && au > 0)
            for (float q = std::ceil(au * flo * 4.0f - 0.5f); q <= au * fhi * 4.0f; q += 1.0f) {
                float f = (q + 0.5f) / (4.0f * au);
                if (f > flo && f < fhi)
                    cuts.push_back(f);
            }
        cuts.push_back(1.0f);
        std::sort(cuts.begin(), cuts.end());
        // Real-size art is painted for the units first asked within a quarter, so each stretch
        // is taken where a card stretching away from its size now first enters it.
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            float f = cuts[i] <= 1.0f ? cuts[i] * (1.0f - 1e-5f) : cuts[i - 1] * (1.0f + 1e-5f);
            if (f != 1.0f)
                out.push_back({px * f, u * f});
        }
    };
    // The size it shows now comes first, so that it is painted for exactly the units it has.
    along(widthPx, units.x, std::min(lo.x, 1.0f), std::max(hi.x, 1.0f), alongX_);
    along(heightPx, units.y, std::min(lo.y, 1.0f), std::max(hi.y, 1.0f), alongY_);
    for (const Vec2& x : alongX_)
        for (const Vec2& y : alongY_) {
            if (x.x < 0.5f || y.x < 0.5f)
                continue; // drawn at this size, the card is skipped
            if (cutTo > cutFrom) {
                // It may dissolve: its steps are made as they show, from the whole and its noise.
                find(art, x.x, y.x, {x.y, y.y}, 0, frame).keepsNoise = true;
                continue;
            }
            if (cutFrom < kCutSteps)
                find(art, x.x, y.x, {x.y, y.y}, cutFrom, frame);
        }
}

void SpriteCache::dropDissolves(long frame)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.dissolved || it->second.lastUsed >= frame) {
            ++it;
            continue;
        }
        bytes_ -= it->second.texture.bytes();
        auto next = std::next(it);
        // A few are kept, memory and all, for the steps that follow.
        if (spareSteps_.size() < kSpareSteps)
            spareSteps_.push_back(entries_.extract(it));
        else
            entries_.erase(it);
        it = next;
    }
}

void SpriteCache::sweep()
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.scene < scene_) {
            bytes_ -= it->second.texture.bytes() + it->second.noise.size() * sizeof(float);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteCache::evict(long frame)
{
    // Drop pictures not drawn this frame, oldest first, until back under budget; the pictures of
    // the scene in play stay, as they were painted ahead so that no frame paints one again.
    while (bytes_ > budget_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < frame && it->second.scene < scene_ &&
                (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == entries_.end())
            return;
        bytes_ -= oldest->second.texture.bytes() + oldest->second.noise.size() * sizeof(float);
        entries_.erase(oldest);
    }
}

} // namespace gloam
