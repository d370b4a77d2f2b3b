#include "framework/platform/ShownWindowBounds.h"

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace torvel
{
namespace
{
/** A connection of our own, which asks the server without touching JUCE's. */
::Display* ownDisplay()
{
    static ::Display* const display = ::XOpenDisplay (nullptr);
    return display;
}

/** A window gone from the server is no error of ours: Xlib's default handler would end the process. */
int ignoreError (::Display*, ::XErrorEvent*)
{
    return 0;
}

/** Up to `count` 32-bit values of the root window's `name` property from `offset` on (read as longs, as Xlib
    hands them); none when the property is missing or of another form. */
std::vector<long> rootCardinals (::Display* display, const char* name, long offset, long count)
{
    const auto atom = ::XInternAtom (display, name, True);
    if (atom == None)
        return {};
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // An offset past the property's end is an error of the request: none of ours, as above.
    const auto previous = ::XSetErrorHandler (ignoreError);
    if (::XGetWindowProperty (display, DefaultRootWindow (display), atom, offset, count, False, XA_CARDINAL,
                              &type, &format, &items, &after, &data)
            == Success
        && type == XA_CARDINAL && format == 32 && data != nullptr)
    {
        const auto* longs = reinterpret_cast<const long*> (data);
        values.assign (longs, longs + items);
    }
    if (data != nullptr)
        ::XFree (data);
    ::XSync (display, False);
    ::XSetErrorHandler (previous);
    return values;
}
} // namespace

std::optional<juce::Rectangle<int>> shownWindowBounds (juce::Component& window)
{
    auto* top = window.getTopLevelComponent();
    auto* display = ownDisplay();
    if (top->getPeer() == nullptr || display == nullptr)
        return std::nullopt;
    const auto handle = (::Window) (juce::pointer_sized_uint) top->getWindowHandle();

    // JUCE hears of its own connection's errors only while it reads it, on this thread: swapping the handler
    // here is safe.
    const auto previous = ::XSetErrorHandler (ignoreError);
    ::Window root = 0, child = 0;
    int x = 0, y = 0, screenX = 0, screenY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    const auto found =
        ::XGetGeometry (display, handle, &root, &x, &y, &width, &height, &border, &depth) != 0
        && ::XTranslateCoordinates (display, handle, root, 0, 0, &screenX, &screenY, &child) != 0;
    ::XSync (display, False);
    ::XSetErrorHandler (previous);
    if (! found)
        return std::nullopt;
    return juce::Desktop::getInstance().getDisplays().physicalToLogical (
        juce::Rectangle<int> (screenX, screenY, (int) width, (int) height));
}

juce::Rectangle<int> workAreaOf (const juce::Displays::Display& display)
{
    auto* connection = ownDisplay();
    if (connection == nullptr)
        return display.userArea;
    const auto desktop = rootCardinals (connection, "_NET_CURRENT_DESKTOP", 0, 1);
    const auto index = desktop.empty() ? 0L : juce::jlimit (0L, 1023L, desktop[0]);
    const auto area = rootCardinals (connection, "_NET_WORKAREA", index * 4, 4);
    if (area.size() != 4)
        return display.userArea;
    const auto work = juce::Desktop::getInstance().getDisplays().physicalToLogical (
        juce::Rectangle<int> ((int) area[0], (int) area[1], (int) area[2], (int) area[3]));
    const auto usable = display.userArea.getIntersection (work);
    return usable.isEmpty() ? display.userArea : usable;
}
} // namespace torvel
