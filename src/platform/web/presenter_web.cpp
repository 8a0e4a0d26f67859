// The browser's canvas: the frame goes to it as an ImageData of the canvas's own size (or, asked
// for, as a WebGL texture), and the page's CSS stretches the canvas over the screen. The drawable
// size is the canvas's CSS size in device pixels (up to a budget), so the UI follows the real
// screen as a resized desktop window does.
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
// Binds the canvas: 1 when frames go to it through WebGL, 2 through its 2D context, 0 when there
// is neither. The 2D context takes RGBA bytes, read in place from the game's memory. Through
// WebGL (asked for by the page, ?present=webgl) a frame is one texture upload of the game's own
// pixel words, their bytes put in order by the shader, so the page's thread neither converts nor
// copies it; a lost WebGL context (a phone reclaiming its graphics memory) shows nothing until
// the browser gives it back, then is set up again. WebGL is not the default: in headless
// Chromium, where it is drawn in software, the page kept its frame rate worse with it.
EM_JS(int, webCanvasOpen, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas)
        return 0;
    var p = Module.gloamPresent = {canvas: canvas, mode: 0};
    function setUp(gl) {
        var vs = gl.createShader(gl.VERTEX_SHADER);
        gl.shaderSource(vs, "attribute vec2 at; uniform vec2 reach; varying vec2 uv;" +
            "void main() { uv = vec2((at.x + 1.0) * 0.5 * reach.x, (1.0 - at.y) * 0.5); gl_Position = vec4(at, 0.0, 1.0); }");
        gl.compileShader(vs);
        var fs = gl.createShader(gl.FRAGMENT_SHADER);
        gl.shaderSource(fs, "precision mediump float; uniform sampler2D frame; varying vec2 uv;" +
            "void main() { gl_FragColor = vec4(texture2D(frame, uv).bgr, 1.0); }");
        gl.compileShader(fs);
        var program = gl.createProgram();
        gl.attachShader(program, vs);
        gl.attachShader(program, fs);
        gl.bindAttribLocation(program, 0, "at");
        gl.linkProgram(program);
        if (!gl.getProgramParameter(program, gl.LINK_STATUS))
            return false;
        gl.useProgram(program);
        p.reach = gl.getUniformLocation(program, "reach");
        gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
        gl.enableVertexAttribArray(0);
        gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
        p.textureWidth = 0;
        p.textureHeight = 0;
        return true;
    }
    if (Module.gloamPresentMode === "webgl") {
        var gl = null;
        try {
            gl = canvas.getContext("webgl", {alpha: false, antialias: false, depth: false, stencil: false,
                                             premultipliedAlpha: false, preserveDrawingBuffer: false});
        } catch (e) {
            gl = null;
        }
        if (gl && setUp(gl)) {
            p.gl = gl;
            p.mode = 1;
            canvas.addEventListener("webglcontextlost", function (e) { e.preventDefault(); p.lost = true; });
            canvas.addEventListener("webglcontextrestored", function () { p.lost = !setUp(gl); });
            return 1;
        }
        if (gl)
            return 0; /* the canvas is WebGL's now: no 2D context can be had from it */
    }
    p.ctx = canvas.getContext("2d", {alpha: false});
    p.mode = p.ctx ? 2 : 0;
    return p.mode;
});

// One frame: through WebGL the game's pixel words (`pitch` of them a row), through 2D RGBA bytes.
EM_JS(void, webCanvasPut, (const unsigned char* pixels, int width, int height, int pitch), {
    var p = Module.gloamPresent;
    var canvas = p.canvas;
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    if (p.mode === 1) {
        var gl = p.gl;
        if (!p.lost && !gl.isContextLost()) {
            var words = HEAPU8.subarray(pixels, pixels + pitch * height * 4);
            if (p.textureWidth !== pitch || p.textureHeight !== height) {
                gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, pitch, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, words);
                p.textureWidth = pitch;
                p.textureHeight = height;
            } else {
                gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, pitch, height, gl.RGBA, gl.UNSIGNED_BYTE, words);
            }
            gl.viewport(0, 0, width, height);
            gl.uniform2f(p.reach, width / pitch, 1);
            gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
        }
    } else {
        // An image over the game's own memory, made again only when that memory grows or the
        // frame moves.
        if (!p.image || p.buffer !== HEAPU8.buffer || p.at !== pixels || p.image.width !== width || p.image.height !== height) {
            p.buffer = HEAPU8.buffer;
            p.at = pixels;
            p.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
        }
        p.ctx.putImageData(p.image, 0, 0);
    }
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
        if (mode_ == 2)
            rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        return true;
    }

    void present(const std::uint32_t* argb, int width, int height, int pitch) override
    {
        const double begun = emscripten_get_now();
        if (mode_ < 0)
            mode_ = presentMode = webCanvasOpen(selector_.c_str());
        if (mode_ == 1) {
            webCanvasPut(reinterpret_cast<const unsigned char*>(argb), width, height, pitch);
        } else if (mode_ == 2) {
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
            webCanvasPut(reinterpret_cast<const unsigned char*>(rgba_.data()), width, height, width);
        }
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
    /// How frames reach the canvas (webCanvasOpen's answer), -1 until the first.
    int mode_ = -1;
    /// The 2D context's RGBA bytes.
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
