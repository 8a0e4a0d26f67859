/*
 * Hands out references to cached pictures before they hold any pixels. A lookup that misses adds
 * an empty entry and queues a job; startPainting sets the workers on the whole pictures, and
 * finishPainting waits for them, fills the textures and then makes the dissolved ones from copies.
 * Jobs hold plain pointers into the map, which stay valid because an unordered_map does not move
 * its elements when it grows. New pictures must not be asked for between the two halves, since the
 * workers are reading the job list that a lookup appends to.
 */
#include "platform/render/sprite_cache.h"

#include "platform/render/frame_workers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gloam {

namespace {

// Must stay in ascending order: sizeStep takes the first entry that is large enough, and the last
// one is the upper limit.
constexpr std::array<int, 18> kSizes{4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048};

std::uint64_t mixKey(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Eats the picture in blotches from the outside in, leaving a pale ember rim at the front.
void dissolve(raster::Texture& t, int step)
{
    float threshold = static_cast<float>(step) / SpriteCache::kCutSteps;
    // The height spans nine units of noise at every cached size, so the large blotches keep their
    // proportions whether the picture has 64 rows or 512.
    float scale = 9.0f / static_cast<float>(std::max(t.height, 1));
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            std::uint32_t& p = t.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)];
            if ((p >> 24) == 0)
                continue;
            Vec2 q{static_cast<float>(x) * scale, static_cast<float>(y) * scale};
            float n = art::fbm(q, 0x5eedu, 4) * 0.8f + art::hash2(x, y, 0x77u) * 0.2f;
            // Stretches noise from 0.25 to 0.75 over the full range. At step 8 the threshold is
            // 0.5, so 0.45 becomes 0.4 and is cleared, while 0.6 becomes 0.7 and stays.
            n = std::clamp((n - 0.25f) * 2.0f, 0.0f, 1.0f);
            if (n < threshold) {
                p = 0;
                continue;
            }
            float ember = 1.0f - std::clamp((n - threshold) / 0.07f, 0.0f, 1.0f);
            // At step 0 the threshold is 0, so without the second test a pixel whose noise is 0
            // would still be tinted.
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

// 100 pixels give 128; zero or less gives 4, and anything above 2048 stays at 2048, to be scaled
// up when drawn.
int SpriteCache::sizeStep(float pixels)
{
    for (int s : kSizes)
        if (static_cast<float>(s) >= pixels)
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
    // The art counts by its address, not its contents, so it has to stay in place while its
    // pictures are cached.
    std::uint64_t key = reinterpret_cast<std::uintptr_t>(&art);
    key = mixKey(key, static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint64_t>(h));
    // 2.5 by 1.25 units become 10 and 5. The cap of 4000 keeps a value within 16000, below the 20
    // bits of the shift, so the two never overlap.
    if (art.realSize)
        key = mixKey(key, quarters(units.x) << 20 | quarters(units.y));
    key = mixKey(key, static_cast<std::uint64_t>(cutStep));
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame;
        return it->second;
    }
    // Looked up before the dissolved entry is added, which also stamps the whole picture with this
    // frame and so keeps it from eviction until it has been copied.
    const Entry* whole = cutStep > 0 ? &find(art, widthPx, heightPx, units, 0, frame) : nullptr;
    auto [placed, _] = entries_.emplace(key, Entry{});
    Entry& entry = placed->second;
    entry.lastUsed = frame;
    pending_.push_back({&entry, &art, w, h, units, cutStep, whole});
    ++paints_;
    // What the picture will hold once painted (pixels and row notes).
    bytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * sizeof(std::uint32_t) +
              static_cast<std::size_t>(h) * sizeof(raster::Texture::Row);
    // The new entry already carries this frame's number, so evict passes over it and the reference
    // returned below stays good.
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
    auto firstDissolved = std::stable_partition(pending_.begin(), pending_.end(), [](const Job& j) { return !j.whole; });
    std::sort(pending_.begin(), firstDissolved, [](const Job& a, const Job& b) { return a.width * a.height > b.width * b.height; });
    wholeCount_ = static_cast<std::size_t>(firstDissolved - pending_.begin());

    // Painters shade each pixel from its place alone, so a picture is painted in strips of rows,
    // as many at once as there are threads.
    constexpr int kStripRows = 24;
    canvases_.clear();
    strips_.clear();
    for (std::size_t i = 0; i < wholeCount_; ++i) {
        const Job& job = pending_[i];
        canvases_.push_back(std::make_unique<art::Canvas>(job.width, job.height, std::max(std::fabs(job.units.x), 1e-3f),
                                                          std::max(std::fabs(job.units.y), 1e-3f), 0x1234u, false));
        // The last strip is cut short: 64 rows give 0 to 24, 24 to 48 and 48 to 64. No two strips
        // share a row, so threads can work on one canvas together.
        for (int y = 0; y < job.height; y += kStripRows)
            strips_.push_back({i, y, std::min(y + kStripRows, job.height)});
    }
    auto paintStrip = [](void* context, int k) {
        SpriteCache& cache = *static_cast<SpriteCache*>(context);
        const Strip& strip = cache.strips_[static_cast<std::size_t>(k)];
        const Job& job = cache.pending_[strip.job];
        art::Canvas rows(*cache.canvases_[strip.job], strip.rowBegin, strip.rowEnd);
        rows.clearRows();
        if (job.art->paint)
            job.art->paint(rows);
    };
    // Set even when there are no strips, as when each job dissolves a picture already cached;
    // finishPainting still has those to make.
    painting_ = true;
    workers.start(static_cast<int>(strips_.size()), paintStrip, this);
}

void SpriteCache::finishPainting(FrameWorkers& workers)
{
    // A caller may skip startPainting; if nothing is queued either, the flag stays off and there
    // is nothing to finish.
    if (!painting_)
        startPainting(workers);
    if (!painting_)
        return;
    workers.finish();
    painting_ = false;
    auto finish = [&](int k) {
        std::size_t i = static_cast<std::size_t>(k);
        canvases_[i]->toTexture(pending_[i].entry->texture);
        canvases_[i].reset();
    };
    workers.forEach(static_cast<int>(wholeCount_), finish);
    // Runs only after the whole textures are filled, as it copies them. Working on a copy leaves
    // the whole picture intact for other steps.
    auto dissolveOne = [&](int k) {
        const Job& job = pending_[wholeCount_ + static_cast<std::size_t>(k)];
        raster::Texture& t = job.entry->texture;
        t = job.whole->texture;
        dissolve(t, job.cutStep);
        t.analyse();
    };
    workers.forEach(static_cast<int>(pending_.size() - wholeCount_), dissolveOne);
    pending_.clear();
    canvases_.clear();
    strips_.clear();
}

// Pictures stamped with the current frame are kept even if they alone exceed the budget, so the
// cache can stay over it until a later frame.
void SpriteCache::evict(long frame)
{
    // Drop pictures not drawn this frame, oldest first, until back under budget.
    while (bytes_ > budget_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < frame && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == entries_.end())
            return;
        bytes_ -= oldest->second.texture.bytes();
        entries_.erase(oldest);
    }
}

} // namespace gloam
