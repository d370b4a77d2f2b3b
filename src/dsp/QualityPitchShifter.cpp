/*
 * Shifts pitch and formants by overlap-adding processed FFT frames. Each call to process takes one
 * sample from the output ring and stores one in the input ring; once per hop it runs a frame step,
 * which windows the latest input, transforms both channels in one complex FFT, analyses and
 * resynthesises them, and adds the result to the output ring. While shifting, the frame's dry
 * signal is subtracted as well, so the ring carries a difference from the dry signal, and it runs
 * empty when neither shift is active. Prepare has to come first, as it sizes the rings and obtains
 * the windows.
 */
#include "dsp/QualityPitchShifter.h"

#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr uint32_t balanced = 2;

int32_t nearestSamples (double seconds, double sampleRate)
{
    return (int32_t) roundHalfEven (seconds * sampleRate);
}

uint32_t spectralMode (uint32_t mode) noexcept
{
    return mode == balanced ? balanced : 1u;
}

int32_t hopFor (double sampleRate)
{
    return std::max (8, nearestSamples (0.008, sampleRate));
}

int32_t latencyFor (double sampleRate, uint32_t mode)
{
    return std::max (64, nearestSamples (mode == balanced ? 0.024 : 0.048, sampleRate));
}

/** The overlap-add length 2 latency - frame stays at least one hop. */
int32_t frameFor (double sampleRate, uint32_t mode)
{
    // At 48000 Hz the hop is 384. Quality has latency 2304 and frame 3456, leaving an overlap-add
    // length of 1152, three hops; Balanced has 1152 and 1536, leaving 768, two hops.
    const int32_t hop = hopFor (sampleRate), latency = latencyFor (sampleRate, mode);
    const int32_t window = nearestSamples (mode == balanced ? 0.032 : 0.072, sampleRate);
    return window >= hop + latency ? std::min (window, 2 * latency - hop) : hop + latency;
}

int fftOrderFor (int32_t frame)
{
    int order = 1;
    while ((1 << order) < frame)
        ++order;
    return order;
}

float smoothstep (float x) noexcept
{
    return (3.0f - 2.0f * x) * x * x;
}

/** Windows frame samples from..to - 1 of the frame whose oldest sample is at ring position `start`, into the
    zero-phase layout (the frame's middle at index 0), summing the energy of every 1.5 ms sub-block. */
void windowFrame (QualityPitchShifter& q, uint64_t start, int32_t from, int32_t to) noexcept
{
    const auto& window = q.setup->analysisWindow;
    auto* buffer = q.timeBuffer.data();
    const int32_t halfFrame = q.frame / 2;
    if (from == 0)
    {
        // Starting at sample 0 begins a new frame: the zero padding between the two halves is
        // cleared, since the buffer is reused for the packed output spectrum, and the energies
        // restart. A later call with `from` above 0 continues the same frame.
        std::fill (buffer + (q.frame - halfFrame), buffer + (q.mask + 1 - halfFrame), ComplexFloat {});
        q.energyTotalL = q.energyTotalR = q.energyMaxL = q.energyMaxR = 0.0f;
    }

    float sumL = 0.0f, sumR = 0.0f;
    int32_t counted = 0;
    auto position = start + (uint64_t) from;
    if (position >= (uint64_t) q.frame)
        position -= (uint64_t) q.frame;
    for (int32_t i = from; i < to; ++i)
    {
        const auto& x = q.inputRing[position];
        if (++position == (uint64_t) q.frame)
            position = 0;
        const float w = window[(size_t) i];
        const float l = w * x.left, r = w * x.right;
        buffer[(i - halfFrame) & q.mask] = { l, r };
        sumL += l * l;
        sumR += r * r;
        // The last sub-block may be short, so the frame's end closes it as well.
        if (++counted == q.subBlock || i == q.frame - 1)
        {
            q.energyTotalL += sumL;
            q.energyTotalR += sumR;
            q.energyMaxL = std::max (q.energyMaxL, sumL);
            q.energyMaxR = std::max (q.energyMaxR, sumR);
            sumL = sumR = 0.0f;
            counted = 0;
        }
    }
}

/** The two output spectra (left in spectrum[0..half), right in spectrum[half..N)) as one complex spectrum
    whose inverse carries left in the real and right in the imaginary part. */
void packStereoSpectrum (QualityPitchShifter& q) noexcept
{
    const auto* yl = q.spectrum.data();
    const auto* yr = q.spectrum.data() + q.half;
    auto* t = q.timeBuffer.data();
    const int32_t size = q.mask + 1;
    // The packed value is L + iR, and its mirror bin is conj(L) + i conj(R), so that each
    // channel's inverse is real. Bin 0 keeps only real parts and the half-rate bin is left empty.
    t[0] = { yl[0].re, yr[0].re };
    t[q.half] = {};
    for (int32_t i = 1; i < q.half; ++i)
    {
        t[i] = { yl[i].re - yr[i].im, yl[i].im + yr[i].re };
        t[size - i] = { yl[i].re + yr[i].im, yr[i].re - yl[i].im };
    }
}

void overlapAdd (QualityPitchShifter& q) noexcept
{
    const auto& left = q.channels[0];
    const auto& right = q.channels[1];
    // When both channels are fully transient nothing is added; frameStep skipped the synthesis for
    // the same case, so the time buffer holds no output spectrum here.
    if (left.transientAmount == 1.0f && right.transientAmount == 1.0f)
        return;

    float dryL = 0.0f, dryR = 0.0f;
    if (q.parameters.shifting)
    {
        // The more transient a channel is, the less of its dry signal is taken away; at 1 none is.
        dryL = 1.0f - left.transientAmount;
        dryR = 1.0f - right.transientAmount;
    }
    else if (left.peakCount < 2 && right.peakCount < 2)
    {
        return;
    }

    // With fadeFrames 4 the successive weights are 0, 0.16, 0.5, 0.84 and 1.
    const float d = (float) q.fadeCount / (float) q.fadeFrames;
    const float fade = smoothstep (d);

    complexFftPerform (q.setup->fft, q.timeBuffer.data(), q.spectrum.data(), true);

    const auto& synthesis = q.setup->synthesisWindow;
    const auto& dryWindow = q.setup->dryWindow;
    const auto count = (int32_t) synthesis.size();
    const auto latency = (uint64_t) q.outputRing.size();
    // Only the middle of the frame is used, from sample frameOffset on. Subtracting half the frame
    // converts that to the zero-phase layout: 1152 - 1728 = -576, which the mask wraps to 3520 in
    // an FFT of 4096.
    const int32_t first = q.frameOffset - q.frame / 2;
    auto dryPosition = (q.frameStart + (uint64_t) q.frameOffset) % (uint64_t) q.frame;
    // The frame's sample frameOffset is latency - 1 samples older than the newest input, and it
    // lands in the slot read by the next call, which makes the delay exactly the latency. The
    // length added never exceeds the ring, so no slot is hit twice.
    auto out = q.outputPos;
    for (int32_t i = 0; i < count; ++i)
    {
        const auto& y = q.spectrum[(size_t) ((i + first) & q.mask)];
        const auto& dry = q.inputRing[dryPosition];
        auto& slot = q.outputRing[out];
        slot.left += fade * (synthesis[(size_t) i] * y.re - dryWindow[(size_t) i] * dry.left * dryL);
        slot.right += fade * (synthesis[(size_t) i] * y.im - dryWindow[(size_t) i] * dry.right * dryR);
        if (++dryPosition == (uint64_t) q.frame)
            dryPosition = 0;
        if (++out == latency)
            out = 0;
    }
}

void frameStep (QualityPitchShifter& q, bool active, float semitones, bool shifting, bool preserveFormants,
                float formantShift) noexcept
{
    if (! active)
    {
        q.fadeCount = 0;
        if (q.wasActive)
            for (auto& channel : q.channels)
            {
                // Peaks and total of the last active frame are dropped, so that they do not carry
                // over the pause.
                channel.peakCount = 0;
                channel.previousTotal = 0.0;
            }
        q.wasActive = false;
        q.prewindowed = 0;
        return;
    }

    // The first active frame after a pause has weight 0; then the fade rises one step per hop.
    if (q.wasActive)
        q.fadeCount = std::min (q.fadeCount + 1, q.fadeFrames);
    // A broken control must not reach the bin positions; it counts as no transposition and no formant move.
    if (! std::isfinite (semitones))
        semitones = 0.0f;
    if (! std::isfinite (formantShift))
        formantShift = 0.0f;
    auto& p = q.parameters;
    p.shifting = shifting;
    p.ratio = shifting ? std::exp2 ((double) semitones / 12.0) : 1.0;
    p.formantFactor = std::exp2 (-formantShift / 12.0f);
    p.preserveFormants = preserveFormants;
    q.frameStart = q.inputPos;

    windowFrame (q, q.frameStart, q.prewindowed, q.frame);
    // The share of the loudest sub-block: near 1 for a click, lower for steady sound. The small
    // constant makes silence give 0 instead of 0/0.
    q.channels[0].timeConcentration = q.energyMaxL / (q.energyTotalL + 1e-20f);
    q.channels[1].timeConcentration = q.energyMaxR / (q.energyTotalR + 1e-20f);

    complexFftPerform (q.setup->fft, q.timeBuffer.data(), q.spectrum.data(), false);
    unpackStereoSpectrum (q.spectrum.data(), q.geometry, q.channels[0], q.channels[1]);
    analyseChannel (q.channels[0], q.geometry, p);
    analyseChannel (q.channels[1], q.geometry, p);
    linkStereoPeaks (q.channels[0], q.channels[1], q.geometry);
    // Updated only after the analysis, which therefore gets the previous active frame's ratio
    // alongside the new one.
    p.previousRatio = p.ratio;

    if (q.channels[0].transientAmount != 1.0f || q.channels[1].transientAmount != 1.0f)
    {
        // The buffer still holds the forward transform, which has already been unpacked into the
        // channels.
        std::fill (q.spectrum.begin(), q.spectrum.end(), ComplexFloat {});
        synthesiseChannel (q.channels[0], q.geometry, p, q.spectrum.data());
        synthesiseChannel (q.channels[1], q.geometry, p, q.spectrum.data() + q.half);
        packStereoSpectrum (q);
    }
    overlapAdd (q);

    q.wasActive = true;
    q.prewindowed = 0;
}
} // namespace

// Members initialise in declaration order, so sampleRate and mode must be declared before the
// sizes computed from them, and frame and latency before frameOffset.
QualityPitchShifter::Setup::Setup (double rate, uint32_t wantedMode)
    : sampleRate (validSampleRate (rate))
    , mode (spectralMode (wantedMode))
    , hop (hopFor (sampleRate))
    , latency (latencyFor (sampleRate, mode))
    , frame (frameFor (sampleRate, mode))
    , frameOffset (frame - latency)
    , fftSize (1 << fftOrderFor (frame))
    , fft (fftOrderFor (frame))
{
    analysisWindow.resize ((size_t) frame);
    for (int32_t i = 0; i < frame; ++i)
        analysisWindow[(size_t) i] = (float) (0.5 - 0.5 * std::cos (twoPi * (i + 0.5) / frame));

    // The overlap-add window, normalised so that over the frames one hop apart it sums to 1 with the analysis
    // window's matching part.
    const int32_t count = 2 * latency - frame;
    std::vector<float> hann ((size_t) count);
    std::vector<float> sum ((size_t) hop, 0.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        hann[(size_t) i] = (float) (0.5 - 0.5 * std::cos (twoPi * (i + 0.5) / count));
        // Samples a whole number of hops apart overlap in the output, so their window products are
        // summed per position within the hop. With length 1152 and hop 384, positions 0, 384 and
        // 768 share sum[0]. Dividing by it makes dryWindow add up to 1 across frames.
        sum[(size_t) (i % hop)] += hann[(size_t) i] * analysisWindow[(size_t) (i + frameOffset)];
    }
    synthesisWindow.resize ((size_t) count);
    dryWindow.resize ((size_t) count);
    for (int32_t i = 0; i < count; ++i)
    {
        synthesisWindow[(size_t) i] = hann[(size_t) i] / sum[(size_t) (i % hop)];
        dryWindow[(size_t) i] = synthesisWindow[(size_t) i] * analysisWindow[(size_t) (i + frameOffset)];
    }
    sidelobeMask = spectralSidelobeMask (fftSize, frame);
}

void QualityPitchShifter::prepare (double sampleRate, uint32_t mode, std::shared_ptr<const Setup> shared)
{
    const double rate = validSampleRate (sampleRate);
    // A setup for another rate or mode has different window lengths, so it is not adopted.
    if (shared != nullptr && shared->sampleRate == rate && shared->mode == spectralMode (mode))
        setup = std::move (shared);
    else
        setup = std::make_shared<const Setup> (rate, mode);

    const auto& s = *setup;
    hop = s.hop;
    frame = s.frame;
    frameOffset = s.frameOffset;
    mask = s.fftSize - 1;
    half = s.fftSize / 2;
    subBlock = std::max (1, nearestSamples (0.0015, rate));
    fadeFrames = s.mode == balanced ? 6 : 4;

    geometry.size = s.fftSize;
    geometry.half = half;
    geometry.frame = frame;
    geometry.binHz = (float) (rate / s.fftSize);
    geometry.hopPhase = hop * twoPi / s.fftSize;
    // Four bins of an unpadded frame, the width of a Hann main lobe, expressed in bins of the
    // padded FFT: 4 x 4096 / 3456 = 4.74, rounded up to 5.
    geometry.regionHalfWidth = (int) std::ceil (4.0 * s.fftSize / frame);
    // Points into the setup's own vector, so it stays valid only while `setup` holds that object;
    // replacing the setup requires setting the geometry again.
    geometry.sidelobeMask = s.sidelobeMask.data();
    geometry.sidelobeMaskSize = (int) s.sidelobeMask.size();

    inputRing.assign ((size_t) frame, StereoFrame {});
    outputRing.assign ((size_t) s.latency, StereoFrame {});
    timeBuffer.assign ((size_t) s.fftSize, ComplexFloat {});
    spectrum.assign ((size_t) s.fftSize, ComplexFloat {});
    for (auto& channel : channels)
    {
        channel.prepare (half);
        channel.fundamentalBins = 255.0f / geometry.binHz;
    }
    reset();
}

void QualityPitchShifter::reset() noexcept
{
    std::fill (inputRing.begin(), inputRing.end(), StereoFrame {});
    std::fill (outputRing.begin(), outputRing.end(), StereoFrame {});
    for (auto& channel : channels)
        channel.reset();
    outputPos = inputPos = 0;
    frameStart = 0;
    // One short of a hop, so the very first sample triggers a frame step.
    hopCounter = hop - 1;
    // If that first frame is active it gets full weight without a fade; an inactive one sets the
    // count to 0, and later activity fades in.
    fadeCount = fadeFrames;
    wasActive = false;
    prewindowed = 0;
    parameters = SpectralFrameParameters {};
}

StereoFrame QualityPitchShifter::process (StereoFrame input, float semitones, bool shifting,
                                          bool preserveFormants, float formantShift) noexcept
{
    const auto out = outputRing[outputPos];
    // The slot is emptied once read, so that frames can accumulate in it for its next turn.
    outputRing[outputPos] = {};
    if (++outputPos == outputRing.size())
        outputPos = 0;
    inputRing[inputPos] = input;
    if (++inputPos == inputRing.size())
        inputPos = 0;

    const bool active = shifting || ! (formantShift == 0.0f);
    if (++hopCounter == hop)
    {
        hopCounter = 0;
        frameStep (*this, active, semitones, shifting, preserveFormants, formantShift);
    }
    else if (hopCounter == hop / 2 && active)
    {
        // The next frame's first part is windowed ahead, which halves the work of the frame step.
        const int32_t ahead = hop - hop / 2;
        // These samples are already in the ring, and the ones still to come overwrite only older
        // input. The count is rounded down to whole sub-blocks so that the frame step resumes on a
        // sub-block boundary: at 48000 Hz in Quality, 3456 - 192 = 3264 becomes 3240.
        int32_t g = frame - ahead;
        g -= g % subBlock;
        prewindowed = g;
        // The start is where inputPos will stand at the coming frame step, `ahead` samples from
        // now; both calls must agree on it.
        windowFrame (*this, (inputPos + (uint64_t) ahead) % (uint64_t) frame, 0, g);
    }
    return out;
}

int pitchShifterLatency (double sampleRate, int mode) noexcept
{
    return mode == 0 ? 0 : latencyFor (validSampleRate (sampleRate), (uint32_t) mode);
}
} // namespace nodewharf
