/*
 * Turns text into pictures once and hands the same picture out again on later frames. Both text
 * and measure go through find, which looks up a hash of text and size and, on a miss, renders with
 * an open font of that size. The caller's frame number marks when entries and fonts were last used
 * and so decides what is evicted. A failure to start the library or open a font turns rendering
 * off for the life of the cache.
 */
#include "platform/render/text_cache.h"

#include "platform/core/log.h"
#include "platform/render/text_font.h"

#include <algorithm>

namespace gloam {

namespace {

constexpr std::size_t kMaxFonts = 12;

std::uint64_t textKey(std::string_view text, int size)
{
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h ^ (static_cast<std::uint64_t>(size) * 0x9e3779b97f4a7c15ull);
}

} // namespace

TextCache::TextCache(std::string fontPath, std::size_t maxEntries) : fontPath_(std::move(fontPath)), maxEntries_(maxEntries)
{
    std::string error;
    if (text_font::start(error))
        libraryStarted_ = true;
    else {
        log::error("render: the text library did not start: " + error);
        fontOk_ = false;
    }
    entries_.reserve(maxEntries_ * 2);
    fonts_.reserve(kMaxFonts);
    scratch_.reserve(256);
}

TextCache::~TextCache()
{
    // Fonts belong to the library, so they are closed before it stops.
    for (Font& f : fonts_)
        text_font::close(f.font);
    if (libraryStarted_)
        text_font::stop();
}

void* TextCache::font(int size, long frame)
{
    if (!fontOk_)
        return nullptr;
    for (Font& f : fonts_)
        if (f.size == size) {
            f.lastUsed = frame;
            return f.font;
        }
    std::string error;
    void* opened = text_font::open(fontPath_, size, error);
    if (!opened) {
        log::error("render: cannot open the font " + fontPath_ + ": " + error + "; text is not drawn");
        fontOk_ = false;
        return nullptr;
    }
    // Evicting only after the open has succeeded means a failed open costs no font. Pictures
    // outlive a closed font, as entries keep their own pixels and line height.
    if (fonts_.size() >= kMaxFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const Font& a, const Font& b) { return a.lastUsed < b.lastUsed; });
        text_font::close(oldest->font);
        fonts_.erase(oldest);
    }
    fonts_.push_back({size, opened, frame});
    return opened;
}

TextCache::Entry* TextCache::find(std::string_view text, int size, long frame)
{
    // Clamped before the key is made, so sizes 2 and 4 share one entry.
    size = std::clamp(size, 4, 400);
    std::uint64_t key = textKey(text, size);
    auto it = entries_.find(key);
    // Two texts can hash to one key, so the stored text and size decide; on a mismatch the slot is
    // rendered again for the new text.
    if (it != entries_.end() && it->second.size == size && it->second.text == text) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    void* f = font(size, frame);
    if (!f)
        return nullptr;
    if (it == entries_.end() && entries_.size() >= maxEntries_) {
        auto oldest = entries_.begin();
        for (auto e = entries_.begin(); e != entries_.end(); ++e)
            if (e->second.lastUsed < oldest->second.lastUsed)
                oldest = e;
        // Pictures shown this frame are still to be drawn: the cache grows for a frame instead.
        if (oldest->second.lastUsed < frame)
            entries_.erase(oldest);
    }
    Entry& entry = entries_[key];
    entry.text.assign(text);
    entry.size = size;
    entry.lastUsed = frame;
    entry.lineHeight = text_font::lineHeight(f);
    entry.texture = {};
    ++renders_;
    // Nothing to draw, but the line height is set: measure gives width 0 and a full line, while
    // text gives null.
    if (text.empty())
        return &entry;
    std::string error;
    if (!text_font::draw(f, entry.text, entry.texture, error)) {
        log::error("render: cannot draw the text \"" + entry.text + "\": " + error);
        // The entry stays cached without a picture, so a repeated request finds it and does not
        // log the error again.
        entry.texture = {};
        return &entry;
    }
    entry.texture.analyse();
    return &entry;
}

const raster::Texture* TextCache::text(std::string_view text, int pixelSize, long frame)
{
    Entry* e = find(text, pixelSize, frame);
    return e && e->texture.width > 0 ? &e->texture : nullptr;
}

void TextCache::measure(std::string_view text, int pixelSize, long frame, float& width, float& height)
{
    Entry* e = find(text, pixelSize, frame);
    // With no font, 4 bytes at 20 pixels measure 44 by 24.
    if (!e) {
        // Without a font, a fair guess keeps layouts sane.
        width = static_cast<float>(text.size()) * static_cast<float>(pixelSize) * 0.55f;
        height = static_cast<float>(pixelSize) * 1.2f;
        return;
    }
    width = static_cast<float>(e->texture.width);
    height = static_cast<float>(e->lineHeight);
}

} // namespace gloam
