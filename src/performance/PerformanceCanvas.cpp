/*
 * Builds the performance workspace and handles its coordinate conversion, zooming, focusing,
 * overlay painting and keyboard shortcuts. Zoom requests run through `zoomAroundPoint` to
 * `setView`, which alone here changes `zoom` and then hands the scroll position to
 * `setViewPositionClamped`; `focusOnItem` computes a view and enters at `setView`. Painting and
 * shortcuts share `selection`, `interaction` and `editMode`, and overlay shapes kept in world or
 * content coordinates pass through `contentToCanvas` before they are drawn. Actions that switch
 * the mode, fit the view, undo or redo call `cancelInteraction` first, so that no gesture is still
 * open when the state under it changes.
 */
#include "performance/PerformanceCanvas.h"

#include "document/PerformanceElements.h"
#include "kit/painting/EditorPalette.h"
#include "performance/ElementComponent.h"
#include "performance/PlacedControl.h"

namespace nodewharf
{
namespace
{
constexpr int panelMargin = 6;
constexpr int toolbarWidth = 216, toolbarHeight = 64;
} // namespace

PerformanceCanvas::PerformanceCanvas (EditorPort& p)
    : processor (p)
    , toolbarPanel (panelMargin, ui::palette::controlBase)
    , overviewPanel (panelMargin, ui::palette::controlBase)
    , clock ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
    setComponentID ("performanceCanvas");
    setWantsKeyboardFocus (true);
    viewport.setScrollBarsShown (false, false);
    // False leaves ownership with this class: `zoomedContent` is a member, so the viewport must
    // not delete it. It carries no scale itself; the transform sits on its child `content`, whose
    // own children can therefore keep unscaled bounds.
    viewport.setViewedComponent (&zoomedContent, false);
    zoomedContent.addAndMakeVisible (content);
    content.setTransform (juce::AffineTransform::scale (zoom));
    addAndMakeVisible (viewport);
    // True also delivers the events of all components nested in `content`, so presses on elements
    // and placed controls reach the canvas too. The destructor takes the listener off again.
    content.addMouseListener (this, true);
    contentOrigin = { contentMargin, contentMargin };

    toolbarPanel.setComponentID ("performanceToolbar");
    addAndMakeVisible (toolbarPanel);
    modeButton.setButtonText ("Play");
    modeButton.onClick = [this]
    {
        // Runs while `editMode` still has its old value, so a move or resize in progress closes
        // its transaction under the mode it began in. The button shows the current mode's opposite
        // number only through `editMode`, so both must change together.
        cancelInteraction();
        editMode = ! editMode;
        modeButton.setButtonText (editMode ? "Play" : "Edit");
        selection.clear();
        setEditMode();
    };
    addButton.setButtonText ("Add element");
    addButton.onClick = [this] { openElementPicker (centreOfCanvas()); };
    toolbarPanel.addAndMakeVisible (modeButton);
    toolbarPanel.addAndMakeVisible (addButton);
    overviewPanel.setComponentID ("performanceOverview");
    // Added without being made visible; `isInCanvasArea` ignores the panel for as long as it stays
    // hidden.
    addChildComponent (overviewPanel);

    processor.getDocument().addChangeListener (this);
    setRenderQuality (1);
    // No broadcaster is involved: this direct call does the first synchronisation with the
    // document, which would otherwise wait for the next change message. It comes last because the
    // children it fills are set up above.
    changeListenerCallback (nullptr);
}

PerformanceCanvas::~PerformanceCanvas()
{
    // Teardown order matters. The timer stops first so that it can't call into a half-dismantled
    // canvas, and `onLayoutChanged` is emptied before `cancelInteraction` so that ending a gesture
    // can't reach the owner through it. Both listeners are removed before the item components are
    // destroyed, and those go while the other members still exist.
    stopTimer();
    setMetersActive (false);
    onLayoutChanged = nullptr;
    cancelInteraction();
    if (pickerCallOut != nullptr)
        pickerCallOut->dismiss();
    content.removeMouseListener (this);
    processor.getDocument().removeChangeListener (this);
    elementComponents.clear();
    for (auto& placed : placedControls)
        placed.reset();
}

double PerformanceCanvas::now() const
{
    return clock();
}

float PerformanceCanvas::touchSlop() const
{
    // Converts 8 units to the component's scale: at a desktop scale of 2 the slop is 4. The floor
    // of 0.05 avoids a division by zero and caps the result at 160.
    return 8.0f / std::max (0.05f, getDesktopScaleFactor());
}

juce::Point<float> PerformanceCanvas::centreOfCanvas() const
{
    return getLocalBounds().toFloat().getCentre();
}

juce::Point<float> PerformanceCanvas::canvasToContent (juce::Point<float> p) const
{
    // The exact inverse of `contentToCanvas`; change the two together. With the viewport at 0,
    // scrolled to 512 and zoom 2, canvas x 100 becomes (100 + 512) / 2 = 306, and 306 * 2 - 512
    // gives 100 again.
    const auto view = viewport.getViewPosition().toFloat();
    return (p - viewport.getPosition().toFloat() + view) / zoom;
}

juce::Point<float> PerformanceCanvas::contentToCanvas (juce::Point<float> p) const
{
    const auto view = viewport.getViewPosition().toFloat();
    return p * zoom - view + viewport.getPosition().toFloat();
}

juce::Point<float> PerformanceCanvas::worldPointOnGrid (juce::Point<float> canvasPoint) const
{
    // The origin is subtracted before snapping, so the grid is anchored at world (0, 0) and not at
    // the corner of the content.
    return snapToGrid (canvasToContent (canvasPoint) - contentOrigin.toFloat());
}

juce::Point<float> PerformanceCanvas::worldOriginOnCanvas() const
{
    return contentToCanvas (contentOrigin.toFloat());
}

void PerformanceCanvas::setRenderQuality (int quality)
{
    renderQuality = quality;
    // The floor of 30 in the next line lifts the 15 of quality 0, so qualities 0 and 1 both give
    // 1000 / 30 = 33 ms and quality 2 gives 1000 / 45 = 22 ms. Values outside 0..2 act like 1
    // here.
    const int rate = quality == 0 ? 15 : quality == 2 ? 45 : 30;
    startTimer (1000 / std::max (30, rate));
}

void PerformanceCanvas::zoomBy (float factor)
{
    zoomAroundPoint (zoom * factor, centreOfCanvas());
}

void PerformanceCanvas::zoomAroundPoint (float newZoom, juce::Point<float> p)
{
    // Checked before clamping, since the clamp would turn a zero or negative request into the
    // minimum zoom. `zoomToFit` can request 0 when the viewport has no room inside its margins.
    if (! std::isfinite (newZoom) || newZoom <= 0.0f)
        return;
    newZoom = juce::jlimit (minimumZoom, maximumZoom, newZoom);
    // At a limit, further requests in the same direction end here, without a scroll or an
    // `onZoomChanged` call.
    if (newZoom == zoom)
        return;
    // Scales the distance from `p` to the world origin. Zooming from 1 to 2 around 400 with the
    // origin at 100 gives 400 - 300 * 2 = -200; the world point 300, which was at 400, is then at
    // -200 + 600 = 400 again.
    const auto b = worldOriginOnCanvas();
    const auto origin = p - (p - b) / zoom * newZoom;
    setView (origin.x, origin.y, newZoom);
}

void PerformanceCanvas::setView (float originX, float originY, float newZoom)
{
    const bool zoomChanged = newZoom != zoom;
    if (zoomChanged)
    {
        // The new zoom, transform and content bounds must be in place before the scroll position
        // is set, because that position is in zoomed pixels.
        zoom = newZoom;
        content.setTransform (juce::AffineTransform::scale (zoom));
        updateContentBounds();
    }
    // Solves `contentToCanvas (contentOrigin)` = (originX, originY) for the view position.
    // Rounding to whole pixels and clamping mean the origin can land slightly off the request;
    // callers that need the real one read `worldOriginOnCanvas` afterwards.
    setViewPositionClamped (
        { juce::roundToInt ((float) contentOrigin.x * zoom + (float) viewport.getX() - originX),
          juce::roundToInt ((float) contentOrigin.y * zoom + (float) viewport.getY() - originY) });
    repaint();
    // Called last, so the listener sees the final zoom and scroll position. Pure scrolling doesn't
    // call it.
    if (zoomChanged && onZoomChanged)
        onZoomChanged();
}

void PerformanceCanvas::zoomToFit()
{
    // Works in content coordinates and skips children without an area, so they can't stretch the
    // union.
    const auto itemsUnion = [this]
    {
        juce::Rectangle<int> all;
        for (auto* child : content.getChildren())
            if (child->getWidth() > 0 && child->getHeight() > 0)
                all = all.isEmpty() ? child->getBounds() : all.getUnion (child->getBounds());
        return all;
    };
    const auto before = itemsUnion();
    if (before.isEmpty())
    {
        zoomAroundPoint (1.0f, centreOfCanvas());
        return;
    }
    cancelInteraction();
    // Leaves 32 pixels on each side. The 32 added again below makes the offset half the viewport,
    // which centres the items.
    const auto availableWidth = (float) std::max (0, viewport.getWidth() - 64);
    const auto availableHeight = (float) std::max (0, viewport.getHeight() - 64);
    zoomAroundPoint (
        std::min (availableHeight / (float) before.getHeight(), availableWidth / (float) before.getWidth()),
        centreOfCanvas());
    // The union again: a zoom may have grown the content to the left or top.
    const auto centre = itemsUnion().toFloat().getCentre();
    // Done even when the zoom didn't change, so fitting also recentres a view that already has the
    // right zoom.
    setViewPositionClamped ({ juce::roundToInt (centre.x * zoom - (availableWidth / 2.0f + 32.0f)),
                              juce::roundToInt (centre.y * zoom - (availableHeight / 2.0f + 32.0f)) });
    repaint();
}

void PerformanceCanvas::focusOnItem (int itemId)
{
    const auto bounds = itemBounds (itemId).toFloat();
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return;
    const auto availableWidth = (float) std::max (0, getWidth() - 48);
    if (availableWidth <= 0.0f)
        return;
    // The item is fitted below whichever reaches lower, the reserved strip or the toolbar.
    const int top = std::max (reservedTop, toolbarPanel.getBottom());
    const auto availableHeight = (float) std::max (0, std::max (0, getHeight() - top) - 48);
    if (availableHeight <= 0.0f)
        return;

    const auto b = worldOriginOnCanvas();
    const FocusView current { b.x, b.y, zoom };
    FocusView returnTo = current;
    // The comparison is exact, so any scroll or zoom since the last focus makes the present view
    // the one to return to. If nothing moved, the same item goes back, while another item keeps
    // the older return view: focusing A, then B, then B again restores the view from before A.
    if (focusState.valid && current == focusState.produced)
    {
        if (focusState.itemId == itemId)
        {
            setView (focusState.previous.originX, focusState.previous.originY, focusState.previous.zoom);
            focusState.valid = false;
            return;
        }
        returnTo = focusState.previous;
    }

    const auto newZoom =
        juce::jlimit (minimumZoom, maximumZoom,
                      std::min (availableHeight / bounds.getHeight(), availableWidth / bounds.getWidth()));
    // World coordinates stay valid if `setView` moves `contentOrigin`; content coordinates would
    // not.
    const auto worldX = bounds.getX() - (float) contentOrigin.x,
               worldY = bounds.getY() - (float) contentOrigin.y;
    // Puts the item's centre at the middle of the free area. With a canvas 1048 wide, 1000 are
    // available; an item 200 wide at world x 100 is limited to zoom 2, so the origin goes to 500 +
    // 24 - 200 * 2 = 124 and the item's centre to 124 + 400 = 524, half the canvas.
    const auto originX = availableWidth / 2.0f + 24.0f - (bounds.getWidth() / 2.0f + worldX) * newZoom;
    const auto originY =
        availableHeight / 2.0f + (float) top + 24.0f - (bounds.getHeight() / 2.0f + worldY) * newZoom;
    setView (originX, originY, newZoom);
    // Read back after rounding and clamping; storing the requested origin instead could make the
    // exact comparison fail on the next call.
    const auto after = worldOriginOnCanvas();
    focusState = { itemId, returnTo, { after.x, after.y, zoom }, true };
}

bool PerformanceCanvas::isInCanvasArea (juce::Point<int> p)
{
    if (! viewport.getBounds().contains (p))
        return false;
    // The toolbar's outer margin counts as canvas, so only its inner area blocks a press.
    if (toolbarPanel.getBounds().reduced (toolbarPanel.margin).contains (p))
        return false;
    if (overviewPanel.isVisible()
        && overviewPanel.hitTest (p.x - overviewPanel.getX(), p.y - overviewPanel.getY()))
        return false;
    return true;
}

void PerformanceCanvas::resized()
{
    layoutToolbar();
    viewport.setBounds (getLocalBounds());
    updateContentBounds();
}

void PerformanceCanvas::paint (juce::Graphics& g)
{
    g.fillAll (ui::palette::sidePanelBackground);
}

void PerformanceCanvas::paintOverChildren (juce::Graphics& g)
{
    const auto& accent = ui::palette::accent;
    if (isEmpty)
    {
        const auto area = viewport.getBounds().toFloat();
        const auto x = area.getX() + 24.0f, width = std::max (0.0f, area.getWidth() - 48.0f);
        // `rest` is the height still free for text. Each call of `line` takes its share and moves
        // `y` down, so in a low window later lines shrink to nothing and don't run past the space.
        auto rest = std::max (0.0f, area.getHeight() - 48.0f);
        auto y = area.getY() + rest / 2.0f - 14.0f;
        const auto line =
            [&] (const juce::String& text, float height, const juce::Font& font, juce::Colour colour)
        {
            const auto h = std::min (rest, height);
            g.setFont (font);
            g.setColour (colour);
            g.drawText (text, juce::Rectangle<float> (x, y, width, h), juce::Justification::centred, true);
            y += h;
            rest -= h;
        };
        line (editMode ? "Build your performance view" : "No performance controls yet", 30.0f,
              juce::Font (19.0f, juce::Font::bold), ui::palette::brightText);
        const juce::Font plain (13.0f);
        if (editMode)
        {
            line ("Drag UI elements from the left or macro controls from the right.", 26.0f, plain,
                  ui::palette::dimText);
            line ("Snap to the grid. Resize elements from their bottom-right corner.", 22.0f, plain,
                  ui::palette::dimText);
        }
        else
        {
            line ("Switch to Edit to build your interface.", 26.0f, plain, ui::palette::dimText);
        }
    }

    if (dropPreviewVisible)
    {
        // `dropPosition` is in world units, hence the added origin; the image size is scaled too,
        // so the preview covers what the item will occupy at the current zoom.
        const auto topLeft = contentToCanvas ((dropPosition + contentOrigin).toFloat());
        const auto size = dragImageSize.toFloat() * zoom;
        const juce::Rectangle<float> r (topLeft.x, topLeft.y, size.x, size.y);
        g.setOpacity (0.75f);
        g.drawImage (dragImage.getImage(), r);
        g.setOpacity (1.0f);
        const juce::Rectangle<float> inner (r.getX() + 1.0f, r.getY() + 1.0f,
                                            std::max (0.0f, r.getWidth() - 2.0f),
                                            std::max (0.0f, r.getHeight() - 2.0f));
        g.setColour (accent.withAlpha ((juce::uint8) 31));
        g.fillRoundedRectangle (inner, 6.0f);
        g.setColour (accent);
        g.drawRoundedRectangle (inner, 6.0f, 1.5f);
    }

    g.setColour (accent.withAlpha ((juce::uint8) 204));
    for (const int id : selection)
    {
        // Slots are 0 or more and elements negative, so this loop outlines elements only.
        if (id >= 0)
            continue;
        const auto bounds = itemBounds (id).toFloat();
        const auto topLeft = contentToCanvas (bounds.getTopLeft());
        // Half a pixel of inset keeps the 1 pixel stroke inside the item: for a width of 100 the
        // line runs from 0.5 to 99.5 and covers 0 to 100.
        const juce::Rectangle<float> r (topLeft.x + 0.5f, topLeft.y + 0.5f,
                                        std::max (0.0f, bounds.getWidth() * zoom - 1.0f),
                                        std::max (0.0f, bounds.getHeight() * zoom - 1.0f));
        g.drawRoundedRectangle (r, 4.0f, 1.0f);
    }

    if (interaction == lasso && lassoRect.getWidth() > 0.0f && lassoRect.getHeight() > 0.0f)
    {
        const auto topLeft = contentToCanvas (lassoRect.getTopLeft());
        const juce::Rectangle<float> r (topLeft.x, topLeft.y, lassoRect.getWidth() * zoom,
                                        lassoRect.getHeight() * zoom);
        g.setColour (accent.withAlpha ((juce::uint8) 20));
        g.fillRect (r);
        g.setColour (accent.withAlpha ((juce::uint8) 204));
        g.drawRect (r, 1.0f);
    }
}

bool PerformanceCanvas::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves typing, copying and deleting to a focused text field or a component
    // inside one.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        if (dynamic_cast<juce::TextEditor*> (focused) != nullptr
            || focused->findParentComponentOfClass<juce::TextEditor>() != nullptr)
            return false;

    const auto mods = key.getModifiers();
    const auto plainMods = mods.withoutMouseButtons();
    const bool bareEscape = key.getKeyCode() == juce::KeyPress::escapeKey && ! plainMods.isShiftDown()
                            && ! plainMods.isCommandDown() && ! plainMods.isAltDown();
    // With shortcuts disabled, only a plain Escape that has a gesture or a waiting long press to
    // end in edit mode gets through.
    if (! shortcutsEnabled && ! (bareEscape && editMode && (interaction != none || longPressPending)))
        return false;

    // Letters match in either case, but modifiers must match exactly, so Ctrl+Shift+Z can't
    // trigger undo. Held mouse buttons are ignored.
    const auto is = [&] (int character, juce::ModifierKeys wanted)
    {
        const auto code = key.getKeyCode();
        const bool sameKey = code == character
                             || (character >= 'A' && character <= 'Z' && code == character - 'A' + 'a')
                             || (character >= 'a' && character <= 'z' && code == character - 'a' + 'A');
        return sameKey && plainMods == wanted;
    };
    const auto ctrl = juce::ModifierKeys::commandModifier, shift = juce::ModifierKeys::shiftModifier;
    const juce::ModifierKeys noMods;

    if (is ('=', ctrl) || is ('+', ctrl) || is ('=', ctrl | shift) || is ('+', ctrl | shift))
        zoomAroundPoint (zoom * 1.2f, centreOfCanvas());
    else if (is ('-', ctrl))
        zoomBy (0.8333333f);
    else if (is ('0', ctrl))
        zoomAroundPoint (1.0f, centreOfCanvas());
    else if (is ('F', noMods) || is ('F', ctrl))
        zoomToFit();
    else if (! editMode)
        return false;
    else if (bareEscape)
    {
        cancelInteraction();
        selection.clear();
        repaint();
    }
    else if (is ('A', ctrl))
    {
        for (const auto& placed : placedControls)
            if (placed != nullptr)
                selection.insert (placed->slot());
        for (const auto& [id, component] : elementComponents)
            selection.insert (-id);
        repaint();
    }
    else if (is ('C', ctrl))
        copySelection (selection);
    else if (is ('X', ctrl))
    {
        const auto ids = selection;
        // Cutting deletes only after the clipboard has read back the copied text, so a failed copy
        // loses nothing.
        if (copySelection (ids))
            deleteSelection (ids);
    }
    else if (is ('D', ctrl))
        insertElements (selectionToPatch (selection), { 32.0f, 32.0f });
    else if (is ('V', ctrl))
    {
        if (const auto clip = readPerformanceClipboard())
        {
            // Moves the clip's top-left to the grid point nearest the viewport's centre. For a
            // centre at world (410, 290) that is (416, 288); a clip starting at (100, 40) is then
            // shifted by (316, 248).
            const auto target = snapToGrid (canvasToContent (viewport.getBounds().toFloat().getCentre())
                                            - contentOrigin.toFloat());
            insertElements (*clip, target - computePerformanceContentOrigin (*clip));
        }
    }
    else if ((key.getKeyCode() == juce::KeyPress::deleteKey
              || key.getKeyCode() == juce::KeyPress::backspaceKey)
             && plainMods == noMods && ! selection.empty())
        deleteSelection (selection);
    else if (is ('Z', ctrl))
    {
        // Closes the transaction of a running move or resize before the document's history moves.
        cancelInteraction();
        processor.getDocument().undo();
    }
    else if (is ('Z', ctrl | shift) || is ('Y', ctrl))
    {
        cancelInteraction();
        processor.getDocument().redo();
    }
    else
        return false;
    return true;
}

void PerformanceCanvas::visibilityChanged()
{
    // `isShowing` also takes the parents into account, so a canvas inside a hidden window counts
    // as hidden: gestures end, the picker closes and the meters stop asking for levels.
    if (! isShowing())
    {
        pinchTracker.reset();
        cancelInteraction();
        if (pickerCallOut != nullptr)
            pickerCallOut->dismiss();
    }
    setMetersActive (isShowing());
}
} // namespace nodewharf
