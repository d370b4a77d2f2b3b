#include "../../document/PatchTestHelpers.h"
#include "canvas/editing/HostPanelSlot.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "hosting/HostedPlugin.h"
#include "hosting/panels/HostBrowser.h"
#include "hosting/panels/PluginListPanel.h"
#include "support/TestPluginFormat.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
/** Counts the paints of the component it is set on, which it paints as the component would paint itself.
    JUCE paints a component through its cached image whenever the window redraws any part of it. */
struct PaintCounter : juce::CachedComponentImage
{
    explicit PaintCounter (juce::Component& c)
        : component (c)
    {
    }
    void paint (juce::Graphics& g) override
    {
        clips.add (g.getClipBounds());
        component.paintEntireComponent (g, false);
    }
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    juce::Component& component;
    /** The clip bounds of each paint, in the component's coordinates. */
    juce::Array<juce::Rectangle<int>> clips;
};

/** A timer that counts its own callbacks: rounds of the message loop's timers at the canvas's frame rate. */
struct TimerRounds : juce::Timer
{
    TimerRounds() { startTimer (PatchCanvas::frameIntervalMs); }
    ~TimerRounds() override { stopTimer(); }
    void timerCallback() override { ++rounds; }
    int rounds = 0;
};

class HostPanelWindowTest : public nodewharf::test::WindowFixture
{
protected:
    PatchCanvas& canvas() { return window().getCanvas(); }
    ModuleRecord hostModule() { return *findModuleById (processor->getDocument().copyState().patch, hostId); }

    void clickAt (juce::Point<int> screen) { ASSERT_TRUE (nodewharf::test::clickAt (screen)); }

    /** The library tab, the first of the three along the Host face's bottom, on screen. */
    juce::Point<int> libraryTab()
    {
        const auto m = hostModule();
        const auto local = modulePointToCanvas ({ 40.0f, getModuleSize (m).height - 122.0f }, m);
        return canvas().localPointToGlobal (canvas().canvasToScreen (local)).roundToInt();
    }

    static constexpr int32_t hostId = 1;
};
} // namespace

TEST_F (HostPanelWindowTest, TheLibraryTabOpensTheLibraryAndAChoiceLoadsThePluginIntoTheModule)
{
    nodewharf::test::TestPluginScope plugins;
    const auto reverb = plugins.list ("Room Reverb");
    open();
    Patch patch;
    auto& host = addModule (patch, kind::host, hostId);
    host.x = host.y = 64.0f;
    DocumentState state;
    state.patch = std::move (patch);
    state.panX = state.panY = 0.0f;
    state.zoom = 0.8f;
    processor->getDocument().replaceState (state, true);
    nodewharf::test::OnDesktop shown (*editor);
    ASSERT_TRUE (canvasShowsDocument());
    ASSERT_TRUE (nodewharf::test::placedAsDrawn (canvas()));

    clickAt (libraryTab());
    auto* panel = findById (*editor, "hostPluginBrowser");
    ASSERT_NE (panel, nullptr);
    auto& browser = dynamic_cast<HostBrowser&> (*panel);
    EXPECT_EQ (browser.getParentComponent(), editor.get());
    EXPECT_EQ (browser.getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (browser.isShowing());
    ASSERT_TRUE (
        nodewharf::test::pumpUntil ([&] { return ! browser.getPluginList().getVisibleRows().empty(); }));
    EXPECT_EQ (browser.getPluginList().getVisibleRows().front().name, reverb.name);
    EXPECT_TRUE (nodewharf::test::screenSettles (editor->getScreenBounds()));
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "host-plugin-library").existsAsFile());

    browser.getPluginList().loadRow (0);
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return hostModule().hostedPlugin != nullptr; }));
    EXPECT_EQ (hostModule().hostedPlugin->getDescription().name, reverb.name);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (nodewharf::test::screenSettles (editor->getScreenBounds()));
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "host-plugin-loaded").existsAsFile());

    // The library opened again is the same one; its close button hides it.
    clickAt (libraryTab());
    EXPECT_EQ (findById (*editor, "hostPluginBrowser"), &browser);
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return browser.isShowing(); }));
    clickAt (browser.getCloseButton().getScreenBounds().getCentre());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (hostModule().hostedPlugin->getDescription().name, reverb.name);
}

// The canvas under the open library keeps moving (its signal flow dots, its live displays), and the library,
// translucent over it, was painted again with every frame of it: most of a core at rest, typing seconds
// behind. At rest the library paints nothing but its search field's caret, and what is typed there stays
// there: the canvas under it takes no keys.
TEST_F (HostPanelWindowTest, AtRestTheOpenLibraryPaintsNothingAndKeepsTheKeysTypedIntoIt)
{
    nodewharf::test::TestPluginScope plugins;
    plugins.list ("Room Reverb");
    open();
    Patch patch;
    auto& host = addModule (patch, kind::host, hostId);
    host.x = host.y = 64.0f;
    addModule (patch, kind::lfo, 2).x = 600.0f;
    addModule (patch, kind::vca, 3).x = 1000.0f;
    connect (patch, 2, 0, 3, 1);
    connect (patch, 3, 0, hostId, 0);
    DocumentState state;
    state.patch = std::move (patch);
    state.panX = state.panY = 0.0f;
    state.zoom = 0.6f;
    processor->getDocument().replaceState (state, true);
    canvas().setSignalFlowEnabled (true);
    nodewharf::test::OnDesktop shown (*editor);
    ASSERT_TRUE (canvasShowsDocument());
    ASSERT_TRUE (nodewharf::test::placedAsDrawn (canvas()));

    clickAt (libraryTab());
    auto* browser = dynamic_cast<HostBrowser*> (findById (*editor, "hostPluginBrowser"));
    ASSERT_NE (browser, nullptr);
    auto& list = browser->getPluginList();
    auto& search = list.getSearchField();
    ASSERT_TRUE (
        nodewharf::test::pumpUntil ([&] { return ! list.isScanning() && search.hasKeyboardFocus (true); }))
        << "focused: "
        << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                ? juce::Component::getCurrentlyFocusedComponent()->getName()
                : juce::String ("nothing"));
    // The pointer rests on the card's title, where nothing lights up under it.
    const auto card = browser->getCardBounds();
    ASSERT_TRUE (
        moveTo (browser->localPointToGlobal (card.getPosition() + juce::Point (300.0f, 30.0f)).roundToInt()));
    // What the pointer's arrival repaints is drawn before the count starts.
    ASSERT_TRUE (nodewharf::test::screenSettles (browser->getScreenBounds()));

    auto* counter = new PaintCounter (*browser);
    browser->setCachedComponentImage (counter);
    browser->repaint();
    {
        TimerRounds rounds;
        ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return rounds.rounds >= 60; }));
    }
    const auto caret = browser->getLocalArea (&search, search.getLocalBounds());
    juce::StringArray others;
    for (int i = 1; i < counter->clips.size(); ++i)
        if (! caret.contains (counter->clips[i]))
            others.add (counter->clips[i].toString());
    EXPECT_FALSE (counter->clips.isEmpty()) << "the panel was painted once";
    EXPECT_TRUE (others.isEmpty()) << others.size() << " paints at rest: " << others.joinIntoString ("; ");
    browser->setCachedComponentImage (nullptr);

    // A window focused again gives the keys back to the component that had them when it lost them: the
    // canvas, when a plug-in's own window took them before the library opened.
    canvas().grabKeyboardFocus();
    const auto modules = processor->getDocument().copyState().patch.modules.size();
    ASSERT_TRUE (xdotool ({ "type", "--delay", "30", "Room" }));
    ASSERT_TRUE (xdotool ({ "key", "--delay", "30", "ctrl+a", "BackSpace" }));
    ASSERT_TRUE (xdotool ({ "type", "--delay", "30", "Roo" }));
    // The keys arrive in order: once the last reached the field, any that reached the canvas before it had
    // done its work, and a box it asked for is open after the messages still pending.
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return search.getText() == "Roo"; })) << search.getText();
    nodewharf::test::pumpMessages (0);
    if (auto* box = dynamic_cast<juce::AlertWindow*> (
            juce::ModalComponentManager::getInstance()->getModalComponent (0)))
    {
        ADD_FAILURE() << "a message box opened: " << box->getDescription();
        box->exitModalState (0);
    }
    EXPECT_EQ (processor->getDocument().copyState().patch.modules.size(), modules);
    EXPECT_TRUE (canvas().getSelection().empty()) << "the canvas selected modules";
}
