#include "platform/render/render_system.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/render/camera.h"
#include "platform/render/frame_painter.h"
#include "platform/render/frame_workers.h"
#include "platform/render/presenter.h"
#include "platform/render/raster.h"
#include "platform/render/scale_reach.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace gloam {

namespace {

// Windows larger than this draw at this many pixels and are scaled up by the GPU.
constexpr long kMaxFramePixels = 1920L * 1080L;
// Rows drawn together by one worker, and the most bands a frame is cut into.
constexpr int kBandRows = 32;
// A frame taller than 64 * 32 = 2048 rows gets taller bands, not more of them.
constexpr std::size_t kMaxBands = 64;

// Set while the program loads, before main, after the libraries were linked in.
const std::chrono::steady_clock::time_point kLoaded = std::chrono::steady_clock::now();

/// Milliseconds since the process was started. Linux says when in clock ticks since boot,
/// rounded down, so this never understates the wait (the linking of the libraries included);
/// elsewhere it counts from the program's own load.
double msSinceLaunch()
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    std::size_t close = line.rfind(')'); // the program's name may hold spaces and brackets
    if (close != std::string::npos) {
        std::istringstream fields(line.substr(close + 1));
        std::string field;
        // The start time is the 22nd field; the state, the 3rd, follows the name.
        for (int i = 3; i <= 22 && (fields >> field); ++i)
            if (i == 22) {
                timespec now{};
                // The start time counts clock ticks, so it is scaled by the tick rate: at 100
                // ticks a second, 12345 ticks become 123450 ms.
                long ticks = sysconf(_SC_CLK_TCK);
                char* end = nullptr;
                double started = std::strtod(field.c_str(), &end);
                if (end != field.c_str() && ticks > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0)
                    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6 -
                           started * 1e3 / static_cast<double>(ticks);
            }
    }
#endif
    // Also reached on Linux when the process entry cannot be read or parsed.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded).count();
}

// A registered drawable, not owned. A null pointer marks an entry removed but not yet compacted
// away; serial records registration order and settles ties in sorting.
template <class T>
struct Listed {
    T* drawable;
    std::uint64_t serial;
};

// Sort key for one drawable in the current pass. It keeps an index instead of the pointer, so that
// a drawable removed by an earlier one's draw call is found null and skipped.
struct Visible {
    int order;
    float depth;
    std::uint64_t serial;
    std::size_t index;
};

// Alpha is forced to 255, whatever the colour's own. Channels are clamped and rounded to nearest:
// 0.5 gives 127.5 + 0.5 = 128.
std::uint32_t packColor(Color c)
{
    auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xff000000u | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

} // namespace

struct RenderSystem::Impl {
    Engine* engine = nullptr;
    std::unique_ptr<render_detail::Presenter> presenter;
    bool presented = false;
    bool presenterReady = false;
    std::string windowError;
    bool isFullscreen = false;
    /// The frame, where the presenter has no pixels of its own to draw it into.
    std::vector<std::uint32_t> frame;
    int frameWidth = 0, frameHeight = 0;
    /// Where this frame is drawn, `pitch` pixels a row: the window's own pixels, or frame.
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    raster::Target target;
    raster::DrawList list;
    SpriteCache sprites;
    TextCache text{assetsDir() + "/fonts/DejaVuSans.ttf"};
    FramePainter painter{list, sprites, text};
    FrameWorkers workers;
    std::vector<raster::Target> bands;
    std::vector<Listed<WorldDrawable>> world;
    std::vector<Listed<UiDrawable>> ui;
    std::vector<Visible> visible;
    std::vector<std::string> screenshots;
    int screenshotsFailed = 0;
    std::uint64_t serial = 0;
    bool drawing = false;
    bool listsHaveHoles = false;
    bool drawEnabled = true;
    int uiActiveHeight = 720;
    FrameStats stats;
    ScaleReach reach;
    struct Expected {
        const GameObject* object;
        Vec2 lo, hi;
    };
    std::vector<Expected> expected;
    /// The scene in play has had its pictures painted ahead.
    bool prepared = false;

    bool resizeFrame(int width, int height)
    {
        width = std::max(width, 1);
        height = std::max(height, 1);
        if (frameWidth == width && frameHeight == height)
            return true;
        // Every picture shows at another size now.
        prepared = false;
        frameWidth = width;
        frameHeight = height;
        // Made, or found in the window, when the first frame at this size is drawn.
        std::vector<std::uint32_t>().swap(frame);
        pixels = nullptr;
        target.bind(nullptr, width, height, width);
        std::string error;
        if (presenter && !presenter->frameResized(width, height, error))
            log::error("render: " + error);
        return true;
    }

    /// Follows the window's drawable size (or, headless, the engine's screen).
    void syncSize()
    {
        Screen& screen = engine->screen();
        if (presenter) {
            int w = 0, h = 0;
            if (presenter->outputSize(w, h)) {
                screen.width = w;
                screen.height = h;
                presenter->safeInsets(screen.safeLeft, screen.safeTop, screen.safeRight, screen.safeBottom);
            }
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

    // Closes the holes left by removals, keeping the order of the rest. It shifts entries, so it
    // must not run while visible is being walked.
    void compact()
    {
        if (!listsHaveHoles)
            return;
        world.erase(std::remove_if(world.begin(), world.end(), [](const auto& e) { return !e.drawable; }), world.end());
        ui.erase(std::remove_if(ui.begin(), ui.end(), [](const auto& e) { return !e.drawable; }), ui.end());
        listsHaveHoles = false;
    }

    void beginWorldPass(const Camera& camera, float time)
    {
        int w = target.width(), h = target.height();
        Mat4 toPixels;
        toPixels.m[0][0] = static_cast<float>(w) * 0.5f;
        toPixels.m[1][1] = -static_cast<float>(h) * 0.5f;
        toPixels.m[3][0] = static_cast<float>(w) * 0.5f;
        toPixels.m[3][1] = static_cast<float>(h) * 0.5f;
        Mat4 view = toPixels * camera.projectionMatrix() * camera.worldToCameraMatrix();
        float ppu = static_cast<float>(h) / (2.0f * std::max(camera.orthographicSize, 1e-4f));
        painter.beginPass(view, ppu, engine->time().frameCount(), time);
    }

    void beginUiPass(float time)
    {
        int w = target.width(), h = target.height();
        float scale = static_cast<float>(h) / static_cast<float>(std::max(uiActiveHeight, 1));
        Mat4 view;
        view.m[0][0] = scale;
        view.m[1][1] = -scale;
        view.m[3][0] = static_cast<float>(w) * 0.5f;
        view.m[3][1] = static_cast<float>(h) * 0.5f;
        painter.beginPass(view, scale, engine->time().frameCount(), time);
    }

    /// Paints every picture the scenes can show before the first frame: every drawable of every
    /// object, inactive and out of sight ones too, at each size the clips can stretch it to and,
    /// where its material dissolves, at every step of the dissolve. Pictures of the scene before
    /// that this one does not show are let go. While a scene loads, it is then drawn once ahead.
    void prepare(bool loading)
    {
        prepared = true;
        syncSize();
        Scene* scenes[] = {&engine->persistentScene(), &engine->activeScene()};
        reach.clear();
        for (Scene* scene : scenes)
            reach.collect(*scene);
        for (const Expected& e : expected)
            reach.add(*e.object, e.lo, e.hi);
        sprites.beginScene();
        float time = engine->time().realtimeSinceStartup();
        painter.setPreparing(true);
        auto drawAll = [&](auto&& drawOne) {
            for (Scene* scene : scenes)
                for (const auto& object : scene->objects()) {
                    if (object->destroyed())
                        continue;
                    Vec2 lo, hi;
                    reach.factors(*object, lo, hi);
                    painter.setReach(lo, hi);
                    for (const auto& component : object->components())
                        drawOne(*component);
                }
        };
        if (Camera* camera = Camera::main(*engine)) {
            beginWorldPass(*camera, time);
            drawAll([&](Component& c) {
                if (auto* d = dynamic_cast<WorldDrawable*>(&c))
                    d->drawWorld(painter);
            });
        }
        beginUiPass(time);
        drawAll([&](Component& c) {
            if (auto* d = dynamic_cast<UiDrawable*>(&c))
                d->drawUi(painter);
        });
        painter.setPreparing(false);
        painter.setReach({1, 1}, {1, 1});
        sprites.sweep();
        paintPictures();
        // A window that has shown nothing yet shows its first frame sooner instead: there the
        // wait for the first picture counts, not what that frame costs.
        if (loading && (!presenter || presented))
            rehearse(time);
    }

    /// Draws the scene as it stands, off screen and with nothing hidden beneath the opening
    /// cover, twice: the first pass settles the list's storage and what drawables build on their
    /// first draw, the second leaves the pictures of the first view and the drawing code in the
    /// caches. The first frame then costs what the next ones do, instead of twice as much under
    /// a nearly black cover.
    void rehearse(float time)
    {
        for (int pass = 0; pass < 2; ++pass) {
            list.reset();
            drawing = true;
            drawWorld(Camera::main(*engine), time);
            drawUi(time);
            drawing = false;
            rasterise(false);
            compact();
        }
        list.reset();
        stats = {};
        target.stats() = {};
    }

    /// Paints the pictures asked for; the window opens meanwhile, the first time.
    void paintPictures()
    {
        sprites.startPainting(workers);
        if (presenter && !presenterReady) {
            // The window opens while the first frame's pictures are painted.
            presenterReady = true;
            if (!presenter->prepare(windowError)) {
                log::error("render: " + windowError);
                engine->quit();
            }
        }
        sprites.finishPainting(workers);
    }

    void drawWorld(Camera* camera, float time)
    {
        if (!camera) {
            list.clear(0);
            return;
        }
        list.clearLater(packColor(camera->backgroundColor));
        beginWorldPass(*camera, time);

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
        list.settleClear();
        beginUiPass(time);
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

    /// Where the frame is drawn: straight into the window's own pixels where the presenter has
    /// them at the frame's size, else into a frame of its own, made only then, so that a window
    /// holds no second copy of the frame.
    void bindFrame()
    {
        int shownPitch = 0;
        std::uint32_t* shown = presenter ? presenter->framePixels(frameWidth, frameHeight, shownPitch) : nullptr;
        if (shown) {
            if (!frame.empty())
                std::vector<std::uint32_t>().swap(frame);
            pixels = shown;
            pitch = shownPitch;
        } else {
            const std::size_t count = static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(frameHeight);
            if (frame.size() != count)
                frame.assign(count, 0);
            pixels = frame.data();
            pitch = frameWidth;
        }
        target.bind(pixels, frameWidth, frameHeight, pitch);
    }

    /// Paints the pictures the frame asked for, then draws what was recorded in bands of rows,
    /// as many at once as there are workers.
    void rasterise(bool hideCovered = true)
    {
        paintPictures();
        bindFrame();
        int h = frameHeight;
        // Bands of a few dozen rows keep what they blend in the core's cache.
        int count = std::clamp(h / kBandRows, 1, static_cast<int>(bands.size()));
        auto band = [&](int i) {
            raster::Target& t = bands[static_cast<std::size_t>(i)];
            t.bind(pixels, frameWidth, frameHeight, pitch);
            t.clipRows(static_cast<int>(static_cast<long>(h) * i / count), static_cast<int>(static_cast<long>(h) * (i + 1) / count));
            t.stats() = {};
            list.replay(t, hideCovered);
        };
        workers.forEach(count, band);
        raster::Stats& total = target.stats();
        for (int i = 0; i < count; ++i)
            total.pixels += bands[static_cast<std::size_t>(i)].stats().pixels;
    }

    void writeScreenshots()
    {
        for (const std::string& path : screenshots) {
            std::string error;
            if (!render_detail::writePng(path, pixels, frameWidth, frameHeight, pitch, error)) {
                log::error("render: cannot write the screenshot " + path + ": " + error);
                ++screenshotsFailed;
            } else {
                log::info("render: screenshot " + path + " (" + std::to_string(frameWidth) + "x" + std::to_string(frameHeight) + ")");
            }
        }
        screenshots.clear();
    }

    void present()
    {
        if (!presenter || !windowError.empty())
            return;
        presenter->present(pixels, frameWidth, frameHeight, pitch);
        if (!presented) {
            presented = true;
            double ms = msSinceLaunch();
            log::info("render: first frame shown " + std::to_string(static_cast<long>(ms)) + " ms after launch");
        }
    }
};

RenderSystem::RenderSystem(std::unique_ptr<Impl> impl) : impl_(std::move(impl))
{
    impl_->world.reserve(1024);
    impl_->ui.reserve(512);
    impl_->visible.reserve(1024);
    // Must not be empty: its size is the upper limit when rasterise clamps the band count to at
    // least 1.
    impl_->bands.resize(kMaxBands);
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
    impl->presenter = render_detail::openPresenter(title, width, height, error);
    if (!impl->presenter)
        return nullptr;
    // Starts from the requested size, since the result of outputSize is not checked here.
    int w = width, h = height;
    impl->presenter->outputSize(w, h);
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
    if (impl_->presenter && impl_->presenter->outputSize(w, h)) {
        engine.screen() = {w, h};
        Screen& screen = engine.screen();
        impl_->presenter->safeInsets(screen.safeLeft, screen.safeTop, screen.safeRight, screen.safeBottom);
    }
    else if (impl_->frameWidth > 0) // headless, or the window is still to open at the size asked
        engine.screen() = {impl_->frameWidth, impl_->frameHeight};
}

// Null and already listed drawables are ignored. One added by a world draw call waits for the next
// frame, as that pass has already chosen what it draws.
void RenderSystem::addWorld(WorldDrawable* drawable)
{
    if (!drawable)
        return;
    for (const auto& e : impl_->world)
        if (e.drawable == drawable)
            return;
    impl_->world.push_back({drawable, impl_->serial++});
}

// While recording, the entry is only emptied and render compacts afterwards; at other times the
// list is compacted at once.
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

// Requests queue up and are all met by the next frame drawn, which happens even if drawing is
// disabled.
void RenderSystem::requestScreenshot(std::string pngPath) { impl_->screenshots.push_back(std::move(pngPath)); }
bool RenderSystem::screenshotPending() const { return !impl_->screenshots.empty(); }
int RenderSystem::screenshotsFailed() const { return impl_->screenshotsFailed; }
void RenderSystem::setDrawEnabled(bool enabled) { impl_->drawEnabled = enabled; }
bool RenderSystem::drawEnabled() const { return impl_->drawEnabled; }
// At least 1, because uiScale divides by it.
void RenderSystem::setUiActiveHeight(int height) { impl_->uiActiveHeight = std::max(height, 1); }
int RenderSystem::uiActiveHeight() const { return impl_->uiActiveHeight; }

float RenderSystem::uiScale() const
{
    return static_cast<float>(impl_->target.height()) / static_cast<float>(impl_->uiActiveHeight);
}

bool RenderSystem::windowed() const { return impl_->presenter != nullptr; }
const std::string& RenderSystem::windowError() const { return impl_->windowError; }
std::uint32_t RenderSystem::windowId() const { return impl_->presenter ? impl_->presenter->windowId() : 0; }

void RenderSystem::toggleFullscreen()
{
    if (!impl_->presenter)
        return;
    std::string error;
    const bool on = !fullscreen();
    if (impl_->presenter->setFullscreen(on, error))
        impl_->isFullscreen = on;
    else
        log::warning("render: cannot switch fullscreen: " + error);
}

bool RenderSystem::fullscreen() const
{
    // A page can be full screen without the game's asking (the first touch asks), and leave it
    // by the browser's own gesture.
    const int now = impl_->presenter ? impl_->presenter->fullscreenNow() : -1;
    return now >= 0 ? now == 1 : impl_->isFullscreen;
}
int RenderSystem::frameWidth() const { return impl_->target.width(); }
int RenderSystem::frameHeight() const { return impl_->target.height(); }

std::uint32_t RenderSystem::pixel(int x, int y) const
{
    const raster::Target& t = impl_->target;
    if (!impl_->pixels || x < 0 || y < 0 || x >= t.width() || y >= t.height())
        return 0;
    return impl_->pixels[static_cast<std::ptrdiff_t>(y) * impl_->pitch + x];
}

const RenderSystem::FrameStats& RenderSystem::lastFrame() const { return impl_->stats; }

void RenderSystem::expectScale(const GameObject& object, Vec2 lo, Vec2 hi) { impl_->expected.push_back({&object, lo, hi}); }

void RenderSystem::sceneUnloading(Scene& scene)
{
    std::erase_if(impl_->expected, [&](const Impl::Expected& e) { return &e.object->scene() == &scene; });
}

void RenderSystem::sceneLoaded(Scene& scene)
{
    if (!impl_->engine)
        attach(scene.engine());
    impl_->prepared = false;
    // A run that draws only its screenshots paints what those frames show, when they come.
    if (impl_->drawEnabled)
        impl_->prepare(true);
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
    long paintsBefore = s.sprites.paints();
    s.syncSize();
    if (s.drawEnabled && !s.prepared)
        s.prepare(false); // drawing was turned on after the scene loaded, or the frame was resized
    if (s.frameWidth <= 0)
        return;
    s.stats.rasterised = true;
    s.target.stats() = {};
    float time = s.engine->time().realtimeSinceStartup();
    s.list.reset();
    s.drawing = true;
    s.drawWorld(Camera::main(*s.engine), time);
    s.drawUi(time);
    s.drawing = false;
    s.rasterise();
    s.compact();
    s.stats.pixels = s.target.stats().pixels;
    s.stats.picturesPainted = s.sprites.paints() - paintsBefore;
    if (!s.screenshots.empty())
        s.writeScreenshots();
    s.present();
}

// FNV-1a over the name's bytes, with place mixed in at the end, so equal inputs give equal seeds
// on every run. Place 0 leaves the name's hash as it is. The cast keeps bytes above 127 from
// depending on whether char is signed.
std::uint32_t RenderSystem::artSeed(std::string_view objectName, std::size_t place)
{
    std::uint32_t h = 2166136261u;
    for (char c : objectName)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ^ (static_cast<std::uint32_t>(place) * 0x9e3779b1u);
}

// Names the file by local time to the second. If the name is taken it tries -2, then -3 and so on.
// It only picks a path; neither file nor folder is created.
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
