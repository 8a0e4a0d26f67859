/*
 * Turns clip names into lazily synthesised sounds. A name is looked up in the recipe tables and
 * gets one AudioClip holding its maker function; the samples appear only when something first
 * reads them, on the calling thread or on a single worker thread fed by a queue. Both routes end
 * in AudioClip::make, whose once_flag lets synthesis happen a single time per clip. The worker's
 * mutex guards its queue and flags, but not the library's clip list, which the worker never
 * touches: it holds only pointers to clips.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/recipes.h"
#include "platform/audio/synth.h"

#include <cassert>
#include <condition_variable>
#include <deque>
#include <thread>

namespace gloam {
namespace {

const synth::Recipe* findRecipe(std::string_view name)
{
    for (auto recipes : {synth::effectRecipes(), synth::musicRecipes()})
        for (const synth::Recipe& r : recipes)
            if (r.name == name)
                return &r;
    return nullptr;
}

} // namespace

AudioClip::AudioClip(std::string name, int channels, bool loopable, std::vector<float> samples)
    : name_(std::move(name)), loopable_(loopable), channels_(channels), samples_(std::move(samples))
{
    assert((channels_ == 1 || channels_ == 2) && samples_.size() % static_cast<std::size_t>(channels_) == 0);
    // Interleaved samples are counted per channel: 88200 floats in stereo are 44100 frames, one
    // second at kSampleRate.
    frames_ = samples_.size() / static_cast<std::size_t>(channels_);
    // Already made, so ready() never reaches make(), which would call the null maker_.
    made_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, bool loopable, Maker make)
    : name_(std::move(name)), loopable_(loopable), maker_(make)
{
}

void AudioClip::make() const
{
    // Whoever comes first synthesises; a second caller (the game waiting on the worker, or the
    // other way round) waits until the samples are there.
    std::call_once(once_, [this] {
        synth::Pcm pcm = maker_();
        assert((pcm.channels == 1 || pcm.channels == 2) && pcm.samples.size() % static_cast<std::size_t>(pcm.channels) == 0);
        channels_ = pcm.channels;
        samples_ = std::move(pcm.samples);
        frames_ = samples_.size() / static_cast<std::size_t>(channels_);
        // Must stay last: the release store pairs with the acquire load in made(), so a thread
        // that sees true also sees the channels, samples and frame count written above.
        made_.store(true, std::memory_order_release);
    });
}

void AudioClip::releaseSamples() const
{
    // Made first, or a later ready() would synthesise the clip and bring the samples back. It also
    // settles frames_, which length() still needs afterwards.
    ready();
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<float>().swap(samples_);
}

// One thread that synthesises clips in the order they were asked for.
struct AudioLibrary::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<const AudioClip*> queue;
    bool busy = false;
    bool stopping = false;
    // Declared last because run() starts at once and uses every member above, which must be
    // constructed by then.
    std::thread thread{[this] { run(); }};

    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            // Clips still queued are dropped, so the join below waits at most for the one being
            // synthesised.
            queue.clear();
        }
        wake.notify_all();
        thread.join();
    }

    void add(const AudioClip& clip)
    {
        {
            std::lock_guard lock(mutex);
            queue.push_back(&clip);
        }
        wake.notify_one();
    }

    void waitUntilIdle()
    {
        std::unique_lock lock(mutex);
        // An empty queue is not enough: the last clip leaves it before its synthesis begins, and
        // busy covers that gap.
        idle.wait(lock, [this] { return queue.empty() && !busy; });
    }

    void run()
    {
        for (;;) {
            const AudioClip* clip;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping)
                    return;
                clip = queue.front();
                queue.pop_front();
                busy = true;
            }
            // Done without the lock, so add() does not wait for a synthesis. A clip queued twice,
            // or made elsewhere meanwhile, returns at once.
            clip->samples(); // makes it
            {
                std::lock_guard lock(mutex);
                busy = false;
            }
            idle.notify_all();
        }
    }
};

AudioLibrary::AudioLibrary() = default;
// Worker is a complete type here, as unique_ptr needs. worker_ is declared after clips_ and so
// destroyed first, joining the thread before the clips it points to go.
AudioLibrary::~AudioLibrary() = default;

AudioLibrary& AudioLibrary::shared()
{
    static AudioLibrary library;
    return library;
}

std::vector<std::string_view> AudioLibrary::names()
{
    std::vector<std::string_view> out;
    for (auto recipes : {synth::effectRecipes(), synth::musicRecipes()})
        for (const synth::Recipe& r : recipes)
            out.push_back(r.name);
    return out;
}

bool AudioLibrary::knows(std::string_view name) { return findRecipe(name) != nullptr; }

AudioClip* AudioLibrary::get(std::string_view name)
{
    for (const auto& c : clips_)
        if (c->name() == name)
            return c.get();
    const synth::Recipe* recipe = findRecipe(name);
    if (!recipe)
        return nullptr;
    // Held by unique_ptr so that pointers given out earlier stay valid when the vector grows.
    clips_.push_back(std::make_unique<AudioClip>(std::string(name), recipe->loopable, recipe->make));
    AudioClip& clip = *clips_.back();
    if (makeAhead_)
        makeAhead(clip);
    return &clip;
}

void AudioLibrary::synthesizeAll()
{
    for (std::string_view name : names())
        get(name)->samples();
}

void AudioLibrary::setMakeAhead(bool on)
{
    // Turning this off only affects names asked for later; clips already queued are still made.
    makeAhead_ = on;
    if (on)
        for (const auto& c : clips_)
            makeAhead(*c);
}

void AudioLibrary::makeSoon(const AudioClip& clip) { makeAhead(clip); }

void AudioLibrary::makeAhead(const AudioClip& clip)
{
    if (clip.made())
        return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads: the clip is made here, when it is asked for.
    clip.samples();
#else
    if (!worker_)
        worker_ = std::make_unique<Worker>();
    worker_->add(clip);
#endif
}

void AudioLibrary::makeEffects()
{
    // A machine's loop played once through (a lift's motor for one ride) needs its length even
    // without sound, so effects are made whole; only music waits.
    auto isEffect = [](const AudioClip& clip) {
        for (const synth::Recipe& r : synth::effectRecipes())
            if (r.name == clip.name())
                return true;
        return false;
    };
    // By index: nothing here names new clips, but the list is the library's own.
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (!clips_[i]->made() && isEffect(*clips_[i]))
            clips_[i]->samples();
}

void AudioLibrary::waitForWorker()
{
    if (worker_)
        worker_->waitUntilIdle();
}

bool FieldTraits<AudioClip*>::read(const nlohmann::ordered_json& j, AudioClip*& out, LoadContext& ctx)
{
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        out = nullptr;
        return true;
    }
    if (!j.is_string())
        return ctx.error("expected a sound clip name, got " + describeJson(j));
    const std::string& name = j.get_ref<const std::string&>();
    out = AudioLibrary::shared().get(name);
    if (out)
        return true;
    std::string known;
    for (std::string_view n : AudioLibrary::names())
        known += (known.empty() ? "" : ", ") + std::string(n);
    return ctx.error("no sound clip named \"" + name + "\" (the clips are " + known + ")");
}

} // namespace gloam
