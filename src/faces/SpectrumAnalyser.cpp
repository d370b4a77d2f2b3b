/*
 * Turns blocks of samples from the display exchange into smoothed band levels. Once per frame an
 * analyser looks for a new block, windows and transforms it into target levels, then eases the
 * displayed levels towards those targets, so motion continues between blocks. The set version
 * finds a ring for each of its analysers, runs them and marks the rows whose levels changed. Block
 * sequence, source tag and rate are remembered to tell new data from old, and the band-to-bin map
 * is rebuilt when the rate changes.
 */
#include "faces/SpectrumAnalyser.h"

#include "faces/model/DisplaySnapshotReaders.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float lowestBand = 20.0f, bandSpan = 1000.0f;
constexpr int lastBandIndex = spectrumBandCount - 1;
constexpr int highestBin = SpectrumAnalyser::fftSize / 2;
/** A frame's step when there was no previous frame, and the longest step a pause counts as. */
constexpr double firstFrameSeconds = 1.0 / 30.0, longestFrameSeconds = 0.25;
constexpr double riseSeconds = (double) 0.025f, fallSeconds = (double) 0.18f;
/** -84 dB: levels at or below it do not show. */
constexpr float activeLevel = 6.31e-5f;

struct HannWindow
{
    std::array<float, SpectrumAnalyser::fftSize> w {};
    float sum = 0.0f;
};

// Built on the first call and shared by all analysers. The sum, about 1023.5, is kept to undo the
// window's gain later.
const HannWindow& hannWindow()
{
    static const HannWindow window = []
    {
        HannWindow h;
        constexpr int n = SpectrumAnalyser::fftSize;
        for (int i = 0; i < n; ++i)
        {
            h.w[(size_t) i] =
                0.5f - 0.5f * std::cos (2.0f * juce::MathConstants<float>::pi * (float) i / (float) (n - 1));
            h.sum += h.w[(size_t) i];
        }
        return h;
    }();
    return window;
}

// Tries the slots in order and moves on when a matching ring cannot be read. Without a token, a
// matching module id is enough.
bool readOwnRing (const EngineDisplayExchange& exchange, int32_t moduleId, std::optional<uint64_t> token,
                  AnalysisSnapshot& out)
{
    if (moduleId <= 0)
        return false;
    for (int s = 0; s < EngineDisplayExchange::slotCount; ++s)
    {
        const auto& ring = exchange.analysisRings[s];
        if (ring.sourceModuleId.load() != moduleId
            || (token.has_value() && ring.sourceToken.load() != *token))
            continue;
        if (readAnalysisRing (ring, moduleId, out, token))
            return true;
    }
    return false;
}

bool feeds (const ScopeBuffer* ring, int32_t moduleId, std::optional<uint64_t> token)
{
    return ring != nullptr && ring->sourceModuleId.load() == moduleId
           && (! token.has_value() || ring->sourceToken.load() == *token);
}

const ScopeBuffer* findGroupRing (const EngineDisplayExchange& exchange, int index, int32_t moduleId,
                                  std::optional<uint64_t> token)
{
    if (moduleId <= 0)
        return nullptr;
    for (int s = 0; s < EngineDisplayExchange::slotCount; ++s)
        if (const auto* ring = &exchange.scopeInputs[s][(size_t) index]; feeds (ring, moduleId, token))
            return ring;
    return nullptr;
}
} // namespace

const std::array<float, spectrumBandCount>& getSpectrumBandFrequencies()
{
    static const auto table = []
    {
        std::array<float, spectrumBandCount> f {};
        for (int i = 0; i < spectrumBandCount; ++i)
            f[(size_t) i] = lowestBand * std::pow (bandSpan, (float) i / (float) lastBandIndex);
        return f;
    }();
    return table;
}

void SpectrumAnalyser::setSampleRate (double rate)
{
    // Half the step between neighbouring bands: each band reaches halfway to the next.
    const float r = std::pow (bandSpan, 1.0f / (2.0f * (float) lastBandIndex));
    const auto& f = getSpectrumBandFrequencies();
    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = bands[i];
        band.valid = rate / 2.0 > (double) f[i];
        if (! band.valid)
            continue;
        // The centre as a fractional bin. At 48000 Hz, 1000 Hz lies at 42.67 and its band holds
        // bins 42 to 43; a centre at 2.13 has no whole bin within reach, which leaves firstBin 3
        // above lastBin 2.
        const float e = f[i] * (float) fftSize / (float) rate;
        band.firstBin = juce::jlimit (1, highestBin, (int) std::ceil (e / r));
        band.lastBin = juce::jlimit (1, highestBin, (int) std::floor (e * r));
        const float m = juce::jlimit (1.0f, (float) highestBin, e);
        band.lowerBin = (int) m;
        // At the last bin both neighbours are the same, so the interpolation stays within the
        // spectrum.
        band.upperBin = std::min (band.lowerBin + 1, highestBin);
        band.fraction = m - (float) band.lowerBin;
    }
}

void SpectrumAnalyser::computeBands()
{
    if (! fftReady)
    {
        fft = std::make_unique<juce::dsp::FFT> (fftOrder);
        fftReady = true;
    }
    const auto& window = hannWindow();
    for (size_t i = 0; i < (size_t) fftSize; ++i)
        fftData[i] = window.w[i] * input.samples[i];
    // The transform works in place and needs twice fftSize floats; only the first half holds
    // samples.
    std::fill (fftData.begin() + fftSize, fftData.end(), 0.0f);
    fft->performFrequencyOnlyForwardTransform (fftData.data(), true);
    std::fill (fftData.begin() + highestBin + 1, fftData.end(), 0.0f);

    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto& band = bands[i];
        float v = 0.0f;
        // An empty bin range marks a band narrower than the bin spacing, so its level is
        // interpolated. Wider bands take their largest bin, which keeps a lone peak at full
        // height.
        if (band.valid && band.firstBin > band.lastBin)
            v = fftData[(size_t) band.lowerBin]
                + (fftData[(size_t) band.upperBin] - fftData[(size_t) band.lowerBin]) * band.fraction;
        else if (band.valid)
            v = *std::max_element (fftData.begin() + band.firstBin, fftData.begin() + band.lastBin + 1);
        // A full-scale sine centred on a bin yields half the window's sum, so this scales it to 1.
        // Bands at or above half the rate get 0.
        targetLevels[i] = 2.0f * v / window.sum;
    }
}

bool SpectrumAnalyser::update (const EngineDisplayExchange& exchange, int32_t moduleId, double rate,
                               double nowMs, bool live, const ScopeBuffer* ring,
                               std::optional<uint64_t> instanceToken)
{
    // A clock that steps back gives 0, which leaves the levels where they are for that frame.
    const double dt = lastFrameMs < 0.0
                          ? firstFrameSeconds
                          : juce::jlimit (0.0, longestFrameSeconds, (nowMs - lastFrameMs) / 1000.0);
    lastFrameMs = nowMs;
    bool changed = false;

    // The read must come before the sequence test, since it fills the input being compared. When
    // nothing new arrives the targets stay, and the levels keep moving towards them.
    if (! live)
        targetLevels.fill (0.0f);
    else if (rate > 0.0 && std::isfinite (rate)
             && (ring != nullptr ? readAnalysisRing (*ring, moduleId, input, instanceToken)
                                 : readOwnRing (exchange, moduleId, instanceToken, input))
             && ! (input.sequence == lastSequence && input.sourceTag == lastSourceTag && rate == sampleRate))
    {
        if (input.sourceTag != lastSourceTag || rate != sampleRate)
        {
            // A new source never fades from the old one.
            changed =
                std::any_of (displayLevels.begin(), displayLevels.end(), [] (float v) { return v != 0.0f; });
            displayLevels.fill (0.0f);
            targetLevels.fill (0.0f);
        }
        lastSequence = input.sequence;
        lastSourceTag = input.sourceTag;
        // The bin map must be ready before computeBands uses it. The stored rate starts at 0, so
        // the first accepted block builds it.
        if (rate != sampleRate)
            setSampleRate (rate);
        sampleRate = rate;
        if (std::any_of (input.samples.begin(), input.samples.end(), [] (float v) { return v != 0.0f; }))
            computeBands();
        else
            targetLevels.fill (0.0f);
    }

    // Using elapsed time makes the speed independent of the frame rate. After 1/30 s a level
    // rising from 0 to 1 reaches about 0.74, and one falling from 1 to 0 is still at 0.83.
    const double rise = std::exp (-dt / riseSeconds), fall = std::exp (-dt / fallSeconds);
    active = false;
    for (size_t i = 0; i < displayLevels.size(); ++i)
    {
        const double d = displayLevels[i], t = targetLevels[i];
        const auto next = (float) ((d - t) * (t > d ? rise : fall) + t);
        changed = changed || next != displayLevels[i];
        displayLevels[i] = next;
        active = active || next > activeLevel;
    }
    return changed;
}

bool updateAnalyserSet (AnalyserSet& set, const EngineDisplayExchange& exchange, int32_t moduleId,
                        double nowMs, bool live, std::optional<uint64_t> instanceToken, bool inputOnly)
{
    // Taken before the updates, so the frame in which the last level drops out of sight still
    // reports a change.
    const bool wasActive = anyAnalyserActive (set);
    const int count = inputOnly ? 2 : AnalyserSet::size;
    const double rate = exchange.sampleRate.load (std::memory_order_relaxed);
    bool changed = false;
    for (int i = 0; i < count; ++i)
    {
        auto& ring = set.rings[(size_t) i];
        bool liveNow = false;
        if (live)
        {
            // The slots are searched only when the remembered ring no longer matches. If none is
            // found the analyser runs as not live and fades out, rather than falling back to the
            // module's own analysis ring.
            if (! feeds (ring, moduleId, instanceToken))
                ring = findGroupRing (exchange, i, moduleId, instanceToken);
            liveNow = ring != nullptr;
        }
        if (set.analysers[(size_t) i].update (exchange, moduleId, rate, nowMs, liveNow, ring, instanceToken))
        {
            set.rows[(size_t) (i / 2)].dirty = true;
            changed = true;
        }
    }
    return changed && (wasActive || anyAnalyserActive (set));
}

bool anyAnalyserActive (const AnalyserSet& set)
{
    return std::any_of (set.analysers.begin(), set.analysers.end(),
                        [] (const SpectrumAnalyser& a) { return a.active; });
}
} // namespace nodewharf
