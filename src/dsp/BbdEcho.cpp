/*
 * Echoes a stereo signal through a modelled bucket-brigade line whose clock sets the delay. Each
 * tick moves six smoothed settings, retunes the line and tone filter if their values changed, then
 * runs both channels through the loop: read, tone filter, high-passed input minus feedback, write.
 * The tone filter sits inside the loop, so every repeat gets duller. Both channels share one clock
 * and one modulation phase.
 */
#include "dsp/BbdEcho.h"

#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr int stages = 2048;

int maxDelayFor (double sampleRate)
{
    return (int) std::lround (1.2 * validSampleRate (sampleRate)) + 4;
}
} // namespace

BbdEchoState::BbdEchoState (double rate)
    : line (maxDelayFor (rate))
{
    bbdEchoInit (*this, rate);
}

void bbdEchoInit (BbdEchoState& s, double rate)
{
    const double fs = validSampleRate (rate);
    s.sampleRate = fs;
    s.modPhase = 0.0;
    // Neither value is a normal setting: the delay is clamped to at least 20 ms, so the first tick
    // is sure to set the clock.
    s.lastDelayMs = 0.0f;
    s.lastTone = -1.0f;
    s.started = false;
    s.line.setStageCount (stages);
    s.line.setCutoffFactor (1.0f);
    s.line.prepare (fs, 2);
    const juce::dsp::ProcessSpec spec { fs, 1, 2 };
    s.inputFilter.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    s.inputFilter.prepare (spec);
    s.inputFilter.setCutoffFrequency ((float) std::min (0.49 * fs, 15.3));
    s.inputFilter.reset();
    s.toneFilter.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    s.toneFilter.prepare (spec);
    s.toneFilter.reset();
    for (auto* ramp :
         { &s.timeRamp, &s.feedbackRamp, &s.toneRamp, &s.mixRamp, &s.modRateRamp, &s.modDepthRamp })
    {
        ramp->reset (fs, 0.02);
        ramp->setCurrentAndTargetValue (0.0f);
    }
}

void bbdEchoTick (BbdEchoState& s, float& left, float& right, const BbdEchoSettings& settings) noexcept
{
    const float values[] = { settings.timeMs, settings.feedback, settings.tone,
                             settings.mix,    settings.modRate,  settings.modDepth };
    BbdEchoState::Ramp* ramps[] = { &s.timeRamp, &s.feedbackRamp, &s.toneRamp,
                                    &s.mixRamp,  &s.modRateRamp,  &s.modDepthRamp };
    for (int i = 0; i < 6; ++i)
    {
        // The first tick takes the settings at once, instead of gliding up from the zeros set at
        // initialisation. The two arrays must keep the same order.
        if (! s.started)
            ramps[i]->setCurrentAndTargetValue (values[i]);
        ramps[i]->setTargetValue (values[i]);
    }
    s.started = true;

    float T = s.timeRamp.getNextValue();
    const float D = s.modDepthRamp.getNextValue();
    // The swing grows with the delay: 400 ms at full depth gives 5 ms either way.
    const float depthMs = std::min (T * 0.0125f, 50.0f) * D;
    if (depthMs != 0.0f)
        T += (float) std::sin (twoPi * s.modPhase) * depthMs;
    // Clamped after the modulation, so the swing cannot leave the range either; 1200 ms also fits
    // the length given by maxDelayFor.
    T = std::clamp (T, 20.0f, 1200.0f);
    // The line recomputes its delay and filters only on a new clock.
    if (T != s.lastDelayMs)
    {
        s.lastDelayMs = T;
        // The delay is stages / (2 x clock), so 100 ms needs 10240 Hz.
        s.line.setClockRate ((double) stages / (2.0 * T * 0.001));
        s.line.updateClock();
    }
    // The phase advances even at zero depth, so the modulation keeps running unheard.
    s.modPhase += s.modRateRamp.getNextValue() / s.sampleRate;
    if (s.modPhase >= 1.0)
        s.modPhase -= 1.0;

    const float t = s.toneRamp.getNextValue();
    if (t != s.lastTone)
    {
        // Interpolates on a logarithmic scale: tone 0 gives 350 Hz, 0.5 about 1587 Hz and 1 gives
        // 7200 Hz.
        const float hz =
            std::pow (10.0f, std::log10 (350.0f) + t * (std::log10 (7200.0f) - std::log10 (350.0f)));
        // Keeps the cutoff below half the sample rate, which matters for 7200 Hz at rates under
        // about 14.7 kHz.
        s.toneFilter.setCutoffFrequency (std::min ((float) (0.49 * s.sampleRate), hz));
        s.lastTone = t;
    }
    const float fb = s.feedbackRamp.getNextValue();
    const float m = s.mixRamp.getNextValue();

    float* frame[] = { &left, &right };
    for (int ch = 0; ch < 2; ++ch)
    {
        const float in = *frame[ch];
        const float y = s.line.read (ch);
        const float q = s.toneFilter.processSample (ch, y);
        const float hp = s.inputFilter.processSample (ch, in);
        // Each trip round the loop inverts the repeat.
        s.line.write (ch, hp - fb * q);
        *frame[ch] = in + (q - in) * m;
    }
}

void bbdEchoProcessBlock (BbdEchoState& state, const BbdEchoSettings& settings, const float* inL,
                          const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Both inputs are copied before either output is written, so a block can be processed in
        // place.
        float l = inL[i], r = inR[i];
        bbdEchoTick (state, l, r, settings);
        outL[i] = l;
        outR[i] = r;
    }
}
} // namespace nodewharf
