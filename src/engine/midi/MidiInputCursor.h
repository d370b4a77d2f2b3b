#pragma once

#include "engine/graph/GraphEngine.h"

namespace nodewharf
{
/** Walks one block's MIDI input in time order for the renderer, so that notes and controllers take effect
    at their sample: before sample i is computed, `dispatchUpTo` (i) hands every event not yet passed whose
    position is at most i to `GraphEngine::handleMidiMessage`. Only channel messages of 1 to 3 bytes are
    passed on; system exclusive and other system messages never reach the engine. Audio thread; the buffer
    must not change while the cursor lives. */
class MidiInputCursor
{
public:
    MidiInputCursor (const juce::MidiBuffer& buffer, GraphEngine& engine, int channelFilter) noexcept;

    /** Dispatches the events up to and including sample position `sample`; true when it handed one on. */
    bool dispatchUpTo (int sample) noexcept;

    /** The position of the next event not yet dispatched, the largest int when none is left. */
    int nextPosition() const noexcept;

private:
    juce::MidiBufferIterator next, end;
    GraphEngine& engine;
    int channelFilter;
};
} // namespace nodewharf
