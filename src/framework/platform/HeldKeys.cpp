/*
 * Reads the modifier mask that the X server returns with the pointer's position, over one
 * connection opened on the first call and then kept.
 */
#include "framework/platform/HeldKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>

namespace torvel
{
bool isControlKeyHeld()
{
    static ::Display* const display = ::XOpenDisplay (nullptr);
    if (display == nullptr)
        return true;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // Zero means the pointer is on another screen than this root window.
    if (::XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &mask)
        == 0)
        return true;
    return (mask & ControlMask) != 0;
}
} // namespace torvel
