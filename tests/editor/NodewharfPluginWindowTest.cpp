/*
 * Drives a real editor window the way a user would and checks what follows in the processor's
 * flags, the document's view, the component bounds and the button texts. The fixture holds the
 * processor and the editor that the tests share: settings meant to be read at opening are stored
 * first, then open() builds the window. Simulated clicks are posted as messages, so a test pumps
 * the message queue before it reads the result. Some tests put the window on the desktop, because
 * keyboard focus, real pointer clicks and screen captures need a window that is showing.
 */
#include "canvas/CanvasView.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "editor/WindowFixture.h"
#include "editor/model/WindowLayout.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/GeometryPrinters.h"
#include "support/MouseEvents.h"

#include <functional>
#include <optional>

using namespace nodewharf;
using nodewharf::test::pumpMessages;

namespace
{
using WindowTest = nodewharf::test::WindowFixture;

// A dynamic cast also accepts subclasses and answers false for null. Taken without a call, as in
// is<PatchCanvas>, it is a plain function pointer that converts to the std::function the tables
// hold.
template <typename T>
bool is (juce::Component* c)
{
    return dynamic_cast<T*> (c) != nullptr;
}

// The predicate keeps the pointer and not a copy of the text, so the title must outlive it. String
// literals do.
std::function<bool (juce::Component*)> titled (const char* title)
{
    return [title] (juce::Component* c) { return c->getTitle() == title; };
}
} // namespace

// A row's index in the table is the child's index in the window. JUCE paints children from index 0
// upwards, so a later row lies over an earlier one, and a component added in the wrong place would
// cover or be covered by its neighbours.
TEST_F (WindowTest, ChildrenComeInTheirOrderWhichIsTheirZOrder)
{
    open();
    auto& w = window();
    struct Child
    {
        const char* what;
        std::function<bool (juce::Component*)> matches;
        bool visible;
    };
    // The matchers are not unique: four rows accept any TorvelTopBox, and only their place between
    // more specific neighbours tells them apart. A new child of the window needs its row at the
    // same position here.
    const Child children[] = {
        { "module browser", is<ModuleBrowser>, true },
        { "canvas", is<PatchCanvas>, true },
        { "canvas status line", is<ui::CanvasStatusLine>, false },
        { "performance bar", is<PerformanceBar>, false },
        { "macro panel", is<MacroPanel>, false },
        { "snapshot panel", is<SnapshotPanel>, false },
        { "Macros tab", [] (juce::Component* c) { return c->getComponentID() == "workspaceMacrosTab"; },
          false },
        { "Snapshots tab", [] (juce::Component* c) { return c->getComponentID() == "workspaceSnapshotsTab"; },
          false },
        { "navigation panel",
          [] (juce::Component* c) { return c->getComponentID() == "workspaceNavigation"; }, true },
        { "logo", is<juce::Drawable>, true },
        { "product name", [] (juce::Component* c) { return c->getName() == "pluginName"; }, true },
        { "logo click area", is<torvel::TorvelButton>, true },
        { "centre box", is<torvel::TorvelTopBox>, true },
        { "Prev Preset", titled ("Prev Preset"), true },
        { "Next Preset", titled ("Next Preset"), true },
        { "preset box", [] (juce::Component* c) { return c->getComponentID() == "presetBox"; }, true },
        { "Save Preset", titled ("Save Preset"), true },
        { "Delete Preset", titled ("Delete Preset"), true },
        { "Randomize Patch", titled ("Randomize Patch"), true },
        { "right box", is<torvel::TorvelTopBox>, true },
        { "voices box", is<torvel::TorvelTopBox>, true },
        { "voices", [] (juce::Component* c) { return c->getComponentID() == "patchVoices"; }, true },
        { "transport box", is<torvel::TorvelTopBox>, true },
        { "transport", [] (juce::Component* c) { return c->getComponentID() == "patchSequenceTransport"; },
          true },
        { "Undo", titled ("Undo"), true },
        { "Redo", titled ("Redo"), true },
        { "Notifications", titled ("Notifications"), true },
        { "notification badge", is<torvel::TorvelTopNotificationAmount>, true },
        { "Settings", titled ("Settings"), true },
        { "Bypass", titled ("Bypass"), true },
        { "about window", is<torvel::AboutWindow>, false },
        // Always on top, so after every other child, in the order they were added.
        { "cable insertion badge", is<PatchCanvas::CableInsertionBadge>, false },
        { "preset browser", is<ui::NodewharfPresetBrowser>, false },
        { "preset save window", is<torvel::PresetSaveWindow>, false },
        { "notification window", is<torvel::NotificationWindow>, false },
    };
    // Must stop the test on a mismatch, because the loop runs to the window's child count and
    // would read past the end of a shorter table.
    ASSERT_EQ (w.getNumChildComponents(), (int) std::size (children));
    for (int i = 0; i < w.getNumChildComponents(); ++i)
    {
        SCOPED_TRACE (children[i].what);
        EXPECT_TRUE (children[i].matches (w.getChildComponent (i)));
        EXPECT_EQ (w.getChildComponent (i)->isVisible(), children[i].visible);
    }
    EXPECT_TRUE (w.isOpaque());
    // A property that was never set reads as an empty var, which converts to false, so this also
    // fails when the property is missing.
    EXPECT_TRUE ((bool) w.getProperties()["popupHostComponent"]);
    // JUCE hands back a parent's or the default look-and-feel when the window has none of its own,
    // so the type is what tells them apart.
    EXPECT_NE (dynamic_cast<NodewharfLookAndFeel*> (&w.getLookAndFeel()), nullptr);
}

// Checks the panel right after opening, when no button has been clicked: the toggle states below
// are therefore the defaults of a fresh processor, with the browser, the radar and the hand tool
// on.
TEST_F (WindowTest, NavigationButtonsHaveTheirIdsTooltipsOrderAndFirstStates)
{
    open();
    auto* panel = findById (window(), "workspaceNavigation");
    ASSERT_NE (panel, nullptr);

    struct Expected
    {
        const char* id;
        const char* tooltip;
        bool toggled;
    };
    // In the order they are added; the readout comes last.
    const Expected buttons[] = {
        { "toggleWorkspaceBrowser", "Hide module browser", true },
        { "toggleWorkspaceKeyboard", "Show keyboard", false },
        { "toggleMacroPanel", "Show Macros and Snapshots", false },
        { "togglePatchRadar", "Hide patch radar (appears when items are outside the view)", true },
        { "workspaceHandTool", "Normal tool", true },
        { "workspaceSelectionTool", "Selection tool (Shift to add)", false },
        { "workspaceZoomTool", "Zoom tool (right-click or double-tap to zoom out; drag up/down)", false },
        { "toggleSignalFlow", "Show signal flow (output to input)", false },
        { "toggleCableLock", "Lock cables", false },
        { "workspaceFit", "Fit patch", false },
        { "workspaceZoomOut", "Zoom out", false },
        { "workspaceZoomIn", "Zoom in", false },
    };
    // Twelve buttons and the readout make thirteen children. An assertion, so that the indexed
    // lookups below stay within what the panel holds.
    ASSERT_EQ (panel->getNumChildComponents(), (int) std::size (buttons) + 1);
    for (int i = 0; i < (int) std::size (buttons); ++i)
    {
        SCOPED_TRACE (buttons[i].id);
        auto* b = dynamic_cast<ui::WorkspaceIconButton*> (panel->getChildComponent (i));
        ASSERT_NE (b, nullptr);
        EXPECT_EQ (b->getComponentID(), buttons[i].id);
        EXPECT_EQ (b->getTooltip(), buttons[i].tooltip);
        // The title is the name JUCE gives to accessibility clients, so an icon without text is
        // announced with the words of its tooltip.
        EXPECT_EQ (b->getTitle(), buttons[i].tooltip);
        EXPECT_EQ (b->getToggleState(), buttons[i].toggled);
        // A button that wanted the focus could take it from the canvas when clicked, and the keys
        // would then go to the button.
        EXPECT_FALSE (b->getWantsKeyboardFocus());
    }
    // Indexes start at 0, so the number of buttons is the index of the child just after the last
    // of them.
    auto* readout =
        dynamic_cast<ui::WorkspaceZoomReadout*> (panel->getChildComponent ((int) std::size (buttons)));
    ASSERT_NE (readout, nullptr);
    EXPECT_EQ (readout->getComponentID(), "workspaceZoomReadout");
    EXPECT_EQ (readout->getTooltip(), "Drag up or down to adjust zoom");
    // The expected text comes from the document's own zoom, rounded to a whole per cent: a zoom of
    // 0.5 reads "50%".
    EXPECT_EQ (readout->getText(),
               juce::String (juce::roundToInt (processor->getDocument().copyState().zoom * 100.0f)) + "%");
    EXPECT_EQ (readout->findColour (juce::Label::textColourId), juce::Colour (0xFFA2AAB3));
    EXPECT_EQ (button ("patchVoices").getButtonText(), "Voices: Mono");
    // JUCE switches off the other buttons of a radio group when one is switched on, which is what
    // keeps a single tool lit.
    EXPECT_EQ (button ("workspaceHandTool").getRadioGroupId(), NodewharfPluginWindow::toolRadioGroup);
}

// Runs the same check as a plug-in and as a standalone program, each time with a fresh processor,
// so that nothing from the first pass reaches the second.
TEST_F (WindowTest, TheDefaultPatchOpensBelowTheNavigationPanel)
{
    for (const auto standalone : { false, true })
    {
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");
        // The editor refers to the processor, so it has to go before the processor is replaced on
        // the next line.
        editor.reset();
        processor = std::make_unique<NodewharfAudioProcessor>();
        processor->setPatchLabelsMode (1);
        // Filled only in the standalone pass, and before open(), so that the window is built with
        // the standalone setting in force. Being local to the loop body, it ends with the pass,
        // after the desktop object declared below it.
        std::optional<nodewharf::test::AsStandalone> asStandalone;
        if (standalone)
            asStandalone.emplace();
        open();
        nodewharf::test::OnDesktop shown (*editor);
        nodewharf::test::expectModulesClearOfNavigation (window());
    }
}

// The settings are stored before open(), so this covers what the window passes on to its canvas
// and browser while it is built, not what it does on a later change.
TEST_F (WindowTest, PanelsStartFromTheStoredSettings)
{
    processor->setPatchLabelsMode (2);
    processor->setRenderQuality (2);
    open();
    EXPECT_EQ (window().getCanvas().getPatchLabels(), 2);
    EXPECT_EQ (window().getCanvas().getRenderQuality(), 2);
    // The browser is found by its type among the window's direct children, as in the table of the
    // z-order test.
    for (auto* c : window().getChildren())
        if (auto* browser = dynamic_cast<ModuleBrowser*> (c))
        {
            EXPECT_EQ (browser->getPatchLabelStyle(), 2);
        }
}

TEST_F (WindowTest, TheStandaloneFitButtonNamesItsKey)
{
    // A named object, because it has to last to the end of the test. It stands before open() since
    // the tooltip is expected to differ from the plug-in's plain "Fit patch" as soon as the window
    // is built.
    const nodewharf::test::AsStandalone standalone;
    open();
    EXPECT_EQ (button ("workspaceFit").getTooltip(), "Fit patch (F)");
    EXPECT_TRUE (window().getCanvas().isStandaloneHost);
}

// Follows the layout by exact numbers at the window size of 1320 by 750. A canvas at 216, 46 of
// 1102 by 702 ends at 1318 and 748, which leaves a border of 2 at the right and the bottom.
TEST_F (WindowTest, TogglesChangeTheFlagsAndTheLayoutFollows)
{
    open();
    auto& w = window();
    ASSERT_EQ (w.getBounds(), juce::Rectangle<int> (1320, 750));
    EXPECT_EQ (w.getCanvas().getBounds(), juce::Rectangle<int> (216, 46, 1102, 702));

    // triggerClick() posts the click instead of running it, so both clicks wait in the queue until
    // the one pump below delivers them.
    button ("toggleWorkspaceKeyboard").triggerClick();
    button ("toggleMacroPanel").triggerClick();
    pumpMessages();
    const auto flags = processor->getUiFlags();
    // The whole mask is compared, so a button that also changed somebody else's bit would fail
    // here.
    EXPECT_EQ (flags, EditorPort::moduleBrowserVisible | EditorPort::radarEnabled
                          | EditorPort::keyboardVisible | EditorPort::macroPanelVisible);
    // The side panel takes 250 from the width (1102 - 852) and the keyboard 106 from the height
    // (702 - 596).
    EXPECT_EQ (w.getCanvas().getBounds(), juce::Rectangle<int> (216, 46, 852, 596));
    auto* macrosTab = findById (w, "workspaceMacrosTab");
    // The tab starts where the canvas ends, 216 + 852 = 1068, is half of the panel's 250 wide, and
    // shares the canvas's bottom edge: 598 + 44 = 46 + 596 = 642.
    EXPECT_EQ (macrosTab->getBounds(), juce::Rectangle<int> (1068, 598, 125, 44));
    EXPECT_TRUE (macrosTab->isVisible());
    EXPECT_TRUE (dynamic_cast<juce::Button*> (macrosTab)->getToggleState());
    EXPECT_EQ (button ("toggleWorkspaceKeyboard").getTooltip(), "Hide keyboard");
    EXPECT_EQ (button ("toggleMacroPanel").getTooltip(), "Hide Macros and Snapshots");

    button ("toggleWorkspaceBrowser").triggerClick();
    pumpMessages();
    EXPECT_EQ (processor->getUiFlags() & EditorPort::moduleBrowserVisible, 0);
    // Without the browser the canvas moves left from 216 to 2 and gains those 214 in width: 852 +
    // 214 = 1066. Its right edge stays at 1068, so the side panel does not move.
    EXPECT_EQ (w.getCanvas().getBounds(), juce::Rectangle<int> (2, 46, 1066, 596));
    EXPECT_EQ (button ("toggleWorkspaceBrowser").getTooltip(), "Show module browser");
    EXPECT_FALSE (button ("toggleWorkspaceBrowser").getToggleState());
}

// Under a window manager, with the real pointer: the toggles that narrow the canvas keep a patch that was
// wholly in view wholly in view, and so does a preset whose view was set in a wider canvas.
TEST_F (WindowTest, PanelsShownOverTheCanvasLeaveEveryModuleOfAFittedPatchInView)
{
    // Started before the window goes on the desktop and kept to the end of the test, since the
    // clicks below use the real pointer on the screen.
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started);
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& canvas = window().getCanvas();
    // The fit is the precondition of the test: the promise to keep modules in view holds for a
    // patch that was wholly in view before the panel came.
    canvas.zoomToFit (false);
    ASSERT_TRUE (canvasShowsDocument());
    nodewharf::test::expectModulesClearOfNavigation (window());

    for (const auto* id : { "toggleWorkspaceKeyboard", "toggleMacroPanel" })
    {
        SCOPED_TRACE (id);
        auto& toggle = button (id);
        ASSERT_TRUE (nodewharf::test::clickAt (toggle.getScreenBounds().getCentre()));
        ASSERT_TRUE (toggle.getToggleState());
        nodewharf::test::expectModulesClearOfNavigation (window());
    }
    // The same bounds as with both panels in the toggles test, so the checks in the loop really
    // ran against a narrowed canvas.
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (216, 46, 852, 596));
    EXPECT_FALSE (canvas.isAnythingOutsideView());
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "fitted-beside-keyboard-and-macros")
            .existsAsFile());

    // A view the user set that leaves modules out is theirs: hiding and showing a panel keeps it.
    processor->getDocument().setView (400.0f, 300.0f, 1.0f, false);
    ASSERT_TRUE (canvasShowsDocument());
    // Makes sure the chosen view does leave something out. Otherwise the window could refit it and
    // the next checks would be about the wrong case.
    ASSERT_TRUE (canvas.isAnythingOutsideView());
    // The same button twice: the keyboard is showing at this point, so the first click hides it
    // and the second brings it back.
    for (const auto* id : { "toggleWorkspaceKeyboard", "toggleWorkspaceKeyboard" })
        ASSERT_TRUE (nodewharf::test::clickAt (button (id).getScreenBounds().getCentre()));
    const auto kept = processor->getDocument().copyState();
    // Compared exactly, because a view that is kept is not computed anew and must come back as the
    // very numbers that were set.
    EXPECT_EQ (juce::Point (kept.panX, kept.panY), juce::Point (400.0f, 300.0f));
    EXPECT_EQ (kept.zoom, 1.0f);

    // A preset fitted in the canvas without panels, loaded beside them.
    const juce::TemporaryFile file (".qsp");
    DocumentState preset = processor->getDocument().copyState();
    // Asks the layout function for the canvas of a window without panels, so no second window has
    // to be opened. From here on the local name hides the fixture's open().
    const auto open = ui::layoutWindow (1320, 750, 0, 1.0f).canvas;
    const auto fitted = fittedView (preset.patch, (float) open.getWidth(), (float) open.getHeight(),
                                    (float) window().getTopInset());
    // Only the view is replaced. The patch stays the one now on the canvas, so what differs on
    // loading is the wider canvas that the view was fitted to.
    preset.panX = fitted.panX;
    preset.panY = fitted.panY;
    preset.zoom = fitted.zoom;
    ASSERT_TRUE (
        writePatchXmlFile (*writePatchXml (preset, file.getFile().getParentDirectory().getFullPathName()),
                           file.getFile())
            .wasOk());
    // The keyboard and the macro panel are still showing, so the stored view is too wide for this
    // canvas and has to be adapted on loading. The temporary file is deleted at the end of the
    // test, so it must be read before then.
    window().loadPreset (file.getFile().getFullPathName());
    nodewharf::test::expectModulesClearOfNavigation (window());
}

// The flag is set on the processor and not through the button, so the window has no click to react
// to. The view change is what makes it look at the flags again, and the height then drops from 702
// to 596 for the keyboard.
TEST_F (WindowTest, AFlagChangedElsewhereLaysTheWindowOutOnTheNextDocumentChange)
{
    open();
    processor->setUiFlag (EditorPort::keyboardVisible, true);
    processor->getDocument().setView (32.0f, 24.0f, 0.5f, false);
    pumpMessages();
    EXPECT_EQ (window().getCanvas().getHeight(), 596);
}

TEST_F (WindowTest, SelectSideTab)
{
    open();
    auto& w = window();
    // Keeps just the two bits of the side panel, so the browser and radar flags, which are on from
    // the start, stay out of the comparisons.
    const auto side = [this]
    { return processor->getUiFlags() & (EditorPort::macroPanelVisible | EditorPort::snapshotsSelected); };

    // The canvas asks for the snapshot panel while the side panel is hidden: it opens on the Snapshots tab.
    w.selectSideTab (true, true);
    // The first argument picks the tab, true for snapshots and false for macros; the second asks
    // for the panel to be opened as well. Both bits must be set by the one call.
    EXPECT_EQ (side(), EditorPort::macroPanelVisible | EditorPort::snapshotsSelected);
    EXPECT_TRUE (dynamic_cast<juce::Button*> (findById (w, "workspaceSnapshotsTab"))->getToggleState());

    // The Macros tab: the macros page, the panel stays open.
    button ("workspaceMacrosTab").triggerClick();
    pumpMessages();
    EXPECT_EQ (side(), EditorPort::macroPanelVisible);
    // Starts as false, so the test also fails when the window has no macro panel among its
    // children.
    bool macroPanelShown = false;
    for (auto* c : w.getChildren())
        if (dynamic_cast<MacroPanel*> (c) != nullptr)
            macroPanelShown = c->isVisible();
    EXPECT_TRUE (macroPanelShown);

    // The Macros tab again changes nothing.
    const auto before = processor->getUiFlags();
    // Macros is already the selected tab and nothing is to be opened, so the complete flags, not
    // just the two side bits, have to stay as they were.
    w.selectSideTab (false, false);
    EXPECT_EQ (processor->getUiFlags(), before);

    // Asking to open an open panel only selects the tab.
    w.selectSideTab (true, true);
    EXPECT_EQ (side(), EditorPort::macroPanelVisible | EditorPort::snapshotsSelected);
    // The way back: the snapshot bit is cleared while the panel's own bit stays set, so the panel
    // does not close when the tab changes.
    w.selectSideTab (false, true);
    EXPECT_EQ (side(), EditorPort::macroPanelVisible);
}

// The steps multiply the zoom, so a step in and a step out cancel: 1 x 1.15 = 1.15, then x
// 0.86956525 is 1 again, and the second step out gives about 0.8696.
TEST_F (WindowTest, ZoomButtonsStepTheZoomAndDisableAtTheLimits)
{
    open();
    auto& document = processor->getDocument();
    document.setView (32.0f, 24.0f, 1.0f, false);
    pumpMessages();

    button ("workspaceZoomIn").triggerClick();
    pumpMessages();
    EXPECT_NEAR (document.copyState().zoom, 1.15f, 1.0e-5f);
    // Two clicks in the queue before one pump: each has to count, starting from the zoom the one
    // before it left.
    button ("workspaceZoomOut").triggerClick();
    button ("workspaceZoomOut").triggerClick();
    pumpMessages();
    EXPECT_NEAR (document.copyState().zoom, 1.15f * 0.86956525f * 0.86956525f, 1.0e-5f);

    struct Case
    {
        float zoom;
        const char* text;
        bool outEnabled, inEnabled;
    };
    // The range is 0.1 to 2.0. At either end the button that would go beyond it is disabled and
    // the other stays enabled; a zoom in between leaves both enabled.
    const Case cases[] = { { 0.1f, "10%", false, true },
                           { 2.0f, "200%", true, false },
                           { 0.25f, "25%", true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        document.setView (32.0f, 24.0f, c.zoom, false);
        pumpMessages();
        EXPECT_EQ (dynamic_cast<juce::Label*> (findById (window(), "workspaceZoomReadout"))->getText(),
                   c.text);
        EXPECT_EQ (button ("workspaceZoomOut").isEnabled(), c.outEnabled);
        EXPECT_EQ (button ("workspaceZoomIn").isEnabled(), c.inEnabled);
    }
}

// For each button the processor's flag and the canvas must agree, and the tooltip names what the
// next click will do, not the present state.
TEST_F (WindowTest, ProcessorTogglesFollowTheirButtons)
{
    open();
    auto& lock = button ("toggleCableLock");
    lock.triggerClick();
    pumpMessages();
    EXPECT_TRUE (processor->areCablesLocked());
    EXPECT_TRUE (window().getCanvas().areCablesLocked());
    EXPECT_EQ (lock.getTooltip(), "Unlock cables");

    auto& flow = button ("toggleSignalFlow");
    flow.triggerClick();
    pumpMessages();
    EXPECT_TRUE (processor->isSignalFlowEnabled());
    EXPECT_TRUE (window().getCanvas().isSignalFlowEnabled());
    EXPECT_EQ (flow.getTooltip(), "Hide signal flow");

    // Unlike the other two, the radar starts switched on, so its first click turns it off and the
    // second on again.
    auto& radar = button ("togglePatchRadar");
    radar.triggerClick();
    pumpMessages();
    EXPECT_EQ (processor->getUiFlags() & EditorPort::radarEnabled, 0);
    EXPECT_FALSE (window().getCanvas().isRadarEnabled());
    EXPECT_EQ (radar.getTooltip(), "Show patch radar (appears when items are outside the view)");
    radar.triggerClick();
    pumpMessages();
    EXPECT_TRUE (window().getCanvas().isRadarEnabled());
    // Switching the radar on also gives it a time until which it is shown, so the user sees at
    // once what the button did.
    EXPECT_GT (window().getCanvas().getRadarShowUntilMs(), 0.0);

    // A flag set elsewhere reaches the button with the next change.
    processor->setCablesLocked (false);
    // Calls the listener directly, so the update runs at once without a pump. The source is null
    // because no broadcaster is involved here.
    window().changeListenerCallback (nullptr);
    EXPECT_FALSE (lock.getToggleState());
    EXPECT_EQ (lock.getTooltip(), "Lock cables");
}

TEST_F (WindowTest, ToolButtonsPickTheCanvasToolAndCtrlLendsTheSelectionTool)
{
    open();
    button ("workspaceZoomTool").triggerClick();
    pumpMessages();
    // The canvas knows its tools by number, and 2 is the one behind the zoom button.
    EXPECT_EQ (window().getCanvas().getWorkspaceTool(), 2);
    EXPECT_TRUE (button ("workspaceZoomTool").getToggleState());
    EXPECT_FALSE (button ("workspaceHandTool").getToggleState());

    // JUCE gives the keyboard focus only to a component that is showing, so the window goes on the
    // desktop before the canvas asks for it.
    nodewharf::test::OnDesktop shown (*editor);
    window().getCanvas().grabKeyboardFocus();
    // The modifiers are passed in by hand, so no real key has to be held. Ctrl lends the selection
    // tool without replacing the chosen one, which is why the zoom tool is back once the modifiers
    // are empty.
    window().syncToolButtons (juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (window().getCanvas().isTemporarySelectionTool());
    EXPECT_TRUE (button ("workspaceSelectionTool").getToggleState());
    window().syncToolButtons ({});
    EXPECT_FALSE (window().getCanvas().isTemporarySelectionTool());
    EXPECT_TRUE (button ("workspaceZoomTool").getToggleState());
}

TEST_F (WindowTest, TheNavigationPanelDraggedByItsFrameStaysOnTheCanvas)
{
    open();
    auto& panel = *dynamic_cast<ui::WorkspacePanel*> (findById (window(), "workspaceNavigation"));
    // The panel keeps a margin of 12 to the canvas's edges: the canvas at 216, 46 of 1102 by 702
    // leaves an area at 228, 58 of 1078 by 678.
    const auto area = window().getCanvas().getBounds().reduced (12);
    EXPECT_EQ (panel.getAllowedArea(), area);
    EXPECT_EQ (panel.getVisibleBounds().getTopLeft(), area.getTopLeft());

    const juce::Point<float> onFrame (14.0f, 14.0f);
    // A drag of 5000 goes far past the window, so the panel must stop in the corner of its area
    // instead of following the pointer. The points are relative to the panel, so the same start
    // serves wherever it lies.
    nodewharf::test::dragWithMouse (panel, onFrame, onFrame + juce::Point<float> (5000.0f, 5000.0f));
    EXPECT_TRUE (area.contains (panel.getVisibleBounds()));
    EXPECT_EQ (panel.getVisibleBounds().getBottomRight(), area.getBottomRight());

    // The panel keeps its place in the area when the window lays out again, and stays inside a smaller one.
    button ("toggleWorkspaceKeyboard").triggerClick();
    pumpMessages();
    // Read again after the layout: the keyboard takes 106 from the height, so the area's 678
    // becomes 572, and a panel left in the old corner would stick out at the bottom.
    const auto smaller = window().getCanvas().getBounds().reduced (12);
    EXPECT_TRUE (smaller.contains (panel.getVisibleBounds()));

    nodewharf::test::dragWithMouse (panel, onFrame, onFrame - juce::Point<float> (5000.0f, 5000.0f));
    EXPECT_EQ (panel.getVisibleBounds().getTopLeft(), smaller.getTopLeft());
}

TEST_F (WindowTest, DraggingTheZoomReadoutZoomsAboutTheCanvasCentre)
{
    open();
    processor->getDocument().setView (32.0f, 24.0f, 0.5f, false);
    pumpMessages();
    auto& readout = *dynamic_cast<ui::WorkspaceZoomReadout*> (findById (window(), "workspaceZoomReadout"));
    EXPECT_FLOAT_EQ (readout.currentZoom, 0.5f);

    using nodewharf::test::mouseEventFor;
    const juce::Point<float> press (10.0f, 10.0f);
    readout.mouseDown (mouseEventFor (readout, press, juce::ModifierKeys::leftButtonModifier, press));
    readout.mouseDrag (mouseEventFor (readout, press - juce::Point<float> (0.0f, 100.0f),
                                      juce::ModifierKeys::leftButtonModifier, press, true));
    EXPECT_TRUE (window().getCanvas().readoutDragging);
    // Dragging up by 100 multiplies the zoom by e: 0.5 x 2.718 is about 1.359, which is below the
    // upper limit of 2.
    EXPECT_NEAR (window().getCanvas().getZoom(), juce::jmin (2.0f, 0.5f * std::exp (1.0f)), 1.0e-4f);
    readout.mouseUp (mouseEventFor (readout, press, juce::ModifierKeys::leftButtonModifier, press, true));
    EXPECT_FALSE (window().getCanvas().readoutDragging);

    // A drag that outlives the window's showing ends with it.
    {
        nodewharf::test::OnDesktop shown (*editor);
        readout.mouseDown (mouseEventFor (readout, press, juce::ModifierKeys::leftButtonModifier, press));
        readout.mouseDrag (mouseEventFor (readout, press + juce::Point<float> (0.0f, 50.0f),
                                          juce::ModifierKeys::leftButtonModifier, press, true));
        ASSERT_TRUE (window().getCanvas().readoutDragging);
        // No mouseUp is sent for this drag. Hiding the editor has to end it in the readout and on
        // the canvas, or the canvas would go on believing that a drag is running.
        editor->setVisible (false);
        EXPECT_FALSE (readout.isDragging());
        EXPECT_FALSE (window().getCanvas().readoutDragging);
    }
}

TEST_F (WindowTest, KeysGoThroughTheOneFilter)
{
    open();
    int saves = 0;
    const juce::KeyPress save ('s', juce::ModifierKeys::ctrlModifier, 's');
    // Replaces the button's own action by a counter, so a click can be counted without saving
    // anything.
    for (auto* c : window().getChildren())
        if (c->getTitle() == "Save Preset")
            dynamic_cast<juce::Button*> (c)->onClick = [&saves] { ++saves; };

    // In a plug-in Ctrl+S is the canvas's, which does not use it yet.
    EXPECT_FALSE (editor->keyPressed (save));
    // A click would arrive as a posted message, so the count means nothing until the queue has
    // been pumped.
    pumpMessages();
    EXPECT_EQ (saves, 0);
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::F11Key)));

    // The standalone program's Ctrl+S clicks Save Preset.
    {
        // Starts after the window was opened, so the key filter has to ask at the moment of the
        // key press which kind of host it runs in. The braces end it before the next checks.
        const nodewharf::test::AsStandalone standalone;
        EXPECT_TRUE (window().keyPressed (save));
        pumpMessages();
        EXPECT_EQ (saves, 1);
    }

    // The MPE panel takes Escape once; the second goes to the canvas.
    window().setMpeResponsePanel (std::make_unique<juce::Component>());
    EXPECT_TRUE (window().isMpeResponsePanelShowing());
    // The panel takes Escape and nothing else: another key is not swallowed while it is showing,
    // and does not close it.
    EXPECT_FALSE (window().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_TRUE (window().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window().isMpeResponsePanelShowing());
    EXPECT_FALSE (window().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

    // A focused text field keeps its keys.
    nodewharf::test::OnDesktop shown (*editor);
    juce::TextEditor field;
    window().addAndMakeVisible (field);
    field.setBounds (300, 300, 100, 24);
    field.grabKeyboardFocus();
    // Without the focus in the field the last check would pass or fail for another reason, so the
    // test stops here if the focus did not arrive.
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    // As a standalone program the window took this same key above, so the false below can be put
    // down to the focused field.
    const nodewharf::test::AsStandalone standalone;
    EXPECT_FALSE (window().keyPressed (save));
}
