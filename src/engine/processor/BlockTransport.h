#pragma once

#include "engine/render/RenderRecords.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace nodewharf
{
/** Audio thread; never allocates. The transport of one block: the host's play head when it gives a position
    (tempo, playing flag, time signature, position and times), else a free-running 4/4 transport that plays.
    The standalone program plays at `standaloneTempo` (0 for the patch tempo) and follows the device's play
    head only while it gives a usable tempo or position. */
RenderTransport makeRenderTransport (const juce::AudioPlayHead* playHead, bool standalone,
                                     double standaloneTempo, bool offline) noexcept;
} // namespace nodewharf
