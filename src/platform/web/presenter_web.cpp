// The browser's canvas: the frame is copied into an ImageData of the canvas's own size, and the
// page's CSS stretches the canvas over the screen. The drawable size is the canvas's CSS size in
// device pixels (up to a budget), so the UI follows the real screen as a resized desktop window
// does.
#include "platform/render/presenter.h"
#include "platform/web/presenter_web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace gloam::render_detail {
namespace {

double lastPresentCost = 0;
int presentMode = 0;

// clang-format off
EM_JS(void, webCanvasPut, (const char* selector, const unsigned char* rgba, int width, int height), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas)
        return;
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    var p = Module.gloamPresent || (Module.gloamPresent = {});
    if (!p.ctx || p.canvas !== canvas) {
        p.canvas = canvas;
        p.ctx = canvas.getContext("2d", {alpha: false});
        p.image = null;
    }
    if (!p.image || p.image.width !== width || p.image.height !== height)
        p.image = p.ctx.createImageData(width, height);
    p.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    p.ctx.putImageData(p.image, 0, 0);
    if (Module.onFramePresented)
        Module.onFramePresented();
});

EM_JS(int, webRequestFullscreen, (int on), {
    try {
        if (on) {
            var e = document.documentElement;
            (e.requestFullscreen || e.webkitRequestFullscreen).call(e);
        } else if (document.fullscreenElement) {
            document.exitFullscreen();
        }
        return 1;
    } catch (err) {
        return 0;
    }
});
EM_JS(int, webFullscreenNow, (), {
    return (document.fullscreenElement || document.webkitFullscreenElement) ? 1 : 0;
});

// The page's safe area in CSS pixels (left, top, right, bottom), into four ints.
EM_JS(void, webSafeInsets, (double* out), {
    var s = Module.safeInsets ? Module.safeInsets() : [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i)
        HEAPF64[(out >> 3) + i] = +s[i] || 0;
});
// clang-format on

class CanvasPresenter : public Presenter {
public:
    explicit CanvasPresenter(std::string selector) : selector_(std::move(selector)) {}

    bool outputSize(int& width, int& height) const override
    {
        double cssW = 0, cssH = 0;
        if (emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW <= 0 || cssH <= 0)
            return false;
        // Sharp screens get up to this many pixels a frame, so that a phone's software raster
        // keeps its pace; the canvas stretches the rest.
        constexpr double kMaxPixels = 1280.0 * 720.0;
        const double ratio = std::max(1.0, std::min(emscripten_get_device_pixel_ratio(), std::sqrt(kMaxPixels / (cssW * cssH))));
        width = static_cast<int>(std::floor(cssW * ratio));
        height = static_cast<int>(std::floor(cssH * ratio));
        return width > 0 && height > 0;
    }

    void safeInsets(int& left, int& top, int& right, int& bottom) const override
    {
        double cssW = 0, cssH = 0;
        int w = 0, h = 0;
        double css[4] = {0, 0, 0, 0};
        if (emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW <= 0 ||
            !outputSize(w, h)) {
            left = top = right = bottom = 0;
            return;
        }
        webSafeInsets(css);
        const double ratio = static_cast<double>(w) / cssW;
        left = static_cast<int>(std::ceil(css[0] * ratio));
        top = static_cast<int>(std::ceil(css[1] * ratio));
        right = static_cast<int>(std::ceil(css[2] * ratio));
        bottom = static_cast<int>(std::ceil(css[3] * ratio));
    }

    int fullscreenNow() const override { return webFullscreenNow(); }

    bool frameResized(int width, int height, std::string&) override
    {
        rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        return true;
    }

    void present(const std::uint32_t* argb, int width, int height, int pitch) override
    {
        const double begun = emscripten_get_now();
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (rgba_.size() != count)
            rgba_.assign(count, 0);
        // ARGB words to the canvas's R, G, B, A bytes (little-endian words ABGR).
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* from = argb + static_cast<std::ptrdiff_t>(y) * pitch;
            std::uint32_t* to = rgba_.data() + static_cast<std::ptrdiff_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = from[x];
                to[x] = 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
            }
        }
        webCanvasPut(selector_.c_str(), reinterpret_cast<const unsigned char*>(rgba_.data()), width, height);
        presentMode = 2;
        lastPresentCost = emscripten_get_now() - begun;
    }

    bool setFullscreen(bool on, std::string& error) override
    {
        if (webRequestFullscreen(on ? 1 : 0))
            return true;
        error = "the browser refused";
        return false;
    }

private:
    std::string selector_;
    std::vector<std::uint32_t> rgba_;
};

} // namespace

} // namespace gloam::render_detail

namespace gloam::web {

double lastPresentMs()
{
    return render_detail::lastPresentCost;
}

const char* presentPath()
{
    switch (render_detail::presentMode) {
    case 1: return "webgl";
    case 2: return "2d";
    default: return "none";
    }
}

} // namespace gloam::web

namespace gloam::render_detail {

std::unique_ptr<Presenter> openPresenter(const std::string& /*title*/, int /*width*/, int /*height*/, std::string& error)
{
    auto presenter = std::make_unique<CanvasPresenter>("#canvas");
    int w = 0, h = 0;
    if (!presenter->outputSize(w, h)) {
        error = "the page has no canvas #canvas with a size";
        return nullptr;
    }
    return presenter;
}

bool writePng(const std::string& path, const std::uint32_t* argb, int width, int height, int pitch, std::string& error)
{
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[static_cast<std::ptrdiff_t>(y) * pitch + x];
            rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
        }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace gloam::render_detail
