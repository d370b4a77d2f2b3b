/*
 * Carries display data from the audio thread to the canvas, and the table of visible modules the
 * other way, with sequence counters in place of locks. The renderer wraps its writes in the begin
 * and end calls; the matching read methods copy under the same counter and return false if a write
 * got in between. A begin without its end would leave the counter odd, so readers would go on
 * rejecting their copies. The morph word, the meters and the modulation wheel are plain atomics
 * outside these brackets.
 */
#include "engine/graph/EngineDisplayExchange.h"

#include "engine/graph/SequenceCounter.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
EngineDisplayExchange::EngineDisplayExchange()
    : slots (std::make_unique<DisplaySlot[]> (slotCount))
    , valueReports (std::make_unique<ValueReport[]> (slotCount))
    , analysisRings (std::make_unique<ScopeBuffer[]> (slotCount))
    , scopeInputs (std::make_unique<std::array<ScopeBuffer, scopeInputsPerSlot>[]> (slotCount))
{
}

void EngineDisplayExchange::beginFrameWrite() noexcept
{
    beginSequenceWrite (frameSequence);
}

void EngineDisplayExchange::endFrameWrite() noexcept
{
    endSequenceWrite (frameSequence);
}

void EngineDisplayExchange::beginValueReportWrite() noexcept
{
    beginSequenceWrite (valueReportSequence);
}

void EngineDisplayExchange::endValueReportWrite() noexcept
{
    endSequenceWrite (valueReportSequence);
}

void EngineDisplayExchange::publishTransition (uint64_t morphIdentity, int firstIndex, int secondIndex,
                                               float progress) noexcept
{
    // Limited so that a progress a rounding step past 1 cannot spill into the index fields.
    const auto clamped = std::isfinite (progress) ? std::clamp (progress, 0.0f, 1.0f) : 0.0f;
    // Adding 1 keeps this field in 1..65535, so a morph at progress 0 still differs from the word
    // 0 that stands for no morph. Progress 0.5 gives 32767 + 1 = 32768.
    const auto progressField = uint64_t (clamped * 65534.0f) + 1;
    // Shifted up by one so that -1 (no source) becomes 0 and snapshots 0..63 become 1..64, which
    // takes 7 bits where the target needs 6.
    const auto firstField = uint64_t (firstIndex + 1) & 0x7F;
    const auto secondField = uint64_t (secondIndex) & 0x3F;

    // Bits 0 to 15 hold the progress, 16 to 22 the source, 23 to 28 the target and 29 to 63 the
    // identity. A single store means a reader can't combine fields of two morphs.
    transitionWord.store (progressField | (firstField << 16) | (secondField << 23) | (morphIdentity << 29),
                          std::memory_order_relaxed);
}

void EngineDisplayExchange::clearTransition() noexcept
{
    transitionWord.store (0, std::memory_order_relaxed);
}

void EngineDisplayExchange::writeVisibleModules (const std::array<VisibleModule, slotCount>& entries) noexcept
{
    beginSequenceWrite (visibleSequence);
    visibleModules = entries;
    endSequenceWrite (visibleSequence);
}

bool EngineDisplayExchange::copyVisibleModules (std::array<VisibleModule, slotCount>& destination,
                                                int32_t& lastSequence) noexcept
{
    const auto before = beginSequenceRead (visibleSequence);
    if (before == lastSequence || isSequenceWriting (before))
        return false;

    // Copied to a local so that a failed check leaves both the caller's table and `lastSequence`
    // as they were; the next call then tries again.
    const auto copy = visibleModules;
    if (! endSequenceRead (visibleSequence, before))
        return false;

    destination = copy;
    lastSequence = before;
    return true;
}

bool EngineDisplayExchange::readValueReports (std::array<ValueReport, slotCount>& destination) const noexcept
{
    std::array<ValueReport, slotCount> copy;

    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const auto whole = readSequenced (valueReportSequence,
                                          [&]
                                          {
                                              // An entry with id 0 is replaced by a fresh one, so
                                              // stale values left behind in an unused entry don't
                                              // reach the caller.
                                              for (int i = 0; i < slotCount; ++i)
                                                  copy[size_t (i)] = valueReports[i].moduleId != 0
                                                                         ? valueReports[i]
                                                                         : ValueReport {};
                                          });

        if (whole)
        {
            destination = copy;
            return true;
        }
    }

    return false;
}

bool EngineDisplayExchange::readFrame (int slot, DisplayFrame& destination) const noexcept
{
    // The assignment takes just the DisplayFrame base of the slot. The index isn't checked here,
    // so the caller must keep it within 0..127.
    return readSequenced (frameSequence, [&] { destination = slots[slot]; });
}

bool EngineDisplayExchange::readGrainPart (int slot, GrainPart& destination) const noexcept
{
    return readSequenced (slots[slot].grainSequence, [&] { destination = slots[slot]; });
}

void EngineDisplayExchange::updateOutputMeters (const juce::AudioBuffer<float>& output, double rate) noexcept
{
    if (! metersEnabled.load (std::memory_order_relaxed))
    {
        // The flag limits the zeroing to the first block after the meters are switched off.
        if (metersActive.load (std::memory_order_relaxed))
            resetOutputMeters();
        return;
    }

    const auto numSamples = output.getNumSamples();
    const auto channels = output.getNumChannels();
    if (numSamples <= 0 || channels <= 0 || ! std::isfinite (rate) || rate <= 0.0)
        return;

    metersActive.store (true, std::memory_order_relaxed);
    // Deriving the factors from the block's duration makes the ballistics independent of block
    // size. For 480 samples at 48000 Hz, dt is 0.01 s, giving about 0.574 for attack, 0.905 for
    // release and 0.946 for the peak.
    const auto dt = double (numSamples) / rate;
    const auto attack = std::exp (-dt / 0.018);
    const auto release = std::exp (-dt / 0.1);
    const auto peakDecay = std::exp (-dt / 0.18);
    const auto silent = output.hasBeenCleared();

    for (int c = 0; c < 2; ++c)
    {
        // With mono output, both meters show channel 0.
        const auto channel = std::min (c, channels - 1);
        const auto blockRms = double (output.getRMSLevel (channel, 0, numSamples));
        const auto level = silent ? 0.0 : std::clamp (blockRms, 0.0, 4.0);
        const auto largest = silent ? 0.0 : double (output.getMagnitude (channel, 0, numSamples));

        const auto old = double (rms[size_t (c)].load (std::memory_order_relaxed));
        const auto coefficient = level > old ? attack : release;
        // Smooths the mean square rather than the RMS itself: the old square moves towards the new
        // one, keeping `coefficient` of the distance. From 0 to level 1 with 0.574 this gives
        // 0.426, stored as a root of about 0.653. The lower bound keeps rounding from handing sqrt
        // a negative number.
        const auto meanSquare = std::max (0.0, (old * old - level * level) * coefficient + level * level);
        rms[size_t (c)].store (float (std::sqrt (meanSquare)), std::memory_order_relaxed);

        const auto oldPeak = double (peak[size_t (c)].load (std::memory_order_relaxed));
        // A louder block raises the peak at once; otherwise the old peak decays, but not below
        // this block's own.
        peak[size_t (c)].store (float (std::max (oldPeak * peakDecay, std::min (4.0, largest))),
                                std::memory_order_relaxed);
    }
}

void EngineDisplayExchange::resetOutputMeters() noexcept
{
    metersActive.store (false, std::memory_order_relaxed);
    for (int c = 0; c < 2; ++c)
    {
        peak[size_t (c)].store (0.0f, std::memory_order_relaxed);
        rms[size_t (c)].store (0.0f, std::memory_order_relaxed);
    }
}

void EngineDisplayExchange::storeModWheel (float value) noexcept
{
    // The exchange returns the previous value in the same atomic step, so storing an equal value
    // again doesn't count as a change.
    if (modWheel.exchange (value) != value)
        modWheelChanges.fetch_add (1);
}

void EngineDisplayExchange::storeCompensationStatus (const CompensationStatus& status)
{
    const juce::ScopedLock lock (compensationLock);
    compensationStatus = status;
}

CompensationStatus EngineDisplayExchange::copyCompensationStatus() const
{
    const juce::ScopedLock lock (compensationLock);
    return compensationStatus;
}
} // namespace nodewharf
