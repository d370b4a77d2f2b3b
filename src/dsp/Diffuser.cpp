/*
 * Reverberates a stereo signal: each input passes two all-passes in series, then enters four
 * recirculating delay lines whose outputs are mixed into each other's inputs and summed to mid and
 * side. Every 32 ticks an evaluation turns size, decay, damping and freeze into targets, and the
 * ticks between glide toward them. `diffuserPrepare` must come first, since it sizes the buffers;
 * it leaves the countdown at 0, so the first tick evaluates.
 */
#include "dsp/Diffuser.h"

#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using P = diffuserModule::Param;

constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr float lnThousandth = -6.9077552789821368f;
constexpr float diffusion = 0.6f;
constexpr int evaluationPeriod = 32;
/** Seconds of each line at Size 0.35 / (1.65 + 0.35), that is the base length at scale 1. */
constexpr std::array<double, DiffuserState::lineCount> baseLengths { 0.0297, 0.0371, 0.0411, 0.0437 };

// Stops decaying values before they become denormals, which many processors handle slowly.
float flushTiny (float x) noexcept
{
    return std::abs (x) < 1.0e-20f ? 0.0f : x;
}

bool isFrozen (const DiffuserValues& v) noexcept
{
    return v[P::freeze] > 0.5f;
}

// Relies on the line reading before it writes. With writePos 100 and a delay of 10.25, readPos is
// 89 and readFrac 0.75, so the tap lies at 89.75. One wrap is enough because the delay is shorter
// than the buffer.
void setReadPosition (DiffuserLine& line) noexcept
{
    const auto length = (int64_t) line.buffer.size();
    const float c = std::ceil (line.currentDelay);
    line.readPos = line.writePos - (int64_t) c;
    if (line.readPos < 0)
        line.readPos += length;
    line.readFrac = c - line.currentDelay;
}

/** Targets from the working values; exponentials only here, and only when one of them moved. */
void evaluate (DiffuserState& s, const DiffuserValues& v) noexcept
{
    const bool frozen = isFrozen (v);
    // Width and mix are left out: no target depends on them, and each tick smooths them directly.
    const bool unchanged = s.initialised && v[P::size] == s.evaluated[P::size]
                           && v[P::decay] == s.evaluated[P::decay] && v[P::damping] == s.evaluated[P::damping]
                           && frozen == isFrozen (s.evaluated);
    if (! unchanged)
    {
        const double fs = s.sampleRate;
        const double decaySamples = (double) std::clamp (v[P::decay], 0.2f, 20.0f) * fs;
        const double scale = (double) std::clamp (v[P::size], 0.0f, 1.0f) * 1.65 + 0.35;
        for (size_t i = 0; i < s.lines.size(); ++i)
        {
            auto& line = s.lines[i];
            if (frozen && s.initialised)
            {
                // Held lengths stop following Size; whole samples, so the read fraction ends at 0.
                if (! s.wasFrozen)
                    line.targetDelay = roundHalfEven (line.targetDelay);
            }
            else
            {
                line.targetDelay = (float) (fs * baseLengths[i] * scale);
                if (frozen)
                    line.targetDelay = roundHalfEven (line.targetDelay);
            }
            // The gain that loses 60 dB in the decay time. A 2400-sample line at 48 kHz passes 20
            // times in a second, so a decay of 1 s gives exp (-6.908 / 20) = 0.708, and 0.708^20
            // is about 0.001.
            line.targetGain = (float) std::exp ((double) lnThousandth * line.targetDelay / decaySamples);
        }
        // Damping 0 gives 16 kHz, 0.5 about 2.8 kHz and 1 gives 500 Hz; the cap keeps the cutoff
        // below half of a low sample rate.
        const double cutoff = std::min (500.0 * std::exp2 ((1.0 - (double) v[P::damping]) * 5.0), 0.45 * fs);
        s.targetDamping = (float) (1.0 - std::exp (-twoPi * cutoff / fs));

        s.evaluated = v;
        s.wasFrozen = frozen;
        if (! s.initialised)
        {
            for (auto& line : s.lines)
            {
                line.currentDelay = line.targetDelay;
                line.currentGain = line.targetGain;
                // Needed here because the ticks recompute the position only while delays move.
                setReadPosition (line);
            }
            s.currentDamping = s.targetDamping;
            s.widthSmoothed = v[P::width];
            s.mixSmoothed = v[P::mix];
            s.initialised = true;
        }
    }

    s.delaysMoving = false;
    bool gainsMoving = false;
    for (const auto& line : s.lines)
    {
        s.delaysMoving = s.delaysMoving || line.currentDelay != line.targetDelay;
        gainsMoving = gainsMoving || line.currentGain != line.targetGain;
    }
    s.rampsMoving = s.delaysMoving || gainsMoving || s.currentDamping != s.targetDamping;
    s.countdown = evaluationPeriod;
}

float allPass (DiffuserAllPass& a, float in) noexcept
{
    const auto length = (int64_t) a.buffer.size();
    auto& slot = a.buffer[(size_t) a.position];
    // An impulse of 1 into an empty buffer gives -0.6 at once and stores 1 - 0.36 = 0.64, which
    // comes out one buffer length later.
    const float out = slot - diffusion * in;
    slot = in + diffusion * out;
    a.position = a.position + 1 == length ? 0 : a.position + 1;
    return out;
}

// The limit bounds what circulates even at a loop gain of 1.
float lineInput (float x) noexcept
{
    return std::clamp (flushTiny (x), -8.0f, 8.0f);
}

StereoFrame tickOnce (DiffuserState& s, float inL, float inR, const DiffuserValues& v) noexcept
{
    if (s.countdown == 0)
        evaluate (s, v);
    --s.countdown;

    inL = std::isfinite (inL) ? inL : 0.0f;
    inR = std::isfinite (inR) ? inR : 0.0f;

    s.freezeSmoothed = smoothTowardWithSnap (s.freezeSmoothed, isFrozen (v) ? 1.0f : 0.0f, s.k);
    s.widthSmoothed = smoothTowardWithSnap (s.widthSmoothed, v[P::width], s.k);
    s.mixSmoothed = smoothTowardWithSnap (s.mixSmoothed, v[P::mix], s.k);

    if (s.rampsMoving)
    {
        s.currentDamping = smoothTowardWithSnap (s.currentDamping, s.targetDamping, s.k);
        for (auto& line : s.lines)
        {
            // Once the delays rest, stepping readPos along with writePos keeps their distance.
            if (s.delaysMoving)
            {
                line.currentDelay = smoothTowardWithSnap (line.currentDelay, line.targetDelay, s.k);
                setReadPosition (line);
            }
            line.currentGain = smoothTowardWithSnap (line.currentGain, line.targetGain, s.k);
        }
    }

    const float f = s.freezeSmoothed;
    const float damping = s.currentDamping;
    // Freeze moves this coefficient and the loop gain below to 1, so the lowpass passes its input
    // and the lines stop decaying, while `e` falls to 0 and shuts out new input. Half way, a
    // damping of 0.4 becomes 0.7.
    const float lowpassAmount = (1.0f - damping) * f + damping;
    std::array<float, DiffuserState::lineCount> y;
    for (size_t i = 0; i < s.lines.size(); ++i)
    {
        auto& line = s.lines[i];
        const auto length = (int64_t) line.buffer.size();
        const float a = line.buffer[(size_t) line.readPos];
        line.readPos = line.readPos + 1 == length ? 0 : line.readPos + 1;
        const float tap = a + (line.buffer[(size_t) line.readPos] - a) * line.readFrac;
        line.lowpass = flushTiny (line.lowpass + (tap - line.lowpass) * lowpassAmount);
        y[i] = line.lowpass * ((1.0f - line.currentGain) * f + line.currentGain);
    }

    const float dL = allPass (s.allPasses[2], allPass (s.allPasses[0], inL));
    const float dR = allPass (s.allPasses[3], allPass (s.allPasses[1], inR));

    const float e = (1.0f - f) * 0.25f;
    // The halved sign matrix keeps energy: y of 1, 0, 0, 0 feeds 0.5 to every line, and four
    // squares of 0.5 sum to 1. The mixing itself therefore neither raises nor lowers a frozen
    // tail.
    const std::array<float, DiffuserState::lineCount> inputs { (y[0] + y[1] + y[2] + y[3]) / 2.0f + e * dL,
                                                               (y[0] - y[1] + y[2] - y[3]) / 2.0f + e * dR,
                                                               (y[0] + y[1] - y[2] - y[3]) / 2.0f - e * dL,
                                                               (y[0] - y[1] - y[2] + y[3]) / 2.0f - e * dR };
    // Written only after all four reads, since each input mixes all the outputs.
    for (size_t i = 0; i < s.lines.size(); ++i)
    {
        auto& line = s.lines[i];
        const auto length = (int64_t) line.buffer.size();
        line.buffer[(size_t) line.writePos] = lineInput (inputs[i]);
        line.writePos = line.writePos + 1 == length ? 0 : line.writePos + 1;
    }

    const float mid = (y[0] + y[1] + y[2] + y[3]) / 2.0f;
    // At width 1 left becomes y0 + y2 and right y1 + y3; at width 0 both are mid.
    const float side = ((y[0] + y[2]) - (y[1] + y[3])) / 2.0f * s.widthSmoothed;
    const float m = s.mixSmoothed;
    return { (mid + side) * m + (1.0f - m) * inL, (mid - side) * m + (1.0f - m) * inR };
}
} // namespace

void diffuserPrepare (DiffuserState& state, double sampleRate)
{
    const double fs = validSampleRate (sampleRate);
    state = DiffuserState {};
    state.sampleRate = fs;
    state.k = onePoleCoefficient (fs, 0.02);
    // The longest line at size 1 is 2 * 43.7 = 87.4 ms, so 0.1 s leaves room for the read.
    for (auto& line : state.lines)
        line.buffer.assign ((size_t) std::ceil (0.1 * fs) + 4, 0.0f);
    for (size_t m = 0; m < state.allPasses.size(); ++m)
        state.allPasses[m].buffer.assign ((size_t) std::ceil ((0.0031 + 0.0017 * (double) m) * fs) + 1, 0.0f);
}

StereoFrame diffuserTick (DiffuserState& state, float inL, float inR, const DiffuserValues& values) noexcept
{
    return tickOnce (state, inL, inR, values);
}

void diffuserProcessBlock (DiffuserState& state, const DiffuserValues& values, const float* size,
                           const float* decay, const float* freeze, const float* inL, const float* inR,
                           float* outL, float* outR, int count) noexcept
{
    auto v = values;
    for (int n = 0; n < count; ++n)
    {
        if (size != nullptr)
            v[P::size] = size[n];
        if (decay != nullptr)
            v[P::decay] = decay[n];
        if (freeze != nullptr)
            v[P::freeze] = freeze[n];
        const auto out = tickOnce (state, inL[n], inR[n], v);
        outL[n] = out.left;
        outR[n] = out.right;
    }
}
} // namespace nodewharf
