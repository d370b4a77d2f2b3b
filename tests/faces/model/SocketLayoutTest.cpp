/*
 * Pins down where sockets and their captions are placed, from whole rows to single slots. A
 * layout, made by hand or taken from a module record, gives the input and output areas; these are
 * divided into slots, and the jack centres and captions follow from the slots. The expected
 * numbers are absolute panel coordinates, so a change to a margin, gap or slot width shows up
 * here. The caption tests then check the wording for each label style and for narrow slots.
 */
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "faces/model/FaceValues.h"
#include "faces/model/SocketLabels.h"
#include "faces/model/SocketLayout.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

// Fields not set here keep their defaults, so a test states just what affects the row.
SocketLayout layoutOf (Kind k, int channels = 2, bool submix = false)
{
    SocketLayout l;
    l.kind = k;
    l.channelCount = channels;
    l.submix = submix;
    return l;
}

// Order checks compare centres, which stay meaningful when slot widths differ.
float centreX (const SocketLayout& l, int port, bool isOutput)
{
    return getSocketCentre (l, port, isOutput).x;
}

TEST (SocketLayout, AreasOfTheSocketBand)
{
    struct Case
    {
        const char* what;
        SocketRow actual;
        Rect inputs, outputs;
    };
    // Between inputs and outputs of the mixer and Euclidean rows lies a gap of 28: a mixer's
    // inputs end at 16 + 192 = 208 and its outputs start at 236. With submix the inputs end at 112
    // and the outputs start at 140, so the gap and the right edge at 332 stay put. The two MIDI
    // rows are 56 high with 16 between them, 128 in all. An absent side is an empty rectangle.
    const Case cases[] = {
        { "a mixer of 2",
          getSocketRowBounds (layoutOf (kind::mixer)),
          { 16, 258, 192, 56 },
          { 236, 258, 96, 56 } },
        { "a mixer of 0 as of 2",
          getSocketRowBounds (layoutOf (kind::mixer, 0)),
          { 16, 258, 192, 56 },
          { 236, 258, 96, 56 } },
        { "submix outputs take 96 from the inputs",
          getSocketRowBounds (layoutOf (kind::mixer, 2, true)),
          { 16, 258, 96, 56 },
          { 140, 258, 192, 56 } },
        { "one input and one output: 80 each at the margins",
          getSocketRowBounds (layoutOf (kind::noise)),
          { 16, 320, 80, 56 },
          { 176, 320, 80, 56 } },
        { "no outputs: no output area",
          getSocketRowBounds (layoutOf (kind::output)),
          { 16, 265, 192, 56 },
          {} },
        { "Gate Buttons: outputs only",
          getSocketRowBounds (layoutOf (kind::gateButtons)),
          {},
          { 16, 216, 400, 56 } },
        { "MIDI In: two rows", getSocketRowBounds (layoutOf (kind::midi)), {}, { 16, 312, 240, 128 } },
        { "the Euclidean Sequencer keeps 102 for two inputs",
          getSocketRowBounds (layoutOf (kind::euclidean)),
          { 16, 608, 273, 56 },
          { 317, 608, 171, 56 } },
    };
    for (const auto& c : cases)
    {
        // Names the failing row, since the table is built before the loop runs.
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.actual.inputs, c.inputs);
        EXPECT_EQ (c.actual.outputs, c.outputs);
    }
}

TEST (SocketLayout, SlotsInTheirOrder)
{
    // A mixer channel's input and level CV side by side, 44 each, in the channel's column.
    const auto mixer = layoutOf (kind::mixer);
    // Channel 1 has the right half of the 192 wide input area, from 112 to 208. Its middle is 160,
    // and the two jacks sit 22 to either side, at 138 and 182. The jack centre lies 31 below the
    // top of the row, 258 + 31 = 289.
    EXPECT_EQ (getSocketCentre (mixer, mixerModule::channelInput (1), false), Point (138, 289));
    EXPECT_EQ (getSocketCentre (mixer, mixerModule::levelCv (1), false), Point (182, 289));

    // Right beside left on the Tape Echo; LFO outputs MIX last; Multi Out's LEVEL first and PAN last.
    const auto echo = layoutOf (kind::echo);
    EXPECT_LT (centreX (echo, tapeEchoModule::right, false), centreX (echo, tapeEchoModule::timeCv, false));
    const auto lfo = layoutOf (kind::lfo);
    EXPECT_LT (centreX (lfo, lfoModule::positive, true), centreX (lfo, lfoModule::negative, true));
    EXPECT_LT (centreX (lfo, lfoModule::negative, true), centreX (lfo, lfoModule::mix, true));
    const auto multiOut = layoutOf (kind::multiOut);
    EXPECT_LT (centreX (multiOut, multiOutModule::levelCv, false),
               centreX (multiOut, multiOutModule::busLeft (0), false));
    EXPECT_GT (centreX (multiOut, multiOutModule::panCv, false),
               centreX (multiOut, multiOutModule::busRight (8), false));

    // The Sequential Switch keeps its signal inputs together and CLOCK, RESET and SELECT at the end.
    const auto switch6 = layoutOf (kind::sequentialSwitch, 6);
    using namespace sequentialSwitchModule;
    EXPECT_LT (centreX (switch6, signalInput (3), false), centreX (switch6, signalInput (4), false));
    EXPECT_LT (centreX (switch6, signalInput (5), false), centreX (switch6, clock, false));
    EXPECT_LT (centreX (switch6, reset, false), centreX (switch6, select, false));

    // The Euclidean Sequencer's random and rotate inputs keep 52 and 50.
    const auto euclid = layoutOf (kind::euclidean);
    // The rest of the area, 273 - 102 = 171, fits four slots of 42.75. Two of them come before
    // this one, 16 + 85.5 = 101.5. Another lies between it and the rotate input, 101.5 + 52 +
    // 42.75 = 196.25.
    EXPECT_EQ (getSocketBoundsInRow (euclid, euclideanModule::random, false), Rect (101.5f, 608, 52, 56));
    EXPECT_EQ (getSocketBoundsInRow (euclid, euclideanModule::rotateCv, false), Rect (196.25f, 608, 50, 56));

    // Control outputs before audio ones where a module mixes them.
    const auto kick = layoutOf (kind::kick);
    EXPECT_LT (centreX (kick, kickModule::envelope, true), centreX (kick, kickModule::out, true));
    const auto complexOsc = layoutOf (kind::complexOscillator);
    const auto cvMod = getSocketBoundsInRow (complexOsc, complexOscillatorModule::cvMod, true);
    EXPECT_EQ (cvMod.getWidth(), 56.0f);
    // The edges must meet exactly, which proves that the two sockets are direct neighbours and not
    // just in order.
    EXPECT_EQ (cvMod.getRight(),
               getSocketBoundsInRow (complexOsc, complexOscillatorModule::out, true).getX());

    // MIDI In's trigger takes the fourth place of the upper row.
    EXPECT_EQ (getSocketBoundsInRow (layoutOf (kind::midi), midiInModule::trigger, true),
               Rect (196, 312, 60, 56));
    EXPECT_EQ (getSocketCentre (layoutOf (kind::midi), midiInModule::trigger, true), Point (226, 343));
    // The lower row starts at 312 + 56 + 16 = 384, and its jacks are again 31 below that, at 415.
    EXPECT_EQ (getSocketCentre (layoutOf (kind::midi), midiInModule::lift, true).y, 458 - 43);
}

TEST (SocketLayout, PositionsOfRecords)
{
    auto adsr = makeModuleRecord (kind::adsr, 1, {});
    adsr.minimized = true;
    // The position is taken from the record, so its minimized flag alone moves the socket.
    EXPECT_EQ (getSocketPosition (adsr, adsrModule::gate, false).y, 122.0f - 43.0f);

    auto snapshots = makeModuleRecord (kind::snapshotSwitch, 2, {});
    // The mask has its seven lowest bits set, in step with the slot count of 7.
    snapshots.snapshotSlotMask = 0x7f;
    snapshots.snapshotSlotCount = 7;
    using namespace snapshotSwitchModule;
    EXPECT_EQ (getSnapshotSwitchSocketBounds (snapshots, triggerInput (2)).getX(), 16.0f + 2 * 55.333332f);
    EXPECT_EQ (getSnapshotSwitchSocketBounds (snapshots, triggerInput (2)).getY(), 379.0f - 74.0f);
    // Six triggers of 55.33 fill a row of 332, so trigger 6 wraps to the left margin, one row
    // height of 52 further down, 305 + 52 = 357.
    EXPECT_EQ (getSnapshotSwitchSocketBounds (snapshots, triggerInput (6)), Rect (16, 357, 55.333332f, 52));
    EXPECT_EQ (getSnapshotSwitchSocketBounds (snapshots, select), Rect (354, 305, 62, 56));
    // The centre of the select slot is 354 + 31 across and 305 + 31 down.
    EXPECT_EQ (getSocketPosition (snapshots, select, false), Point (385, 336));

    auto host = makeModuleRecord (kind::host, 3, {});
    EXPECT_EQ (getHostSocketBounds (host, hostModule::leftOut, true), Rect (720, 606, 48, 56));
    EXPECT_EQ (getHostSocketBounds (host, hostModule::rightOut, true), Rect (768, 606, 48, 56));
    // With slots of 48 from the margin at 16, the sixth one starts at 16 + 5 * 48 = 256.
    EXPECT_EQ (getHostSocketBounds (host, hostModule::sidechainRight, false), Rect (256, 606, 48, 56));
    // The CV inputs start past all six fixed inputs even on the narrowest panel.
    host.hostWidth = 704.0f;
    EXPECT_GE (getHostSocketBounds (host, hostModule::cvInput (0), false).getX(),
               getHostSocketBounds (host, hostModule::sidechainRight, false).getRight());
    // The input count is one past the last valid index, and an index out of range gives an empty
    // rectangle.
    EXPECT_TRUE (getHostSocketBounds (host, hostModule::inputCount, false).isEmpty());

    // Captions sit 15 below the jack, 4 narrower than the slot (8 on the Comb Resonator's outputs).
    const auto comb = makeModuleRecord (kind::combResonator, 4, {});
    const auto slot = getSocketBoundsInRow (getSocketLayout (comb), combResonatorModule::wetLeft, true);
    const auto label = getSocketLabelBounds (comb, combResonatorModule::wetLeft, true);
    EXPECT_EQ (label,
               Rect (slot.getX() + 4, getSocketPosition (comb, combResonatorModule::wetLeft, true).y + 15,
                     slot.getWidth() - 8, 14));
}

TEST (SocketLabels, CaptionsInEachLabelStyle)
{
    struct Case
    {
        Kind kind;
        bool isOutput;
        int port;
        const char* descriptive;
        const char* other;
    };
    // Ports are numbered from 0 but captions from 1 or A, so CV input 2 reads "MOD 3" and level CV
    // 1 reads "LEVEL B". The descriptive word depends on the module as well as the port: FM stays
    // "FM" on the oscillator but becomes "CUTOFF" on the iron filter.
    const Case cases[] = {
        { kind::adsr, false, adsrModule::gate, "GATE", "GATE" },
        { kind::ahd, false, dahdModule::trigger, "TRIGGER", "TRIG" },
        { kind::vca, false, vcaModule::cv, "GAIN", "CV" },
        { kind::host, false, hostModule::cvInput (2), "MOD 3", "CV 3" },
        { kind::xyMixer, false, xyMixerModule::cvX, "X POS", "CV X" },
        { kind::complexOscillator, true, complexOscillatorModule::cvMod, "CONTROL", "CV MOD" },
        { kind::mixer, false, mixerModule::levelCv (1), "LEVEL B", "CV B" },
        { kind::filter, false, multimodeFilterModule::freq, "CUTOFF", "FREQ" },
        { kind::filter, false, multimodeFilterModule::res, "RESONANCE", "RES" },
        { kind::ladderFilter, false, ladderFilterModule::res, "RES", "RES" },
        { kind::oscillator, false, oscillatorModule::fm, "FM", "FM" },
        { kind::ironFilter, false, ironFilterModule::fm, "CUTOFF", "FREQ" },
        { kind::wakeFilter, false, wakeFilterModule::pitch, "CUTOFF", "FREQ" },
        { kind::midi, true, midiInModule::velocity, "VELOCITY", "VEL" },
        { kind::adsr, true, adsrModule::envelope, "ENVELOPE", "ENV" },
    };
    for (const auto& c : cases)
    {
        // The descriptor is dereferenced at once, so a kind added to the table must be in the
        // catalogue. The port number then indexes the list chosen by isOutput.
        const auto& d = *findModuleDescriptor (c.kind);
        const auto& port = (c.isOutput ? d.outputs : d.inputs)[(size_t) c.port];
        SCOPED_TRACE (port.name);
        EXPECT_EQ (getShortSocketLabel (d, port, labelStyle::descriptive), c.descriptive);
        EXPECT_EQ (getShortSocketLabel (d, port, labelStyle::hardware), c.other);
        // Before a style is chosen the captions are those of the hardware style.
        EXPECT_EQ (getShortSocketLabel (d, port, labelStyle::notChosen), c.other);
    }
}
TEST (SocketLabels, CompactCaptionsFitTheirWidth)
{
    struct Case
    {
        Kind kind;
        bool isOutput;
        int port;
        float width;
        const char* compact;
    };
    // Each pair asks for one port with ample and with scarce width, and just the scarce one
    // shortens the caption. "GATE" at width 5 shows that a caption without a shorter form is kept,
    // even where it can't fit.
    const Case cases[] = {
        { kind::mixer, false, mixerModule::levelCv (1), 200.0f, "LEVEL B" },
        { kind::mixer, false, mixerModule::levelCv (1), 29.0f, "LVL B" },
        { kind::complexOscillator, true, complexOscillatorModule::cvMod, 200.0f, "CONTROL" },
        { kind::complexOscillator, true, complexOscillatorModule::cvMod, 30.0f, "CTRL" },
        { kind::ahd, false, dahdModule::trigger, 200.0f, "TRIGGER" },
        { kind::ahd, false, dahdModule::trigger, 30.0f, "TRIG" },
        { kind::ironFilter, false, ironFilterModule::fm, 20.0f, "FREQ" },
        { kind::adsr, false, adsrModule::gate, 5.0f, "GATE" },
    };
    for (const auto& c : cases)
    {
        const auto& d = *findModuleDescriptor (c.kind);
        const auto& port = (c.isOutput ? d.outputs : d.inputs)[(size_t) c.port];
        SCOPED_TRACE (port.name);
        EXPECT_EQ (getCompactSocketLabel (d, port, labelStyle::descriptive, c.width), c.compact);
        // The other styles show the port's own name, which is never longer.
        EXPECT_EQ (getCompactSocketLabel (d, port, labelStyle::hardware, c.width),
                   getShortSocketLabel (d, port, labelStyle::hardware));
    }
}
} // namespace
} // namespace nodewharf
