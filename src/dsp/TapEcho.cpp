/*
 * Plays a pattern of echo taps from a block-based history ring and feeds the pattern back so that
 * it repeats. `tapEchoPrepare` sizes the ring and resets the state, `TapEcho::beginBlock` marks
 * the settings as pending, and `tapEchoProcess` adopts them through `updateSettings` before its
 * sample loop. For each sample the loop settles the tap time, advances the ramps, reads the
 * feedback, writes the new frame and sums the sounding taps into a filtered wet signal. All
 * progress lives in `TapEchoState`, so ramps and crossfades continue from one call to the next.
 */
#include "dsp/TapEcho.h"

#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using fennick::DelayHistory;

constexpr double twoPi = juce::MathConstants<double>::twoPi;
// A tap at or below this level is left out of the sum and does not count in the left and right
// alternation.
constexpr float silentLevel = 1.0e-5f;
// Bounds what is written to the history, so a tail of 1 cannot make the feedback grow without end.
constexpr float historyLimit = 32.0f;
constexpr double historySeconds = 280.0;

struct Frame
{
    float left = 0.0f, right = 0.0f;
};

// At least one tap remains, so the pattern length used as the feedback delay cannot become zero.
int32_t tapCount (const TapEchoSettings& s) noexcept
{
    return std::clamp (s.count, 1, tapEchoTaps);
}

/** Frames of history the pattern of `n` taps needs for a time of `seconds`. */
double patternReach (int32_t n, double sampleRate, double seconds) noexcept
{
    // The first terms are the last tap's delay, and the final 0.25 * n is the extra pattern length
    // of the pendulum's mirrored pass. Four taps need 1.75 + 1 = 2.75 times the tap time.
    return (0.25 * (n - 1) + 1.0 + 0.25 * n) * sampleRate * seconds;
}

// With one usable block or none this gives 0, which `updateSettings` takes as a reason to pass the
// input through.
int32_t usableFrames (const TapEchoState& s) noexcept
{
    return std::max (s.history.usableBlocks() - 1, 0) * DelayHistory::framesPerBlock;
}

// Runs from p1 at t = 0 to p2 at t = 1, while p0 and p3 shape the slopes at the two ends.
float catmullRom (float p0, float p1, float p2, float p3, float t) noexcept
{
    return 0.5f
           * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t
              + (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
}

// Counts the delay back from `writePos`, the frame still to be written. A delay of 10.25 gives g =
// 10 and t = 0.25, so p1 lies 10 frames back, p2 11, p3 12 and p0 9. At g = 1, p0 would be the
// unwritten frame itself and is left out.
Frame readHistory (TapEchoState& s, double delay, bool stereo) noexcept
{
    // The upper limit is at most the ring length less 3, so even p3, two frames older than g,
    // stays short of a full turn, and a single wrap is enough for each index.
    const double d = std::clamp (delay, 1.0, (double) s.reach);
    const auto g = (int32_t) d;
    const auto t = (float) (d - g);
    int32_t h = s.writePos - g;
    if (h < 0)
        h += s.ringLength;
    const auto at = [&] (int32_t offset) -> const float*
    {
        int32_t f = h + offset;
        if (f < 0)
            f += s.ringLength;
        else if (f >= s.ringLength)
            f -= s.ringLength;
        return s.history.frame (f);
    };
    // At t = 0 the cubic would return p1 anyway, so a whole delay needs one frame instead of four.
    if (t == 0.0f)
    {
        if (s.validFrames < g)
            return {};
        const float* p = at (0);
        return { p[0], stereo ? p[1] : p[0] };
    }
    // With g = 10, 9 valid frames still let p0 contribute, while 8 hold none of the four points.
    if (s.validFrames < g - 1)
        return {};
    // Points the history does not hold read as silence; that includes p1 itself one frame before it has
    // been written, where the frame may lie in a block the ring has not reached yet.
    const float* p0 = g >= 2 ? at (1) : nullptr;
    const float* p1 = s.validFrames >= g ? at (0) : nullptr;
    const float* p2 = s.validFrames >= g + 1 ? at (-1) : nullptr;
    const float* p3 = s.validFrames >= g + 2 ? at (-2) : nullptr;
    const auto channel = [&] (int c)
    {
        return catmullRom (p0 != nullptr ? p0[c] : 0.0f, p1 != nullptr ? p1[c] : 0.0f,
                           p2 != nullptr ? p2[c] : 0.0f, p3 != nullptr ? p3[c] : 0.0f, t);
    };
    const float left = channel (0);
    return { left, stereo ? channel (1) : left };
}

/** A read at the current spacing, blended toward the new one while a crossfade runs. */
Frame blendedRead (TapEchoState& s, double delay, double newDelay, float x, bool stereo) noexcept
{
    const Frame v = readHistory (s, delay, stereo);
    // The second read, which doubles the cost, happens only during a crossfade.
    if (x <= 0.0f)
        return v;
    const Frame w = readHistory (s, newDelay, stereo);
    return { v.left + (w.left - v.left) * x, v.right + (w.right - v.right) * x };
}

// Tells whether an odd number of sounding taps precedes tap `z`. It works from the settings
// because it serves the first set-up, when `currentLevels` still holds its -1 markers; later
// `updateLevels` applies the same rule to the ramped levels.
bool oddTapsBelow (const TapEchoSettings& settings, int32_t n, int z) noexcept
{
    int count = 0;
    for (int j = 0; j < z && j < n; ++j)
        count += std::clamp (settings.levels[(size_t) j], 0.0f, 1.0f) > silentLevel ? 1 : 0;
    return (count & 1) != 0;
}

void resetState (TapEchoState& s) noexcept
{
    s.wetLeft = s.wetRight = 0.0f;
    s.tapActivity = {};
    // With no valid frames, reads return silence, so the old contents of the ring need no
    // clearing.
    s.writePos = s.validFrames = 0;
    s.currentTime = s.targetTime = s.newTime = 1.0;
    s.history.freshUsed = s.history.recycleIndex = 0;
    s.patternPending = s.levelsRamping = s.routingPending = s.sidesRamping = true;
    s.stereoSeen = s.initialized = s.crossfadePending = false;
    s.silentFrames = 0;
    s.lastTimeBase = 0.0f;
    s.crossfade.setCurrentAndTargetValue (0.0f);
    // The -1 here and in the levels and count below lies outside the range of real values, so the
    // first sample sees a change and computes everything derived from them.
    s.lastTone = -1.0f;
    s.currentLevels.fill (-1.0f);
    s.lastCount = -1;
}

void applyTapSettings (TapEchoState& s, const TapEchoSettings& settings) noexcept
{
    const int32_t n = tapCount (settings);
    if (s.initialized && settings.levels != s.lastLevels)
    {
        s.lastLevels = settings.levels;
        for (int z = 0; z < tapEchoTaps; ++z)
            s.levelRamps[(size_t) z].setTargetValue (std::clamp (settings.levels[(size_t) z], 0.0f, 1.0f));
        s.levelsRamping = true;
    }
    // A new count must rebuild the list of active taps even when no level moves. `lastCount` is
    // left for `updateLevels` to store, since it makes the same comparison.
    if (n != s.lastCount)
        s.levelsRamping = s.routingPending = true;
    if (settings.panFlip != s.lastPanFlip)
        s.routingPending = true;
    s.lastPanFlip = settings.panFlip;
}

// Returns false when the caller should leave the audio untouched. The history is resized first
// because the test that follows depends on how much of it is usable.
bool updateSettings (TapEchoState& s, const TapEchoSettings& settings) noexcept
{
    const int32_t n = tapCount (settings);
    const float t0 = settings.active ? std::clamp (settings.time, 0.02f, 32.0f) : 0.0f;
    if (s.patternPending || t0 != s.lastTime)
    {
        s.history.resize (patternReach (n, s.sampleRate, t0), s.nonRealtime);
        s.lastTime = t0;
    }
    if (usableFrames (s) == 0)
        return false; // fewer than two blocks: the input passes

    // The first call jumps to the on or off state; later changes fade, which avoids a click.
    if (! s.activityStarted)
    {
        s.activity.setCurrentAndTargetValue (settings.active ? 1.0f : 0.0f);
        s.activityStarted = true;
    }
    else
        s.activity.setTargetValue (settings.active ? 1.0f : 0.0f);
    // Work stops only after the fade-out has ended. Until then the sample loop must run, as it is
    // what advances this ramp.
    if (! s.activity.isSmoothing() && s.activity.getCurrentValue() == 0.0f)
        return false;

    const double t = std::min ((double) std::clamp (settings.time, 0.02f, 32.0f), s.maxTime);
    const float tone = std::clamp (settings.tone, 0.0f, 1.0f);
    const float mix = std::clamp (settings.mix, 0.0f, 1.0f);
    const float tail = std::clamp (settings.tail, 0.0f, 1.0f);
    // The first evaluation sets every ramp directly to its value, so nothing glides in from a
    // stale state.
    if (! s.initialized)
    {
        s.toneRamp.setCurrentAndTargetValue (tone);
        s.mixRamp.setCurrentAndTargetValue (mix);
        s.tailRamp.setCurrentAndTargetValue (tail);
        s.currentTime = s.targetTime = t;
        for (int z = 0; z < tapEchoTaps; ++z)
        {
            s.levelRamps[(size_t) z].setCurrentAndTargetValue (
                std::clamp (settings.levels[(size_t) z], 0.0f, 1.0f));
            // A flip inverts the alternating side. Three sounding taps without flips go left,
            // right, left; flipping the second puts all three on the left.
            const bool side = (settings.panFlip[(size_t) z] != 0) != oddTapsBelow (settings, n, z);
            s.sideRamps[(size_t) z].setCurrentAndTargetValue (side ? 1.0f : 0.0f);
        }
        s.lastLevels = settings.levels;
        s.initialized = true;
    }
    else
    {
        // With TIME unpatched every time change crossfades; with it patched only the knob's or sync's do.
        if (settings.timeBase <= 0.0f)
            s.crossfadePending = s.crossfadePending || t != s.targetTime || s.lastTimeBase > 0.0f;
        else
            s.crossfadePending = s.crossfadePending || settings.timeBase != s.lastTimeBase;
        // Stored after the comparison above, which needs the previous target to notice a change.
        s.targetTime = t;
        s.toneRamp.setTargetValue (tone);
        s.mixRamp.setTargetValue (mix);
        s.tailRamp.setTargetValue (tail);
    }
    s.lastTimeBase = settings.timeBase;
    // The flag is cleared only here, so a call that returned early above leaves the settings
    // pending for the next one.
    if (s.patternPending)
    {
        applyTapSettings (s, settings);
        s.patternPending = false;
    }
    return true;
}

// Advances the level and side ramps by one sample and refreshes what depends on them. The flags
// let a settled pattern skip all three parts.
void updateLevels (TapEchoState& s, const TapEchoSettings& settings, int32_t n) noexcept
{
    bool changed = n != s.lastCount;
    if (s.levelsRamping)
    {
        bool running = false;
        for (int z = 0; z < tapEchoTaps; ++z)
        {
            auto& ramp = s.levelRamps[(size_t) z];
            const float v = ramp.getNextValue();
            running = running || ramp.isSmoothing();
            changed = changed || v != s.currentLevels[(size_t) z];
            s.currentLevels[(size_t) z] = v;
        }
        // The final values were stored in this same pass, so the ramps can be left alone once none
        // is moving.
        s.levelsRamping = running;
        s.activeCount = 0;
        // Taps at or past the count drop out at once, although their level ramps keep moving and
        // are ready if the count rises again.
        for (int z = 0; z < n; ++z)
            if (s.currentLevels[(size_t) z] > silentLevel)
                s.activeTaps[(size_t) s.activeCount++] = z;
        if (changed)
        {
            float sum = 0.0f;
            for (int z = 0; z < n; ++z)
                sum += s.currentLevels[(size_t) z] * s.currentLevels[(size_t) z];
            // Scales by the root of the summed squares but does not amplify: four taps at level 1
            // give 0.5, and a single tap at 0.5 keeps 1.
            s.normaliser = 1.0f / std::max (std::sqrt (sum), 1.0f);
        }
        s.lastCount = n;
    }
    if (s.routingPending || changed)
    {
        // Silent taps are skipped in the alternation: if the middle one of three falls silent, the
        // third moves from left to right. Its side ramp spreads that move over time.
        int activeBelow = 0;
        for (int z = 0; z < tapEchoTaps; ++z)
        {
            const bool side = (settings.panFlip[(size_t) z] != 0) != ((activeBelow & 1) != 0);
            s.sideRamps[(size_t) z].setTargetValue (side ? 1.0f : 0.0f);
            activeBelow += z < n && s.currentLevels[(size_t) z] > silentLevel ? 1 : 0;
        }
        s.routingPending = false;
        s.sidesRamping = true;
    }
    if (s.sidesRamping)
    {
        bool running = false;
        for (int z = 0; z < tapEchoTaps; ++z)
        {
            s.currentSides[(size_t) z] = s.sideRamps[(size_t) z].getNextValue();
            running = running || s.sideRamps[(size_t) z].isSmoothing();
        }
        s.sidesRamping = running;
    }
}
} // namespace

void tapEchoPrepare (TapEchoState& s, double sampleRate, const TapEchoSettings& settings)
{
    s.sampleRate = validSampleRate (sampleRate);
    const double fs = s.sampleRate;
    s.history.setMaxDelay (
        patternReach (tapCount (settings), fs, std::clamp ((double) settings.time, 0.02, 32.0)),
        historySeconds * fs);
    s.ringLength = s.history.ringEntries() * DelayHistory::framesPerBlock;
    // Three frames are kept back for the two older interpolation points and the frame being
    // written.
    const double reach = (double) s.ringLength - 3.0;
    s.reach = (float) reach;
    // Not every large whole number fits a float, so the conversion may round up. Going one float
    // lower keeps the index bound intact.
    if ((double) s.reach > reach)
        s.reach = std::nextafter (s.reach, 0.0f);
    // The time may move by at most 4 / fs seconds per sample, which is four frames of delay. The
    // factor below gives the glide a time constant of 0.12 s.
    s.glideLimit = 4.0 / fs;
    s.glideCoeff = 1.0 - std::exp (-1.0 / (0.12 * fs));
    for (auto* ramp : { &s.activity, &s.toneRamp, &s.mixRamp, &s.tailRamp })
        ramp->reset (fs, 0.02);
    for (auto& ramp : s.levelRamps)
        ramp.reset (fs, 0.02);
    for (auto& ramp : s.sideRamps)
        ramp.reset (fs, 0.02);
    // The crossfade lasts about 1200 samples at 48 kHz, and at least one at very low rates.
    s.crossfade.reset (std::max ((int) (0.025 * fs), 1));
    s.history.resize (0.0, false);
    resetState (s);
}

void tapEchoRelease (TapEchoState& s)
{
    s.history.release();
    s.activity.setCurrentAndTargetValue (0.0f);
    // Makes the next start jump to its on or off state instead of fading from the 0 set above.
    s.activityStarted = false;
    resetState (s);
}

namespace TapEcho
{
// Call before the block's first processing call. With constant settings the pending flag is what
// gets them evaluated again, and clearing the tap activity makes the display values cover this
// block alone.
void beginBlock (TapEchoState& s, bool displayActive, bool nonRealtime) noexcept
{
    s.displayActive = displayActive;
    s.nonRealtime = nonRealtime;
    s.patternPending = true;
    s.history.publishAllocated();
    s.tapActivity = {};
}
} // namespace TapEcho

void tapEchoProcess (TapEchoState& s, float* const* channels, int numChannels, int numFrames,
                     const TapEchoSettings& settings, bool blockConst) noexcept
{
    if (numChannels <= 0 || numFrames <= 0)
        return;
    // Constant settings are evaluated once per block. An inactive echo is checked on each call so
    // that the end of its fade-out is noticed.
    if (s.patternPending || ! blockConst || ! settings.active)
        if (! updateSettings (s, settings))
            return;

    const bool twoChannels = numChannels >= 2;
    const int32_t n = tapCount (settings);
    const bool pendulum = settings.pendulum != 0;
    const bool pingPong = settings.pingPong != 0 && twoChannels;
    const double fs = s.sampleRate;
    float* left = channels[0];
    float* right = twoChannels ? channels[1] : channels[0];

    for (int i = 0; i < numFrames; ++i)
    {
        if ((s.writePos & DelayHistory::blockMask) == 0)
            s.history.advanceRing (s.writePos);

        if (! s.crossfade.isSmoothing())
        {
            // A change that arrives during a crossfade stays pending until it ends, then starts
            // another toward the latest target.
            if (s.crossfadePending)
            {
                s.crossfadePending = false;
                if (s.currentTime != s.targetTime)
                {
                    s.newTime = s.targetTime;
                    s.crossfade.setCurrentAndTargetValue (0.0f);
                    s.crossfade.setTargetValue (1.0f);
                }
            }
            else if (settings.timeBase > 0.0f)
            {
                const double d = s.targetTime - s.currentTime;
                // Closing the last ten-thousandth of a frame directly ends a glide that would
                // otherwise only approach its target.
                if (std::abs (d) * fs <= 1.0e-4)
                    s.currentTime = s.targetTime;
                else
                    s.currentTime += std::clamp (d * s.glideCoeff, -s.glideLimit, s.glideLimit);
            }
        }
        float x = 0.0f;
        if (s.crossfade.isSmoothing())
        {
            x = s.crossfade.getNextValue();
            // The new time takes over on the sample where the blend is complete, so one read at
            // the new delay replaces two without a jump.
            if (x == 1.0f)
            {
                s.currentTime = s.newTime;
                x = 0.0f;
                s.crossfade.setCurrentAndTargetValue (0.0f);
            }
        }
        const double N = std::clamp (fs * s.currentTime, 1.0, (double) s.reach);
        const double M = x > 0.0f ? std::clamp (fs * s.newTime, 1.0, (double) s.reach) : N;
        // The pattern repeats after a quarter of the tap time per tap. With N = 24000 and four
        // taps, the taps lie at 24000, 30000, 36000 and 42000, and the repeat begins 24000 later,
        // at 48000.
        const double L = N * n * 0.25, LM = M * n * 0.25;

        const float tone = s.toneRamp.getNextValue();
        const float mix = s.mixRamp.getNextValue();
        const float tail = s.tailRamp.getNextValue();
        // Recompute only on change: exp and pow cost more than several taps.
        if (tone != s.lastTone)
        {
            // The cutoff rises from 700 Hz at tone 0 to about 24000 Hz at tone 1, limited to 0.45
            // of the sample rate, which is 21600 Hz at 48 kHz.
            s.toneCoeff =
                (float) (1.0
                         - std::exp (-twoPi
                                     * std::min (0.45 * fs, 700.0 * std::pow (34.285713, (double) tone))
                                     / fs));
            s.lastTone = tone;
        }
        updateLevels (s, settings, n);
        const float activity = s.activity.getNextValue();

        const float inL = left[i];
        const float inR = twoChannels ? right[i] : inL;
        // Until the inputs first differ, both history channels hold the same values, so reads
        // interpolate one channel and copy it.
        if (inL != inR)
            s.stereoSeen = true;
        const bool stereo = twoChannels && s.stereoSeen;

        // A pendulum cycle is a forward and a mirrored pass, so its feedback spans two pattern
        // lengths and carries the tail gain twice. Successive passes then have gains 1, tail, tail
        // squared and so on.
        const bool doubled = pendulum && tail > 0.0f;
        const float gain = doubled ? tail * tail : tail;
        Frame fb;
        if (gain > 0.0f)
            fb = blendedRead (s, doubled ? 2.0 * L : L, doubled ? 2.0 * LM : LM, x, stereo);
        float* w = s.history.frame (s.writePos);
        w[0] = std::clamp (inL + gain * fb.left, -historyLimit, historyLimit);
        w[1] = std::clamp (inR + gain * fb.right, -historyLimit, historyLimit);

        float sumL = 0.0f, sumR = 0.0f;
        for (int k = 0; k < s.activeCount; ++k)
        {
            const int z = s.activeTaps[(size_t) k];
            const float level = s.currentLevels[(size_t) z];
            Frame v = blendedRead (s, N * (1.0 + 0.25 * z), M * (1.0 + 0.25 * z), x, stereo);
            if (pendulum)
            {
                // The mirrored pass reverses the order of the taps: of four, tap 0 is read at 1.75
                // times the spacing and tap 3 at 1, both one pattern length later.
                const double mirror = 1.0 + 0.25 * (n - 1 - z);
                const Frame c = blendedRead (s, N * mirror + L, M * mirror + LM, x, stereo);
                v.left += tail * c.left;
                v.right += tail * c.right;
            }
            if (s.displayActive)
            {
                // Only decides whether the tap is sounding; the value kept is its normalised
                // level, not the signal's.
                const float shown = pingPong ? std::abs ((v.left + v.right) * 0.5f)
                                             : std::max (std::abs (v.left), std::abs (v.right));
                if (shown > 0.005f)
                    s.tapActivity[(size_t) z] = std::max (s.tapActivity[(size_t) z], level * s.normaliser);
            }
            if (pingPong)
            {
                // The tap is folded to mono and shared linearly by its side ramp: 0 is left, 1 is
                // right.
                const float mono = (v.left + v.right) * 0.5f * level;
                sumL += (1.0f - s.currentSides[(size_t) z]) * mono;
                sumR += s.currentSides[(size_t) z] * mono;
            }
            else
            {
                sumL += v.left * level;
                sumR += v.right * level;
            }
        }
        s.wetLeft += (s.normaliser * sumL - s.wetLeft) * s.toneCoeff;
        s.wetRight += (s.normaliser * sumR - s.wetRight) * s.toneCoeff;

        const float m = std::clamp (mix, 0.0f, 1.0f);
        // At mix 0.5 both gains are 1; at 0.25 the wet gain is 0.5 and the dry gain stays 1.
        const float wetGain = std::min (2.0f * m, 1.0f);
        const float dryGain = std::min (2.0f * (1.0f - m), 1.0f);
        // Written as a difference from the input, so an activity of 0 returns the input unchanged.
        left[i] = (wetGain * s.wetLeft + (dryGain - 1.0f) * inL) * activity + inL;
        if (twoChannels)
            right[i] = (wetGain * s.wetRight + (dryGain - 1.0f) * inR) * activity + inR;

        const int32_t usable = usableFrames (s);
        if (++s.writePos >= s.ringLength)
            s.writePos = 0;
        s.validFrames = std::min (s.validFrames + 1, usable);
        if (inL == 0.0f && inR == 0.0f)
        {
            s.silentFrames = std::min (s.silentFrames + 1, usable);
            // The furthest pattern read plus 3 frames for interpolation. Four taps at N = 24000
            // give 42003, or 66003 with the pendulum. Cutting the valid frames to this keeps a
            // later, longer time from bringing back sound from before the silence.
            const auto r =
                (int32_t) std::min ((double) s.reach, (1.0 + 0.25 * (n - 1)) * N + (pendulum ? L : 0.0)) + 3;
            // After a silence longer than the pattern, older history reads as silence.
            if (! s.crossfade.isSmoothing() && s.silentFrames >= r)
                s.validFrames = std::min (s.validFrames, r);
        }
        else
            s.silentFrames = 0;
    }
}

// Runs a block of one frame in place, so `TapEcho::beginBlock` is still needed for constant
// settings to be taken up.
void tapEchoTick (TapEchoState& state, float& left, float& right, const TapEchoSettings& settings,
                  bool blockConst) noexcept
{
    float* channels[] = { &left, &right };
    tapEchoProcess (state, channels, 2, 1, settings, blockConst);
}
} // namespace nodewharf
