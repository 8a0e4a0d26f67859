#pragma once
// Text pictures by (text, pixel size), rendered in white by the font library (text_font.h) and
// tinted when drawn (detail of the render module). Bounded: the least recently drawn go first, so a label that
// shows the same text every frame costs one lookup and no allocation.
#include "platform/render/raster.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gloam {

class TextCache {
public:
    explicit TextCache(std::string fontPath, std::size_t maxEntries = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The picture of the text at that pixel size, or null when it cannot be rendered (no font).
    const raster::Texture* text(std::string_view text, int pixelSize, long frame);
    /// Width and line height in pixels.
    void measure(std::string_view text, int pixelSize, long frame, float& width, float& height);
    bool fontLoaded() const { return fontOk_; }
    std::size_t count() const { return entries_.size(); }
    long renders() const { return renders_; }

private:
    struct Entry {
        std::string text;
        int size = 0;
        raster::Texture texture;
        int lineHeight = 0;
        long lastUsed = 0;
    };
    struct Font {
        int size = 0;
        void* font = nullptr; // the font library's
        long lastUsed = 0;
    };
    void* font(int size, long frame);
    Entry* find(std::string_view text, int size, long frame);

    std::string fontPath_;
    std::size_t maxEntries_;
    bool fontOk_ = true;
    bool libraryStarted_ = false;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<Font> fonts_;
    std::string scratch_;
    long renders_ = 0;
};

} // namespace gloam
