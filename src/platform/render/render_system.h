#pragma once
// Drawing: the world through the main camera, then the user interface on top, into a frame that
// the window shows or that stays off screen (headless runs, tests). Frames are rasterised in
// software, identically in both cases, so a headless screenshot shows what the window shows; the
// window (or the browser's canvas) presents the frame.
//
// Drawables register themselves while enabled (addWorld/addUi); add this system to the engine
// before loading scenes. World pass: drawables whose bounds lie wholly outside the main camera's
// culling volume are skipped; the rest draw by sortingOrder, then far (large z) to near, then in
// registration order. UI pass: by uiDepth, then registration order, in UI units (origin at the
// screen centre, y up, screen height / UI active height pixels per unit).
#include "platform/core/engine_system.h"
#include "platform/render/draw.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace gloam {

class Engine;
class GameObject;
class Scene;

class RenderSystem : public EngineSystem {
public:
    /// A resizable window of width x height pixels, opened while the first frame is painted
    /// (windowError says why when it cannot be); null with error set on failure.
    static std::unique_ptr<RenderSystem> createWindowed(const std::string& title, int width, int height, std::string& error);
    /// No window: frames of the engine's screen size (set to width x height when attached).
    static std::unique_ptr<RenderSystem> createHeadless(int width, int height);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Binds to an engine; done by itself at the first scene loaded or frame drawn otherwise.
    void attach(Engine& engine);

    void addWorld(WorldDrawable* drawable);
    void removeWorld(WorldDrawable* drawable);
    void addUi(UiDrawable* drawable);
    void removeUi(UiDrawable* drawable);

    /// Writes a PNG of this frame once it is drawn (drawn even while drawing is off).
    void requestScreenshot(std::string pngPath);
    bool screenshotPending() const;
    /// Screenshots that could not be written so far (each logged).
    int screenshotsFailed() const;
    /// Off: frames are not rasterised unless a screenshot is due; the pre-cull hooks still run.
    void setDrawEnabled(bool enabled);
    bool drawEnabled() const;

    /// Code of the scene stretches the object itself (a flicker), its local scale staying within
    /// [lo, hi] on x and y: its pictures are painted for that whole reach before the first frame,
    /// as they are for what the clips stretch. Call it while the scene loads (in awake).
    void expectScale(const GameObject& object, Vec2 lo, Vec2 hi);

    /// The UI root's active height in UI units (720 by default).
    void setUiActiveHeight(int height);
    int uiActiveHeight() const;
    /// Screen pixels per UI unit.
    float uiScale() const;

    bool windowed() const;
    /// Why the window could not be opened or shown (the engine was told to quit); empty while fine.
    const std::string& windowError() const;
    /// The platform's window id, 0 without a window.
    std::uint32_t windowId() const;
    void toggleFullscreen();
    bool fullscreen() const;

    /// Size of the frame in pixels.
    int frameWidth() const;
    int frameHeight() const;
    /// ARGB of a pixel of the last frame drawn, rows from the top.
    std::uint32_t pixel(int x, int y) const;

    struct FrameStats {
        long frame = 0;
        bool rasterised = false;
        int worldDrawn = 0;
        int worldCulled = 0;
        int uiDrawn = 0;
        long pixels = 0;
        /// Pictures painted for this frame; 0 once the art is cached. (The steps of a dissolve
        /// are made from their whole picture as they show, at a few operations a texel.)
        long picturesPainted = 0;
    };
    const FrameStats& lastFrame() const;

    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void render() override;

    /// A seed for per-drawable art (grain, speckle) from what a scene file fixes: the object's
    /// name and the component's place in the scene, so that every run draws the same.
    static std::uint32_t artSeed(std::string_view objectName, std::size_t place);

    struct Impl;

private:
    explicit RenderSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// "gloam-YYYYMMDD-HHMMSS.png" in folder, with "-2", "-3", ... if that file exists.
std::string defaultScreenshotPath(const std::string& folder = ".");

} // namespace gloam
