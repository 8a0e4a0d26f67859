// The desktop window. It opens while the first frame's pictures are being painted on the
// worker threads (starting the video system and mapping a window take a few hundredths of a
// second), and the frame is drawn in software, so while it is the window's size it is drawn
// straight into the window's own pixels (the window surface), which open at once and hold no
// second copy of the frame; only a window larger than the frame gets an accelerated renderer that
// scales a streaming texture of the frame up (making one takes a tenth of a second on a software GL).
#include "platform/render/presenter.h"

#include "platform/core/log.h"
#include "platform/core/shared_library.h"
#include "platform/render/icon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gloam::render_detail {
namespace {

class SdlPresenter : public Presenter {
public:
    ~SdlPresenter() override
    {
        if (stream_)
            SDL_DestroyTexture(stream_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (videoStarted_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SdlPresenter(std::string title, int width, int height) : title_(std::move(title)), width_(width), height_(height) {}

    bool prepare(std::string& error) override
    {
        if (renderer_ || surface_)
            return true;
        if (failed_) {
            error = failure_;
            return false;
        }
        if (!openWindow(error) || !makeRenderer(error)) {
            failed_ = true;
            failure_ = error;
            return false;
        }
        if (streamWidth_ > 0 && !frameResized(streamWidth_, streamHeight_, error))
            return false;
        // The first showing of the window's pixels waits on the display (a hundredth of a
        // second under X); done now, with the window's own black, it is not in the first frame's way.
        if (surface_) {
            SDL_FillRect(surface_, nullptr, 0);
            SDL_UpdateWindowSurface(window_);
            return true;
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        return true;
    }

    bool outputSize(int& width, int& height) const override
    {
        int w = 0, h = 0;
        if (!window_) {
            return false; // the frame keeps the size asked for until the window is there
        } else if (renderer_ && !surface_) {
            if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
                return false;
        } else {
            // Until the renderer is made, the window's own size in pixels, which it will match.
            SDL_GetWindowSizeInPixels(window_, &w, &h);
        }
        if (w <= 0 || h <= 0)
            return false;
        width = w;
        height = h;
        return true;
    }

    bool frameResized(int width, int height, std::string& error) override
    {
        streamWidth_ = width;
        streamHeight_ = height;
        if (surface_ && needsScaling()) {
            // The window outgrew the frame (a large full screen): scaling wants the GPU.
            surface_ = nullptr;
            makeAccelerated();
            if (!renderer_) {
                failed_ = true;
                failure_ = error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
                return false;
            }
        }
        if (!renderer_)
            return true; // made with the renderer, or drawn into the window's own pixels
        if (software_ && needsScaling()) {
            // The window outgrew the frame (a large full screen): scaling wants the GPU.
            if (stream_)
                SDL_DestroyTexture(stream_);
            stream_ = nullptr;
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            makeAccelerated();
            if (!renderer_) {
                failed_ = true;
                failure_ = error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
                return false;
            }
        }
        if (stream_)
            SDL_DestroyTexture(stream_);
        // The frame is opaque: its alpha byte is ignored, so it is copied, never blended.
        stream_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!stream_) {
            error = std::string("cannot make the window's frame texture: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureBlendMode(stream_, SDL_BLENDMODE_NONE);
        return true;
    }

    std::uint32_t* framePixels(int width, int height, int& pitch) override
    {
        if (!surface_)
            return nullptr;
        // Asked anew each frame: a resized window has a new surface.
        surface_ = SDL_GetWindowSurface(window_);
        if (!surfaceFits(surface_) || surface_->w != width || surface_->h != height)
            return nullptr;
        pitch = surface_->pitch / 4;
        return static_cast<std::uint32_t*>(surface_->pixels);
    }

    void present(const std::uint32_t* argb, int width, int height, int pitch) override
    {
        std::string error;
        if (!renderer_ && !surface_ && !failed_ && !prepare(error))
            log::error("render: " + error);
        if (surface_) {
            if (!showOnSurface(argb, width, height, pitch))
                return;
            paceToDisplay();
            SDL_UpdateWindowSurface(window_);
            return;
        }
        if (!stream_)
            return;
        SDL_UpdateTexture(stream_, nullptr, argb, pitch * 4);
        if (!software_) {
            // The texture covers the whole window in software, so only a scaled one needs this.
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, stream_, nullptr, nullptr);
        if (software_)
            paceToDisplay();
        SDL_RenderPresent(renderer_);
    }

    bool setFullscreen(bool on, std::string& error) override
    {
        if (!window_) {
            error = "the window is not open yet";
            return false;
        }
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            error = SDL_GetError();
            return false;
        }
        return true;
    }

    std::uint32_t windowId() const override { return window_ ? SDL_GetWindowID(window_) : 0; }

private:
    bool openWindow(std::string& error)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start the video system: ") + SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        setIcon();
        return true;
    }

    /// The game's own icon on the window, for title bars and task switchers that do not take it
    /// from the installed menu entry.
    void setIcon()
    {
        constexpr int kSize = 64;
        std::vector<std::uint32_t> pixels = paintIcon(kSize, IconShape::Card);
        if (SDL_Surface* icon =
                SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }

    bool makeRenderer(std::string& error)
    {
        // A frame the window's size goes straight to the window's own pixels; a GPU renderer is
        // made only to scale a frame up to a larger window.
        if (needsScaling())
            makeAccelerated();
        else
            makeSoftware();
        if (!renderer_ && !surface_) {
            error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
            return false;
        }
        return true;
    }

    /// The frame is smaller than the window's drawable, so it is shown scaled up.
    bool needsScaling() const
    {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        return streamWidth_ > 0 && (streamWidth_ < w || streamHeight_ < h);
    }

    /// Pixels laid out as the frame's: a 32-bit word each, red, green and blue from the top byte down.
    static bool surfaceFits(const SDL_Surface* s)
    {
        return s && s->pixels && !SDL_MUSTLOCK(s) && s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00ff0000u &&
               s->format->Gmask == 0x0000ff00u && s->format->Bmask == 0x000000ffu && s->pitch % 4 == 0;
    }

    /// The frame onto the window's surface, where it was not drawn there already (the frame of a
    /// size the surface has not yet followed); false when there is nothing to show it on.
    bool showOnSurface(const std::uint32_t* argb, int width, int height, int pitch)
    {
        surface_ = SDL_GetWindowSurface(window_);
        if (!surfaceFits(surface_))
            return false;
        auto* to = static_cast<std::uint32_t*>(surface_->pixels);
        if (to == argb)
            return true;
        const int toPitch = surface_->pitch / 4, w = std::min(width, surface_->w), h = std::min(height, surface_->h);
        for (int y = 0; y < h; ++y)
            std::copy_n(argb + static_cast<std::ptrdiff_t>(y) * pitch, w, to + static_cast<std::ptrdiff_t>(y) * toPitch);
        return true;
    }

    void makeSoftware()
    {
        // The window's own pixels, not a hidden GPU texture standing in for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* own = SDL_GetWindowSurface(window_);
        if (surfaceFits(own)) {
            surface_ = own;
            software_ = true;
            setInterval();
            return;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = renderer_ != nullptr;
        if (!renderer_) {
            makeAccelerated();
            return;
        }
        setInterval();
    }

    void setInterval()
    {
        SDL_DisplayMode mode{};
        int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        interval_ = std::chrono::microseconds(1000000 / hz);
    }

    /// The window's pixels have no vsync: frames are shown no faster than the display shows them,
    /// so that a menu that sets no frame rate does not spin the CPU.
    void paceToDisplay()
    {
        auto now = std::chrono::steady_clock::now();
        if (lastShown_ != std::chrono::steady_clock::time_point{} && now < lastShown_ + interval_) {
            std::this_thread::sleep_until(lastShown_ + interval_);
            now = std::chrono::steady_clock::now();
        }
        lastShown_ = now;
    }

    void makeAccelerated()
    {
        // vsync paces the window to the display instead of spinning the CPU.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        software_ = false;
        if (!renderer_) {
            log::warning(std::string("render: no accelerated renderer (") + SDL_GetError() + "); presenting in software");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    }

    std::string title_;
    int width_, height_;
    std::string failure_;
    bool videoStarted_ = false;
    bool software_ = false;
    std::chrono::steady_clock::duration interval_{};
    std::chrono::steady_clock::time_point lastShown_{};
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    /// The window's own pixels, drawn into while the frame is the window's size.
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* stream_ = nullptr;
    int streamWidth_ = 0, streamHeight_ = 0;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<Presenter> openPresenter(const std::string& title, int width, int height, std::string& /*error*/)
{
    return std::make_unique<SdlPresenter>(title, width, height); // the window opens in prepare()
}

bool writePng(const std::string& path, const std::uint32_t* argb, int width, int height, int pitch, std::string& error)
{
    // SDL_image, with the image formats it pulls in, is loaded by the first screenshot only.
    static SharedLibrary library{"libSDL2_image-2.0.so.0", "libSDL2_image.so"};
    static decltype(&::IMG_SavePNG) savePng = nullptr;
    if (!savePng && !(library.open(error) && library.find("IMG_SavePNG", savePng, error)))
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height, 32, pitch * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = savePng(surface, path.c_str()) == 0;
    if (!ok)
        error = SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace gloam::render_detail
