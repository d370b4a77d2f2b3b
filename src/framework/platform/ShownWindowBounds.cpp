#include "framework/platform/ShownWindowBounds.h"

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>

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
} // namespace torvel
