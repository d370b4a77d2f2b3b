/*
 * Feeds controller messages into GraphMidiControl and checks which edits it asks for. Capturing
 * and applying are separate steps: captureControlChanges stores values and
 * applyPendingControlChanges later turns them into callbacks, which the fixture writes down as
 * text. Loading a document in between starts a new generation and makes stored values and an armed
 * learn obsolete.
 */
#include "engine/graph/GraphMidiControl.h"

#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** A document with a pitch shifter (id 1) whose mode is on CC 20 and a MIDI In (id 2) whose octave is on
    CC 21, and a controller hand-over that records the edits it asks for. */
struct GraphMidiControlTest : ::testing::Test
{
    // Declared before the control, which is constructed with it and whose callbacks write to the
    // list below.
    PatchDocument document;
    juce::StringArray edits;
    // In order, the callbacks assign a CC to a parameter, assign one to a macro, set a parameter
    // and set a macro. A parameter edit is recorded as "id.parameter = value".
    GraphMidiControl control {
        document,
        { [this] (int32_t id, int32_t p, int32_t cc, uint64_t)
          { edits.add ("cc " + juce::String (id) + " " + juce::String (p) + " " + juce::String (cc)); },
          [this] (int32_t slot, int32_t cc)
          { edits.add ("macro cc " + juce::String (slot) + " " + juce::String (cc)); },
          [this] (int32_t id, int32_t p, double v)
          { edits.add (juce::String (id) + "." + juce::String (p) + " = " + juce::String (v)); },
          [this] (int32_t slot, float v)
          { edits.add ("macro " + juce::String (slot) + " = " + juce::String (v)); } }
    };
    MpeZoneSettings zones;
    RpnState rpn;

    // Replaces the whole document, which begins a new generation even when the contents are the
    // same.
    void load (bool binaryMode)
    {
        test::TestPatch p;
        const auto shifter = p.add (kind::pitchShifter);
        p.module (shifter).midiCC[pitchShifterModule::mode] = 20;
        p.module (shifter).binaryModeCC = binaryMode;
        const auto midiIn = p.add (kind::midi);
        p.module (midiIn).midiCC[midiInModule::octave] = 21;
        DocumentState state;
        state.patch = p.patch;
        document.replaceState (state, true);
    }

    void controller (int cc, int value, int channel = 1)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, cc, value), 0);
        control.captureControlChanges (midi, -1, zones, -1, -1, rpn);
    }

    // Clears the record first, so the result holds just the edits of this one call, and is empty
    // when nothing was pending.
    std::string applied()
    {
        edits.clear();
        control.applyPendingControlChanges();
        return edits.joinIntoString ("; ").toStdString();
    }
};

struct ModeCase
{
    const char* what;
    bool binary;
    int value;
    const char* expect;
};

// In binary mode the controller splits at 64 between the first two modes. In stepped mode its
// range runs over the modes in the order 0, 2, 1, so the middle value gives 2 and the top value
// gives 1.
TEST_F (GraphMidiControlTest, PitchShifterModeOnAController)
{
    const ModeCase cases[] = {
        { "binary: 63 is the first mode", true, 63, "1.4 = 0" },
        { "binary: 64 is the second", true, 64, "1.4 = 1" },
        { "stepped: the lowest value stays on the first mode", false, 0, "1.4 = 0" },
        { "stepped: the middle value is the third mode", false, 64, "1.4 = 2" },
        { "stepped: the top value is the second mode", false, 127, "1.4 = 1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (c.binary);
        controller (20, c.value);
        EXPECT_EQ (applied(), c.expect);
    }
}

TEST_F (GraphMidiControlTest, ValuesFromAnOlderGenerationAreDropped)
{
    load (false);
    controller (21, 127);
    load (false); // a preset load: new generation
    EXPECT_EQ (applied(), "");

    controller (21, 127);
    // Module 2, parameter 0: the full controller value 127 lands on the top of the octave range,
    // 24.
    EXPECT_EQ (applied(), "2.0 = 24");
    EXPECT_EQ (applied(), ""); // taken once
}

TEST_F (GraphMidiControlTest, ResetDisarmsLearnAndDropsValues)
{
    load (false);
    control.startLearn (2, 0);
    EXPECT_TRUE (control.isLearning (2, 0));
    EXPECT_FALSE (control.isLearning (2, 1));
    // Arrives while learn is armed, so it could leave a learned assignment, a value or both. After
    // the reset neither may come out.
    controller (21, 127);
    control.reset();
    EXPECT_FALSE (control.isLearning (2, 0));
    EXPECT_EQ (applied(), "");
}

TEST_F (GraphMidiControlTest, LearnNeedsAnExistingModuleAndEndsWithANewGeneration)
{
    load (false);
    control.startLearn (99, 0);
    EXPECT_FALSE (control.isLearning (99, 0));

    // Id 0 belongs to no module here and is still accepted, unlike 99.
    control.startLearn (0, 7);
    EXPECT_TRUE (control.isLearning (0, 7));
    load (false);
    EXPECT_FALSE (control.isLearning (0, 7));
    // CC 30 is assigned to nothing in this document, so an edit could come only from a learn that
    // was still armed.
    controller (30, 1);
    EXPECT_EQ (applied(), "");
}
} // namespace
} // namespace nodewharf
