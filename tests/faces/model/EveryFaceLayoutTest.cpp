/*
 * Checks the geometry of module faces over the records that everyFaceState builds. One test holds
 * the visible controls and value boxes to the panel, one does so for the sockets and compares them
 * pairwise, and one holds the sockets to their input and output areas. Panel, counts and sockets
 * are derived afresh from the record in hand, so a resized face is measured against its own size.
 * The state's description goes into the trace, because a bare rectangle in a failure would not
 * tell which record produced it.
 */
#include "FaceStates.h"

#include "catalogue/entries/KindIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// Rounding of the fractional layouts stays far below this.
constexpr float slack = 0.01f;

bool liesInside (const Rect& inner, const Rect& outer)
{
    // Growing the outer rectangle forgives rounding at the border: with a right edge at 100, an
    // inner edge at 100.005 passes and one at 100.02 fails.
    return outer.expanded (slack).contains (inner);
}

bool overlaps (const Rect& a, const Rect& b)
{
    // Both rectangles shrink, so neighbours that share an edge do not count as overlapping. An
    // empty rectangle intersects nothing, so an empty side passes too.
    return a.reduced (slack).intersects (b.reduced (slack));
}

// Knobs show their value in a box under the dial; switches, buttons, cells, columns and badges show it
// themselves.
bool showsValueBox (Kind k, int n, const Rect& control)
{
    // A dial below 64 by 100 gets no value box check; one of 64 by 99 is skipped.
    return ! isSwitchControl (k, n) && ! isSegmentedChoice (k, n) && ! isButtonControl (k, n)
           && control.getWidth() >= 64.0f && control.getHeight() >= 100.0f;
}

struct Socket
{
    int port;
    bool isOutput;
    Rect bounds;
};

// The canvas hides the triggers of the Snapshot Switch's empty snapshot slots.
bool isShown (const ModuleRecord& module, int input)
{
    using namespace snapshotSwitchModule;
    // The select input has no bit in the mask, so it is shown whatever the slots hold.
    if (module.kind != kind::snapshotSwitch || input == select)
        return true;
    // The select input sits among the triggers, so later inputs move down by one: input select + 1
    // reads bit select. The shift below needs slot to be less than the width of the mask.
    const auto slot = input < select ? input : input - 1;
    return ((module.snapshotSlotMask >> slot) & 1u) != 0;
}

// Collects the inputs first, then the outputs. Hidden triggers are left out here, so neither the
// overlap check nor the area check sees them.
std::vector<Socket> socketsOf (const ModuleRecord& module)
{
    std::vector<Socket> sockets;
    const auto& d = *getModuleDescriptor (module);
    for (int port = 0; port < (int) d.inputs.size(); ++port)
        if (isShown (module, port))
            sockets.push_back ({ port, false, test::socketBoundsOf (module, port, false) });
    for (int port = 0; port < (int) d.outputs.size(); ++port)
        sockets.push_back ({ port, true, test::socketBoundsOf (module, port, true) });
    return sockets;
}

std::string nameOf (const Socket& s)
{
    return (s.isOutput ? "output " : "input ") + std::to_string (s.port);
}

TEST (EveryFaceLayout, VisibleControlsAndValueBoxesLieInsideThePanel)
{
    for (const auto& module : test::everyFaceState())
    {
        // getControlBounds gets the kind and the counts but not these two flags, so its rectangles
        // could not be compared with the panel of such a state.
        if (module.minimized || module.visualizerGraphOnly)
            continue;
        SCOPED_TRACE (test::describeState (module));
        const auto panel = test::panelOf (module);
        const auto counts = test::controlCountsOf (module);
        const auto& d = *getModuleDescriptor (module);

        for (int n = 0; n < (int) d.parameters.size(); ++n)
        {
            if (! isControlVisible (module.kind, n))
                continue;
            SCOPED_TRACE ("parameter " + std::to_string (n));
            const auto control =
                getControlBounds (module.kind, n, counts.steps, counts.buttons, counts.channels);
            // An empty rectangle means that the face has no place for this parameter, which is
            // accepted.
            if (control.isEmpty())
                continue;
            EXPECT_TRUE (liesInside (control, panel))
                << "control " << control.toString() << " panel " << panel.toString();
            // The panel includes the title band, so lying inside it would not keep a control off
            // the title.
            EXPECT_GE (control.getY(), titleBandHeight - slack) << "control " << control.toString();

            if (! showsValueBox (module.kind, n, control))
                continue;
            const auto value =
                getControlValueBoxBounds (module.kind, n, counts.steps, counts.buttons, counts.channels);
            EXPECT_TRUE (liesInside (value, panel)) << "value box " << value.toString();
        }
    }
}

TEST (EveryFaceLayout, EverySocketHasAPlaceInsideThePanelAndNoneOverlaps)
{
    for (const auto& module : test::everyFaceState())
    {
        SCOPED_TRACE (test::describeState (module));
        const auto panel = test::panelOf (module);
        const auto sockets = socketsOf (module);

        for (size_t i = 0; i < sockets.size(); ++i)
        {
            const auto& s = sockets[i];
            SCOPED_TRACE (nameOf (s));
            // Empty bounds would pass the overlap check below unnoticed, so they end the test
            // here. socketBoundsOf returns them for an output of the Snapshot Switch, so its
            // descriptor must list none.
            ASSERT_FALSE (s.bounds.isEmpty());
            EXPECT_TRUE (liesInside (s.bounds, panel))
                << s.bounds.toString() << " panel " << panel.toString();

            // The jack lies in its slot, 11 units round, and cables end at the same point.
            const auto centre = getSocketPosition (module, s.port, s.isOutput);
            EXPECT_TRUE (liesInside (Rect (22.0f, 22.0f).withCentre (centre), s.bounds)) << centre.toString();
            EXPECT_TRUE (liesInside (getSocketLabelBounds (module, s.port, s.isOutput), panel));

            // Starting at i + 1 compares a pair once and skips a socket against itself. Inputs and
            // outputs share the list, so they are compared with each other as well.
            for (size_t j = i + 1; j < sockets.size(); ++j)
                EXPECT_FALSE (overlaps (s.bounds, sockets[j].bounds))
                    << s.bounds.toString() << " and " << nameOf (sockets[j]) << " "
                    << sockets[j].bounds.toString();
        }
    }
}

TEST (EveryFaceLayout, SocketAreasHoldTheirSocketsAndKeepApart)
{
    for (const auto& module : test::everyFaceState())
    {
        // socketBoundsOf places the sockets of these three kinds with functions of their own, not
        // from the socket layout that the row is computed from.
        if (isKindOneOf (module.kind, { kind::snapshotSwitch, kind::externalModule, kind::host }))
            continue;
        SCOPED_TRACE (test::describeState (module));
        const auto row = getSocketRowBounds (getSocketLayout (module));
        const auto& d = *getModuleDescriptor (module);

        // An area must be empty exactly when the descriptor has no port on that side.
        EXPECT_EQ (row.inputs.isEmpty(), d.inputs.empty());
        EXPECT_EQ (row.outputs.isEmpty(), d.outputs.empty());
        EXPECT_FALSE (overlaps (row.inputs, row.outputs))
            << row.inputs.toString() << " " << row.outputs.toString();
        for (const auto& s : socketsOf (module))
            EXPECT_TRUE (liesInside (s.bounds, s.isOutput ? row.outputs : row.inputs))
                << nameOf (s) << " " << s.bounds.toString();
    }
}
} // namespace
} // namespace nodewharf
