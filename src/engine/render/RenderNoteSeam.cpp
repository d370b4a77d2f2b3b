#include "engine/render/RenderNoteSeam.h"

#include <algorithm>

namespace nodewharf
{
// Stand-in bodies until MIDI dispatch, the voice table, note state and the tuning refresh are in: they keep
// every voice free, so voice modules stay silent and MIDI input changes nothing but the wheels.

void RenderNoteSeam::handleMidiMessage (const juce::MidiMessage&, int) noexcept {}

void RenderNoteSeam::resetNoteState() noexcept {}

void RenderNoteSeam::resetVoices() noexcept
{
    voices.fill ({});
    newest = 0;
}

void RenderNoteSeam::refreshVoiceAssignment() noexcept {}

void RenderNoteSeam::endNotesForLayoutChange() noexcept {}

void RenderNoteSeam::applyMpeLayout (uint64_t) noexcept {}

bool RenderNoteSeam::applyMpeResponse (const MpeResponseSettings& settings) noexcept
{
    const bool changed = settings != response;
    response = settings;
    return changed;
}

void RenderNoteSeam::clearMidiSourceExpression (CompiledGraph&) noexcept {}

void RenderNoteSeam::resetArpeggiators (CompiledGraph&) noexcept {}

void RenderNoteSeam::clearBendAndPressure() noexcept
{
    globalBend = 0.0f;
}

bool RenderNoteSeam::refreshTuningTable (bool) noexcept
{
    return false;
}

void RenderNoteSeam::setGlobalBend (float bend) noexcept
{
    globalBend = bend;
}

void RenderNoteSeam::setGlobalModulation (float value) noexcept
{
    modulation.fill (value);
}

float RenderNoteSeam::modulationValue (int channel) const noexcept
{
    return modulation[(size_t) std::clamp (channel, 0, 16)];
}
} // namespace nodewharf
