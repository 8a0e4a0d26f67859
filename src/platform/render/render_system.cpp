#include "platform/render/render_system.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/render/camera.h"
#include "platform/render/frame_painter.h"
#include "platform/render/raster.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

namespace gloam {

namespace {

// Windows larger than this draw at this many pixels and are scaled up by the GPU.
constexpr long kMaxFramePixels = 1920L * 1080L;

template <class T>
struct Listed {
    T* drawable;
    std::uint64_t serial;
};

struct Visible {
    int order;
    float depth;
    std::uint64_t serial;
    std::size_t index;
};

std::uint32_t packColor(Color c)
{
    auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xff000000u | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

} // namespace

struct RenderSystem::Impl {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* presenter = nullptr;
    SDL_Texture* stream = nullptr;
    bool videoStarted = false;
    bool isFullscreen = false;
    SDL_Surface* frame = nullptr;
    raster::Target target;
    SpriteCache sprites;
    TextCache text{assetsDir() + "/fonts/DejaVuSans.ttf"};
    FramePainter painter{target, sprites, text};
    std::vector<Listed<WorldDrawable>> world;
    std::vector<Listed<UiDrawable>> ui;
    std::vector<Visible> visible;
    std::vector<std::string> screenshots;
    std::uint64_t serial = 0;
    bool drawing = false;
    bool listsHaveHoles = false;
    bool drawEnabled = true;
    int uiActiveHeight = 720;
    FrameStats stats;

    ~Impl()
    {
        if (frame)
            SDL_FreeSurface(frame);
        if (stream)
            SDL_DestroyTexture(stream);
        if (presenter)
            SDL_DestroyRenderer(presenter);
        if (window)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool resizeFrame(int width, int height)
    {
        width = std::max(width, 1);
        height = std::max(height, 1);
        if (frame && frame->w == width && frame->h == height)
            return true;
        if (frame)
            SDL_FreeSurface(frame);
        frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!frame) {
            log::error(std::string("render: cannot make a frame of ") + std::to_string(width) + "x" + std::to_string(height) +
                       ": " + SDL_GetError());
            return false;
        }
        target.bind(static_cast<std::uint32_t*>(frame->pixels), width, height, frame->pitch / 4);
        target.clear(0);
        if (presenter) {
            if (stream)
                SDL_DestroyTexture(stream);
            stream = SDL_CreateTexture(presenter, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!stream)
                log::error(std::string("render: cannot make the window's frame texture: ") + SDL_GetError());
        }
        return true;
    }

    /// Follows the window's drawable size (or, headless, the engine's screen).
    void syncSize()
    {
        Screen& screen = engine->screen();
        if (presenter) {
            int w = 0, h = 0;
            if (SDL_GetRendererOutputSize(presenter, &w, &h) == 0 && w > 0 && h > 0)
                screen = {w, h};
        }
        int fw = screen.width, fh = screen.height;
        long pixels = static_cast<long>(fw) * fh;
        if (pixels > kMaxFramePixels) {
            double k = std::sqrt(static_cast<double>(kMaxFramePixels) / static_cast<double>(pixels));
            fw = static_cast<int>(fw * k);
            fh = static_cast<int>(fh * k);
        }
        resizeFrame(fw, fh);
    }

    void compact()
    {
        if (!listsHaveHoles)
            return;
        world.erase(std::remove_if(world.begin(), world.end(), [](const auto& e) { return !e.drawable; }), world.end());
        ui.erase(std::remove_if(ui.begin(), ui.end(), [](const auto& e) { return !e.drawable; }), ui.end());
        listsHaveHoles = false;
    }

    void drawWorld(Camera* camera, float time)
    {
        int w = target.width(), h = target.height();
        if (!camera) {
            target.clear(0);
            return;
        }
        target.clearLater(packColor(camera->backgroundColor));
        Mat4 toPixels;
        toPixels.m[0][0] = static_cast<float>(w) * 0.5f;
        toPixels.m[1][1] = -static_cast<float>(h) * 0.5f;
        toPixels.m[3][0] = static_cast<float>(w) * 0.5f;
        toPixels.m[3][1] = static_cast<float>(h) * 0.5f;
        Mat4 view = toPixels * camera->projectionMatrix() * camera->worldToCameraMatrix();
        float ppu = static_cast<float>(h) / (2.0f * std::max(camera->orthographicSize, 1e-4f));
        painter.beginPass(view, ppu, engine->time().frameCount(), time);

        visible.clear();
        for (std::size_t i = 0; i < world.size(); ++i) {
            WorldDrawable* d = world[i].drawable;
            if (!d)
                continue;
            Vec3 lo, hi;
            d->worldBounds(lo, hi);
            if (!camera->cullingVolumeOverlaps(lo, hi)) {
                ++stats.worldCulled;
                continue;
            }
            visible.push_back({d->sortingOrder(), d->sortDepth(), world[i].serial, i});
        }
        std::sort(visible.begin(), visible.end(), [](const Visible& a, const Visible& b) {
            if (a.order != b.order)
                return a.order < b.order;
            if (a.depth != b.depth)
                return a.depth > b.depth;
            return a.serial < b.serial;
        });
        for (const Visible& v : visible)
            if (WorldDrawable* d = world[v.index].drawable) {
                d->drawWorld(painter);
                ++stats.worldDrawn;
            }
    }

    void drawUi(float time)
    {
        target.settleClear();
        int w = target.width(), h = target.height();
        float scale = static_cast<float>(h) / static_cast<float>(std::max(uiActiveHeight, 1));
        Mat4 view;
        view.m[0][0] = scale;
        view.m[1][1] = -scale;
        view.m[3][0] = static_cast<float>(w) * 0.5f;
        view.m[3][1] = static_cast<float>(h) * 0.5f;
        painter.beginPass(view, scale, engine->time().frameCount(), time);
        visible.clear();
        for (std::size_t i = 0; i < ui.size(); ++i)
            if (UiDrawable* d = ui[i].drawable)
                visible.push_back({d->uiDepth(), 0, ui[i].serial, i});
        std::sort(visible.begin(), visible.end(), [](const Visible& a, const Visible& b) {
            return a.order != b.order ? a.order < b.order : a.serial < b.serial;
        });
        for (const Visible& v : visible)
            if (UiDrawable* d = ui[v.index].drawable) {
                d->drawUi(painter);
                ++stats.uiDrawn;
            }
    }

    void writeScreenshots()
    {
        for (const std::string& path : screenshots) {
            if (IMG_SavePNG(frame, path.c_str()) != 0)
                log::error("render: cannot write the screenshot " + path + ": " + IMG_GetError());
            else
                log::info("render: screenshot " + path + " (" + std::to_string(frame->w) + "x" + std::to_string(frame->h) + ")");
        }
        screenshots.clear();
    }

    void present()
    {
        if (!presenter || !stream)
            return;
        SDL_UpdateTexture(stream, nullptr, frame->pixels, frame->pitch);
        SDL_SetRenderDrawColor(presenter, 0, 0, 0, 255);
        SDL_RenderClear(presenter);
        SDL_RenderCopy(presenter, stream, nullptr, nullptr);
        SDL_RenderPresent(presenter);
    }
};

RenderSystem::RenderSystem(std::unique_ptr<Impl> impl) : impl_(std::move(impl))
{
    impl_->world.reserve(1024);
    impl_->ui.reserve(512);
    impl_->visible.reserve(1024);
}

RenderSystem::~RenderSystem() = default;

std::unique_ptr<RenderSystem> RenderSystem::createHeadless(int width, int height)
{
    auto impl = std::make_unique<Impl>();
    if (!impl->resizeFrame(width, height))
        return nullptr;
    return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(impl)));
}

std::unique_ptr<RenderSystem> RenderSystem::createWindowed(const std::string& title, int width, int height, std::string& error)
{
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    impl->videoStarted = true;
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // vsync paces the window to the display instead of spinning the CPU.
    impl->presenter = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->presenter) {
        log::warning(std::string("render: no accelerated renderer (") + SDL_GetError() + "); presenting in software");
        impl->presenter = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->presenter) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    int w = width, h = height;
    SDL_GetRendererOutputSize(impl->presenter, &w, &h);
    if (!impl->resizeFrame(w, h)) {
        error = "cannot make the frame";
        return nullptr;
    }
    return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(impl)));
}

void RenderSystem::attach(Engine& engine)
{
    if (impl_->engine == &engine)
        return;
    impl_->engine = &engine;
    int w = 0, h = 0;
    if (impl_->presenter && SDL_GetRendererOutputSize(impl_->presenter, &w, &h) == 0 && w > 0 && h > 0)
        engine.screen() = {w, h};
    else if (!impl_->presenter && impl_->frame)
        engine.screen() = {impl_->frame->w, impl_->frame->h};
}

void RenderSystem::addWorld(WorldDrawable* drawable)
{
    if (!drawable)
        return;
    for (const auto& e : impl_->world)
        if (e.drawable == drawable)
            return;
    impl_->world.push_back({drawable, impl_->serial++});
}

void RenderSystem::removeWorld(WorldDrawable* drawable)
{
    for (auto& e : impl_->world)
        if (e.drawable == drawable) {
            e.drawable = nullptr;
            impl_->listsHaveHoles = true;
        }
    if (!impl_->drawing)
        impl_->compact();
}

void RenderSystem::addUi(UiDrawable* drawable)
{
    if (!drawable)
        return;
    for (const auto& e : impl_->ui)
        if (e.drawable == drawable)
            return;
    impl_->ui.push_back({drawable, impl_->serial++});
}

void RenderSystem::removeUi(UiDrawable* drawable)
{
    for (auto& e : impl_->ui)
        if (e.drawable == drawable) {
            e.drawable = nullptr;
            impl_->listsHaveHoles = true;
        }
    if (!impl_->drawing)
        impl_->compact();
}

void RenderSystem::requestScreenshot(std::string pngPath) { impl_->screenshots.push_back(std::move(pngPath)); }
bool RenderSystem::screenshotPending() const { return !impl_->screenshots.empty(); }
void RenderSystem::setDrawEnabled(bool enabled) { impl_->drawEnabled = enabled; }
bool RenderSystem::drawEnabled() const { return impl_->drawEnabled; }
void RenderSystem::setUiActiveHeight(int height) { impl_->uiActiveHeight = std::max(height, 1); }
int RenderSystem::uiActiveHeight() const { return impl_->uiActiveHeight; }

float RenderSystem::uiScale() const
{
    return static_cast<float>(impl_->target.height()) / static_cast<float>(impl_->uiActiveHeight);
}

bool RenderSystem::windowed() const { return impl_->window != nullptr; }
std::uint32_t RenderSystem::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

void RenderSystem::toggleFullscreen()
{
    if (!impl_->window)
        return;
    impl_->isFullscreen = !impl_->isFullscreen;
    if (SDL_SetWindowFullscreen(impl_->window, impl_->isFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("render: cannot switch fullscreen: ") + SDL_GetError());
        impl_->isFullscreen = !impl_->isFullscreen;
    }
}

bool RenderSystem::fullscreen() const { return impl_->isFullscreen; }
int RenderSystem::frameWidth() const { return impl_->target.width(); }
int RenderSystem::frameHeight() const { return impl_->target.height(); }

std::uint32_t RenderSystem::pixel(int x, int y) const
{
    const raster::Target& t = impl_->target;
    if (!impl_->frame || x < 0 || y < 0 || x >= t.width() || y >= t.height())
        return 0;
    return t.pixels()[static_cast<std::ptrdiff_t>(y) * (impl_->frame->pitch / 4) + x];
}

const RenderSystem::FrameStats& RenderSystem::lastFrame() const { return impl_->stats; }

void RenderSystem::sceneLoaded(Scene& scene)
{
    if (!impl_->engine)
        attach(scene.engine());
}

void RenderSystem::render()
{
    Impl& s = *impl_;
    if (!s.engine) {
        if (!Engine::current())
            return;
        attach(*Engine::current());
    }
    s.stats = {};
    s.stats.frame = s.engine->time().frameCount();
    if (!s.drawEnabled && s.screenshots.empty())
        return;
    s.syncSize();
    if (!s.frame)
        return;
    s.stats.rasterised = true;
    s.target.stats() = {};
    long paintsBefore = s.sprites.paints();
    float time = s.engine->time().realtimeSinceStartup();
    s.drawing = true;
    s.drawWorld(Camera::main(*s.engine), time);
    s.drawUi(time);
    s.drawing = false;
    s.compact();
    s.stats.pixels = s.target.stats().pixels;
    s.stats.picturesPainted = s.sprites.paints() - paintsBefore;
    if (!s.screenshots.empty())
        s.writeScreenshots();
    s.present();
}

std::uint32_t RenderSystem::artSeed(std::string_view objectName, std::size_t place)
{
    std::uint32_t h = 2166136261u;
    for (char c : objectName)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ^ (static_cast<std::uint32_t>(place) * 0x9e3779b1u);
}

std::string defaultScreenshotPath(const std::string& folder)
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = std::filesystem::path(folder) / ("gloam-" + std::string(stamp));
    std::string path = base.string() + ".png";
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = base.string() + "-" + std::to_string(n) + ".png";
    return path;
}

} // namespace gloam
