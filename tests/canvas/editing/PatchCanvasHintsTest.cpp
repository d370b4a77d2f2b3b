/*
 * Loads small patches into a live canvas and checks the hints it gives for a point: socket
 * descriptions, tooltips with their anchors, and the hover highlight. Test points come from
 * module-local geometry, which the fixture scales by the module's kind, moves to the module's
 * place and, where needed, turns into screen coordinates. Points are passed in screen coordinates;
 * tooltip anchors come back in the same system, while highlights come back in canvas units. A
 * tooltip query also sets the anchor, so the query has to come before the anchor is read.
 */
#include "CanvasEditingRig.h"

#include "canvas/ControlGeometry.h"
#include "canvas/TextSizeButtons.h"
#include "canvas/drawing/ModuleFrame.h"
#include "catalogue/KindTraits.h"
#include "document/Snapshots.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ResizableModules.h"

namespace nodewharf
{
namespace
{
class Hints : public test::CanvasEditingRig
{
protected:
    /** A module-local point of a module on screen. */
    juce::Point<float> local (int32_t id, juce::Point<float> p) const
    {
        // The id must be on the canvas, as the record is used without a null check. The kind's
        // scale applies to the local point only, not to the origin: with scale 2, origin (100, 50)
        // and p (10, 5) the canvas point is (120, 60), which the view then turns into a screen
        // point.
        const auto* m = findModuleById (canvas->getState().patch, id);
        return canvas->canvasToScreen (juce::Point (m->x, m->y) + p * moduleScaleForKind (m->kind));
    }
    /** A module-local rectangle in canvas units. */
    juce::Rectangle<float> inCanvas (int32_t id, juce::Rectangle<float> r) const
    {
        // Scales the rectangle's position and size first and adds the origin afterwards; the other
        // order would scale the module's place as well.
        const auto* m = findModuleById (canvas->getState().patch, id);
        return r * moduleScaleForKind (m->kind) + juce::Point (m->x, m->y);
    }
    // Hands out a reference into the canvas's own state, so a caller that changes the document and
    // still needs the old record has to copy it first.
    const ModuleRecord& shown (int32_t id) const { return *findModuleById (canvas->getState().patch, id); }
};

TEST_F (Hints, SocketDescriptionsNameLabelBothStylesKindAndDirection)
{
    Patch patch;
    addModule (patch, kind::midi, 1);
    addModule (patch, kind::vca, 2).x = 600.0f;
    addModule (patch, kind::snapshotSwitch, 3).x = 1100.0f;
    load (patch);
    // Slot 0 has a name, slot 1 is stored with an empty one and slot 4 has a name again, while
    // slot 2 stays unstored; the trigger labels below cover each of these.
    document.storeSnapshot (0, "Verse");
    document.storeSnapshot (1, "");
    document.storeSnapshot (4, "Bridge");
    // Lets the canvas take up the stored snapshots before it is asked about them.
    test::pumpMessages();

    // A socket is given as module id, port and whether it is an output. On the snapshot switch
    // port 4 is SELECT, so port 0 is TRIG 1 but port 5 is TRIG 5, which shows the name of slot 4.
    // A slot stored without a name reads "Snapshot 2", and an unstored one adds nothing after the
    // number. An unknown module or port gives an empty text.
    const struct
    {
        // Decides which of the two names leads: VEL (VELOCITY) for hardware, VELOCITY (VEL) for
        // descriptive. With no choice made the text reads as for hardware.
        int style;
        SocketRef socket;
        const char* expected;
    } cases[] = {
        { labelStyle::hardware, { 1, 0, true }, "NOTE\nNote output" },
        { labelStyle::hardware, { 1, 1, true }, "GATE\nGate / trigger output" },
        { labelStyle::hardware, { 1, 2, true }, "VEL (VELOCITY)\nControl output" },
        { labelStyle::descriptive, { 1, 2, true }, "VELOCITY (VEL)\nControl output" },
        { labelStyle::notChosen, { 1, 2, true }, "VEL (VELOCITY)\nControl output" },
        { labelStyle::hardware, { 2, 0, false }, "L\nAudio input" },
        { labelStyle::descriptive, { 2, 1, false }, "GAIN (CV)\nControl input" },
        { labelStyle::hardware, { 2, 1, true }, "R\nAudio output" },
        { labelStyle::hardware, { 3, 0, false }, "TRIG 1 - Verse\nGate / trigger input" },
        { labelStyle::hardware, { 3, 1, false }, "TRIG 2 - Snapshot 2\nGate / trigger input" },
        { labelStyle::hardware, { 3, 2, false }, "TRIG 3\nGate / trigger input" },
        { labelStyle::hardware, { 3, 4, false }, "SELECT\nControl input" },
        { labelStyle::hardware, { 3, 5, false }, "TRIG 5 - Bridge\nGate / trigger input" },
        { labelStyle::hardware, { 9, 0, true }, "" },
        { labelStyle::hardware, { 2, 7, false }, "" },
    };
    for (const auto& c : cases)
    {
        canvas->setPatchLabels (c.style);
        EXPECT_EQ (canvas->socketDescription (c.socket), juce::String (c.expected))
            << c.socket.moduleId << "/" << c.socket.port << " style " << c.style;
    }
}

TEST_F (Hints, TooltipTextsAndTheirAnchors)
{
    Patch patch;
    addModule (patch, kind::bouncePad, 1);
    addModule (patch, kind::mixer, 2).x = 700.0f;
    addModule (patch, kind::gateButtons, 3).x = 1100.0f;
    auto& pads = addModule (patch, kind::pads4, 4);
    pads.y = 600.0f;
    auto& text = addModule (patch, kind::text, 5);
    text.x = 700.0f;
    text.y = 600.0f;
    auto& pattern = addModule (patch, kind::patternBuilder, 6);
    pattern.x = 1100.0f;
    pattern.y = 500.0f;
    auto& visualizer = addModule (patch, kind::visualizer, 7);
    visualizer.x = 2000.0f;
    // Starts in the graph-only view, so the header button offers the full one; the end of the test
    // turns this round.
    visualizer.visualizerGraphOnly = true;
    addModule (patch, kind::vca, 8).x = 2000.0f;
    findModuleById (patch, 8)->y = 700.0f;
    // At half zoom, canvas units and screen pixels differ, so mixing them up gives a wrong point
    // instead of passing by chance.
    load (patch, 0.5f);
    canvas->setPatchLabels (labelStyle::hardware);

    const auto corner = [this] (int32_t id) { return getResizeCornerBounds (shown (id)); };
    const auto socketCentre = at ({ 8, 0, false });
    const struct
    {
        const char* what;
        juce::Point<float> point;
        const char* expected;
        // Screen rectangle that the hint belongs to, left empty where the case checks the text
        // alone.
        juce::Rectangle<float> anchor;
    } cases[] = {
        { "a Bounce Pad's corner", local (1, corner (1).getCentre()), "Drag to resize Bounce Pad",
          canvas->getView().canvasToScreen (inCanvas (1, corner (1))) },
        { "a mixer's corner", local (2, corner (2).getCentre()), "Drag to add or remove inputs",
          canvas->getView().canvasToScreen (inCanvas (2, corner (2))) },
        { "Gate Buttons' corner", local (3, corner (3).getCentre()), "Drag to add or remove buttons", {} },
        { "a pads module's corner", local (4, corner (4).getCentre()), "Drag to add or remove pads", {} },
        { "A+", local (5, textSizeButtonBounds (shown (5), true).getCentre()), "Increase text size",
          canvas->getView().canvasToScreen (inCanvas (5, textSizeButtonBounds (shown (5), true))) },
        { "A-", local (5, textSizeButtonBounds (shown (5), false).getCentre()), "Decrease text size", {} },
        { "the Pattern's dice",
          local (6, getPatternHeaderButtonBounds (kind::patternBuilder).getCentre()),
          "Randomize active, unlocked CV steps",
          {} },
        { "a graph-only Visualizer's header button",
          local (7, getHeaderButtonBounds (shown (7)).getCentre()),
          "Show Full View",
          {} },
        { "a socket", socketCentre + juce::Point (3.0f, 2.0f), "L\nAudio input", {} },
        { "a module's header", header (8), "", {} },
    };
    for (const auto& c : cases)
    {
        // This call also sets the anchor, so the check below must follow it for the same point.
        EXPECT_EQ (canvas->tooltipAt (c.point), juce::String (c.expected)) << c.what;
        if (! c.anchor.isEmpty())
        {
            EXPECT_EQ (canvas->getTooltipAnchor(), c.anchor) << c.what;
        }
    }
    // The socket's anchor: the 22-pixel square around its centre, united with its caption below.
    canvas->tooltipAt (socketCentre);
    const auto anchor = canvas->getTooltipAnchor();
    EXPECT_TRUE (anchor.contains (juce::Rectangle<float> (22.0f, 22.0f).withCentre (socketCentre)));
    // Half of 22 is 11, so a bottom edge lower than that shows that the anchor reaches beyond the
    // square.
    EXPECT_GT (anchor.getBottom(), socketCentre.y + 11.0f);

    canvas->setWorkspaceTool (1);
    EXPECT_EQ (canvas->tooltipAt (socketCentre), "") << "the selection tool shows no hints";
    canvas->setWorkspaceTool (0);
    // The cable is pulled 60 pixels off its output and is still held when the hint is asked for.
    // The release afterwards ends the drag, so the last check does not run inside it.
    press (at ({ 2, 0, true }));
    drag (at ({ 2, 0, true }) + juce::Point (60.0f, 0.0f));
    EXPECT_EQ (canvas->tooltipAt (socketCentre), "") << "nor does a cable drag";
    release (at ({ 2, 0, true }) + juce::Point (60.0f, 0.0f));

    // Copies the record while it is still graph-only, because the edit below changes that flag.
    // The last check works out the button's place from the old layout: the same spot must now
    // offer the way back.
    auto expanded = shown (7);
    document.edit ([] (DocumentState& s) { findModuleById (s.patch, 7)->visualizerGraphOnly = false; }, 0, 0);
    test::pumpMessages();
    EXPECT_EQ (canvas->tooltipAt (local (7, getHeaderButtonBounds (expanded).getCentre())),
               "Show Graph Only");
}

TEST_F (Hints, HoverHighlightPrecedence)
{
    Patch patch;
    addModule (patch, kind::mixer, 1);
    addModule (patch, kind::vca, 2).x = 700.0f;
    auto& text = addModule (patch, kind::text, 3);
    text.y = 600.0f;
    auto& bypassed = addModule (patch, kind::vca, 4);
    bypassed.x = 700.0f;
    bypassed.y = 600.0f;
    bypassed.bypassed = true;
    auto& minimised = addModule (patch, kind::mixer, 5);
    minimised.x = 1200.0f;
    minimised.minimized = true;
    auto& locked = addModule (patch, kind::vca, 6);
    locked.x = 1200.0f;
    locked.y = 600.0f;
    // Locks the module's first control, index 0, whose badge is asked for below.
    locked.locked[0] = true;
    load (patch, 0.5f);

    const auto& mixer = shown (1);
    // Module 2's geometry also serves modules 4 and 6. They are of the same kind and the bounds
    // are module-local, so only local() and inCanvas() need the real id.
    const auto& vca = shown (2);
    const auto corner = getResizeCornerBounds (mixer);
    const auto knob = controlHitBounds (vca, 0);
    // Adds 2 module units on each side before inCanvas() scales the result, so a 20 by 10 box
    // becomes 24 by 14. The lock badge differs, with 4 units on each side.
    const auto grown = [] (juce::Rectangle<float> r) { return r.expanded (2.0f); };
    const struct
    {
        const char* what;
        juce::Point<float> point;
        // No value means no highlight. A socket wins over the module it sits on, a bypassed module
        // loses its knob's highlight but keeps that of its minimise button, and a minimised mixer
        // offers no resize corner.
        std::optional<juce::Rectangle<float>> expected;
    } cases[] = {
        { "a counted module's resize corner", local (1, corner.getCentre()), inCanvas (1, grown (corner)) },
        { "a mixer's stereo button", local (1, getMixerMeterBounds (mixer, true).getCentre()),
          inCanvas (1, grown (getMixerMeterBounds (mixer, true))) },
        { "the minimise button", local (2, getHeaderButtonBounds (vca).getCentre()),
          inCanvas (2, grown (getHeaderButtonBounds (vca))) },
        { "the help button", local (2, helpButtonBounds (vca).getCentre()),
          inCanvas (2, grown (helpButtonBounds (vca))) },
        { "a Text module's A-", local (3, textSizeButtonBounds (shown (3), false).getCentre()),
          inCanvas (3, grown (textSizeButtonBounds (shown (3), false))) },
        { "a knob", local (2, knob.getCentre()), inCanvas (2, grown (knob)) },
        { "a locked knob's badge", local (6, lockBadgeBounds (vca, 0).getCentre()),
          inCanvas (6, lockBadgeBounds (vca, 0).expanded (4.0f)) },
        { "a socket over the module", at ({ 2, 0, false }), std::nullopt },
        { "a plain part of the header", header (2), std::nullopt },
        { "a bypassed module's knob", local (4, knob.getCentre()), std::nullopt },
        { "a bypassed module's minimise button", local (4, getHeaderButtonBounds (vca).getCentre()),
          inCanvas (4, grown (getHeaderButtonBounds (vca))) },
        { "a minimised mixer's corner", local (5, getResizeCornerBounds (shown (5)).getCentre()),
          std::nullopt },
        { "the empty background", { 1500.0f, 900.0f }, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (canvas->hoverHighlightAt (c.point), c.expected) << c.what;

    // The pointer's hover frame follows the hand tool only.
    canvas->handleMouseMove (event (local (2, knob.getCentre()), 0, false, 0));
    EXPECT_EQ (canvas->currentHoverHighlight(), inCanvas (2, grown (knob)));
    canvas->setWorkspaceTool (1);
    // The highlight goes with the change of tool alone, without another move.
    EXPECT_EQ (canvas->currentHoverHighlight(), std::nullopt);
    canvas->setWorkspaceTool (0);
    // The exit event carries the knob's own position, so it must be the exit that clears the frame
    // and not the place.
    canvas->handleMouseExit (event (local (2, knob.getCentre()), 0, false, 0));
    EXPECT_EQ (canvas->currentHoverHighlight(), std::nullopt);
}
} // namespace
} // namespace nodewharf
