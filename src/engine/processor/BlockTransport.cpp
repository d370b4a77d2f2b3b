/*
 * Turns the play head's report into one block's `RenderTransport`. It starts from the defaults,
 * adds the standalone tempo, then overwrites field by field with what the play head supplies; a
 * missing play head or position returns early and leaves the other fields at their defaults.
 */
#include "engine/processor/BlockTransport.h"

#include <cmath>

namespace nodewharf
{
RenderTransport makeRenderTransport (const juce::AudioPlayHead* playHead, bool standalone,
                                     double standaloneTempo, bool offline) noexcept
{
    RenderTransport transport;
    transport.offline = offline;
    // A negative tempo becomes 0, which stands for the patch tempo.
    if (standalone)
        transport.bpm = juce::jmax (standaloneTempo, 0.0);

    if (playHead == nullptr)
        return transport;
    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return transport;

    const auto hostBpm = position->getBpm();
    const auto ppq = position->getPpqPosition();
    const bool hostTempoValid = hostBpm.hasValue() && std::isfinite (*hostBpm) && *hostBpm > 0.0;

    // A standalone device without a usable transport must not stop the patch's clocks.
    if (standalone && ! hostTempoValid && ! (ppq.hasValue() && std::isfinite (*ppq)))
    {
        transport.followHost = false;
        transport.isPlaying = true;
    }
    else
    {
        transport.followHost = true;
        transport.isPlaying = position->getIsPlaying();
    }

    if (const auto samples = position->getTimeInSamples())
        transport.hostValues[0] = (double) *samples;
    if (const auto seconds = position->getTimeInSeconds(); seconds.hasValue() && std::isfinite (*seconds))
        transport.hostValues[1] = *seconds;

    // The standalone program takes the device's tempo only when it is finite and positive, so a
    // reported 0 leaves `standaloneTempo` in force.
    if (hostBpm.hasValue() && (! standalone || hostTempoValid))
        transport.bpm = *hostBpm;

    if (const auto signature = position->getTimeSignature();
        signature.hasValue() && signature->numerator >= 1 && signature->denominator >= 1)
    {
        // Bar length in quarter notes: 6/8 gives 4.0 * 6 / 8 = 3.0 and 7/8 gives 3.5. Starting
        // from 4.0 keeps the division from truncating.
        transport.beatsPerBar = 4.0 * signature->numerator / signature->denominator;
        transport.numerator = signature->numerator;
        transport.denominator = signature->denominator;
    }

    if (ppq.hasValue())
    {
        transport.ppqPosition = *ppq;
        transport.ppqValid = true;
    }
    return transport;
}
} // namespace nodewharf
