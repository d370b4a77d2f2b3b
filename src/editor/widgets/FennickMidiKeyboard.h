#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace nodewharf
{
/** A closed key shape over `area`: square top corners, the bottom corners rounded by `radius` (limited to
    half the width and height). */
juce::Path makeKeyPath (juce::Rectangle<float> area, float radius);

/** The playable keyboard of the performance bar: plays one note at a time from the mouse into the
    processor's keyboard state on MIDI channel 1 at full velocity, lights every note the state holds, and
    moves its range by octaves with two buttons. 48 keys from note 36, 60 keys once the key area is 1400 px
    wide. Message thread; the state's listener calls, which may come from the audio thread, only mark the
    keyboard for a repaint that a timer makes. */
class FennickMidiKeyboard : public juce::Component,
                            private juce::Timer,
                            private juce::MidiKeyboardState::Listener
{
public:
    explicit FennickMidiKeyboard (juce::MidiKeyboardState& state);
    ~FennickMidiKeyboard() override;

    /** Heard with the note each time the mouse presses a key. */
    std::function<void (int)> onNotePressed;

    /** Moves the range by an octave (-1 down, +1 up), stopping at note 0 and at 128 - the key count. */
    void shiftOctave (int direction);
    /** Holds the note under `point` instead of the held one; nothing over the held note. */
    void pressNoteAt (juce::Point<float> point);
    /** Ends the note the mouse holds. */
    void releaseHeldNote();
    /** The note under `point`, black keys first, or -1. */
    int noteAtPosition (juce::Point<float> point) const;
    /** The rectangle of a white key; a black key is placed from the white key below it. */
    juce::Rectangle<float> whiteKeyBounds (int note) const;
    juce::Rectangle<float> octaveDownButtonBounds() const;
    juce::Rectangle<float> octaveUpButtonBounds() const;
    /** The white notes among the shown ones. */
    int countWhiteKeys() const;

    int getLowestNote() const noexcept { return lowestNote; }
    int getKeyCount() const noexcept { return keyCount; }
    int getHeldNote() const noexcept { return heldNote; }

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** How often a change of the keyboard state is shown, at most. */
    static constexpr int repaintIntervalMs = 30;

private:
    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override;
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override;
    void timerCallback() override;

    struct BlackKey
    {
        float x, width;
    };
    BlackKey blackKeyOf (int note) const;
    int highestNote() const;
    juce::Rectangle<float> keyArea() const;
    bool isDown (int note) const;
    void paintOctaveButton (juce::Graphics&, juce::Rectangle<float> area, int direction, bool enabled) const;

    juce::MidiKeyboardState& keyboardState;
    int keyCount = 48;
    int preferredLowestNote = 36;
    int lowestNote = 36;
    int heldNote = -1;
    /** Set by the state's listener on any thread; the timer repaints and clears it. */
    std::atomic<bool> stateChanged { false };
};
} // namespace nodewharf
