#pragma once
// Painted pictures by art, size and dissolve step (detail of the render module). Pictures are
// painted at about the size they show on screen, in a few steps of size so that small changes
// of zoom reuse them; the least recently drawn go when the cache outgrows its budget.
#include "platform/render/art.h"
#include "platform/render/raster.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gloam {

class FrameWorkers;

class SpriteCache {
public:
    /// Steps of the dissolve between whole (0) and gone.
    static constexpr int kCutSteps = 16;
    /// "_Cut" at and above which nothing is left.
    static constexpr float kCutGone = 0.3f;

    explicit SpriteCache(std::size_t budgetBytes = 128u << 20) : budget_(budgetBytes) { spareSteps_.reserve(kSpareSteps); }

    /// The picture for a card showing widthPx x heightPx on screen and spanning units in its pass.
    /// A picture not cached yet is painted by paintPending, so read it only after that. A step of
    /// a dissolve is made then from the whole picture and its dissolve's noise, kept since the
    /// whole was painted, and let go once a frame no longer shows it.
    const raster::Texture& picture(const art::SpriteArt& art, float widthPx, float heightPx, Vec2 units, int cutStep, long frame);
    /// Asks for the pictures of a card that shows widthPx x heightPx now and may come to be
    /// stretched by factors from lo to hi on each axis: one for every cached size (and, for art of
    /// real size, every quarter unit) in that reach, whole, with the noise of its dissolve kept
    /// where it may dissolve (cutTo above 0), or at the one dissolve step cutFrom.
    void ask(const art::SpriteArt& art, float widthPx, float heightPx, Vec2 units, Vec2 lo, Vec2 hi, int cutFrom, int cutTo,
             long frame);
    /// A new scene: pictures asked for from now on belong to it, and those of earlier scenes
    /// that it does not ask for again go at the next sweep.
    void beginScene() { ++scene_; }
    /// Lets go of the pictures of earlier scenes that this one has not asked for.
    void sweep();
    /// The step of a "_Cut" value: 0 whole, kCutSteps gone.
    static int cutStep(float cut);
    /// Paints the pictures asked for since the last call, spread over the workers in strips of
    /// rows (a painter shades each pixel from its place alone).
    void paintPending(FrameWorkers& workers)
    {
        startPainting(workers);
        finishPainting(workers);
    }
    /// paintPending in two halves: the workers paint while the caller does something else.
    void startPainting(FrameWorkers& workers);
    void finishPainting(FrameWorkers& workers);
    /// Rounds a pixel size up to the cached sizes.
    static int sizeStep(float pixels);

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }
    /// Pictures painted since the cache was made.
    long paints() const { return paints_; }
    /// Dissolve steps made from a whole picture's kept noise since the cache was made.
    long dissolves() const { return dissolves_; }

private:
    struct Entry {
        raster::Texture texture;
        long lastUsed = 0;
        /// The scene that last asked for it.
        long scene = 0;
        /// A step of a dissolve, made from its whole picture for the frames that show it.
        bool dissolved = false;
        /// A whole picture that may dissolve keeps, per texel, the noise the dissolve eats it by.
        bool keepsNoise = false;
        std::vector<float> noise;
    };
    struct Job {
        Entry* entry;
        const art::SpriteArt* art;
        int width, height;
        Vec2 units;
        int cutStep;
        /// The whole picture a dissolved one is made from.
        const Entry* whole;
    };
    Entry& find(const art::SpriteArt& art, float widthPx, float heightPx, Vec2 units, int cutStep, long frame);
    struct Strip {
        std::size_t job;
        int rowBegin, rowEnd;
    };
    void evict(long frame);
    /// Lets go of the dissolve steps not shown in this frame.
    void dropDissolves(long frame);

    /// What one thread paints its strips on, taken once a painting and let go after it: the
    /// pictures are painted while a scene loads, and a scene in play needs none of it.
    struct Scratch {
        std::vector<art::Paint> canvas;
        std::vector<std::uint32_t> argb;
    };
    std::vector<Scratch> scratch_;
    std::atomic<int> scratchTaken_{0};
    /// This painting among all caches', so that a thread knows when to take its scratch anew.
    long run_ = 0;

    std::vector<Job> pending_, ordered_;
    std::vector<Strip> strips_;
    std::size_t wholeCount_ = 0;
    bool painting_ = false;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    long paints_ = 0;
    long dissolves_ = 0;
    long scene_ = 0;
    std::vector<Vec2> alongX_, alongY_;
    std::vector<Entry*> noisy_;
    /// Dissolve steps let go, kept with their memory for the next ones.
    static constexpr std::size_t kSpareSteps = 4;
    std::vector<std::unordered_map<std::uint64_t, Entry>::node_type> spareSteps_;
};

} // namespace gloam
