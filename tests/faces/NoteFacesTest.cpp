/*
 * Checks what the note modules' faces show, and which parts of them repaint, for MIDI In, the
 * arpeggiator and the MPE controls. The first two are played: a ShownPatch gets its modules and
 * settings, is started, plays timed MIDI, and the snapshot it then holds is painted into a
 * recorder whose texts and fills are examined. The MPE and repaint tests need no engine and set
 * the snapshot's fields directly. Colour carries meaning throughout, since a lit element is
 * recognised by the module's own accent colour from its descriptor.
 */
#include "faces/NoteFaces.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/model/FaceAreas.h"
#include "faces/support/ShownPatch.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

juce::Colour accentOf (Kind k)
{
    // The descriptor is read without a null check, so k has to be a kind that
    // findModuleDescriptor() knows.
    return juce::Colour (findModuleDescriptor (k)->colour);
}

/** The fills of 5 x 8 in the MIDI In's velocity row that are lit. */
int litVelocityLights (const Recorder& r, juce::Colour lit)
{
    // The lit colour may fill other shapes on the face as well, so the size picks out the lights;
    // the small tolerance absorbs rounding in float coordinates.
    int count = 0;
    for (const auto* fill : r.fillsOfColour (lit))
        if (std::abs (fill->bounds.getWidth() - 5.0f) < 0.01f
            && std::abs (fill->bounds.getHeight() - 8.0f) < 0.01f)
            ++count;
    return count;
}

TEST (NoteFaces, MidiInShowsTheNoteItPlaysItsVelocityAndTheVoicesInUse)
{
    struct Case
    {
        const char* what;
        int voices;
        test::TimedMidi midi;
        const char* note;
        const char* status;
        int lights;
    };
    using test::noteOff, test::noteOn;
    // The light counts fit velocity / 127 * 8 rounded up: 100 gives 6.3 and so 7, 64 gives 4.03
    // and so 5, and 127 gives 8. With one voice the status is in words, with several it counts the
    // held ones. A released note keeps its name on the face, but its lights go out. In the last
    // case E4 is both the newest note and the one still held.
    const Case cases[] = {
        { "one voice holds E4 at velocity 100", 1, { { 0, noteOn (64, 100) } }, "E4", "NOTE ON", 7 },
        { "one voice, let go", 1, { { 0, noteOn (64, 100) }, { 1024, noteOff (64) } }, "E4", "WAITING", 0 },
        { "four voices hold a chord, the newest note shown",
          4,
          { { 0, noteOn (60, 127) }, { 100, noteOn (64, 127) }, { 200, noteOn (67, 127) } },
          "G4",
          "3/4 VOICES",
          8 },
        { "four voices, one let go",
          4,
          { { 0, noteOn (60, 64) }, { 100, noteOn (64, 64) }, { 1024, noteOff (60) } },
          "E4",
          "1/4 VOICES",
          5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::ShownPatch shown;
        shown.patch.patch.voices = c.voices;
        const auto midi = shown.patch.add (kind::midi);
        shown.start();
        // The six blocks run past sample 1024, so the releases in the table have taken effect when
        // the snapshot is read.
        shown.play (6, c.midi);
        const auto& module = shown.patch.module (midi);
        const auto& s = shown.snapshot (midi);
        ASSERT_EQ (s.moduleId, midi);
        EXPECT_EQ (s.voiceCount, c.voices);

        const auto painted = test::paintedFaceBody (module, s);
        const auto* note = painted->findText (c.note);
        const auto* status = painted->findText (c.status);
        ASSERT_NE (note, nullptr) << painted->describe();
        ASSERT_NE (status, nullptr) << painted->describe();
        // A held note lights the face in the module's colour; the waiting face is muted.
        const auto colour = c.lights > 0 ? accentOf (kind::midi) : ui::palette::disabledText;
        EXPECT_EQ (note->colour, colour);
        EXPECT_EQ (status->colour, colour);
        EXPECT_EQ (litVelocityLights (*painted, accentOf (kind::midi)), c.lights);
    }
}

TEST (NoteFaces, TheArpeggiatorShowsTheChordItHoldsAndTheNotesItsVoicesPlay)
{
    using namespace arpeggiatorModule;
    test::ShownPatch shown;
    shown.patch.patch.voices = 4;
    const auto arp = shown.patch.add (kind::arpeggiator);
    auto& record = shown.patch.module (arp);
    record.values[order] = 2.0f; // Chord: the held notes sound together, one per voice
    record.values[host] = 0.0f;
    record.values[sync] = 0.0f;
    shown.start();

    // Blocks are played before any note arrives, so the idle face is painted from a snapshot of
    // the running engine and not from an empty one.
    shown.play (2);
    {
        const auto idle = test::paintedFaceBody (record, shown.snapshot (arp));
        EXPECT_NE (idle->findText ("PLAY A CHORD"), nullptr) << idle->describe();
        EXPECT_NE (idle->findText ("0 HELD"), nullptr) << idle->describe();
        EXPECT_NE (idle->findText ("/ Chord"), nullptr) << idle->describe();
        EXPECT_TRUE (idle->fillsOfColour (accentOf (kind::arpeggiator)).empty());
    }

    using test::noteOn;
    // The start time is read once, before the loop, so each pass hands over the same three notes
    // at the same moment and the chord does not move along with the blocks.
    const int at = shown.rendered;
    // Played until a block ends inside a step's gate, with every voice of the chord sounding.
    std::unique_ptr<Recorder> playing;
    // The limit of 40 blocks lets the test fail at the assertion below, and not hang, if the gates
    // are never found open.
    for (int block = 0; block < 40 && playing == nullptr; ++block)
    {
        shown.play (1, { { at, noteOn (60) }, { at, noteOn (64) }, { at, noteOn (67) } });
        const auto& s = shown.snapshot (arp);
        ASSERT_EQ (s.moduleId, arp);
        // Bit 2 of a voice's state is taken as its open gate. The face is painted at once, while
        // the snapshot still describes this block, because the next play() may change it.
        if ((s.voiceState[0] & 2) != 0 && (s.voiceState[2] & 2) != 0)
            playing = test::paintedFaceBody (record, s);
    }
    ASSERT_NE (playing, nullptr) << "no block ended with the chord's gates open";
    EXPECT_EQ (playing->findText ("PLAY A CHORD"), nullptr);
    EXPECT_NE (playing->findText ("3 HELD"), nullptr) << playing->describe();
    // The first three cells light with the chord's notes, in the module's colour; the fourth voice rests.
    const auto litCells = playing->fillsOfColour (accentOf (kind::arpeggiator));
    // The names below are matched to cells by position in this list, so the count must be right
    // first, and the cells must be painted in the order of the voices.
    ASSERT_EQ (litCells.size(), 3u);
    const char* const notes[] = { "C4", "E4", "G4" };
    for (size_t i = 0; i < litCells.size(); ++i)
    {
        SCOPED_TRACE (notes[i]);
        const Recorder::Entry* name = nullptr;
        // The name belonging to a cell is found by place: the text whose centre lies inside the
        // lit fill.
        for (const auto* text : playing->texts())
            if (litCells[i]->bounds.contains (text->bounds.getCentre()))
                name = text;
        ASSERT_NE (name, nullptr);
        EXPECT_EQ (name->text, notes[i]);
        EXPECT_EQ (name->colour, ui::facePalette::noteFaces::litCellText);
    }
    // Above the cells, the note it plays now, one of the chord's.
    const auto* playedNote = playing->texts().front();
    EXPECT_TRUE (juce::StringArray (notes, 3).contains (playedNote->text)) << playedNote->text;
    EXPECT_EQ (playedNote->colour, accentOf (kind::arpeggiator));
}

TEST (NoteFaces, MpeControlsShowTheirButtonWhileMpeIsOffAndTheirGesturesOtherwise)
{
    const auto module = makeModuleRecord (kind::mpeControls, 3, {});
    const auto accent = accentOf (kind::mpeControls);
    const auto button = getMpeCurveBounds();
    ModuleDisplaySnapshot block;
    block.moduleId = module.id;
    block.instanceToken = module.instanceToken;

    // Off: the note and the button, brighter under the pointer; no bar.
    for (const bool hovered : { false, true })
    {
        SCOPED_TRACE (hovered ? "hovered" : "away");
        // The callback alters the paint state before painting, which is how MPE being off and the
        // pointer's place reach the face. The snapshot stays the same for both passes, so the
        // brighter button comes from the hover point alone.
        const auto off = test::paintedFaceBody (module, block, true,
                                                [&] (ModulePaintState& s)
                                                {
                                                    s.mpeOff = true;
                                                    if (hovered)
                                                        s.hoverPoint = button.getCentre();
                                                });
        EXPECT_NE (off->findText ("MPE is off for this instance"), nullptr);
        const auto* label = off->findText ("Enable MPE");
        ASSERT_NE (label, nullptr);
        EXPECT_TRUE (button.contains (label->bounds.getCentre()));
        // Exactly one fill in the accent means the button is lit and no gesture bar is drawn
        // beside it.
        EXPECT_EQ (off->fillsOfColour (hovered ? accent.brighter (0.2f) : accent).size(), 1u);
        EXPECT_EQ (off->findText ("0%"), nullptr);
    }

    // On: each gesture's percentage and bar; glide and slide run both ways from the middle.
    struct Bar
    {
        int gesture;
        float value;
        const char* text;
        float left, width;
    };
    // The track is 68 wide, and left is measured from its middle. A one-way gesture fills from
    // -34, so strike at 0.5 is 34 wide. A two-way one has 34 to each side: glide at -0.5 covers
    // -17 to 0, and slide at 0.25 covers 0 to 8.5.
    const Bar bars[] = { { mpeControlsModule::strike, 0.5f, "50%", -34.0f, 34.0f },
                         { mpeControlsModule::glide, -0.5f, "-50%", -17.0f, 17.0f },
                         { mpeControlsModule::slide, 0.25f, "25%", 0.0f, 8.5f },
                         { mpeControlsModule::press, 1.0f, "100%", -34.0f, 68.0f },
                         { mpeControlsModule::lift, 0.0f, "0%", -34.0f, 0.0f } };
    for (const auto& b : bars)
        block.outputValues[(size_t) b.gesture] = b.value;
    const auto on = test::paintedFaceBody (module, block);
    EXPECT_EQ (on->findText ("Enable MPE"), nullptr);
    for (const auto& b : bars)
    {
        SCOPED_TRACE (b.text);
        const auto r = mpeBarBounds (b.gesture);
        const auto* text = on->findText (b.text);
        ASSERT_NE (text, nullptr);
        EXPECT_TRUE (r.contains (text->bounds.getCentre()));
        const Rect expected (r.getCentreX() + b.left, r.getY() + 25.0f, b.width, 5.0f);
        // Bounds are compared in whole pixels, so small fractions do not matter. A gesture at 0
        // has a bar of no width, and the face may leave out that fill.
        bool found = false;
        for (const auto* fill : on->fillsOfColour (accent))
            found = found || fill->bounds.toNearestInt() == expected.toNearestInt();
        EXPECT_TRUE (found || b.width == 0.0f) << expected.toString();
    }
    // Not live, every gesture reads 0.
    const auto stopped = test::paintedFaceBody (module, block, false);
    EXPECT_EQ (stopped->findText ("50%"), nullptr);
}

TEST (NoteFaces, OnlyWhatANoteModuleShowsDifferentlyRepaints)
{
    RepaintContext live;
    live.live = live.wasLive = true;
    using Move = void (*) (ModuleDisplaySnapshot&);
    struct Case
    {
        const char* what;
        Kind kind;
        Move move;
        int regions;
    };
    const Case cases[] = {
        { "MIDI In: another note while none is held", kind::midi,
          [] (ModuleDisplaySnapshot& s) { s.note = 62; }, 1 },
        { "MIDI In: a voice takes a note", kind::midi,
          [] (ModuleDisplaySnapshot& s)
          {
              s.voiceState[0] = 3;
              s.output = 0.5f;
          },
          3 },
        { "Arpeggiator: a note more held", kind::arpeggiator,
          [] (ModuleDisplaySnapshot& s) { s.inputValues[arpeggiatorModule::heldNotesShown] = 1.0f; }, 1 },
        { "Arpeggiator: voices 2 and 9 sound", kind::arpeggiator,
          [] (ModuleDisplaySnapshot& s)
          {
              // The voice count changes here along with the two voices, and still two regions are
              // expected in all.
              s.voiceCount = 16;
              s.voiceState[2] = s.voiceState[9] = 3;
          },
          2 },
        { "MPE Controls: two gestures move", kind::mpeControls,
          [] (ModuleDisplaySnapshot& s)
          {
              s.outputValues[1] = 0.2f;
              s.outputValues[4] = 0.7f;
          },
          2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto module = makeModuleRecord (c.kind, 4, {});
        ModuleDisplaySnapshot still;
        still.moduleId = module.id;
        const auto rule = faceOf (c.kind).addRepaintRegions;
        ASSERT_NE (rule, nullptr);
        // Comparing a snapshot with itself must add nothing; only then can the regions counted
        // below be put down to the case's change.
        RepaintRegions none;
        rule (module, still, still, live, none);
        EXPECT_EQ (none.count, 0);
        auto moved = still;
        c.move (moved);
        RepaintRegions out;
        rule (module, still, moved, live, out);
        EXPECT_EQ (out.count, c.regions);
        // A region outside the module's display would repaint something the face does not own.
        for (int i = 0; i < out.count; ++i)
            EXPECT_TRUE (getDisplayBounds (c.kind).contains (out.areas[(size_t) i]))
                << out.areas[(size_t) i].toString();
    }
}
} // namespace
} // namespace nodewharf
