/*
 * Runs a dialog whose component covers its parent while only `box`, a rectangle inside it, is
 * drawn as the dialog. Resizes and drags both end in dragTo(), where layoutBox() recomputes `box`,
 * the title area and the content area before the repaint; painting, overlay hit testing and the
 * title bar test read the result. Until the user drags the box its centre comes from
 * computePlacement(), afterwards from `movedCentre`. showAsOverlay() stores the function that
 * dismiss() later runs; without overlay mode dismiss() ends the modal state instead.
 */
#include "kit/widgets/DraggableDialog.h"

#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
constexpr int darkStyle = 1;
constexpr int maxInset = 12;
constexpr int anchorGap = 8;
constexpr int minStripHeight = 92;
constexpr float titleBarDesignHeight = 34.0f;
constexpr float titleFontDesignHeight = 16.0f;
constexpr int maxBoxMargin = 14;
constexpr int closeButtonSize = 22;
constexpr int closeButtonGap = 4;
const juce::Colour dimming = juce::Colours::black.withAlpha ((juce::uint8) 0x47);
} // namespace

DraggableDialog::DraggableDialog (const juce::String& componentId, const juce::String& title, int width,
                                  int height, bool scales, int lookStyle)
    : baseWidth (width)
    , baseHeight (height)
    , scalesWithHeight (scales)
    , style (lookStyle)
{
    setComponentID (componentId);
    setTitle (title);
    setAlwaysOnTop (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setMouseClickGrabsKeyboardFocus (false);
    // Added hidden: until initHeader() shows the button, layoutBox() leaves the whole bar to the
    // title.
    addChildComponent (closeButton);
}

DraggableDialog::~DraggableDialog()
{
    removeChildComponent (&closeButton);
    anchor = nullptr;
    onDismissed = nullptr;
}

void DraggableDialog::dismiss()
{
    if (! overlayMode)
    {
        exitModalState (0);
        return;
    }
    if (! onDismissed)
        return;

    // Moved out first: the function usually deletes the dialog, and a second dismissal must find nothing.
    auto dismissed = std::move (onDismissed);
    // A moved-from std::function may still hold something, so it is emptied explicitly for the
    // test above to work.
    onDismissed = nullptr;
    setVisible (false);
    // Stays the last step, since `this` may be gone on return; the local function outlives the
    // dialog.
    dismissed();
}

void DraggableDialog::showAsOverlay (juce::Component& anchorComponent, std::function<void()> dismissed)
{
    // The mode and the anchor are set before setBounds(), whose resized() already places the box
    // by the anchor.
    overlayMode = true;
    anchor = &anchorComponent;
    onDismissed = std::move (dismissed);
    auto* top = anchorComponent.getTopLevelComponent();
    top->addAndMakeVisible (this);
    setBounds (top->getLocalBounds());
    toFront (top->isShowing());
}

void DraggableDialog::initHeader (const juce::String& closeButtonId)
{
    closeButton.setComponentID (closeButtonId);
    closeButton.setName ("Close");
    closeButton.setTitle ("Close");
    closeButton.setTooltip ("Close");
    if (style == darkStyle)
    {
        closeButton.hoverColour = palette::hoverBlue;
        closeButton.glyphColours = { palette::faintGlyph, palette::brightGlyph };
    }
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.onClick = [this] { dismiss(); };
    closeButton.setVisible (true);
    // Showing the button changes no bounds, so the layout is run by hand. This calls the
    // subclass's layoutContent(), so whatever that uses must exist before initHeader() is called.
    resized();
}

juce::Rectangle<int> DraggableDialog::getAvailableArea() const
{
    const auto w = getWidth(), h = getHeight();
    const auto mx = juce::jmin (w / 8, maxInset), my = juce::jmin (h / 8, maxInset);
    return { mx, my, juce::jmax (0, w - 2 * mx), juce::jmax (0, h - 2 * my) };
}

// Tries the left side, the right side, then the taller of the strips above and below. resized()
// uses just the centre of the result; layoutBox() takes the box's size from the whole available
// area.
juce::Rectangle<int> DraggableDialog::computePlacement (juce::Rectangle<int> a) const
{
    auto* anchorComponent = anchor.getComponent();
    if (anchorComponent == nullptr)
        return a;

    const auto at = getLocalArea (anchorComponent, anchorComponent->getLocalBounds());
    if (at.isEmpty() || a.isEmpty() || ! at.intersects (a))
        return a;

    // With the area starting at 12, the anchor at 400 and a base width of 300, `left` is 392 and
    // 380 are free, so the region spans 92 to 392.
    const auto left = juce::jmax (a.getX(), at.getX() - anchorGap);
    if (left - a.getX() >= baseWidth)
        return { left - baseWidth, a.getY(), baseWidth, a.getHeight() };

    const auto right = juce::jmin (at.getRight() + anchorGap, a.getRight());
    if (a.getRight() - right >= baseWidth)
        return { right, a.getY(), baseWidth, a.getHeight() };

    const auto aboveHeight = juce::jmax (0, at.getY() - anchorGap - a.getY());
    const auto belowTop = at.getBottom() + anchorGap;
    const auto belowHeight = juce::jmax (0, a.getBottom() - belowTop);
    const juce::Rectangle<int> above (a.getX(), a.getY(), a.getWidth(), aboveHeight);
    const juce::Rectangle<int> below (a.getX(), belowTop, a.getWidth(), belowHeight);
    // Equal heights go to the strip below. If even the taller one is under 92, the box is centred
    // in the whole area and may cover the anchor.
    const auto& strip = aboveHeight > belowHeight ? above : below;
    return strip.getHeight() < minStripHeight ? a : strip;
}

float DraggableDialog::getScale() const noexcept
{
    // layoutBox() keeps the box no taller than `baseHeight`, so this only shrinks: 100 high for a
    // base of 200 gives 0.5, a bar of 17 and a font of 8.
    return scalesWithHeight && baseHeight > 0 ? (float) box.getHeight() / (float) baseHeight : 1.0f;
}

int DraggableDialog::titleBarHeight() const
{
    return juce::jmax (0, juce::jmin (box.getHeight(), juce::roundToInt (titleBarDesignHeight * getScale())));
}

bool DraggableDialog::isInTitleBar (juce::Point<int> point) const
{
    return point.x >= box.getX() && point.x < box.getRight() && point.y >= box.getY()
           && point.y - box.getY() < titleBarHeight();
}

void DraggableDialog::layoutBox (juce::Rectangle<int> a, juce::Point<int> centre)
{
    const auto w = juce::jmin (a.getWidth(), baseWidth), h = juce::jmin (a.getHeight(), baseHeight);
    // Keeps the box inside the area whatever the centre: in an area from 12, 376 wide, a box of
    // 300 starts between 12 and 88, so a centre of 50 gives 12, not -100.
    const auto x = juce::jlimit (a.getX(), a.getX() + juce::jmax (0, a.getWidth() - w), centre.x - w / 2);
    const auto y = juce::jlimit (a.getY(), a.getY() + juce::jmax (0, a.getHeight() - h), centre.y - h / 2);
    // Stored before titleBarHeight() is called, which reads the box's height.
    box = { x, y, w, h };

    const auto t = titleBarHeight();
    const auto m = juce::jmin (w / 8, maxBoxMargin);
    titleArea = { x + m, y, juce::jmax (0, w - 2 * m), t };
    if (closeButton.isVisible())
    {
        closeButton.setBounds (titleArea.getRight() - closeButtonSize, y + (t - closeButtonSize) / 2,
                               closeButtonSize, closeButtonSize);
        titleArea.setWidth (juce::jmax (0, titleArea.getWidth() - closeButtonSize - closeButtonGap));
    }
    titleArea = layoutHeader (titleArea);
    layoutContent ({ x + m, y + t, juce::jmax (0, w - 2 * m), juce::jmax (0, h - t) });
}

void DraggableDialog::dragTo (juce::Rectangle<int> available, juce::Point<int> centre)
{
    const auto before = box;
    layoutBox (available, centre);
    // Covers the old and the new place, so no trace stays behind; the extra pixel takes in the
    // light outline, stroked half outside the box.
    repaint (before.expanded (1).getUnion (box.expanded (1)));
}

juce::Rectangle<int> DraggableDialog::layoutHeader (juce::Rectangle<int> area)
{
    return area;
}

void DraggableDialog::resized()
{
    const auto available = getAvailableArea();
    // `movedCentre` is not updated here: a shrinking window pushes the box inwards, and a growing
    // one lets it return.
    dragTo (available, userMoved ? movedCentre : computePlacement (available).getCentre());
}

void DraggableDialog::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void DraggableDialog::paint (juce::Graphics& g)
{
    if (! overlayMode)
        g.fillAll (dimming);
    if (box.isEmpty())
        return;

    const auto dark = style == darkStyle;
    const auto b = box.toFloat();
    if (dark)
    {
        const auto shape = b.reduced (0.5f);
        g.setColour (palette::controlBase);
        g.fillRoundedRectangle (shape, 8.0f);
        g.setColour (palette::darkDialogOutline);
        g.drawRoundedRectangle (shape, 8.0f, 1.0f);
    }
    else
    {
        g.setColour (palette::lightDialogFill);
        g.fillRoundedRectangle (b, 10.0f);
        g.setColour (palette::lightOutline);
        g.drawRoundedRectangle (b, 10.0f, 1.0f);
    }

    g.setColour (dark ? palette::tabFill : palette::lightSeparator);
    g.fillRect (box.getX(), box.getY() + titleBarHeight(), box.getWidth(), 1);

    g.setColour (dark ? palette::brightText : palette::lightTitle);
    g.setFont (juce::Font (torvel::getBoldTypeface()).withHeight (titleFontDesignHeight * getScale()));
    g.drawFittedText (getTitle(), titleArea, juce::Justification::centredLeft, 1);
}

bool DraggableDialog::hitTest (int x, int y)
{
    return ! overlayMode || box.contains (x, y);
}

bool DraggableDialog::keyPressed (const juce::KeyPress& key)
{
    if (! overlayMode || key != juce::KeyPress::escapeKey)
        return false;
    // May delete the dialog, so no member is touched afterwards.
    dismiss();
    return true;
}

void DraggableDialog::mouseDown (const juce::MouseEvent& e)
{
    if (isDragging())
        return;
    const auto press = e.getPosition();
    if ((! e.source.isTouch() && ! e.mods.isLeftButtonDown()) || ! isInTitleBar (press))
        return;
    // Keeps the grabbed spot under the pointer: a press at (120, 60) with the centre at (200, 150)
    // stores (80, 90), and a drag to (130, 70) asks for (210, 160).
    dragOffset = box.getCentre() - press;
    dragSource = e.source.getIndex();
}

void DraggableDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (e.source.getIndex() != dragSource)
        return;
    dragTo (getAvailableArea(), e.getPosition() + dragOffset);
    // The centre after clamping, not the one the pointer asked for.
    movedCentre = box.getCentre();
    userMoved = true;
}

void DraggableDialog::mouseUp (const juce::MouseEvent& e)
{
    if (e.source.getIndex() != dragSource)
        return;
    // The release position is the last drag step and must be handled before `dragSource` is
    // cleared, or mouseDrag() would ignore it. A plain click on the bar therefore sets `userMoved`
    // too.
    mouseDrag (e);
    dragSource = -1;
}

juce::MouseCursor DraggableDialog::getMouseCursor()
{
    return isDragging() || isInTitleBar (getMouseXYRelative()) ? juce::MouseCursor::DraggingHandCursor
                                                               : juce::MouseCursor::NormalCursor;
}
} // namespace nodewharf::ui
