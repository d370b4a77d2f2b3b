#include "standalone/NativeFramePlacement.h"

#include "framework/platform/ShownWindowBounds.h"

namespace torvel
{
namespace
{
constexpr int tickMilliseconds = 5;
// Without a window manager no frame is ever reported; the watch ends after five seconds.
constexpr int maxTicks = 5000 / tickMilliseconds;
constexpr int maxCorrections = 3;
} // namespace

NativeFramePlacement::NativeFramePlacement (juce::Component& windowToPlace, Keep keep)
    : window (&windowToPlace)
    , askedFor (windowToPlace.getPosition())
    , kept (keep)
    , ticksLeft (maxTicks)
    , correctionsLeft (maxCorrections)
{
    // The frame arrives with the window manager's first answer, a few milliseconds after the window shows:
    // watched closely, the correction comes before a person's first click.
    startTimer (tickMilliseconds);
}

void NativeFramePlacement::timerCallback()
{
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr || --ticksLeft <= 0)
    {
        stopTimer();
        return;
    }
    if (correction)
    {
        // A window manager still busy with a new window may put it back where it first framed it, undoing a
        // move that came early (openbox does, now and then): the server then reports that place again.
        if (window->getPosition() == correction->from && correctionsLeft-- > 0)
            window->setTopLeftPosition (correction->to);
        return;
    }
    // The frame may first be reported empty, before the window manager has framed the window.
    const auto frame = peer->getFrameSizeIfPresent();
    if (! frame || (frame->getTopAndBottom() == 0 && frame->getLeftAndRight() == 0))
        return;
    fitFrameToScreen (*frame);
    // A position other than the first one came from the server, which reports where the window really is,
    // unless it is neither that nor a frame off it: then someone moved the window, and it stays there.
    const juce::Point<int> offset { frame->getLeft(), frame->getTop() };
    const auto position = window->getPosition();
    if (position == askedFor)
        window->setTopLeftPosition (askedFor + offset);
    // JUCE now counts the frame: asked for again, the content lands where it was asked for.
    auto target = window->getPosition();
    if (kept == Keep::contentWhereAsked && (position == askedFor || position == askedFor + offset))
        target = askedFor;
    target = withFrameOnScreen (target, *frame);
    if (target == window->getPosition())
    {
        stopTimer();
        return;
    }
    // Watched for the rest of the time, in case the window comes back.
    correction = Correction { window->getPosition(), target };
    window->setTopLeftPosition (target);
}

juce::Point<int> NativeFramePlacement::withFrameOnScreen (juce::Point<int> position,
                                                          const juce::BorderSize<int>& frame) const
{
    // A title bar above the screen cannot be dragged: a place kept from full screen or from a larger screen
    // would leave the window stuck there.
    const auto framed = frame.addedTo (window->getBounds().withPosition (position));
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (framed);
    if (display == nullptr)
        return position;
    const auto area = workAreaOf (*display);
    const juce::Point<int> onScreen {
        juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - framed.getWidth()),
                      framed.getX()),
        juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - framed.getHeight()),
                      framed.getY())
    };
    return position + (onScreen - framed.getPosition());
}

void NativeFramePlacement::fitFrameToScreen (const juce::BorderSize<int>& frame)
{
    // A window of a fixed size (a dialog) keeps it: only moved, its content stays whole.
    auto* resizable = dynamic_cast<juce::ResizableWindow*> (window.getComponent());
    if (resizable == nullptr || ! resizable->isResizable())
        return;
    const auto framed = frame.addedTo (window->getBounds());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (framed);
    if (display == nullptr)
        return;
    const auto area = workAreaOf (*display);
    const auto width = juce::jmin (window->getWidth(), area.getWidth() - frame.getLeftAndRight());
    const auto height = juce::jmin (window->getHeight(), area.getHeight() - frame.getTopAndBottom());
    if (width > 0 && height > 0 && (width != window->getWidth() || height != window->getHeight()))
        window->setSize (width, height);
}
} // namespace torvel
