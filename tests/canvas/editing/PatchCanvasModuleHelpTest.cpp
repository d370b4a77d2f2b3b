/*
 * Tests module help at two levels. resolveHelpConnection turns a described connection into
 * concrete modules of a patch, and isHelpConnectionPresent tells whether its cables are already
 * there; both are tested on bare patches without a canvas. The ModuleHelp fixture then opens the
 * panel by button, key or direct call and checks where it appears, which steps it shows and when
 * it closes. A resolved connection with target id 0 means that no fitting module was found, while
 * an empty result means that the connection itself makes no sense for the module.
 */
#include "browser/ModuleHelpPanel.h"
#include "canvas/drawing/ModuleFrame.h"
#include "canvas/editing/HelpConnections.h"
#include "catalogue/entries/ToneIndexes.h"

#include "CanvasEditingRig.h"

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
// The second port of each end is null, so this connection is one cable; the stereo one further
// down names two ports at each end.
const ui::HelpConnection oscillatorIntoFilter { kind::oscillator, "OUT", nullptr, kind::filter, "L",
                                                nullptr,          false };

/** An oscillator (id 1) at the origin and filters placed `gap` units right of its right edge. */
struct Candidate
{
    int32_t id;
    // Distance in canvas units between the oscillator's right edge and the filter's left edge.
    float gap;
    bool bypassed = false;
};

Patch oscillatorWithFilters (std::initializer_list<Candidate> filters)
{
    Patch patch;
    auto& oscillator = addModule (patch, kind::oscillator, 1);
    // Taken from the real rectangle, so the gaps stay true whatever width the oscillator has.
    const auto right = getModuleRectangle (oscillator).getRight();
    for (const auto& f : filters)
    {
        auto& filter = addModule (patch, kind::filter, f.id);
        filter.x = right + f.gap;
        filter.bypassed = f.bypassed;
    }
    return patch;
}

// The id of the first module of kind k in the patch's order, or 0 when there is none.
int32_t idOfKind (const Patch& patch, Kind k)
{
    for (const auto& m : patch.modules)
        if (m.kind == k)
            return m.id;
    return 0;
}
} // namespace

TEST (HelpConnections, TheOtherEndGoesToTheBestModuleOfItsKind)
{
    constexpr int out = 0, left = multimodeFilterModule::left, res = multimodeFilterModule::res;
    struct Case
    {
        const char* name;
        Patch patch;
        int32_t expected;
    };
    // In each of these patches the filter that should win is the farther one, or the only one, so
    // distance alone would give the wrong answer or none.
    auto linkedFar = oscillatorWithFilters ({ { 2, 300.0f }, { 3, 50.0f } });
    connect (linkedFar, 1, out, 2, left);
    auto busyNear = oscillatorWithFilters ({ { 2, 50.0f }, { 3, 300.0f } });
    // The noise module exists only to occupy the near filter's input; it stands 900 units down,
    // out of the row.
    addModule (busyNear, kind::noise, 4).y = 900.0f;
    connect (busyNear, 4, 0, 2, left);
    auto partnerFar = oscillatorWithFilters ({ { 2, 50.0f }, { 3, 300.0f } });
    // The cable ends at another input than the one asked for, so the filter counts as a partner
    // but the connection is not yet made.
    connect (partnerFar, 1, out, 3, res);
    auto distantLinked = oscillatorWithFilters ({ { 2, 2000.0f } });
    connect (distantLinked, 1, out, 2, left);

    // Each of the first four cases sets one criterion against distance. In the equal-distance case
    // the larger id is listed first, so taking the first match would fail. The range case uses 600
    // units, beyond 512, and expects 0; the last case shows that an existing cable lifts that
    // limit even at 2000.
    const Case cases[] = {
        { "the linked filter wins over a nearer one", linkedFar, 2 },
        { "a free input wins over a nearer busy one", busyNear, 3 },
        { "an active filter wins over a nearer bypassed one",
          oscillatorWithFilters ({ { 2, 50.0f, true }, { 3, 300.0f } }), 3 },
        { "a filter sharing a cable wins over a nearer one", partnerFar, 3 },
        { "the nearer one wins", oscillatorWithFilters ({ { 2, 300.0f }, { 3, 50.0f } }), 3 },
        { "the smaller id wins at equal distance", oscillatorWithFilters ({ { 3, 50.0f }, { 2, 50.0f } }),
          2 },
        { "an oscillator ignores a filter more than 512 units away",
          oscillatorWithFilters ({ { 2, 600.0f } }), 0 },
        { "unless it is linked", distantLinked, 2 },
    };
    for (const auto& c : cases)
    {
        const auto r = resolveHelpConnection (c.patch, 1, 7, oscillatorIntoFilter);
        // A result is expected even when no filter qualifies; only its target id is 0 then.
        ASSERT_TRUE (r.has_value()) << c.name;
        EXPECT_EQ (r->source.moduleId, 1) << c.name;
        EXPECT_EQ (r->target.moduleId, c.expected) << c.name;
        // The 7 passed in comes back unchanged, so a caller can tell which state of the patch the
        // result belongs to.
        EXPECT_EQ (r->generation, 7);
    }
}

TEST (HelpConnections, PresenceNeedsEveryCableOfThePair)
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    addModule (patch, kind::output, 2).x = 500.0f;
    const ui::HelpConnection stereo { kind::vca, "L", "R", kind::output, "L", "R", false };
    // The pair can be resolved before any cable exists, so the result may be dereferenced here.
    EXPECT_FALSE (isHelpConnectionPresent (*resolveHelpConnection (patch, 1, 0, stereo), patch));
    connect (patch, 1, 0, 2, 0);
    // Only the left cable is in place, and half of a stereo pair does not count as present.
    EXPECT_FALSE (isHelpConnectionPresent (*resolveHelpConnection (patch, 1, 0, stereo), patch));
    connect (patch, 1, 1, 2, 1);
    EXPECT_TRUE (isHelpConnectionPresent (*resolveHelpConnection (patch, 1, 0, stereo), patch));

    struct Invalid
    {
        const char* name;
        int32_t helpModule;
        ui::HelpConnection connection;
    };
    // Each entry spoils one thing: an id that is not in the patch, a help module that is neither
    // the source nor the target kind (module 2 is an output), or a port name that the VCA lacks.
    // The last entry shows that the second port is checked as well as the first.
    const Invalid invalid[] = {
        { "help module gone", 9, stereo },
        { "help module of neither kind",
          2,
          { kind::lfo, "MIX", nullptr, kind::filter, "FREQ", nullptr, false } },
        { "unknown port", 1, { kind::vca, "WOBBLE", nullptr, kind::output, "L", nullptr, false } },
        { "unknown second port", 1, { kind::vca, "L", "Q", kind::output, "L", "R", false } },
    };
    for (const auto& c : invalid)
        EXPECT_FALSE (resolveHelpConnection (patch, c.helpModule, 0, c.connection).has_value()) << c.name;
}

class ModuleHelp : public CanvasEditingRig
{
protected:
    ui::ModuleHelpPanel& panel() { return canvas->getModuleHelpPanel(); }

    juce::Point<float> helpButton (int32_t id) const
    {
        const auto& m = *findModuleById (canvas->getState().patch, id);
        // Scaled from module coordinates before the position is added, since the button is drawn
        // at the kind's scale.
        const auto local = helpButtonBounds (m).getCentre() * moduleScaleForKind (m.kind);
        return canvas->canvasToScreen ({ m.x + local.x, m.y + local.y });
    }
};

TEST_F (ModuleHelp, OpensFromTheHelpButtonF1AndTheMenu)
{
    canvas->isStandaloneHost = true;
    load (makeDefaultInstrumentPatch());
    const auto filter = idOfKind (canvas->getState().patch, kind::filter);

    click (helpButton (filter));
    ASSERT_TRUE (canvas->isModuleHelpShown());
    EXPECT_EQ (canvas->getHelpModuleId(), filter);
    EXPECT_EQ (panel().getModuleKind(), kind::filter);
    // The panel must have a real width but never more than 338, even on a wide canvas.
    EXPECT_GT (panel().getWidth(), 0);
    EXPECT_LE (panel().getWidth(), 338);
    EXPECT_GE (panel().getX(), canvas->getWidth() / 2) << "a first showing opens at the right edge";

    canvas->closeModuleHelp();
    EXPECT_FALSE (canvas->isModuleHelpShown());

    // Closing the help does not clear the selection, so it is emptied here to test F1 with nothing
    // to explain.
    canvas->setSelection ({}, 0);
    EXPECT_FALSE (canvas->keyPressed (juce::KeyPress (juce::KeyPress::F1Key))) << "F1 without a selection";
    const auto vca = idOfKind (canvas->getState().patch, kind::vca);
    canvas->setSelection ({ vca }, vca);
    // The key counts as handled only when there is a module to show help for.
    EXPECT_TRUE (canvas->keyPressed (juce::KeyPress (juce::KeyPress::F1Key)));
    EXPECT_EQ (canvas->getHelpModuleId(), vca);

    // Escape closes the panel when no preview waits.
    EXPECT_TRUE (canvas->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (canvas->isModuleHelpShown());
}

TEST_F (ModuleHelp, AFirstShowingOpensAtTheRightEdgeWhateverSizesTheCanvasHadBefore)
{
    // The window lays the canvas out a few times before anyone asks for help.
    canvas->setBounds (0, 0, 300, 200);
    canvas->setBounds (0, 0, 1600, 1000);
    load (makeDefaultInstrumentPatch());
    canvas->openModuleHelp (idOfKind (canvas->getState().patch, kind::filter));
    ASSERT_TRUE (canvas->isModuleHelpShown());
    // The right edge is 12 units from that of the 1600 wide canvas. A position worked out during
    // the 300 wide layout would end far to the left.
    EXPECT_EQ (panel().getRight(), 1600 - 12);
}

TEST_F (ModuleHelp, StepsAlreadyPatchedAreHiddenAndAModuleThatLeavesTakesItsHelp)
{
    load (makeDefaultInstrumentPatch());
    const auto vca = idOfKind (canvas->getState().patch, kind::vca);
    canvas->openModuleHelp (vca);
    // The default voice already shapes its VCA with the envelope; its VCA feeds the echo, not the output.
    juce::StringArray shown;
    // Steps whose cables exist keep their button but hide it, so only the visible ones are
    // collected.
    for (auto* b : panel().getConnectionButtons())
        if (b->isVisible())
            shown.add (b->getName());
    EXPECT_EQ (shown.joinIntoString ("|"), "Send the tone to the amplifier|Listen to the amplified voice");

    document.removeModules ({ vca }, false);
    pumpMessages();
    // The panel closes by itself when its module leaves the patch; nothing here calls
    // closeModuleHelp.
    EXPECT_FALSE (canvas->isModuleHelpShown());

    // Undoing the removal brings back another instance: the help stays closed.
    canvas->openModuleHelp (vca);
    // The VCA returns under the id that was just asked for, so a panel that remembered only the id
    // would open on it.
    document.undo();
    pumpMessages();
    EXPECT_FALSE (canvas->isModuleHelpShown());
}
