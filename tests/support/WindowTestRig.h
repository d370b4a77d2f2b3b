#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace juce
{
// The test binaries build JUCE without modal loops; this is the step runDispatchLoopUntil would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Helpers of the tests that open windows on the virtual display (the window test binary). */
namespace nodewharf::test
{
/** Delivers every pending message and display event, then keeps doing so for `milliseconds`. */
inline void pumpMessages (int milliseconds = 0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        if (milliseconds > 0)
            juce::Thread::sleep (5);
    } while (juce::Time::getMillisecondCounterHiRes() < end);
}

/** Delivers messages until `done` holds or `timeoutMs` passed; `done`'s last answer. For what an animation,
    a timer or the window manager brings about, which takes far longer on a loaded machine under the
    sanitizers: the bound only ends a failing test. */
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return done();
        pumpMessages (5);
    }
    return true;
}

/** The build folder's screenshot folder, created when missing. */
inline juce::File screenshotFolder()
{
    const juce::File folder (NODEWHARF_SCREENSHOT_DIR);
    folder.createDirectory();
    return folder;
}

/** Writes `image` as `name`.png into the screenshot folder; true when written. */
inline bool saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto file = screenshotFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

/** Captures `area` of the display (screen pixels) as `name`.png in the screenshot folder with ImageMagick's
    `import`, which sees native child windows too (a hosted plug-in's editor). The file, or none. */
inline juce::File captureScreen (juce::Rectangle<int> area, const juce::String& name)
{
    const auto file = screenshotFolder().getChildFile (name + ".png");
    file.deleteFile();
    const auto geometry = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                          + juce::String (area.getX()) + "+" + juce::String (area.getY());
    juce::ChildProcess import;
    if (! import.start (
            juce::StringArray { "import", "-window", "root", "-crop", geometry, file.getFullPathName() })
        || ! import.waitForProcessToFinish (20000))
        return {};
    return file.existsAsFile() ? file : juce::File();
}

/** Waits until the display shows `area` (screen pixels) the same in two captures in a row, messages delivered
    between them: what a probe or screenshot reads once the program and native windows have drawn. The message
    thread waits while a capture runs, so each capture follows a few of the windows' repaint rounds. */
inline testing::AssertionResult screenSettles (juce::Rectangle<int> area)
{
    juce::Image last;
    int captures = 0;
    const auto settled = pumpUntil (
        [&]
        {
            pumpMessages (50);
            const auto image = juce::ImageFileFormat::loadFrom (captureScreen (area, "settling"));
            ++captures;
            const auto same = last.isValid() && image.isValid() && image.getBounds() == last.getBounds() &&
                              [&]
            {
                const juce::Image::BitmapData a (image, juce::Image::BitmapData::readOnly),
                    b (last, juce::Image::BitmapData::readOnly);
                for (int y = 0; y < a.height; ++y)
                    if (std::memcmp (a.getLinePointer (y), b.getLinePointer (y),
                                     (size_t) (a.width * a.pixelStride))
                        != 0)
                        return false;
                return true;
            }();
            last = image;
            return same;
        });
    screenshotFolder().getChildFile ("settling.png").deleteFile();
    if (settled)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << area.toString() << " still changed after " << captures << " captures";
}

/** How long a pop-up menu of JUCE's takes no release after it opened, in ms. */
constexpr juce::uint32 menuDeafMs = 250;

/** Waits until a pop-up menu first seen open at `seenAt` (JUCE's millisecond counter) takes a click: the
    quickest click that chooses from it. */
inline void waitUntilMenuTakesClicks (juce::uint32 seenAt)
{
    pumpUntil ([seenAt] { return juce::Time::getMillisecondCounter() > seenAt + menuDeafMs; });
}

/** The output of a program of the display's (run without a shell), or empty when it could not run. */
inline juce::String displayToolOutput (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) ? process.readAllProcessOutput() : juce::String();
}

/** Waits until a timer of `intervalMs` has fired `rounds` times: for a check that something a timer of the
    program's would bring has not come, by when that timer would have fired as often, however late a loaded
    machine runs the timers. */
inline bool timerRoundsPass (int intervalMs, int rounds = 3)
{
    struct Probe : juce::Timer
    {
        void timerCallback() override { ++fired; }
        int fired = 0;
    } probe;
    probe.startTimer (intervalMs);
    return pumpUntil ([&probe, rounds] { return probe.fired >= rounds; });
}

/** Where the X server shows `window`'s top-level window, whatever JUCE believes; empty until it is viewable. */
inline juce::Rectangle<int> shownBounds (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return {};
    const auto lines = juce::StringArray::fromLines (displayToolOutput (
        { "xwininfo", "-id", juce::String ((juce::pointer_sized_uint) peer->getNativeHandle()) }));
    const auto value = [&lines] (const juce::String& key)
    {
        for (const auto& line : lines)
            if (line.trim().startsWith (key))
                return line.fromFirstOccurrenceOf (":", false, false).trim();
        return juce::String();
    };
    if (value ("Map State") != "IsViewable")
        return {};
    return { value ("Absolute upper-left X").getIntValue(), value ("Absolute upper-left Y").getIntValue(),
             value ("Width").getIntValue(), value ("Height").getIntValue() };
}

/** Where `part` is drawn on the screen: its place in its window, from where the window really is (a loaded
    window manager moves a new window a while after it shows, and JUCE learns of it only when it next moves). */
inline juce::Rectangle<int> drawnBounds (juce::Component& part)
{
    auto* window = part.getTopLevelComponent();
    return window->getLocalArea (&part, part.getLocalBounds()) + shownBounds (*window).getPosition();
}

/** Waits until the server shows `part`'s window and JUCE knows where: the place JUCE gives the pointer's
    events and opens menus at is the place the server draws. A window manager moves and frames a window a
    while after it shows, longer on a loaded machine, and JUCE learns of it from the events that follow. */
inline testing::AssertionResult placedAsDrawn (juce::Component& part)
{
    juce::Rectangle<int> drawn;
    if (pumpUntil (
            [&]
            {
                const auto shown = shownBounds (part);
                drawn = part.getTopLevelComponent()->getLocalArea (&part, part.getLocalBounds())
                        + shown.getPosition();
                return part.isShowing() && ! shown.isEmpty() && drawn == part.getScreenBounds();
            }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "drawn at " << drawn.toString() << ", JUCE places it at " << part.getScreenBounds().toString()
           << (part.isShowing() ? "" : ", not showing");
}

/** Makes the server send one of the program's windows an event that JUCE ignores, and lets JUCE take it. JUCE
    reads its X connection when data arrives there: events that Xlib took in during one of JUCE's own round
    trips (a focus query) wait for the next event, which an idle window may not get before the test's next
    step, so a focus change the server made would reach JUCE only after the keys that followed it. */
inline void wakeEventQueue()
{
    if (juce::ComponentPeer::getNumPeers() > 0)
        displayToolOutput (
            { "xprop", "-id",
              juce::String ((juce::pointer_sized_uint) juce::ComponentPeer::getPeer (0)->getNativeHandle()),
              "-f", "NODEWHARF_TEST_WAKE", "8s", "-set", "NODEWHARF_TEST_WAKE", "wake" });
    pumpMessages();
}

/** As pumpUntil, for what an event of the display brings about: wakes the event queue now and then, so that an
    event already read from the server does not wait for the next one. */
inline bool pumpUntilEventTaken (const std::function<bool()>& done)
{
    auto lastWake = juce::Time::getMillisecondCounter();
    return pumpUntil (
        [&]
        {
            if (done())
                return true;
            if (juce::Time::getMillisecondCounter() - lastWake > 250)
            {
                wakeEventQueue();
                lastWake = juce::Time::getMillisecondCounter();
            }
            return false;
        });
}

/** The window the server gives the keys to. */
inline juce::int64 serverFocus()
{
    return displayToolOutput ({ "xdotool", "getwindowfocus" }).trim().getLargeIntValue();
}

/** The X window of `component`'s window, or 0 while it has none. */
inline juce::int64 windowId (juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (juce::int64) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

/** Waits until the server gives the keys to the window of the component that JUCE gives them to, so that keys
    typed now reach it: a window takes the focus JUCE asked for on a press a while after JUCE took the press. */
inline testing::AssertionResult keysReachFocusedWindow()
{
    juce::int64 server = 0, wanted = 0;
    if (pumpUntil (
            [&]
            {
                server = serverFocus();
                wakeEventQueue();
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                wanted = focused != nullptr ? windowId (*focused) : 0;
                return wanted != 0 && server == wanted;
            }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the server gives the keys to " << server << ", JUCE to " << wanted;
}

/** Puts `component` on the display as a window of its own for the life of the host, and waits until the
    server shows it. */
struct OnDesktop
{
    explicit OnDesktop (juce::Component& componentToShow, juce::Point<int> position = { 40, 40 })
        : component (componentToShow)
    {
        component.setTopLeftPosition (position);
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
        EXPECT_TRUE (pumpUntil ([this] { return ! shownBounds (component).isEmpty(); }))
            << "the server never showed the window";
        pumpMessages();
    }

    ~OnDesktop()
    {
        component.removeFromDesktop();
        pumpMessages();
    }

    juce::Component& component;
};

/** The window that the running window manager names on the root window, or empty when none runs. */
inline juce::String windowManagerCheckWindow()
{
    const auto property = displayToolOutput ({ "xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK" });
    if (! property.contains ("window id #"))
        return {};
    const auto id = property.fromFirstOccurrenceOf ("#", false, false).trim();
    // A manager that went leaves its property behind; its window went with it.
    return displayToolOutput ({ "xwininfo", "-id", id }).contains ("Map State") ? id : juce::String();
}

/** A small window manager of Debian's on the virtual display, while it exists: focus, menus and title bars
    behave as on a desktop. `started` once it manages the screen: it replaces a manager of an earlier test
    that is still going, and a window opened before it took over would stay unframed. */
struct WindowManager
{
    // Ended with the test process, should it die: a manager left on the shared display would frame the
    // windows of the tests after it.
    WindowManager()
    {
        const auto before = windowManagerCheckWindow();
        // openbox names its window on the root early in its start, but a window mapped before it has finished
        // starting may never be shown (on a loaded machine, now and then): it runs its startup command last.
        ready.deleteFile();
        if (! process.start (juce::StringArray { "setpriv", "--pdeathsig", "KILL", "openbox", "--replace",
                                                 "--sm-disable", "--startup",
                                                 "touch " + ready.getFullPathName().quoted ('\'') }))
            return;
        juce::String now;
        started = pumpUntil (
            [&]
            {
                now = windowManagerCheckWindow();
                return now.isNotEmpty() && now != before && ready.existsAsFile();
            });
        if (! started)
            ADD_FAILURE() << "openbox "
                          << (process.isRunning() ? "runs" : "ended: " + process.readAllProcessOutput())
                          << ", the manager's window before it " << before << ", now " << now
                          << (ready.existsAsFile() ? ", started" : ", not yet started");
    }
    ~WindowManager()
    {
        ready.deleteFile();
        process.kill();
        process.waitForProcessToFinish (30000);
        pumpUntil ([] { return windowManagerCheckWindow().isEmpty(); });
        pumpMessages();
    }
    juce::ChildProcess process;
    /** Made by openbox's startup command. */
    const juce::File ready = juce::File::createTempFile ("openbox-started");
    bool started = false;
};

/** Runs xdotool with these arguments (never through a shell) and waits for it. xdotool closes its connection
    with a round trip, so whatever it made the server do has been sent to the program when it returns. */
inline bool xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (30000) && process.getExitCode() == 0;
}

/** Moves the real pointer to a screen point and waits until the X server says it is there; JUCE has then
    taken the motion too. Polled rather than `--sync`, which waits for a motion event that a pointer already
    at the point never sends, and gives up after a fixed time on a loaded machine. */
inline testing::AssertionResult moveTo (juce::Point<int> screen)
{
    if (! xdotool ({ "mousemove", juce::String (screen.x), juce::String (screen.y) }))
        return testing::AssertionFailure() << "xdotool could not move the pointer";
    const auto expected = "x:" + juce::String (screen.x) + " y:" + juce::String (screen.y) + " ";
    juce::String seen;
    const auto there = pumpUntil (
        [&]
        {
            seen = displayToolOutput ({ "xdotool", "getmouselocation" });
            return seen.startsWith (expected);
        });
    // The server sent the motion before it answered.
    wakeEventQueue();
    if (there)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the server shows the pointer at " << seen.trim() << ", not at " << screen.toString();
}

/** Waits until JUCE would take a press near its last one as a click of its own: it counts one within twice
    its double-click time as one more click of their series, where a person's next press starts anew. */
inline void waitOutClickSeries()
{
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto series =
        juce::RelativeTime::milliseconds (2 * juce::MouseEvent::getDoubleClickTimeout() + 100);
    pumpUntil ([&] { return juce::Time::getCurrentTime() > mouse.getLastMouseDownTime() + series; });
}

/** Clicks the real pointer's `button` (1 the left, 3 the right) `clicks` times where it is (a double click for 2)
    and waits until JUCE took the presses and the last release. */
inline testing::AssertionResult click (int clicks = 1, int button = 1)
{
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    // A quick test would double-click twice in a row where a person's second double click starts anew.
    if (mouse.getScreenPosition().getDistanceFrom (mouse.getLastMouseDownPosition()) < 8.0f)
        waitOutClickSeries();
    const auto pressedBefore = mouse.getLastMouseDownTime();
    if (! xdotool ({ "click", "--repeat", juce::String (clicks), "--delay", "80", juce::String (button) }))
        return testing::AssertionFailure() << "xdotool could not click";
    if (pumpUntilEventTaken (
            [&]
            {
                return mouse.getLastMouseDownTime() != pressedBefore && ! mouse.isDragging()
                       && mouse.getNumberOfMultipleClicks() >= clicks;
            }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << (mouse.getLastMouseDownTime() == pressedBefore ? "JUCE saw no press"
                                           : mouse.isDragging() ? "JUCE saw the press but no release"
                                                                : "JUCE saw fewer clicks in a row")
                                       << " at " << mouse.getScreenPosition().toString();
}

/** Moves the real pointer to a screen point and clicks there, each step taken by the window. */
inline testing::AssertionResult clickAt (juce::Point<int> screen)
{
    if (auto moved = moveTo (screen); ! moved)
        return moved;
    return click();
}
} // namespace nodewharf::test
