#pragma once
// Where a finished frame goes (detail of the render module): a desktop window, or a browser's
// canvas. Each build links one implementation; the frame itself is the same software raster.
#include <cstdint>
#include <memory>
#include <string>

namespace gloam::render_detail {

class Presenter {
public:
    virtual ~Presenter() = default;
    /// The drawable's size in pixels; false while it has none.
    virtual bool outputSize(int& width, int& height) const = 0;
    /// The frame changed size; false when the presenter cannot follow.
    virtual bool frameResized(int width, int height, std::string& error) = 0;
    /// Shows ARGB pixels, rows from the top, `pitch` pixels apart.
    virtual void present(const std::uint32_t* argb, int width, int height, int pitch) = 0;
    /// The pixels the presenter shows as they stand, for a frame of width x height to be drawn
    /// straight into (a window's own, while the frame is its size), `pitch` pixels a row; null
    /// where there are none, and the frame is drawn apart and handed to present. Asked again
    /// before each frame: what it gives lasts until the next present.
    virtual std::uint32_t* framePixels(int /*width*/, int /*height*/, int& /*pitch*/) { return nullptr; }
    /// False when the switch failed (the state is then unchanged).
    virtual bool setFullscreen(bool on, std::string& error) = 0;
    /// Finishes what is slow to open (a window's renderer), done by itself at the first present;
    /// the first frame calls it while its pictures are being painted. False with error set.
    virtual bool prepare(std::string& /*error*/) { return true; }
    /// The safe area's bands along the edges (left, top, right, bottom), in the pixels of
    /// outputSize; none by default.
    virtual void safeInsets(int& left, int& top, int& right, int& bottom) const { left = top = right = bottom = 0; }
    /// Whether the drawable fills the screen as the platform now has it; -1 where only the
    /// presenter's own switches tell (a desktop window).
    virtual int fullscreenNow() const { return -1; }
    /// The platform's window id, 0 where there is none.
    virtual std::uint32_t windowId() const { return 0; }
};

/// Opens the window (desktop) or binds the page's canvas (browser); null with error set.
std::unique_ptr<Presenter> openPresenter(const std::string& title, int width, int height, std::string& error);

/// Writes ARGB pixels as a PNG file; false with error set.
bool writePng(const std::string& path, const std::uint32_t* argb, int width, int height, int pitch, std::string& error);

} // namespace gloam::render_detail
