/*
 * Runs the standalone application object and its main window on a real display and checks what the
 * server shows and what reaches the settings file. The application tests tick the autosave by hand
 * and count the quits, so that saving and quitting happen at known points. The window tests open a
 * window on a temporary settings file, some of them under a window manager. Windows change through
 * messages and the server, so the tests pump messages until a condition holds before they go on.
 * Windows close before their settings are read back, because the position is stored as the window
 * goes.
 */
#include "standalone/NodewharfStandaloneApp.h"

#include "editor/NodewharfAudioProcessorEditor.h"
#include "editor/WindowFixture.h"
#include "standalone/StandaloneSettingsComponent.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/PixelProbes.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using nodewharf::test::OpenWindow;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using torvel::TorvelStandaloneFilterWindow;

namespace
{
/** An autosave clock driven by the test. */
struct ManualClock : AutosaveClock
{
    // Keeps the interval for the test to check and the callback for tick to run; no time passes by
    // itself.
    void start (int intervalMilliseconds, std::function<void()> tick) override
    {
        interval = intervalMilliseconds;
        onTick = std::move (tick);
        running = true;
    }
    void stop() override { running = false; }

    // Does nothing once stopped, so a tick after stop cannot save.
    void tick()
    {
        if (running && onTick)
            onTick();
    }

    int interval = 0;
    bool running = false;
    std::function<void()> onTick;
};

/** The application object as the program makes it, with a test clock and a counted quit. */
struct TestApp
{
    TestApp()
    {
        auto manual = std::make_unique<ManualClock>();
        // Taken before the move empties `manual`. The application owns the clock from then on, so
        // this pointer must not be used once `app` is reset.
        clock = manual.get();
        app = std::make_unique<NodewharfStandaloneApp> (std::move (manual), [this] { ++quits; });
    }

    ~TestApp()
    {
        // The application goes while the quit counter it refers to still exists; the pump then
        // handles messages that its end left in the queue.
        app.reset();
        pumpMessages (50);
    }

    // Declared first so that it is in force before the application is made and until after it has
    // gone.
    const nodewharf::test::AsStandalone standalone;
    ManualClock* clock = nullptr;
    int quits = 0;
    std::unique_ptr<NodewharfStandaloneApp> app;
};

// Takes the path from the application's own options, so the tests read the very file that the
// program writes.
juce::File standaloneSettingsFile()
{
    return NodewharfStandaloneApp::settingsOptions().getDefaultFile();
}

// Opens the file anew at each call, so it shows what has reached the disk and not what the
// application's settings hold in memory. An absent file or key gives an empty string.
juce::String storedState()
{
    return juce::PropertiesFile (standaloneSettingsFile(), {}).getValue ("filterState");
}

} // namespace

TEST (StandaloneApp, OpensItsWindowInFullScreenAndSavesWhenTheClockTicks)
{
    // A state left by an earlier run would let the first check of the stored state pass without
    // any save.
    standaloneSettingsFile().deleteFile();
    TestApp t;
    t.app->initialise ({});
    // The window can exist before the server shows it, so both are awaited. If no window is ever
    // made, the null check below fails the test.
    nodewharf::test::pumpUntil (
        [&]
        {
            auto* shown = t.app->getMainWindow();
            return shown != nullptr && ! nodewharf::test::shownBounds (*shown).isEmpty();
        });

    auto* window = t.app->getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_EQ (window->getName(), "Nodewharf");
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), window);
    // totalArea includes the space that panels take and userArea leaves out; full screen covers it
    // all.
    EXPECT_EQ (window->getBounds(),
               juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea);
    EXPECT_TRUE (t.clock->running);
    EXPECT_EQ (t.clock->interval, 5000);
    nodewharf::test::captureScreen (window->getScreenBounds(), "standalone-app-full-screen");

    // The settings file lives in the maker's folder of the configuration folder.
    EXPECT_EQ (standaloneSettingsFile().getParentDirectory().getFileName(), "Quillsound");
    EXPECT_EQ (standaloneSettingsFile().getFileName(), "Nodewharf.settings");

    // The first tick writes; a tick with nothing changed does not; a change is written by the next one.
    auto& settings = *t.app->getProperties().getUserSettings();
    t.clock->tick();
    EXPECT_TRUE (storedState().isNotEmpty());
    // "stale" is a marker in memory: a tick that saves replaces it, a tick that finds nothing
    // changed leaves it. This tells a skipped save from one that wrote the same state again.
    settings.setValue ("filterState", "stale");
    t.clock->tick();
    EXPECT_EQ (settings.getValue ("filterState"), "stale");
    auto* processor = dynamic_cast<NodewharfAudioProcessor*> (window->getAudioProcessor());
    ASSERT_NE (processor, nullptr);
    // Flipping the lock changes the state whichever way it stood before, so the next tick has
    // something to save.
    processor->setCablesLocked (! processor->areCablesLocked());
    t.clock->tick();
    EXPECT_NE (settings.getValue ("filterState"), "stale");
    EXPECT_EQ (storedState(), settings.getValue ("filterState"));

    // Suspending stops the clock and forces a save; resuming starts it again.
    settings.setValue ("filterState", "stale");
    // The processor has not changed since the last tick, so an ordinary tick would leave the
    // marker. A suspend that flushed the settings without taking the state anew would put "stale"
    // on the disk.
    t.app->suspended();
    EXPECT_FALSE (t.clock->running);
    EXPECT_NE (storedState(), "stale");
    t.app->resumed();
    EXPECT_TRUE (t.clock->running);

    // Shutting down saves, closes the window and flushes its position into the file.
    t.app->shutdown();
    // The window may go some messages after shutdown returns, so the file is read once the window
    // is gone.
    EXPECT_TRUE (pumpUntil ([&t] { return t.app->getMainWindow() == nullptr; })) << "the window stayed";
    const juce::PropertiesFile stored (standaloneSettingsFile(), {});
    EXPECT_TRUE (stored.containsKey ("windowX"));
    EXPECT_TRUE (stored.containsKey ("windowY"));
    EXPECT_TRUE (stored.containsKey ("audioSetup"));
    EXPECT_TRUE (stored.getValue ("filterState").isNotEmpty());
    // Shutting down is not a request to quit, so the counter has not moved.
    EXPECT_EQ (t.quits, 0);
}

TEST (StandaloneApp, QuitEndsOpenModalWindowsFirst)
{
    // initialise is not called here: the modal windows come from `w` and from the test itself.
    TestApp t;
    OpenWindow w;
    w.window->getPluginHolder()->showAudioSettingsDialog();
    nodewharf::test::pumpUntil (
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 1; });
    juce::Component box;
    box.setSize (100, 100);
    box.addToDesktop (0);
    // The second modal component is a plain one, not a dialog, so quitting has to end both kinds.
    // The argument false leaves the keyboard focus where it is.
    box.enterModalState (false);
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 2);

    t.app->systemRequestedQuit();
    // With modal windows open the request returns before the quit, which follows from the message
    // loop once they have ended.
    EXPECT_EQ (t.quits, 0);
    nodewharf::test::pumpUntil ([&t] { return t.quits > 0; });
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // Two modal windows ended, yet there is one quit, not one for each.
    EXPECT_EQ (t.quits, 1);

    // With nothing modal the quit is immediate.
    t.app->systemRequestedQuit();
    EXPECT_EQ (t.quits, 2);
}

TEST (StandaloneWindow, AStoredPositionIsPulledOntoTheDisplay)
{
    // userArea leaves out panels and docks, and the whole window has to fit into it.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    struct Case
    {
        const char* what;
        int x, y;
        // The values index `expected` below, so both must keep the same order.
        enum Where
        {
            asStored,
            bottomRight,
            topLeft,
            centred
        } where;
    };
    // A coordinate of -100 centres the window even where the other one, 300, would do. Other
    // places off the screen, such as -50000, are pulled to the nearest edge instead.
    const Case cases[] = {
        { "on screen", 100, 80, Case::asStored },
        { "far right and below", 50000, 40000, Case::bottomRight },
        { "far left and above", -50000, -40000, Case::topLeft },
        { "windowX -100", -100, 300, Case::centred },
        { "windowY -100", 300, -100, Case::centred },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The place is put into the settings before the window is made, because the window reads
        // it as it opens.
        OpenWindow w (
            [&] (juce::PropertiesFile& settings)
            {
                settings.setValue ("windowX", c.x);
                settings.setValue ("windowY", c.y);
            });
        const auto bounds = w.window->getBounds();
        // Built for each case, because two of the places depend on the window's size. In a user
        // area of 1920 by 1080 at the origin, a window of 1000 by 700 has its bottom right place
        // at (920, 380) and its centred one at (960 - 500, 540 - 350), that is (460, 190).
        const juce::Point<int> expected[] = {
            { c.x, c.y },
            { area.getRight() - bounds.getWidth(), area.getBottom() - bounds.getHeight() },
            area.getTopLeft(),
            area.getCentre() - juce::Point<int> (bounds.getWidth() / 2, bounds.getHeight() / 2),
        };
        EXPECT_EQ (bounds.getPosition(), expected[c.where]);
        // A right position alone would not show that the far edges fit as well.
        EXPECT_TRUE (area.contains (bounds)) << bounds.toString();
    }
    // Closing stores where the window was.
    OpenWindow w (
        [] (juce::PropertiesFile& settings)
        {
            settings.setValue ("windowX", 120);
            settings.setValue ("windowY", 90);
        });
    // Destroying the window stores the place; the settings belong to `w` and outlive it, so they
    // can be read afterwards.
    w.window.reset();
    EXPECT_EQ (w.settings.getIntValue ("windowX"), 120);
    EXPECT_EQ (w.settings.getIntValue ("windowY"), 90);
}

TEST (StandaloneWindow, TheSettingsDialogShowsTheSelectorWithoutTheMuteToggle)
{
    OpenWindow w;
    auto* holder = w.window->getPluginHolder();
    ASSERT_EQ (torvel::TorvelStandalonePluginHolder::getInstance(), holder);
    // Goes in through the menu's result, so the handling of the item is tested along with the
    // dialog.
    w.window->handleMenuResult (TorvelStandaloneFilterWindow::audioSettingsItem);
    nodewharf::test::pumpUntil (
        [] {
            return dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent())
                   != nullptr;
        });

    // Index 0 is the modal component in front.
    auto* dialog =
        dynamic_cast<juce::DialogWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Audio/MIDI Settings");
    auto* content = dynamic_cast<torvel::StandaloneSettingsComponent*> (dialog->getContentComponent());
    ASSERT_NE (content, nullptr);
    // The default buses have no input channels, so nothing can feed back.
    EXPECT_FALSE (content->getMuteButton().isShowing());

    auto& selector = content->getDeviceSelector();
    // ALSA and JACK are both offered.
    ASSERT_NE (selector.getDeviceTypeBox(), nullptr);
    EXPECT_EQ (selector.getDeviceTypeBox()->getNumItems(), 2);
    ASSERT_NE (selector.getMidiOutputBox(), nullptr);
    // The entry for no MIDI output comes first; what follows depends on the machine, so it is not
    // checked.
    EXPECT_EQ (selector.getMidiOutputBox()->getItemText (0), "<< none >>");
    // A selector taller than the content would have its last rows cut off.
    EXPECT_LE (selector.getBottom(), content->getHeight());
    nodewharf::test::captureScreen (dialog->getScreenBounds(), "standalone-audio-settings");

    // The dialog is deleted some messages after its modal state ends. The safe pointer turns null
    // then, where a plain one would dangle.
    const juce::Component::SafePointer<juce::Component> shown (dialog);
    dialog->exitModalState (0);
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&shown] { return shown == nullptr; })) << "the dialog stayed";
}

TEST (StandaloneWindow, ResetForgetsTheStoredState)
{
    OpenWindow w;
    auto* holder = w.window->getPluginHolder();
    // Stores a state first, so that its absence after the reset shows that the reset removed it.
    holder->savePluginState();
    ASSERT_TRUE (w.settings.containsKey ("filterState"));
    w.window->handleMenuResult (TorvelStandaloneFilterWindow::resetItem);
    // The reset need not be finished when the menu call returns, so its effect is awaited.
    EXPECT_TRUE (pumpUntil ([&w] { return ! w.settings.containsKey ("filterState"); }))
        << "the stored state stayed";
    pumpMessages();
    EXPECT_NE (w.window->getAudioProcessor(), nullptr);
    // Player, window and editor must agree after a reset: the player runs the processor that the
    // window holds, and that processor has an editor open.
    EXPECT_EQ (holder->player.getCurrentProcessor(), w.window->getAudioProcessor());
    EXPECT_NE (w.window->getAudioProcessor()->getActiveEditor(), nullptr);
}

TEST (StandaloneWindow, UnderAWindowManagerFullScreenDropsTheTitleBar)
{
    // Declared before the window, so that it runs when the window appears and ends after the
    // window has gone.
    nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";

    OpenWindow w;
    ASSERT_TRUE (nodewharf::test::framedAsDrawn (*w.window))
        << "the window manager draws the native title bar";
    // The 40 extra pixels on each side bring the window manager's frame into the picture.
    nodewharf::test::captureScreen (w.window->getScreenBounds().expanded (40), "standalone-window-manager");

    auto* editor =
        dynamic_cast<NodewharfAudioProcessorEditor*> (w.window->getAudioProcessor()->getActiveEditor());
    ASSERT_NE (editor, nullptr);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    editor->setFullScreen (true);
    // The result is not checked here; the expectations below tell which part of the change failed.
    nodewharf::test::pumpUntil ([&] { return w.window->getScreenBounds() == screen; });
    EXPECT_TRUE (editor->isFullScreen());
    EXPECT_FALSE (w.window->isUsingNativeTitleBar());
    EXPECT_EQ (w.window->getScreenBounds(), screen);
    nodewharf::test::captureScreen (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea,
                                    "standalone-window-manager-full-screen");

    editor->setFullScreen (false);
    // The title bar and the bounds may change at different moments, so both are awaited.
    nodewharf::test::pumpUntil (
        [&] { return w.window->isUsingNativeTitleBar() && w.window->getScreenBounds() != screen; });
    EXPECT_FALSE (editor->isFullScreen());
    EXPECT_TRUE (w.window->isUsingNativeTitleBar());
}

TEST (StandaloneWindow, TheFirstStartShowsTheDefaultPatchBelowTheNavigationPanel)
{
    // The settings file is new and gets no stored state, so the processor starts with its default
    // patch.
    OpenWindow w;
    auto* editor =
        dynamic_cast<NodewharfAudioProcessorEditor*> (w.window->getAudioProcessor()->getActiveEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getWindow(), nullptr);
    nodewharf::test::expectModulesClearOfNavigation (*editor->getWindow());
    nodewharf::test::captureScreen (w.window->getScreenBounds(), "standalone-first-view");
}

// F11 under a window manager, as a person presses it: out of full screen the window has its own size,
// centred where it was, and it keeps the keys, so each F11 works at once, without a click.
TEST (StandaloneWindow, F11LeavesFullScreenWhereTheWindowWasAndKeepsTheKeys)
{
    nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    OpenWindow w;
    auto* editor =
        dynamic_cast<NodewharfAudioProcessorEditor*> (w.window->getAudioProcessor()->getActiveEditor());
    ASSERT_NE (editor, nullptr);
    // Moved to the origin, the rectangle holds the size alone, so a shift by the frame does not
    // disturb the comparison.
    const auto normalSize = w.window->getBounds().withZeroOrigin();
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    // Asks the server, not JUCE: the two can differ while the window manager frames or moves the
    // window.
    const auto shown = [&] { return nodewharf::test::shownBounds (*w.window); };
    // The server gives the key to whichever window has the focus, so a window that lost it in the
    // change would miss the next press.
    const auto pressF11 = [] { return nodewharf::test::xdotool ({ "key", "F11" }); };

    // As the program starts: full screen at once.
    const auto before = w.window->getBounds();
    // This first change is made in code; the three presses below then leave, enter and leave full
    // screen.
    editor->setFullScreen (true);
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return shown() == screen; })) << shown().toString();

    // Framed anew, the window lands where it was once the frame is known.
    ASSERT_TRUE (pressF11());
    ASSERT_TRUE (
        nodewharf::test::pumpUntil ([&] { return shown() == before && w.window->isUsingNativeTitleBar(); }))
        << "F11 did not leave full screen where the window was: " << shown().toString() << ", before "
        << before.toString();
    // Kept for the third press, which has to bring the window back to this same place.
    const auto left = shown();
    nodewharf::test::captureScreen (screen, "standalone-f11-left-full-screen");
    EXPECT_EQ (left.withZeroOrigin(), normalSize);
    // Centred, give or take the window manager's frame.
    EXPECT_LT (left.getCentre().getDistanceFrom (screen.getCentre()), 40) << left.toString();

    ASSERT_TRUE (pressF11());
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return shown() == screen; }))
        << "the second F11 did nothing: " << shown().toString();
    ASSERT_TRUE (pressF11());
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return shown() == left; }))
        << "the third F11 left full screen elsewhere: " << shown().toString() << ", before "
        << left.toString();
}

// Quit in full screen, as the program starts, the window keeps its own place, not full screen's corner. A
// place whose frame would lie above the screen (what quitting in full screen kept before) gives a window
// whose whole frame, title bar included, shows on the screen, at the start and out of full screen.
TEST (StandaloneWindow, KeepsItsOwnPlaceThroughFullScreenAndShowsItsWholeFrame)
{
    nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    const auto shown = [] (juce::Component& window) { return nodewharf::test::shownBounds (window); };
    // An ASSERT in a lambda leaves just the lambda, which has to return void for it: the failure
    // is recorded and the caller runs on.
    const auto enterFullScreen = [&] (TorvelStandaloneFilterWindow& window)
    {
        auto* editor =
            dynamic_cast<NodewharfAudioProcessorEditor*> (window.getAudioProcessor()->getActiveEditor());
        ASSERT_NE (editor, nullptr);
        editor->setFullScreen (true);
        // Waits for the server, so that a close or a key that follows meets a window already in
        // full screen.
        ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return shown (window) == screen; }))
            << shown (window).toString();
    };

    {
        OpenWindow w (
            [] (juce::PropertiesFile& settings)
            {
                settings.setValue ("windowX", 200);
                settings.setValue ("windowY", 150);
            });
        ASSERT_TRUE (nodewharf::test::framedAsDrawn (*w.window));
        // Read after the frame has settled, since the window manager may move the window while
        // framing it.
        const auto own = w.window->getPosition();
        enterFullScreen (*w.window);
        // Closed while still in full screen, the case in which the screen's corner could be stored
        // in place of the window's own position.
        w.window.reset();
        EXPECT_EQ (juce::Point<int> (w.settings.getIntValue ("windowX"), w.settings.getIntValue ("windowY")),
                   own)
            << "the settings keep full screen's place";
    }

    OpenWindow w (
        [&] (juce::PropertiesFile& settings)
        {
            // The stored place is that of the content, with the title bar above it. On a screen
            // that starts at y 0, a bar 20 pixels high would lie from -20 to 0, out of sight.
            settings.setValue ("windowX", screen.getX());
            settings.setValue ("windowY", screen.getY());
        });
    // The title bar lies on the screen, where openbox draws it over the black root window.
    const auto expectWholeFrameShown = [&] (const char* when)
    {
        SCOPED_TRACE (when);
        ASSERT_TRUE (nodewharf::test::framedAsDrawn (*w.window));
        const auto frameTop = nodewharf::test::knownFrameTop (*w.window);
        juce::Rectangle<int> window, titleBar;
        // The window moves once more, a moment after its frame is known.
        const auto onScreen = nodewharf::test::pumpUntil (
            [&]
            {
                window = shown (*w.window);
                // The bar sits right above the content and is as wide: content at (10, 30) with a
                // frame top of 20 puts it at (10, 10).
                titleBar = { window.getX(), window.getY() - frameTop, window.getWidth(), frameTop };
                // The second condition rules out a moment between two moves, when JUCE and the
                // server still disagree.
                return screen.contains (titleBar) && window == w.window->getScreenBounds();
            });
        ASSERT_TRUE (onScreen) << "the title bar lies at " << titleBar.toString();
        // The union starts at the bar's top left corner, so in the picture the bar fills the rows
        // from 0 to frameTop.
        const auto picture = juce::ImageFileFormat::loadFrom (nodewharf::test::captureScreen (
            titleBar.getUnion (window), juce::String ("standalone-whole-frame-") + when));
        ASSERT_TRUE (picture.isValid());
        const auto drawn =
            nodewharf::test::countPixels (picture, { 0, 0, titleBar.getWidth(), frameTop },
                                          [] (juce::Colour c) { return c.getBrightness() > 0.05f; });
        // The bare root window is black, so brighter pixels belong to the bar. More than half must
        // be bright, which leaves room for dark text and buttons: a bar of 800 by 20 needs over
        // 8000.
        EXPECT_GT (drawn, titleBar.getWidth() * frameTop / 2) << "the screen shows no title bar there";
    };
    expectWholeFrameShown ("at-start");
    // Taken once the window has come to rest, as the place it has to return to.
    const auto placed = w.window->getPosition();

    enterFullScreen (*w.window);
    ASSERT_TRUE (nodewharf::test::xdotool ({ "key", "F11" }));
    // Framed anew, the window comes back where it was, its content where JUCE asked for it.
    ASSERT_TRUE (nodewharf::test::pumpUntil (
        [&]
        {
            // The frame top is 0 until JUCE knows the new frame, so a position that matches before
            // then does not end the wait.
            return w.window->isUsingNativeTitleBar() && nodewharf::test::knownFrameTop (*w.window) > 0
                   && w.window->getPosition() == placed && shown (*w.window) == w.window->getScreenBounds();
        }))
        << "out of full screen at " << shown (*w.window).toString() << ", before at " << placed.toString();
    // A matching position does not prove that a title bar is drawn, so the pixels are counted
    // again.
    expectWholeFrameShown ("out-of-full-screen");
}
