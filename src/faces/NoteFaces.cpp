/*
 * Draws the live displays of MIDI In, the Arpeggiator and MPE Controls and finds what has to be
 * repainted between two snapshots. For the first two, a snapshot is reduced to a small struct of
 * just what the display shows; the painter draws from it, and the region function builds one from
 * each snapshot and compares them. MPE Controls does the same with single bar values. Painters and
 * region functions take their rectangles from the same helpers, so a repaint covers what was
 * drawn, and nothing is kept between calls.
 */
#include "faces/NoteFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "dsp/Rounding.h"
#include "faces/FaceContext.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using namespace ui::facePalette::noteFaces;
const juce::Colour& dimText = ui::palette::dimText;
const juce::Colour& muted = ui::palette::disabledText;
const juce::Colour& track = ui::palette::tabFill;

constexpr int velocityLights = 8, arpeggiatorCells = 16, cellsPerRow = 8, mpeBars = 5;
/** The voice flag bit set while a voice holds its gate. */
constexpr int32_t gateHeld = 2;
constexpr float velocityLightPitch = 8.0f, statusWidth = 65.0f;
constexpr float mpeTrackHalf = 34.0f;

juce::Colour accentOf (const ModuleRecord& module)
{
    return juce::Colour (findModuleDescriptor (module.kind)->colour);
}

/** The display less its margins: where the pictures lie. */
Rect pictureArea (Kind k)
{
    return getDisplayBounds (k).reduced (7.0f, 6.0f);
}

bool holdsGate (const ModuleDisplaySnapshot& block, int voice)
{
    // Tests the one bit and ignores the others: a state of 3 holds its gate, a state of 1 does
    // not. `voice` has to be a valid index of the array.
    return (block.voiceState[(size_t) voice] & gateHeld) != 0;
}

int heldVoices (const ModuleDisplaySnapshot& block, bool live)
{
    if (! live)
        return 0;
    int held = 0;
    // The count is limited to the size of the state array, so it can never index past its end.
    for (int v = 0; v < std::clamp ((int) block.voiceCount, 0, (int) block.voiceState.size()); ++v)
        held += holdsGate (block, v) ? 1 : 0;
    return held;
}

// MIDI In.

/** What MIDI In's display shows of one block. */
struct MidiInShown
{
    int note = 60, held = 0, voiceCount = 1, litVelocity = 0;
    juce::String status;
};

MidiInShown midiInShown (const ModuleDisplaySnapshot& block, bool live)
{
    MidiInShown shown;
    // The note and the voice count come from the block even when it is not live; only the held
    // count, and with it the lights, drops to 0.
    shown.note = block.note;
    shown.voiceCount = block.voiceCount;
    shown.held = heldVoices (block, live);
    // A light is lit when the level passes its lower edge: an output of 0.5 gives 4.0, which is
    // above 0 to 3 and lights four, while 0.51 gives 4.08 and lights five. Without a held voice
    // none is lit.
    for (int k = 0; k < velocityLights; ++k)
        shown.litVelocity += shown.held > 0 && block.output * (float) velocityLights > (float) k ? 1 : 0;
    // A single voice is on or waiting; several count the voices that hold a note.
    shown.status = shown.voiceCount < 2
                       ? juce::String (shown.held > 0 ? "NOTE ON" : "WAITING")
                       : juce::String (shown.held) + "/" + juce::String (shown.voiceCount) + " VOICES";
    return shown;
}

struct MidiInAreas
{
    Rect note, lights, status;
};

MidiInAreas midiInAreas()
{
    // The lights and the status share the 65 units at the right; eight lights at a pitch of 8 take
    // 64 of them.
    const auto g = pictureArea (kind::midi);
    const auto left = g.getRight() - statusWidth;
    return { { g.getX(), g.getY(), 52.0f, g.getHeight() },
             { left, g.getY() + 6.0f, velocityLightPitch * (float) velocityLights, 8.0f },
             { left, g.getY() + 22.0f, statusWidth, 15.0f } };
}

void paintMidiInBody (juce::Graphics& g, const FaceContext& face)
{
    const auto shown = midiInShown (face.snapshot, face.hasLiveData());
    const auto areas = midiInAreas();
    // One colour serves the note, the lit lights and the status, so gaining the first held voice
    // or losing the last one changes all of them.
    const auto colour = shown.held > 0 ? accentOf (face.module) : muted;
    ui::drawLabelText (g, formatMidiNoteName (shown.note), areas.note, 24.0f, colour,
                       juce::Justification::centredLeft, juce::Font::bold);
    for (int k = 0; k < velocityLights; ++k)
    {
        g.setColour (k < shown.litVelocity ? colour : unlitVelocity);
        // Each light is 5 wide within its pitch of 8, which leaves a gap of 3.
        g.fillRect (
            Rect (areas.lights.getX() + velocityLightPitch * (float) k, areas.lights.getY(), 5.0f, 8.0f));
    }
    ui::drawLabelText (g, shown.status, areas.status, 9.0f, colour, juce::Justification::centredLeft,
                       juce::Font::plain);
}

bool addMidiInRegions (const ModuleRecord&, const ModuleDisplaySnapshot& prev,
                       const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    const auto before = midiInShown (prev, isLivePresent (prev, c, true));
    const auto now = midiInShown (cur, isLivePresent (cur, c, false));
    const auto areas = midiInAreas();
    // Compares whether any voice is held, not how many, because that alone picks the colour. Going
    // from two held voices to three keeps it and repaints the status text only if that differs.
    const bool colourChanged = (before.held > 0) != (now.held > 0);
    if (colourChanged || before.note != now.note)
        out.add (areas.note);
    if (before.litVelocity != now.litVelocity || (colourChanged && now.litVelocity > 0))
        out.add (areas.lights);
    if (colourChanged || before.status != now.status)
        out.add (areas.status);
    return true;
}

// Arpeggiator.

/** What the Arpeggiator's display shows of one block: the notes held, the note it plays and the note of
    each lit cell (-1 for an unlit one). */
struct ArpeggiatorShown
{
    int held = 0, note = 60;
    std::array<int, arpeggiatorCells> cells {};
};

ArpeggiatorShown arpeggiatorShown (const ModuleDisplaySnapshot& block, bool live)
{
    ArpeggiatorShown shown;
    shown.held = live ? roundedValue (block.inputValues[arpeggiatorModule::heldNotesShown]) : 0;
    shown.note = block.note;
    // The live test and the voice count come first, so voices beyond the count are not read. Note
    // 0 is a real note, hence -1 for an unlit cell.
    for (int i = 0; i < arpeggiatorCells; ++i)
        shown.cells[(size_t) i] =
            live && i < block.voiceCount && holdsGate (block, i) ? block.voiceNote[(size_t) i] : -1;
    return shown;
}

struct ArpeggiatorAreas
{
    Rect text;
    std::array<Rect, arpeggiatorCells> cells;
};

ArpeggiatorAreas arpeggiatorAreas()
{
    ArpeggiatorAreas areas;
    auto g = pictureArea (kind::arpeggiator);
    // `removeFromLeft` shortens `g` as well, so the cells below divide up what is left beside the
    // text.
    areas.text = g.removeFromLeft (196.0f).reduced (7.0f, 0.0f);
    const float w = g.getWidth() / (float) cellsPerRow;
    // Cells fill row by row: cell 10 is column 2 of row 1, 24 units below the first row. A cell is
    // 21 high and 4 narrower than its column, which leaves the gaps between them.
    for (int i = 0; i < arpeggiatorCells; ++i)
        areas.cells[(size_t) i] = { g.getX() + (float) (i % cellsPerRow) * w,
                                    g.getY() + 3.0f + 24.0f * (float) (i / cellsPerRow), w - 4.0f, 21.0f };
    return areas;
}

void paintArpeggiatorBody (juce::Graphics& g, const FaceContext& face)
{
    using namespace arpeggiatorModule;
    const auto shown = arpeggiatorShown (face.snapshot, face.hasLiveData());
    const auto areas = arpeggiatorAreas();
    const auto accent = accentOf (face.module);
    if (shown.held < 1)
        ui::drawLabelText (g, "PLAY A CHORD", areas.text.withHeight (28.0f), 18.0f, dimText,
                           juce::Justification::centredLeft, juce::Font::bold);
    else
        ui::drawLabelText (g, formatMidiNoteName (shown.note), areas.text.withHeight (28.0f), 18.0f, accent,
                           juce::Justification::centredLeft, juce::Font::bold);
    // The order's text comes from the module's setting, not from the snapshot, so
    // `addArpeggiatorRegions` does not look for changes in it.
    const auto& orderSpec = findModuleDescriptor (kind::arpeggiator)->parameters[(size_t) order];
    ui::drawLabelText (
        g, juce::String (shown.held) + " HELD   /   " + orderSpec.valueToText (face.module.values[order]),
        areas.text.withTrimmedTop (29.0f).withHeight (17.0f), 10.0f, dimText,
        juce::Justification::centredLeft, juce::Font::plain);
    for (int i = 0; i < arpeggiatorCells; ++i)
    {
        const auto& cell = areas.cells[(size_t) i];
        const int note = shown.cells[(size_t) i];
        g.setColour (note >= 0 ? accent : track);
        g.fillRoundedRectangle (cell, 4.0f);
        if (note >= 0)
            ui::drawLabelText (g, formatMidiNoteName (note), cell, 8.0f, litCellText,
                               juce::Justification::centred, juce::Font::plain);
    }
}

bool addArpeggiatorRegions (const ModuleRecord&, const ModuleDisplaySnapshot& prev,
                            const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    const auto before = arpeggiatorShown (prev, isLivePresent (prev, c, true));
    const auto now = arpeggiatorShown (cur, isLivePresent (cur, c, false));
    const auto areas = arpeggiatorAreas();
    // With nothing held the text reads PLAY A CHORD and shows no note, so a new note matters only
    // while something is held.
    if (before.held != now.held || (now.held > 0 && before.note != now.note))
        out.add (areas.text);
    // The changed cells of each row repaint together, as one strip from the first to the last of them.
    for (int row = 0; row < arpeggiatorCells / cellsPerRow; ++row)
    {
        // Starts empty and grows with each changed cell: if cells 1 and 4 changed, the strip also
        // covers 2 and 3. A row without changes leaves it empty.
        Rect strip;
        for (int i = row * cellsPerRow; i < (row + 1) * cellsPerRow; ++i)
            if (before.cells[(size_t) i] != now.cells[(size_t) i])
                strip = strip.isEmpty() ? areas.cells[(size_t) i] : strip.getUnion (areas.cells[(size_t) i]);
        out.add (strip);
    }
    return true;
}

// MPE Controls.

/** The gestures whose bars start in the middle: glide and slide go both ways. */
bool isBipolarGesture (int j)
{
    return j == 1 || j == 2;
}

float mpeValue (const ModuleDisplaySnapshot& block, bool live, int j)
{
    // Without live data each bar rests at 0, so the end of live data repaints just the bars that
    // were not at 0 already.
    return live ? block.outputValues[(size_t) j] : 0.0f;
}

void paintMpeOff (juce::Graphics& g, const FaceContext& face)
{
    // The message ends where the button begins. The button brightens while the hover point is
    // inside it.
    const auto button = getMpeCurveBounds();
    const auto surface = getDisplayBounds (kind::mpeControls);
    ui::drawLabelText (g, "MPE is off for this instance",
                       surface.withRight (button.getX()).withTrimmedLeft (14.0f), 16.0f, dimText,
                       juce::Justification::centredLeft, juce::Font::plain);
    const auto accent = accentOf (face.module);
    g.setColour (button.contains (face.hoverPoint) ? accent.brighter (0.2f) : accent);
    g.fillRoundedRectangle (button, 4.0f);
    ui::drawLabelText (g, "Enable MPE", button, 16.0f, litCellText, juce::Justification::centred,
                       juce::Font::bold);
}

void paintMpeControlsBody (juce::Graphics& g, const FaceContext& face)
{
    // The message and the button take the place of the bars, so no value is drawn while MPE is
    // off.
    if (face.mpeOff)
    {
        paintMpeOff (g, face);
        return;
    }
    const auto accent = accentOf (face.module);
    for (int j = 0; j < mpeBars; ++j)
    {
        const auto r = mpeBarBounds (j);
        if (! g.clipRegionIntersects (r.getSmallestIntegerContainer()))
            continue;
        const bool bipolar = isBipolarGesture (j);
        const float v = mpeValue (face.snapshot, face.hasLiveData(), j);
        // A bipolar bar starts at the centre and spans 34 units each way, so -0.5 ends 17 to the
        // left of it. The others start at the left end and use all 68 units, so 0.5 ends at the
        // centre.
        const float c = r.getCentreX(), start = bipolar ? c : c - mpeTrackHalf;
        const float end = start + v * (bipolar ? mpeTrackHalf : 2.0f * mpeTrackHalf);
        const float y = r.getY() + 25.0f;
        ui::drawLabelText (g, ui::formatCompactNumber (100.0 * v) + "%", r.withHeight (16.0f), 12.0f, dimText,
                           juce::Justification::centred, juce::Font::plain);
        g.setColour (track);
        g.fillRect (Rect (c - mpeTrackHalf, y, 2.0f * mpeTrackHalf, 5.0f));
        g.setColour (accent);
        // A negative value puts the end left of the start; taking the smaller edge and the
        // absolute width keeps the rectangle from having a negative width.
        g.fillRect (Rect (std::min (start, end), y, std::abs (end - start), 5.0f));
        if (bipolar)
        {
            g.setColour (dimText);
            // The zero mark is drawn last, so the bar does not cover it, and it stands out 2 units
            // above and below the track.
            g.fillRect (Rect (c, y - 2.0f, 1.0f, 9.0f));
        }
    }
}

bool addMpeControlsRegions (const ModuleRecord&, const ModuleDisplaySnapshot& prev,
                            const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    const bool wasLive = isLivePresent (prev, c, true), live = isLivePresent (cur, c, false);
    // Bars are compared one by one, so a single moving gesture repaints its own bar and leaves the
    // other ones alone.
    for (int j = 0; j < mpeBars; ++j)
        if (mpeValue (prev, wasLive, j) != mpeValue (cur, live, j))
            out.add (mpeBarBounds (j));
    return true;
}
} // namespace

const KindFace noteFaces::midiIn = faceWithBody (paintMidiInBody, addMidiInRegions);
const KindFace noteFaces::arpeggiator = faceWithBody (paintArpeggiatorBody, addArpeggiatorRegions);
const KindFace noteFaces::mpeControls = faceWithBody (paintMpeControlsBody, addMpeControlsRegions);
} // namespace nodewharf
