#include "hosting/HostNativeWindows.h"

#include <juce_gui_extra/juce_gui_extra.h>

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <atomic>
#include <functional>
#include <vector>

namespace nodewharf::hostNative
{
namespace
{
/** A connection of our own: a window's shape is kept by the server, whichever client set it, and its pixels
    are read here without JUCE's images. */
::Display* ownDisplay()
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

using ErrorHandler = int (*) (::Display*, ::XErrorEvent*);

/** The handler that `keepProgramErrorHandler` found, kept once; an instance may go on another thread. */
struct KeptErrorHandler
{
    std::atomic<ErrorHandler> handler { nullptr };
    std::atomic<bool> kept { false };
};

KeptErrorHandler& programErrorHandler()
{
    static KeptErrorHandler kept;
    return kept;
}

/** Message thread: JUCE reads its own connection's errors only here, so swapping the handler is safe. */
class IgnoredErrors
{
public:
    IgnoredErrors()
        : previous (::XSetErrorHandler (ignoreError))
    {
    }
    // The program's handler, not the one found: that may be a plug-in's, whose library can go before the
    // next error.
    ~IgnoredErrors()
    {
        const auto& program = programErrorHandler();
        ::XSetErrorHandler (program.kept.load() ? program.handler.load() : previous);
    }

private:
    ErrorHandler previous;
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

/** One 8-bit channel of Xlib's true-colour pixels, given by its mask. */
struct Channel
{
    explicit Channel (unsigned long mask)
    {
        while (mask != 0 && ((mask >> shift) & 1) == 0)
            ++shift;
        bits = mask >> shift;
    }
    juce::uint8 of (unsigned long pixel) const
    {
        return bits == 0 ? 0 : (juce::uint8) (((pixel >> shift) & bits) * 255 / bits);
    }
    int shift = 0;
    unsigned long bits = 0;
};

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
    auto* display = embeds.empty() ? nullptr : ownDisplay();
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
    auto* display = peer != nullptr && window.isOnDesktop() ? ownDisplay() : nullptr;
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

juce::Image copyDesktopWindowPixels (juce::Component& window, juce::Rectangle<int> area)
{
    auto* peer = window.getPeer();
    auto* display = peer != nullptr && window.isOnDesktop() ? ownDisplay() : nullptr;
    if (display == nullptr)
        return {};
    const auto scale = (double) window.getDesktopScaleFactor() * peer->getPlatformScaleFactor();
    const auto pixels = (area.toDouble() * scale)
                            .getSmallestIntegerContainer()
                            .getIntersection ((window.getLocalBounds().toDouble() * scale).toNearestInt());
    if (pixels.isEmpty())
        return {};
    const IgnoredErrors ignored;
    auto* image = ::XGetImage (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(),
                               pixels.getX(), pixels.getY(), (unsigned int) pixels.getWidth(),
                               (unsigned int) pixels.getHeight(), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    juce::Image copy (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), false);
    {
        const Channel red (image->red_mask), green (image->green_mask), blue (image->blue_mask);
        // 32-bit pixels in this machine's byte order are read straight from the rows, others through Xlib.
        const bool direct = image->bits_per_pixel == 32
                            && image->byte_order == (juce::ByteOrder::isBigEndian() ? MSBFirst : LSBFirst);
        const juce::Image::BitmapData out (copy, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < pixels.getHeight(); ++y)
        {
            const auto* row = reinterpret_cast<const juce::uint32*> (image->data + y * image->bytes_per_line);
            for (int x = 0; x < pixels.getWidth(); ++x)
            {
                const auto p = direct ? (unsigned long) row[x] : XGetPixel (image, x, y);
                reinterpret_cast<juce::PixelRGB*> (out.getPixelPointer (x, y))
                    ->setARGB (255, red.of (p), green.of (p), blue.of (p));
            }
        }
    }
    XDestroyImage (image);
    return copy;
}

void keepProgramErrorHandler()
{
    auto& program = programErrorHandler();
    if (program.kept.load())
        return;
    // JUCE opens its display with the desktop, and a standalone program sets its handler then.
    juce::Desktop::getInstance();
    // Xlib tells the current handler only in exchange for another.
    const auto current = ::XSetErrorHandler (ignoreError);
    ::XSetErrorHandler (current);
    program.handler.store (current);
    program.kept.store (true);
}

void restoreProgramErrorHandler()
{
    if (const auto& program = programErrorHandler(); program.kept.load())
        ::XSetErrorHandler (program.handler.load());
}
} // namespace nodewharf::hostNative
