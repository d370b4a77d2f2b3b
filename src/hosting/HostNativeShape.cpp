#include "hosting/HostNativeShape.h"

#include <juce_gui_extra/juce_gui_extra.h>

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <functional>
#include <vector>

namespace nodewharf::hostNative
{
namespace
{
/** A connection of our own: a window's shape is kept by the server, whichever client set it. */
::Display* shapeDisplay()
{
    static ::Display* const display = ::XOpenDisplay (nullptr);
    return display;
}

/** A window that the editor's own connection has not made known to the server yet, or has already destroyed,
    is no error of ours: Xlib's default handler would end the process. */
int ignoreError (::Display*, ::XErrorEvent*)
{
    return 0;
}

void collectEmbeds (juce::Component& c, std::vector<juce::XEmbedComponent*>& found)
{
    if (auto* embed = dynamic_cast<juce::XEmbedComponent*> (&c))
        found.push_back (embed);
    for (auto* child : c.getChildren())
        collectEmbeds (*child, found);
}

/** Message thread: JUCE reads its own connection's errors only here, so swapping the handler is safe. */
class IgnoredErrors
{
public:
    IgnoredErrors()
        : previous (::XSetErrorHandler (ignoreError))
    {
    }
    ~IgnoredErrors() { ::XSetErrorHandler (previous); }

private:
    int (*previous) (::Display*, ::XErrorEvent*);
};

/** `shape`, in coordinates that `toWindow` takes to the window's pixels, as X rectangles within `bounds`. */
std::vector<::XRectangle> windowRectangles (
    const juce::RectangleList<int>& shape,
    const std::function<juce::Rectangle<int> (juce::Rectangle<int>)>& toWindow, juce::Rectangle<int> bounds)
{
    std::vector<::XRectangle> rectangles;
    for (const auto& r : shape)
        if (const auto local = toWindow (r).getIntersection (bounds); ! local.isEmpty())
            rectangles.push_back ({ (short) local.getX(), (short) local.getY(),
                                    (unsigned short) local.getWidth(), (unsigned short) local.getHeight() });
    return rectangles;
}

void applyShape (::Display* display, ::Window window, std::vector<::XRectangle> rectangles)
{
    ::XShapeCombineRectangles (display, window, ShapeBounding, 0, 0, rectangles.data(),
                               (int) rectangles.size(), ShapeSet, Unsorted);
}
} // namespace

bool shapeEmbeddedWindows (juce::Component& root, const juce::RectangleList<int>& shape)
{
    std::vector<juce::XEmbedComponent*> embeds;
    collectEmbeds (root, embeds);
    auto* display = embeds.empty() ? nullptr : shapeDisplay();
    if (display == nullptr)
        return false;
    bool shaped = false;
    {
        const IgnoredErrors ignored;
        for (auto* embed : embeds)
        {
            // JUCE moves the embedding window only when the embed itself moves, not when the canvas moves it.
            embed->updateEmbeddedBounds();
            const auto window = (::Window) embed->getHostWindowID();
            auto* peer = embed->getPeer();
            if (window == 0 || peer == nullptr)
                continue;
            const auto scale = peer->getPlatformScaleFactor();
            applyShape (display, window,
                        windowRectangles (
                            shape,
                            [&] (juce::Rectangle<int> r) {
                                return (embed->getLocalArea (&root, r).toDouble() * scale)
                                    .getSmallestIntegerContainer();
                            },
                            (embed->getLocalBounds().toDouble() * scale).toNearestInt()));
            shaped = true;
        }
        ::XSync (display, False);
    }
    return shaped;
}

bool shapeDesktopWindow (juce::Component& window, const juce::RectangleList<int>& shape)
{
    auto* peer = window.getPeer();
    auto* display = peer != nullptr && window.isOnDesktop() ? shapeDisplay() : nullptr;
    if (display == nullptr)
        return false;
    const auto scale = (double) window.getDesktopScaleFactor() * peer->getPlatformScaleFactor();
    const IgnoredErrors ignored;
    applyShape (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(),
                windowRectangles (
                    shape,
                    [scale] (juce::Rectangle<int> r)
                    { return (r.toDouble() * scale).getSmallestIntegerContainer(); },
                    (window.getLocalBounds().toDouble() * scale).toNearestInt()));
    ::XSync (display, False);
    return true;
}
} // namespace nodewharf::hostNative
