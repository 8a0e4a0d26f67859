#include "platform/audio/audio.h"
#include "platform/audio/recipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <string>

namespace gloam::test {
namespace {

struct ClipCase {
    const char* name;
    // Decides both what loopable() must return and which rule the clip's ends are held to.
    bool loop;
    /// Length bounds in seconds.
    double shortest;
    double longest;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class NamedClip : public ::testing::TestWithParam<ClipCase> { };

// The usual step between neighbouring samples of one channel: the root mean square of the steps.
double typicalStep(const AudioClip& clip, int channel)
{
    const std::vector<float>& s = clip.samples();
    const std::size_t c = static_cast<std::size_t>(clip.channels());
    double sum = 0;
    // Starts at the second frame so that s[i - c] exists: for channel 1 of a stereo clip the steps
    // are s[3] - s[1], then s[5] - s[3].
    for (std::size_t i = c + static_cast<std::size_t>(channel); i < s.size(); i += c) {
        const double d = s[i] - s[i - c];
        sum += d * d;
    }
    // n frames have n - 1 steps, so the clip needs at least two frames. The shortest length in the
    // table, 0.05 s, is already 2205.
    return std::sqrt(sum / static_cast<double>(clip.frames() - 1));
}

TEST_P(NamedClip, IsMadeAudibleAndWithinFullScale)
{
    const ClipCase& c = GetParam();
    AudioClip* clip = AudioLibrary::shared().get(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->loopable(), c.loop);
    EXPECT_TRUE(clip->channels() == 1 || clip->channels() == 2);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_GE(clip->length(), c.shortest);
    EXPECT_LE(clip->length(), c.longest);
    float peak = 0;
    for (float s : clip->samples()) {
        // Needed before the peak: std::max keeps the old peak when the new value is NaN, so a
        // broken sample would pass unseen.
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.2f) << "too quiet to be heard over the music";
    // Asking again gives the same clip, not a new one.
    EXPECT_EQ(AudioLibrary::shared().get(c.name), clip);
}

TEST_P(NamedClip, JoinsItsEndsWithoutAClick)
{
    const ClipCase& c = GetParam();
    const AudioClip& clip = *AudioLibrary::shared().get(c.name);
    const std::vector<float>& s = clip.samples();
    const std::size_t channels = static_cast<std::size_t>(clip.channels());
    for (std::size_t ch = 0; ch < channels; ++ch) {
        const float first = s[ch];
        // The same channel in the last frame: with 10 samples in stereo, index 8 or 9.
        const float last = s[s.size() - channels + ch];
        if (c.loop) {
            // Played again, the last sample runs into the first: the step there is an ordinary one.
            const double step = typicalStep(clip, static_cast<int>(ch));
            // A typical step of 0.01 allows a jump of 0.0401. The small constant leaves room where
            // the typical step is close to zero.
            EXPECT_LE(std::fabs(last - first), 4 * step + 1e-4) << "channel " << ch;
        } else {
            // A one-shot starts and ends at rest.
            EXPECT_LE(std::fabs(first), 1e-3) << "channel " << ch;
            // A thousandth of full scale, 60 dB down, counts as rest.
            EXPECT_LE(std::fabs(last), 1e-3) << "channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AudioClips, NamedClip,
    ::testing::Values(ClipCase{"footstep-land", false, 0.05, 0.5}, ClipCase{"landing-land", false, 0.1, 1},
                      ClipCase{"footstep-water", false, 0.05, 0.5}, ClipCase{"landing-water", false, 0.1, 1},
                      ClipCase{"footstep-metal", false, 0.05, 0.5}, ClipCase{"landing-metal", false, 0.1, 1.5},
                      ClipCase{"footstep-wood", false, 0.05, 0.5}, ClipCase{"landing-wood", false, 0.1, 1},
                      ClipCase{"key-pickup", false, 0.2, 2.5}, ClipCase{"hand-empty", false, 0.05, 0.5},
                      ClipCase{"door-open", false, 0.3, 3},
                      ClipCase{"door-close", false, 0.2, 2}, ClipCase{"elevator-door-open", false, 0.3, 2},
                      ClipCase{"elevator-door-close", false, 0.3, 2}, ClipCase{"elevator-motor", true, 0.5, 5},
                      ClipCase{"gearstick-on", false, 0.1, 1}, ClipCase{"gearstick-off", false, 0.1, 1},
                      ClipCase{"presser", false, 0.2, 2}, ClipCase{"beat-tick", false, 0.05, 0.5},
                      ClipCase{"boat-engine", true, 0.5, 5},
                      ClipCase{"answer-dog", false, 0.2, 2}, ClipCase{"answer-piano", false, 0.5, 5},
                      ClipCase{"title-theme", true, 20, 40}, ClipCase{"stage-music-1", true, 20, 40},
                      ClipCase{"stage-music-2", true, 20, 40}, ClipCase{"stage-music-3", true, 20, 40},
                      ClipCase{"stage-music-4", true, 20, 40}),
    [](const ::testing::TestParamInfo<ClipCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(AudioClips, TheLibraryNamesEveryClipItMakesAndNoOther)
{
    EXPECT_EQ(AudioLibrary::names().size(), 28u);
    for (std::string_view name : AudioLibrary::names())
        EXPECT_TRUE(AudioLibrary::knows(name)) << name;
    EXPECT_FALSE(AudioLibrary::knows("footstep-snow"));
    EXPECT_EQ(AudioLibrary::shared().get("footstep-snow"), nullptr);
    EXPECT_EQ(AudioLibrary::shared().get(""), nullptr);
}

// Synthesis must be the same on every run (replays and tests hear the same game), and quick
// enough to make every clip at start-up. The time is printed, not asserted: machines differ.
TEST(AudioClips, SynthesisRepeatsExactlyAndItsTimeIsReported)
{
    double total = 0;
    double cpu = 0;
    double slowest = 0;
    std::string slowestName;
    for (auto recipes : {synth::effectRecipes(), synth::musicRecipes()}) {
        for (const synth::Recipe& r : recipes) {
            // Both clocks are read around make() alone. The library's clip is fetched after them,
            // so its cost is not in the figures.
            const auto begin = std::chrono::steady_clock::now();
            const std::clock_t cpuBegin = std::clock();
            const synth::Pcm again = r.make();
            cpu += 1000.0 * static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            total += ms;
            if (ms > slowest) {
                slowest = ms;
                slowestName = std::string(r.name);
            }
            const AudioClip& clip = *AudioLibrary::shared().get(r.name);
            EXPECT_EQ(again.channels, clip.channels()) << r.name;
            // Compared sample by sample without tolerance. EXPECT_TRUE on the result keeps a
            // failure to the clip's name, where EXPECT_EQ would print samples too.
            EXPECT_TRUE(again.samples == clip.samples()) << r.name << " came out different the second time";
        }
    }
    // Processor time as well: on a busy machine the wall clock also counts the waits for a core.
    std::printf("[ audio    ] synthesising all %zu clips took %.1f ms (%.1f ms of processor time; slowest: %s, %.1f ms)\n",
                AudioLibrary::names().size(), total, cpu, slowestName.c_str(), slowest);
}

synth::Pcm madeStereo()
{
    synth::Pcm pcm;
    pcm.channels = 2;
    pcm.samples.assign(2 * 441, 0.25f);
    return pcm;
}

// A clip whose samples went to a sound device keeps what the game asks of it: its channels and
// its length (a voice ends by it), whether its samples were given or made.
TEST(AudioClips, AClipThatLetsItsSamplesGoKeepsItsLength)
{
    struct Case {
        const char* what;
        AudioClip clip;
        int channels;
        std::size_t frames;
    };
    Case cases[] = {
        {"given mono", {"given", 1, false, std::vector<float>(882, 0.5f)}, 1, 882},
        {"made stereo", {"made", true, madeStereo}, 2, 441},
    };
    for (Case& c : cases) {
        c.clip.releaseSamples();
        EXPECT_TRUE(c.clip.samples().empty()) << c.what;
        EXPECT_EQ(c.clip.channels(), c.channels) << c.what;
        EXPECT_EQ(c.clip.frames(), c.frames) << c.what;
        EXPECT_DOUBLE_EQ(c.clip.length(), static_cast<double>(c.frames) / 44100.0) << c.what;
    }
}

} // namespace
} // namespace gloam::test
