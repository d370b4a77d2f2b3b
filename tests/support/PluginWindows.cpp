/*
 * Asks the X server, over a connection opened and closed within each call, how windows really
 * stand. A component's peer gives the X window to start from; its first child is read as the
 * plug-in's window, and its grandchildren as embedded ones. Positions are translated to the root
 * window, so they are screen pixels. Without a display or a peer, the results stay empty or zero.
 */
#include "support/PluginWindows.h"

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>

namespace nodewharf::test
{
namespace
{
/** A connection of the test's own, so that what it reads is what the server holds. */
struct OwnDisplay
{
    OwnDisplay()
        : display (XOpenDisplay (nullptr))
    {
    }
    ~OwnDisplay()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Display* const display;
};

// Window ids belong to the server, not to a connection, so the one JUCE holds can be queried
// through `OwnDisplay`. 0 means that the component is on no desktop window.
Window windowOf (const juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}
} // namespace

std::pair<int, unsigned long> defaultVisual()
{
    const OwnDisplay own;
    if (own.display == nullptr)
        return { 0, 0 };
    const auto screen = DefaultScreen (own.display);
    return { DefaultDepth (own.display, screen), XVisualIDFromVisual (DefaultVisual (own.display, screen)) };
}

PluginWindow findPluginWindow (const juce::Component& window)
{
    PluginWindow found;
    const OwnDisplay own;
    const auto parent = windowOf (window);
    if (own.display == nullptr || parent == 0)
        return found;
    XWindowAttributes attributes;
    if (XGetWindowAttributes (own.display, parent, &attributes) == 0)
        return found;
    found.parentDepth = attributes.depth;
    // Kept before the child's query below overwrites `attributes`; the visible part needs the
    // parent's size.
    const auto parentSize = juce::Point<int> (attributes.width, attributes.height);
    found.parentVisual = XVisualIDFromVisual (attributes.visual);
    Window root = 0, above = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (own.display, parent, &root, &above, &children, &count) != 0 && count > 0
        && XGetWindowAttributes (own.display, children[0], &attributes) != 0)
    {
        found.exists = true;
        found.depth = attributes.depth;
        found.viewable = attributes.map_state == IsViewable;
        int x = 0, y = 0, parentX = 0, parentY = 0;
        Window child = 0;
        XTranslateCoordinates (own.display, children[0], root, 0, 0, &x, &y, &child);
        XTranslateCoordinates (own.display, parent, root, 0, 0, &parentX, &parentY, &child);
        found.screenBounds = { x, y, attributes.width, attributes.height };
        // A 400 x 300 child at the corner of a 300 x 200 parent keeps its full size in
        // `screenBounds` but shows only 300 x 200 here.
        found.visibleScreenBounds =
            found.screenBounds.getIntersection ({ parentX, parentY, parentSize.x, parentSize.y });
    }
    if (children != nullptr)
        XFree (children);
    return found;
}
std::vector<juce::Rectangle<int>> findEmbeddedWindows (const juce::Component& window)
{
    std::vector<juce::Rectangle<int>> found;
    const OwnDisplay own;
    const auto top = windowOf (window);
    if (own.display == nullptr || top == 0)
        return found;
    const auto childrenOf = [&own] (Window parent)
    {
        std::vector<Window> list;
        Window root = 0, above = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (own.display, parent, &root, &above, &children, &count) != 0)
            list.assign (children, children + count);
        // Xlib allocated the list, so it is freed with `XFree` once its ids are copied.
        if (children != nullptr)
            XFree (children);
        return list;
    };
    for (const auto host : childrenOf (top))
        for (const auto embedded : childrenOf (host))
        {
            XWindowAttributes attributes;
            int x = 0, y = 0;
            Window child = 0;
            // The order matters: the first call fills in `attributes.root`, which the second
            // translates to. A window that fails either call is left out.
            if (XGetWindowAttributes (own.display, embedded, &attributes) != 0
                && XTranslateCoordinates (own.display, embedded, attributes.root, 0, 0, &x, &y, &child) != 0)
                found.push_back ({ x, y, attributes.width, attributes.height });
        }
    return found;
}
} // namespace nodewharf::test
