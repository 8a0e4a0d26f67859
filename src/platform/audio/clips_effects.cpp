// Effects: short one-shots that start and end at rest, and two machine loops.
#include "platform/audio/recipes.h"
#include "platform/audio/synth.h"
#include "platform/audio/voices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gloam::synth {
namespace {

// Each recipe starts from a buffer of silence, lets the add functions mix their layers into it at
// given seconds, and hands it to a finishing step that shapes the ends and sets the peak. The
// layers sum, so amplitudes inside a recipe set only the balance between them; the finishing peak
// sets how loud the clip is. Noise is drawn from one seeded generator per recipe, so the order of
// the calls is part of the sound. The two machine loops skip the finishing step and are crossfaded
// instead. The table at the end pairs each name with its recipe.
std::size_t at(double seconds) { return samplesFor(seconds); }

/// Filtered noise with a linear attack and an exponential fall, added from `start`.
void addNoise(std::vector<float>& out, double start, double length, Biquad filter, double amp, double attack,
              double decay, Rng& rng)
{
    // The filter comes by value, so each burst runs on its own copy of the filter state, while the
    // generator is shared and moves on by one draw per sample.
    const std::size_t first = at(start);
    // Clamping the start to the buffer size first keeps the unsigned subtraction from wrapping: a
    // start past the end gives n = 0 and nothing is written. A burst that would overrun is cut at
    // the buffer's end.
    const std::size_t n = std::min(at(length), out.size() - std::min(out.size(), first));
    // At least one sample, since the ramp below divides by it.
    const std::size_t rise = std::max<std::size_t>(1, at(attack));
    // A short release so that a burst cut at its length does not click.
    const std::size_t release = std::max<std::size_t>(1, std::min(n / 4, at(0.01)));
    // Per-sample factor that brings the level to 1/e after `decay` seconds. The footstep on land
    // decays in 0.025 s over 0.16 s with a 0.004 s attack, so about 6.2 decays pass and some 0.2%
    // is left at the end.
    const double fall = std::exp(-1.0 / (decay * kRate));
    double level = amp;
    for (std::size_t i = 0; i < n; ++i) {
        double g = i < rise ? amp * static_cast<double>(i) / static_cast<double>(rise) : level;
        // The fall begins only once the attack is over, so the peak is `amp` however long the
        // attack lasts.
        if (i >= rise)
            level *= fall;
        if (n - i < release)
            g *= static_cast<double>(n - i) / static_cast<double>(release);
        out[first + i] += static_cast<float>(filter.process(rng.noise()) * g);
    }
}

/// Damped partials from `start` for `length` seconds.
void addStrike(std::vector<float>& out, double start, double length, std::initializer_list<Partial> partials,
               double attack = 0.001)
{
    const std::size_t first = at(start);
    const std::size_t n = std::min(at(length), out.size() - std::min(out.size(), first));
    // The closing release is 20 ms, or a quarter of the strike when that is shorter: a 60 ms click
    // gets 15 ms. It follows the length asked for, not the length left after clipping to the
    // buffer.
    addPartials(out.data() + first, n, std::vector<Partial>(partials), attack, std::min(0.02, length / 4));
}

/// A sharp mechanical tick: a burst of bright noise and two ringing partials.
void addClick(std::vector<float>& out, double start, double amp, double pitch, Rng& rng)
{
    // The noise gives the contact and dies in a few milliseconds; the partials give it a pitch.
    // Their ratio of 1.63 is not harmonic, so the tick sounds like struck metal and not like a
    // note.
    addNoise(out, start, 0.03, Biquad::highpass(2500), amp, 0.0005, 0.004, rng);
    addStrike(out, start, 0.06, {{pitch, amp * 0.5, 0.012}, {pitch * 1.63, amp * 0.3, 0.008}});
}

/// A low body thump.
void addThud(std::vector<float>& out, double start, double freq, double amp, double decay)
{
    // Six decays bring the main partial down to e^-6, about 0.25%, so the length needs no
    // parameter of its own. A decay of 0.03 s asks for 0.18 s, which the 0.16 s land footstep cuts
    // short.
    addStrike(out, start, decay * 6, {{freq, amp, decay}, {freq * 1.8, amp * 0.35, decay * 0.6}}, 0.003);
}

/// Water: a bubble whose pitch rises as it closes.
void addBloop(std::vector<float>& out, double start, double f0, double f1, double length, double amp)
{
    const std::size_t first = at(start);
    const std::size_t n = std::min(at(length), out.size() - std::min(out.size(), first));
    // The decay is tied to the length, so a bubble of any size falls by the same share: after 2.5
    // decays about 8% of its level is left.
    addGlide(out.data() + first, n, f0, f1, amp, length / 2.5, 0.003);
    fadeOut(out.data() + first + n / 2, n - n / 2);
}

/// A wooden creak: a train of slips whose rate swells, ringing in the panel's resonances.
void addCreak(std::vector<float>& out, double start, double length, double rateLow, double rateHigh, double amp,
              Rng& rng)
{
    const std::size_t first = at(start);
    const std::size_t n = std::min(at(length), out.size() - std::min(out.size(), first));
    std::array<Biquad, 3> body{Biquad::bandpass(620, 9), Biquad::bandpass(1310, 7), Biquad::bandpass(2240, 6)};
    std::array<double, 3> mix{1.0, 0.6, 0.3};
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double shape = std::sin(kPi * t);
        // The squared sine averages one half, so the mean rate is midway between the two limits.
        // The opening door runs from 22 to 58 slips a second over 1.2 s, about 48 slips in all.
        const double rate = rateLow + (rateHigh - rateLow) * shape * shape;
        phase += rate / kRate;
        float pulse = 0;
        if (phase >= 1) {
            // Taking off one instead of resetting to zero keeps the fraction of a sample that
            // overshot, so the slip rate does not drift through rounding.
            phase -= 1;
            pulse = static_cast<float>(1 + 0.3 * rng.noise());
        }
        double y = 0;
        // The resonances run on every sample, zeros included: a slip is a single-sample pulse, and
        // what is heard is the ringing between pulses.
        for (std::size_t k = 0; k < body.size(); ++k)
            y += body[k].process(pulse) * mix[k];
        // The half sine is zero at the start and nearly so at the end, which is why the creak
        // needs no attack or release of its own.
        out[first + i] += static_cast<float>(y * amp * shape);
    }
}

std::vector<float> silence(double seconds) { return std::vector<float>(at(seconds), 0.0f); }

// The ends are softened before the peak is measured, so the level set by `normalize` is that of
// the finished wave. The fade must be long enough for whatever still rings when the buffer ends.
Pcm finish(std::vector<float> mono, float peak, double fadeOutSeconds = 0.03)
{
    softEnds(mono, 0.002, fadeOutSeconds);
    normalize(mono, peak);
    return {1, std::move(mono)};
}

Pcm finishWithRoom(std::vector<float> mono, float peak, float wet, double tail)
{
    // Only the dry sound is faded here. Fading after the reverb would cut into its tail, and
    // normalizing before it would miss the level that the wet signal adds.
    softEnds(mono, 0.002, 0.03);
    std::vector<float> stereo = tailReverb(mono, 0.85f, wet, 1.4, 5000, tail);
    normalize(stereo, peak);
    return {2, std::move(stereo)};
}

// Steps and landings by ground: land, water, metal, wood.

Pcm footstepLand()
{
    // A fixed seed gives the same clip on every run. Adding or moving a noise layer changes the
    // draws of every layer after it in the recipe.
    Rng rng(11);
    std::vector<float> s = silence(0.16);
    addNoise(s, 0, 0.16, Biquad::lowpass(900), 0.9, 0.004, 0.025, rng);
    addThud(s, 0, 95, 0.6, 0.03);
    addNoise(s, 0.012, 0.08, Biquad::highpass(2600), 0.15, 0.002, 0.012, rng);
    return finish(std::move(s), 0.5f);
}

Pcm landingLand()
{
    Rng rng(12);
    std::vector<float> s = silence(0.38);
    addThud(s, 0, 68, 1.0, 0.08);
    addNoise(s, 0, 0.3, Biquad::lowpass(600), 1.0, 0.006, 0.06, rng);
    addNoise(s, 0.06, 0.12, Biquad::lowpass(1500), 0.35, 0.003, 0.02, rng);
    return finish(std::move(s), 0.65f, 0.06);
}

Pcm footstepWater()
{
    Rng rng(21);
    std::vector<float> s = silence(0.26);
    addNoise(s, 0, 0.22, Biquad::bandpass(1800, 0.8), 1.0, 0.005, 0.05, rng);
    // The first bubble ends at 0.085 s and the second starts at 0.075 s, so they overlap slightly;
    // the smaller one is higher and quieter.
    addBloop(s, 0.015, 350, 820, 0.07, 0.45);
    addBloop(s, 0.075, 900, 1500, 0.045, 0.22);
    return finish(std::move(s), 0.5f, 0.05);
}

Pcm landingWater()
{
    Rng rng(22);
    std::vector<float> s = silence(0.65);
    addNoise(s, 0, 0.6, Biquad::bandpass(1200, 0.6), 1.0, 0.01, 0.15, rng);
    addNoise(s, 0, 0.4, Biquad::lowpass(400), 0.8, 0.008, 0.1, rng);
    // Four bubbles start 80 ms apart, each quieter than the one before, as the splash settles.
    addBloop(s, 0.03, 300, 700, 0.09, 0.5);
    addBloop(s, 0.11, 500, 1100, 0.07, 0.3);
    addBloop(s, 0.19, 800, 1400, 0.05, 0.2);
    addBloop(s, 0.27, 650, 1200, 0.05, 0.12);
    return finish(std::move(s), 0.65f, 0.12);
}

Pcm footstepMetal()
{
    Rng rng(31);
    std::vector<float> s = silence(0.3);
    // The partials are not multiples of the lowest and the high ones die first, which makes it
    // ring like a plate.
    addStrike(s, 0, 0.3,
              {{420, 1.0, 0.12}, {1130, 0.7, 0.08}, {1980, 0.5, 0.06}, {2870, 0.35, 0.05}, {3900, 0.2, 0.03}});
    addNoise(s, 0, 0.03, Biquad::highpass(3000), 0.5, 0.0005, 0.005, rng);
    addThud(s, 0, 110, 0.5, 0.025);
    return finish(std::move(s), 0.45f, 0.08);
}

Pcm landingMetal()
{
    Rng rng(32);
    std::vector<float> s = silence(0.9);
    addStrike(s, 0, 0.9,
              {{180, 1.0, 0.5}, {455, 0.8, 0.35}, {790, 0.6, 0.3}, {1240, 0.45, 0.22}, {1810, 0.3, 0.15},
               {2600, 0.2, 0.1}});
    addThud(s, 0, 60, 1.0, 0.08);
    addNoise(s, 0, 0.05, Biquad::highpass(2500), 0.5, 0.0005, 0.006, rng);
    // The lowest partial decays in 0.5 s, so about a sixth of it still sounds at 0.9 s. The long
    // fade of 0.25 s hides that cut.
    return finish(std::move(s), 0.6f, 0.25);
}

Pcm footstepWood()
{
    Rng rng(41);
    std::vector<float> s = silence(0.18);
    addStrike(s, 0, 0.18, {{210, 1.0, 0.05}, {480, 0.6, 0.03}, {890, 0.3, 0.02}});
    addNoise(s, 0, 0.04, Biquad::bandpass(2500, 1), 0.4, 0.0005, 0.006, rng);
    return finish(std::move(s), 0.5f, 0.05);
}

Pcm landingWood()
{
    Rng rng(42);
    std::vector<float> s = silence(0.45);
    addStrike(s, 0, 0.45, {{140, 1.0, 0.12}, {330, 0.7, 0.08}, {610, 0.4, 0.05}, {1010, 0.2, 0.03}});
    addThud(s, 0, 75, 0.8, 0.06);
    addNoise(s, 0, 0.12, Biquad::lowpass(1200), 0.5, 0.001, 0.03, rng);
    // The boards settle a moment later.
    addStrike(s, 0.09, 0.2, {{260, 0.3, 0.04}, {590, 0.2, 0.025}});
    return finish(std::move(s), 0.62f, 0.1);
}

Pcm keyPickup()
{
    std::vector<float> s = silence(0.9);
    // Bells take a sample position and a MIDI note, unlike the add functions here, which take
    // seconds and hertz. The second note is a fourth above the first, and the third an octave
    // above it.
    addBell(s, 0, 83, 0.8);
    addBell(s, at(0.09), 88, 0.75);
    addBell(s, at(0.18), 95, 0.35);
    s.resize(at(1.0));
    return finishWithRoom(std::move(s), 0.55f, 0.4f, 0.8);
}

// A hand that closes on nothing: the sleeve's swish and a soft tap of the fingers.
Pcm handEmpty()
{
    Rng rng(61);
    std::vector<float> s = silence(0.22);
    addNoise(s, 0, 0.16, Biquad::bandpass(1100, 0.9), 0.8, 0.03, 0.035, rng);
    addThud(s, 0.06, 170, 0.3, 0.02);
    // This is the lowest peak of all the effects: a miss should be heard less than a pickup.
    return finish(std::move(s), 0.3f, 0.05);
}

// Doors.

Pcm doorOpen()
{
    Rng rng(51);
    std::vector<float> s = silence(1.5);
    addCreak(s, 0.05, 1.2, 22, 58, 0.9, rng);
    // The weight of the door as it swings.
    Biquad rumble = Biquad::lowpass(220);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(s.size());
        s[i] += static_cast<float>(rumble.process(rng.noise()) * 0.5 * std::sin(kPi * t));
    }
    // The creak ends at 1.25 s, so the door comes to its stop 10 ms later, while the rumble is
    // dying away.
    addThud(s, 1.26, 85, 0.35, 0.05);
    return finish(std::move(s), 0.55f, 0.1);
}

Pcm doorClose()
{
    Rng rng(52);
    std::vector<float> s = silence(0.75);
    addCreak(s, 0, 0.26, 30, 50, 0.6, rng);
    // The slam follows the end of the creak by 20 ms, and the latch clicks 80 ms after the slam.
    addThud(s, 0.28, 70, 1.0, 0.1);
    addNoise(s, 0.28, 0.35, Biquad::lowpass(300), 0.7, 0.002, 0.08, rng);
    addClick(s, 0.36, 0.35, 2100, rng);
    return finish(std::move(s), 0.65f, 0.12);
}

/// A cabin door sliding on its rail.
void addSlide(std::vector<float>& s, double length, Rng& rng)
{
    Biquad hiss = Biquad::bandpass(900, 1.2);
    Biquad rumble = Biquad::lowpass(300);
    const std::size_t n = std::min(s.size(), at(length));
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A trapezoid: up over the first 150 ms, down over the last 200 ms. A slide of 0.75 s is
        // at full strength from 0.15 to 0.55 s. The buffer must hold the whole length, or the
        // slide is cut before its fall.
        const double env = std::min(1.0, t / 0.15) * std::min(1.0, (length - t) / 0.2);
        const double rollers = 1 + 0.25 * std::sin(kTwoPi * 31 * t);
        const float x = rng.noise();
        s[i] += static_cast<float>((hiss.process(x) * 0.6 + rumble.process(x) * 0.5) * env * rollers);
    }
}

Pcm elevatorDoorOpen()
{
    Rng rng(61);
    std::vector<float> s = silence(1.0);
    addSlide(s, 0.75, rng);
    addThud(s, 0.76, 90, 0.45, 0.06);
    addClick(s, 0.76, 0.15, 1700, rng);
    return finish(std::move(s), 0.5f, 0.1);
}

Pcm elevatorDoorClose()
{
    Rng rng(62);
    std::vector<float> s = silence(1.0);
    addSlide(s, 0.7, rng);
    addStrike(s, 0.71, 0.29, {{80, 1.0, 0.08}, {200, 0.6, 0.05}, {520, 0.3, 0.03}}, 0.002);
    addClick(s, 0.74, 0.3, 2300, rng);
    return finish(std::move(s), 0.55f, 0.1);
}

// Machines: loops that return to their start without a seam.

constexpr double kMachineLoop = 2.0;
// Extra sound rendered past the loop point, for the crossfade to blend across the seam.
constexpr double kMachineSeam = 0.25;

Pcm elevatorMotor()
{
    Rng rng(71);
    const std::size_t loop = at(kMachineLoop);
    std::vector<float> s(loop + at(kMachineSeam), 0.0f);
    // Whole-hertz tones repeat exactly every two seconds; only the noise needs the crossfade.
    const std::vector<Partial> hum{{50, 1.0, 0}, {100, 0.6, 0}, {150, 0.35, 0}, {200, 0.25, 0},
                                   {250, 0.15, 0}, {300, 0.1, 0}, {440, 0.08, 0}, {661, 0.03, 0}};
    addPartials(s.data(), s.size(), hum, 0, 0);
    Biquad air = Biquad::bandpass(500, 0.8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double flutter = 1 + 0.25 * std::sin(kTwoPi * 6 * t);
        // The flutter shapes only the hum, and its 6 Hz makes exactly 12 turns in the loop, so it
        // meets itself at the seam. The air is added after it, unmodulated.
        s[i] = static_cast<float>(s[i] * flutter + air.process(rng.noise()) * 0.5);
    }
    // No softened ends here: fading them would leave a dip at every repeat.
    crossfadeLoop(s, loop);
    normalize(s, 0.45f);
    return {1, std::move(s)};
}

Pcm boatEngine()
{
    Rng rng(81);
    const std::size_t loop = at(kMachineLoop);
    std::vector<float> s(loop + at(kMachineSeam), 0.0f);
    // Fifteen putts a loop, on exact sample positions so that the beat carries over the seam.
    const int putts = 15;
    for (int k = 0;; ++k) {
        // Multiplying before dividing keeps rounding from adding up, and k = 15 lands exactly on
        // the loop point. With the seam the buffer lasts 2.25 s, so putts 15 and 16 are also made,
        // as continuations of 0 and 1.
        const std::size_t p = static_cast<std::size_t>(k) * loop / putts;
        if (p >= s.size())
            break;
        // Every third putt is stronger. Fifteen is a multiple of three, so putt 15 has the same
        // accent as putt 0 and the pattern survives the seam.
        const double accent = (k % 3 == 0 ? 1.0 : 0.8) * (1 + 0.1 * rng.noise());
        std::vector<float> putt = silence(0.12);
        addNoise(putt, 0, 0.12, Biquad::lowpass(350), accent, 0.003, 0.035, rng);
        addThud(putt, 0, 55, 0.5 * accent, 0.02);
        fadeOut(putt.data() + putt.size() / 2, putt.size() - putt.size() / 2);
        for (std::size_t i = 0; i < putt.size() && p + i < s.size(); ++i)
            s[p + i] += putt[i];
    }
    // These need whole cycles per loop, not whole hertz: 27.5 Hz makes 55 turns in two seconds.
    addPartials(s.data(), s.size(), {{27.5, 0.25, 0}, {55, 0.2, 0}, {110, 0.06, 0}}, 0, 0);
    Biquad lap = Biquad::bandpass(900, 0.7);
    for (float& x : s)
        x += lap.process(rng.noise()) * 0.06f;
    crossfadeLoop(s, loop);
    normalize(s, 0.45f);
    return {1, std::move(s)};
}

// Switches and traps.

Pcm gearstickOn()
{
    Rng rng(91);
    std::vector<float> s = silence(0.36);
    // Three ratchet clicks climb in pitch before the lever lands at 0.14 s. Switching off turns
    // this round: the low knock comes first and two falling clicks follow.
    addClick(s, 0, 0.4, 1800, rng);
    addClick(s, 0.05, 0.25, 2000, rng);
    addClick(s, 0.09, 0.25, 2200, rng);
    addStrike(s, 0.14, 0.22, {{520, 0.8, 0.05}, {1240, 0.5, 0.03}, {2100, 0.25, 0.02}});
    addThud(s, 0.14, 120, 0.6, 0.03);
    return finish(std::move(s), 0.5f, 0.05);
}

Pcm gearstickOff()
{
    Rng rng(92);
    std::vector<float> s = silence(0.36);
    addStrike(s, 0, 0.22, {{260, 0.8, 0.05}, {640, 0.5, 0.03}, {1300, 0.25, 0.02}});
    addThud(s, 0, 100, 0.7, 0.035);
    addClick(s, 0.13, 0.25, 1900, rng);
    addClick(s, 0.18, 0.2, 1600, rng);
    return finish(std::move(s), 0.5f, 0.05);
}

Pcm presser()
{
    Rng rng(101);
    std::vector<float> s = silence(0.95);
    // The ram's rush, the slam, then the hydraulics letting go.
    addNoise(s, 0, 0.13, Biquad::bandpass(700, 1.0), 0.35, 0.1, 1.0, rng);
    // The slam starts 10 ms before the rush ends, just as the rush enters its 10 ms release, so no
    // gap opens between them.
    addThud(s, 0.12, 48, 1.0, 0.15);
    addStrike(s, 0.12, 0.7, {{230, 0.4, 0.2}, {610, 0.3, 0.12}, {1150, 0.2, 0.08}});
    addNoise(s, 0.12, 0.3, Biquad::lowpass(800), 0.8, 0.001, 0.06, rng);
    addNoise(s, 0.22, 0.7, Biquad::highpass(2500), 0.15, 0.05, 0.25, rng);
    return finish(std::move(s), 0.7f, 0.15);
}

/// A clock's tick, as a blinking hazard counts down to its strike.
Pcm beatTick()
{
    Rng rng(103);
    std::vector<float> s = silence(0.12);
    addClick(s, 0, 0.5, 2400, rng);
    addStrike(s, 0.002, 0.1, {{1250, 0.35, 0.02}, {3100, 0.15, 0.01}});
    return finish(std::move(s), 0.45f, 0.02);
}

// A locked stage pressed on the title: the padlock's shackle rattles twice in its body.
Pcm stageLocked()
{
    Rng rng(121);
    std::vector<float> s = silence(0.32);
    addClick(s, 0, 0.35, 1250, rng);
    addThud(s, 0, 180, 0.35, 0.02);
    // The second knock is a little lower and softer than the first, so the pair does not sound
    // like one sample played twice.
    addClick(s, 0.11, 0.3, 1100, rng);
    addThud(s, 0.11, 160, 0.3, 0.02);
    return finish(std::move(s), 0.45f, 0.05);
}

// Story answers.

/// One bark: a gliding buzz through a dog's mouth.
void addBark(std::vector<float>& s, double start, double pitch, double amp, Rng& rng)
{
    const std::size_t first = at(start);
    const std::size_t n = std::min(at(0.2), s.size() - std::min(s.size(), first));
    std::array<Biquad, 3> mouth{Biquad::bandpass(780, 4), Biquad::bandpass(1450, 5), Biquad::bandpass(2600, 6)};
    std::array<double, 3> mix{1.0, 0.7, 0.3};
    Biquad breath = Biquad::bandpass(1800, 1.5);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A quick yelp up, then the fall of the "oof".
        const double f = pitch * (t < 0.03 ? 1 + t / 0.03 * 0.25 : 1.25 * std::exp(-(t - 0.03) * 3.0));
        const double dt = f / kRate;
        phase += dt;
        if (phase >= 1)
            phase -= 1;
        // A band-limited sawtooth (one polynomial step correction at the wrap).
        double saw = 2 * phase - 1;
        // Just after the wrap the correction lifts the wave from -1 towards 0, and just before it
        // the other branch pulls it from 1 towards 0. The jump is spread over two samples, which
        // keeps down the harsh aliasing of a bare sawtooth.
        if (phase < dt) {
            const double u = phase / dt;
            saw -= u + u - u * u - 1;
        } else if (phase > 1 - dt) {
            const double u = (phase - 1) / dt;
            saw -= u * u + u + u + 1;
        }
        double y = 0;
        for (std::size_t k = 0; k < mouth.size(); ++k)
            y += mouth[k].process(static_cast<float>(saw)) * mix[k];
        y += breath.process(rng.noise()) * 0.25;
        const double tail = std::min(1.0, static_cast<double>(n - i) / static_cast<double>(at(0.03)));
        // Full from 8 to 50 ms, then an exponential fall. About 4% would be left at 0.2 s, and
        // `tail` takes that to nearly nothing over the last 30 ms.
        const double env = std::min(1.0, t / 0.008) * std::exp(-std::max(0.0, t - 0.05) / 0.045) * tail;
        s[first + i] += static_cast<float>(y * env * amp);
    }
}

Pcm answerDog()
{
    Rng rng(111);
    std::vector<float> s = silence(0.85);
    addBark(s, 0, 430, 1.0, rng);
    addBark(s, 0.3, 400, 0.85, rng);
    return finish(std::move(s), 0.7f, 0.1);
}

Pcm answerPiano()
{
    std::vector<float> s = silence(2.4);
    addPiano(s, 0, 45, 0.45, 2.1);
    addPiano(s, 0, 57, 0.55, 2.1);
    // An A minor chord spread upwards. The later a note starts, the shorter it is held, so all of
    // them let go between about 2.1 and 2.15 s and have time to die before the cut at 2.4 s.
    addPiano(s, at(0.18), 64, 0.5, 1.9);
    addPiano(s, at(0.36), 69, 0.5, 1.75);
    addPiano(s, at(0.54), 72, 0.55, 1.6);
    addPiano(s, at(0.8), 76, 0.6, 1.35);
    s.resize(at(2.4));
    return finishWithRoom(std::move(s), 0.6f, 0.45f, 1.0);
}

// The flag marks a loop and must agree with how the recipe ends: true for those closed by
// `crossfadeLoop`, false for those that fade to rest.
constexpr Recipe kEffects[] = {
    {"footstep-land", false, footstepLand},
    {"landing-land", false, landingLand},
    {"footstep-water", false, footstepWater},
    {"landing-water", false, landingWater},
    {"footstep-metal", false, footstepMetal},
    {"landing-metal", false, landingMetal},
    {"footstep-wood", false, footstepWood},
    {"landing-wood", false, landingWood},
    {"key-pickup", false, keyPickup},
    {"hand-empty", false, handEmpty},
    {"door-open", false, doorOpen},
    {"door-close", false, doorClose},
    {"elevator-door-open", false, elevatorDoorOpen},
    {"elevator-door-close", false, elevatorDoorClose},
    {"elevator-motor", true, elevatorMotor},
    {"gearstick-on", false, gearstickOn},
    {"gearstick-off", false, gearstickOff},
    {"presser", false, presser},
    {"beat-tick", false, beatTick},
    {"boat-engine", true, boatEngine},
    {"stage-locked", false, stageLocked},
    {"answer-dog", false, answerDog},
    {"answer-piano", false, answerPiano},
};

} // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run.
std::span<const Recipe> effectRecipes() { return kEffects; }

} // namespace gloam::synth
