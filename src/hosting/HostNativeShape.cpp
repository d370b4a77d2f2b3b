#include "hosting/HostNativeShape.h"

#include <juce_gui_extra/juce_gui_extra.h>

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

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
} // namespace

bool shapeEmbeddedWindows (juce::Component& root, const juce::RectangleList<int>& shape)
{
    std::vector<juce::XEmbedComponent*> embeds;
    collectEmbeds (root, embeds);
    auto* display = embeds.empty() ? nullptr : shapeDisplay();
    if (display == nullptr)
        return false;
    bool shaped = false;
    // Message thread: JUCE reads its own connection's errors only here, so swapping the handler is safe.
    const auto previousHandler = ::XSetErrorHandler (ignoreError);
    for (auto* embed : embeds)
    {
        // JUCE moves the embedding window only when the embed itself moves, not when the canvas moves it.
        embed->updateEmbeddedBounds();
        const auto window = (::Window) embed->getHostWindowID();
        auto* peer = embed->getPeer();
        if (window == 0 || peer == nullptr)
            continue;
        const auto scale = peer->getPlatformScaleFactor();
        std::vector<::XRectangle> rectangles;
        for (const auto& r : shape)
        {
            const auto local =
                (embed->getLocalArea (&root, r).toDouble() * scale)
                    .getSmallestIntegerContainer()
                    .getIntersection ((embed->getLocalBounds().toDouble() * scale).toNearestInt());
            if (! local.isEmpty())
                rectangles.push_back ({ (short) local.getX(), (short) local.getY(),
                                        (unsigned short) local.getWidth(),
                                        (unsigned short) local.getHeight() });
        }
        ::XShapeCombineRectangles (display, window, ShapeBounding, 0, 0, rectangles.data(),
                                   (int) rectangles.size(), ShapeSet, Unsorted);
        shaped = true;
    }
    ::XSync (display, False);
    ::XSetErrorHandler (previousHandler);
    return shaped;
}
} // namespace nodewharf::hostNative
