#pragma once

#include "editor/widgets/FennickMidiKeyboard.h"
#include "editor/widgets/FennickWheelControl.h"
#include "engine/graph/EngineDisplayExchange.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

namespace nodewharf
{
/** The strip under the canvas: the pitch and modulation wheels and the on-screen keyboard. It turns wheel
    positions into MIDI-range values for its owner, forwards the keyboard's pressed notes, and follows the
    processor's wheels so that they move with incoming MIDI. Message thread. */
class PerformanceBar : public juce::Component
{
public:
    /** Which wheel `onWheelMoved` reports. */
    enum Wheel
    {
        pitchWheelIndex = 0,
        modWheelIndex = 1
    };

    PerformanceBar (juce::MidiKeyboardState& keyboardState, EngineDisplayExchange& displayExchange);
    ~PerformanceBar() override;

    /** A wheel the user moved: pitch 0..16383 (8192 centre), modulation 0..127. */
    std::function<void (int, int)> onWheelMoved;
    /** A key the user pressed. */
    std::function<void (int)> onNotePressed;

    /** Moves each wheel to the processor's position unless the user holds it; tells no one. */
    void syncWheelsFromState();

    FennickMidiKeyboard& getKeyboard() noexcept { return keyboard; }
    FennickWheelControl& getPitchWheel() noexcept { return pitchWheel; }
    FennickWheelControl& getModWheel() noexcept { return modWheel; }

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Hidden, the bar ends the note its keyboard holds at once, not at a release that may come later. */
    void visibilityChanged() override;

private:
    EngineDisplayExchange& exchange;
    FennickMidiKeyboard keyboard;
    FennickWheelControl pitchWheel { "PITCH", true };
    FennickWheelControl modWheel { "MOD", false };
};
} // namespace nodewharf
