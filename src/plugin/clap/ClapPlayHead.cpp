/*
 * Translates the host's transport for one block into JUCE's position info. `setBlock` stores the
 * transport pointer and the block's start, and `getPosition` builds a fresh result from them on
 * each call. Tempo, time signature and beat positions stay unset unless the transport's flags
 * declare them, while time falls back to the frame count.
 */
#include "plugin/clap/ClapPlayHead.h"

namespace nodewharf::clap
{
void ClapPlayHead::setBlock (const clap_event_transport* blockTransport, int64_t position,
                             double rate) noexcept
{
    transport = blockTransport;
    samplePosition = position;
    sampleRate = rate;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ClapPlayHead::getPosition() const
{
    PositionInfo info;
    info.setTimeInSamples (samplePosition);
    if (sampleRate > 0.0)
        info.setTimeInSeconds ((double) samplePosition / sampleRate);
    if (transport == nullptr)
        return info;

    const auto flags = transport->flags;
    info.setIsPlaying ((flags & CLAP_TRANSPORT_IS_PLAYING) != 0);
    info.setIsRecording ((flags & CLAP_TRANSPORT_IS_RECORDING) != 0);
    info.setIsLooping ((flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0);
    if ((flags & CLAP_TRANSPORT_HAS_TEMPO) != 0)
        info.setBpm (transport->tempo);
    if ((flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE) != 0 && transport->tsig_denom > 0)
        info.setTimeSignature (
            juce::AudioPlayHead::TimeSignature { transport->tsig_num, transport->tsig_denom });
    // Beat values are fixed-point, so the cast to double before the division keeps the fraction:
    // 3221225472 over the factor of 2^31 gives 1.5 quarter notes.
    if ((flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) != 0)
    {
        info.setPpqPosition ((double) transport->song_pos_beats / CLAP_BEATTIME_FACTOR);
        info.setPpqPositionOfLastBarStart ((double) transport->bar_start / CLAP_BEATTIME_FACTOR);
        info.setBarCount (transport->bar_number);
        if ((flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0)
            info.setLoopPoints (juce::AudioPlayHead::LoopPoints {
                (double) transport->loop_start_beats / CLAP_BEATTIME_FACTOR,
                (double) transport->loop_end_beats / CLAP_BEATTIME_FACTOR });
    }
    // The host's own clock replaces the frame count set above: 2.5 s at 48000 Hz becomes sample
    // 120000.
    if ((flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) != 0)
    {
        const auto seconds = (double) transport->song_pos_seconds / CLAP_SECTIME_FACTOR;
        info.setTimeInSeconds (seconds);
        if (sampleRate > 0.0)
            info.setTimeInSamples ((int64_t) std::llround (seconds * sampleRate));
    }
    return info;
}
} // namespace nodewharf::clap
