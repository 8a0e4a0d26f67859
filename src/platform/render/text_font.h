#pragma once
// The font library under the text cache (detail of the render module): SDL_ttf on the desktop
// (text_font_sdl.cpp), stb_truetype in the browser (platform/web/text_font_web.cpp). A font is
// one pixel size of the game's font file.
#include "platform/render/raster.h"

#include <string>

namespace gloam::text_font {

/// Starts the library; false with the reason.
bool start(std::string& error);
void stop();
/// The font file at that pixel size, or null with the reason.
void* open(const std::string& path, int pixelSize, std::string& error);
void close(void* font);
int lineHeight(void* font);
/// Draws the text's glyphs in white into out (premultiplied: every channel is the coverage);
/// false with the reason.
bool draw(void* font, const std::string& text, raster::Texture& out, std::string& error);

} // namespace gloam::text_font
