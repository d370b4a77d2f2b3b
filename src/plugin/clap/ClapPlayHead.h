#pragma once

#include "plugin/clap/interface/ClapEvents.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nodewharf::clap
{
/** The host's transport of the current block as JUCE's play head. Audio thread: `setBlock` before the
    processor renders, which reads it during that block only. */
class ClapPlayHead : public juce::AudioPlayHead
{
public:
    /** `transport` may be null (no transport); `samplePosition` counts the blocks' frames since activation. */
    void setBlock (const clap_event_transport* transport, int64_t samplePosition, double sampleRate) noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

private:
    const clap_event_transport* transport = nullptr;
    int64_t samplePosition = 0;
    double sampleRate = 0.0;
};
} // namespace nodewharf::clap
