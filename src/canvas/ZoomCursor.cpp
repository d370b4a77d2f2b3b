/*
 * Draws a magnifying glass in code and keeps the cursor made from it in a singleton, so later
 * calls return a reference to the same object.
 */
#include "canvas/ZoomCursor.h"

namespace nodewharf
{
namespace
{
constexpr int imageSize = 48;
constexpr float drawingScale = 2.0f;

/** Goes with JUCE's shut-down, before the cursor's native handle would outlive the windowing system. */
class ZoomCursorHolder : public juce::DeletedAtShutdown
{
public:
    // The lens spans 2 to 14 drawing units both ways, which puts its centre at the hot spot, (8,
    // 8).
    ZoomCursorHolder()
        : cursor (juce::ScaledImage (createZoomCursorImage(), drawingScale), { 8, 8 })
    {
    }
    // Resets the singleton's pointer, which would otherwise point at a deleted object.
    ~ZoomCursorHolder() override { clearSingletonInstance(); }

    const juce::MouseCursor cursor;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ZoomCursorHolder)
};

JUCE_IMPLEMENT_SINGLETON (ZoomCursorHolder)
} // namespace

juce::Image createZoomCursorImage()
{
    juce::Image image (juce::Image::ARGB, imageSize, imageSize, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (drawingScale));
    juce::Path lens;
    lens.addEllipse (2.0f, 2.0f, 12.0f, 12.0f);
    lens.startNewSubPath (12.5f, 12.5f);
    lens.lineTo (21.0f, 21.0f);
    // The wider black stroke goes first, leaving a 1-unit dark rim on each side of the white one.
    g.setColour (juce::Colours::black);
    g.strokePath (lens, juce::PathStrokeType (3.5f));
    g.setColour (juce::Colours::white);
    g.strokePath (lens, juce::PathStrokeType (1.5f));
    return image;
}

const juce::MouseCursor& getZoomToolCursor()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return ZoomCursorHolder::getInstance()->cursor;
}
} // namespace nodewharf
