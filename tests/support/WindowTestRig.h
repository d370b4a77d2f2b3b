#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 20000)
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

/** Where the X server shows `window`'s top-level window, whatever JUCE believes; empty until it is viewable. */
inline juce::Rectangle<int> shownBounds (juce::Component& window)
{
    juce::ChildProcess info;
    if (! info.start (juce::StringArray {
            "xwininfo", "-id", juce::String ((juce::pointer_sized_uint) window.getWindowHandle()) }))
        return {};
    const auto lines = juce::StringArray::fromLines (info.readAllProcessOutput());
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

/** Puts `component` on the display as a window of its own for the life of the host. */
struct OnDesktop
{
    explicit OnDesktop (juce::Component& componentToShow, juce::Point<int> position = { 40, 40 })
        : component (componentToShow)
    {
        component.setTopLeftPosition (position);
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
        pumpMessages (200);
    }

    ~OnDesktop()
    {
        component.removeFromDesktop();
        pumpMessages();
    }

    juce::Component& component;
};
/** A small window manager of Debian's on the virtual display, while it exists: focus, menus and title bars
    behave as on a desktop. */
struct WindowManager
{
    // Ended with the test process, should it die: a manager left on the shared display would frame the
    // windows of the tests after it.
    WindowManager()
    {
        started = process.start (
            juce::StringArray { "setpriv", "--pdeathsig", "KILL", "openbox", "--sm-disable" }, 0);
    }
    ~WindowManager()
    {
        process.kill();
        process.waitForProcessToFinish (5000);
        pumpMessages (200);
    }
    juce::ChildProcess process;
    bool started = false;
};

/** Runs xdotool with these arguments (never through a shell) and waits for it. */
inline bool xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (5000) && process.getExitCode() == 0;
}

/** Moves the real pointer to a screen point and waits, up to ten seconds, until the X server says it is there.
    Polled rather than `--sync`, which waits for a motion event that a pointer already at the point never
    sends, and gives up after a fixed time on a loaded machine. */
inline bool moveTo (juce::Point<int> screen)
{
    if (! xdotool ({ "mousemove", juce::String (screen.x), juce::String (screen.y) }))
        return false;
    const auto expected = "x:" + juce::String (screen.x) + " y:" + juce::String (screen.y) + " ";
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    do
    {
        juce::ChildProcess query;
        if (query.start (juce::StringArray { "xdotool", "getmouselocation" })
            && query.readAllProcessOutput().startsWith (expected))
            return true;
        juce::Thread::sleep (10);
    } while (juce::Time::getMillisecondCounter() < end);
    return false;
}

/** Moves the real pointer to a screen point and clicks there, letting the window take each step. */
inline bool clickAt (juce::Point<int> screen)
{
    if (! moveTo (screen))
        return false;
    pumpMessages (30);
    const bool clicked = xdotool ({ "click", "1" });
    pumpMessages (80);
    return clicked;
}
} // namespace nodewharf::test
