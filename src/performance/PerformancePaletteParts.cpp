/*
 * Paints the palette's search field, section headers and tiles and turns their mouse and touch
 * input into actions. A header click toggles the section and has the palette lay the list out
 * again; tiles report through the palette's `onTileDrag` and `onElementChosen`. Since a finger
 * also scrolls the list, headers and tiles first ask `viewportScrollsFor` whether a drag could be
 * a scroll. Each press starts from fresh gesture state, set in `mouseDown` and read until the
 * release.
 */
#include "performance/PerformancePaletteParts.h"

#include "document/PerformanceElements.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"
#include "performance/PerformanceElementPainters.h"

namespace nodewharf
{
namespace
{
// In pixels: a finger may wander up to `touchSlop` and still count as a tap, while a mouse drags a
// tile out from `dragThreshold` on.
constexpr int touchSlop = 8, dragThreshold = 6;
// Fixed linear levels, about -20 and -27 dBFS, so meters and lights look alive in the previews and
// the two channels differ.
constexpr float previewLeftLevel = 0.1f, previewRightLevel = 0.045f;
// The preview box starts 9 px into the tile and is at most 76 px wide, so it ends at 85 and leaves
// 7 px before the caption.
constexpr float previewMaxWidth = 76.0f, sideWidth = 22.0f, captionLeft = 92.0f;
constexpr float disabledOpacity = 0.4f;

/** Dismisses the call-out the component sits in, if any. */
void dismissCallOut (juce::Component& component)
{
    if (auto* callOut = component.findParentComponentOfClass<juce::CallOutBox>())
        callOut->dismiss();
}
} // namespace

// Adds the prompt for the case of an empty field that has the focus; all other cases are left to
// the base class.
void PerformancePalette::SearchEditor::paintOverChildren (juce::Graphics& g)
{
    juce::TextEditor::paintOverChildren (g);
    if (! getText().isEmpty() || ! hasKeyboardFocus (false))
        return;
    g.setColour (ui::palette::dimText);
    g.setFont (getFont());
    g.drawText (getTextToShowWhenEmpty(),
                juce::Rectangle<int> (2, 0, juce::jmax (0, getWidth() - 2), getHeight()),
                juce::Justification::centredLeft, true);
}

// The palette lights the search frame while the field has the focus.
void PerformancePalette::SearchEditor::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);
    if (auto* parent = getParentComponent())
        parent->repaint();
}

void PerformancePalette::SearchEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    if (auto* parent = getParentComponent())
        parent->repaint();
}

// The name is also the key by which `applySearchFilter` finds the section's tiles, so it must
// equal the section text of their rows.
PerformancePalette::Section::Section (PerformancePalette& owner, const juce::String& name)
    : juce::Button (name)
    , palette (&owner)
{
    setComponentID ("performanceCategory-" + name);
    setTitle (name);
    // The button flips its toggle state before `onClick` runs, so the filter already sees the new
    // state.
    setClickingTogglesState (true);
    setToggleState (name == "Panels", juce::dontSendNotification);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    onClick = [this] { palette->applySearchFilter (false); };
}

void PerformancePalette::Section::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (isMouseOver)
    {
        g.setColour (ui::palette::brightText.withAlpha ((juce::uint8) 9));
        g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f), 4.0f);
    }
    if (w > 8.0f)
    {
        g.setColour (ui::palette::outline);
        g.fillRect (4.0f, h - 1.0f, w - 8.0f, 1.0f);
    }
    juce::Path triangle;
    // The triangle points down for an open section, also when only a search holds it open, and
    // right for a folded one.
    if (forceExpanded || getToggleState())
        triangle.addTriangle (9.0f, 16.0f, 19.0f, 16.0f, 14.0f, 22.0f);
    else
        triangle.addTriangle (11.0f, 13.0f, 17.0f, 19.0f, 11.0f, 25.0f);
    g.setColour (ui::palette::dimText);
    g.fillPath (triangle);

    // The name ends 29 px before the right edge and the count starts 27 px before it, so a long
    // name cannot run into the number.
    ui::drawLabelText (g, getName(), { 28.0f, 0.0f, w - 57.0f, 38.0f }, 13.0f, ui::palette::brightText,
                       juce::Justification::centredLeft, juce::Font::bold);
    ui::drawLabelText (g, juce::String (count), { w - 27.0f, 0.0f, 20.0f, 38.0f }, 12.0f,
                       ui::palette::dimText, juce::Justification::centredRight, juce::Font::plain);
}

void PerformancePalette::Section::mouseDown (const juce::MouseEvent& e)
{
    dragged = false;
    juce::Button::mouseDown (e);
}

// Once a touch has moved more than 8 px it counts as a scroll for the rest of the press, even if
// the finger comes back. The button is then set to its normal state and no longer sees the drag,
// so it does not look pressed.
void PerformancePalette::Section::mouseDrag (const juce::MouseEvent& e)
{
    if (palette->viewportScrollsFor (e.source) && e.getDistanceFromDragStart() > touchSlop)
        dragged = true;
    if (dragged)
        setState (buttonNormal);
    else
        juce::Button::mouseDrag (e);
}

void PerformancePalette::Section::mouseUp (const juce::MouseEvent& e)
{
    // Leaving out the base class drops the click, so scrolling the list by a header does not fold
    // its section. The viewport is asked as well, as it may be scrolling before the header's own
    // limit is passed.
    if (dragged || (palette->viewportScrollsFor (e.source) && palette->viewport.isCurrentlyScrollingOnDrag()))
        setState (buttonNormal);
    else
        juce::Button::mouseUp (e);
}

PerformancePalette::Tile::Tile (PerformancePalette& owner, const PerformancePaletteRow& paletteRow)
    : kind (paletteRow.kind)
    , palette (&owner)
    , row (paletteRow)
{
    setComponentID ("performancePalette-" + performanceElementKindName (kind));
    setTitle (paletteRow.displayName);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

// Sideways means dragging out, anything else scrolling. An offset of (6, 5) rounds to a distance
// of 8 and stays undecided; (12, 5) drags out; (10, 10) scrolls, because a tie goes to the list. A
// list already on the move also makes it a scroll.
PerformancePalette::Tile::Gesture PerformancePalette::Tile::decideTouchGesture (juce::Point<int> offset,
                                                                                bool listScrolling)
{
    if (juce::roundToInt (offset.toFloat().getDistanceFromOrigin()) <= touchSlop)
        return undecided;
    return listScrolling || std::abs (offset.y) >= std::abs (offset.x) ? scroll : dragOut;
}

// Fits the preview into a box with 6 px of padding inside the tile's frame, which itself lies 3 px
// in. A tile 64 px high leaves 46 px for the box.
juce::Rectangle<float> PerformancePalette::Tile::previewBounds (PerformanceElementKind kind, int width,
                                                                int height)
{
    const auto w = (float) juce::jmax (0, width - 6), h = (float) juce::jmax (0, height - 6);
    const auto boxWidth = juce::jmin (previewMaxWidth, juce::jmax (0.0f, w - 12.0f));
    const auto boxHeight = juce::jmax (0.0f, h - 12.0f);
    auto previewWidth = sideWidth, previewHeight = boxHeight;
    // Sides are drawn as a strip 22 px wide over the full box height; other kinds keep the
    // proportions of their default size, neither dimension of which may be zero. A size of 200 x
    // 100 in a box of 76 x 46 is scaled by 0.38 to 76 x 38.
    if (! ui::isPerformanceSideKind (kind))
    {
        const auto size = getPerformanceElementDefaultSize (kind);
        const auto scale = juce::jmin (boxHeight / size.height, boxWidth / size.width);
        previewWidth = size.width * scale;
        previewHeight = size.height * scale;
    }
    return { (boxWidth - previewWidth) / 2.0f + 9.0f, (boxHeight - previewHeight) / 2.0f + 9.0f, previewWidth,
             previewHeight };
}

void PerformancePalette::Tile::paint (juce::Graphics& g)
{
    const auto w = (float) juce::jmax (0, getWidth() - 6), h = (float) juce::jmax (0, getHeight() - 6);
    const auto disabled = ! isEnabled();
    // The layer fades the finished tile as a whole, so overlapping parts do not show through each
    // other. It must be closed by the matching call at the end.
    if (disabled)
        g.beginTransparencyLayer (disabledOpacity);

    const auto hovered = isMouseOver (true);
    const auto background =
        hovered ? ui::palette::sidePanelBackground.brighter (0.06f) : ui::palette::sidePanelBackground;
    g.setColour (background);
    g.fillRoundedRectangle (3.0f, 3.0f, w, h, 4.0f);
    g.setColour (hovered ? ui::palette::accent.withAlpha ((juce::uint8) 128)
                         : ui::palette::outline.withAlpha ((juce::uint8) 166));
    g.drawRoundedRectangle (3.5f, 3.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 4.0f, 1.0f);

    ui::paintPerformanceElement (g, kind, previewBounds (kind, getWidth(), getHeight()), previewLeftLevel,
                                 previewRightLevel, {}, isLabelElementKind (kind) ? "Aa" : "Label");

    g.setColour (ui::palette::brightText);
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    // Ends 5 px before the right edge of the tile's body: with a tile width of 260 the caption
    // runs from 92 to 252.
    const auto captionWidth = juce::jmax (0.0f, juce::jmax (0.0f, w + 3.0f - captionLeft) - 5.0f);
    // A name may wrap onto two lines; the scale of 1 forbids squeezing the letters.
    g.drawFittedText (row.displayName,
                      juce::Rectangle<float> (captionLeft, 3.0f, captionWidth, h).toNearestInt(),
                      juce::Justification::centredLeft, 2, 1.0f);

    if (disabled)
        g.endTransparencyLayer();
}

void PerformancePalette::Tile::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void PerformancePalette::Tile::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void PerformancePalette::Tile::mouseDown (const juce::MouseEvent&)
{
    gesture = undecided;
    // Gives the press back to the viewport, in case an earlier drag had taken it away.
    setViewportIgnoreDragFlag (false);
}

void PerformancePalette::Tile::mouseDrag (const juce::MouseEvent& e)
{
    if (palette->mode == pickerMode)
        return;
    if (palette->viewportScrollsFor (e.source))
    {
        // Decided once per press: after that a scroll cannot turn into a drag or the other way
        // round.
        if (gesture == undecided)
        {
            gesture = decideTouchGesture (e.getOffsetFromDragStart(),
                                          palette->viewport.isCurrentlyScrollingOnDrag());
            // From here on the viewport ignores the finger, so the list does not scroll while the
            // tile is dragged out.
            if (gesture == dragOut)
                setViewportIgnoreDragFlag (true);
        }
        // Until a touch has said what it is, it neither scrolls here nor drags out.
        if (gesture != dragOut)
            return;
    }
    // The callback runs for each drag event past the threshold, not once per press, so a handler
    // has to cope with repeated calls.
    if (isEnabled() && e.mods.isLeftButtonDown() && e.getDistanceFromDragStart() >= dragThreshold
        && palette->onTileDrag)
        palette->onTileDrag (*this, e);
}

void PerformancePalette::Tile::mouseUp (const juce::MouseEvent& e)
{
    // Comes before the early return, so the flag is cleared however the press ended.
    setViewportIgnoreDragFlag (false);
    // Only a plain click in picker mode chooses: a press that turned into a drag, such as a touch
    // scroll, or that ended outside the tile is ignored.
    if (palette->mode != pickerMode || ! isEnabled() || ! e.mods.isLeftButtonDown()
        || e.mouseWasDraggedSinceMouseDown() || ! getLocalBounds().contains (e.getPosition()))
        return;
    // The call-out and the palette with it may be gone by the time the choice runs.
    auto chosen = palette->onElementChosen;
    const auto chosenKind = kind;
    dismissCallOut (*this);
    if (chosen)
        chosen (chosenKind);
}

// In drag mode a single tap does nothing and a mouse double click is ignored. The gesture must
// still be undecided, so a second tap that moved beyond the slop chooses nothing.
void PerformancePalette::Tile::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (palette->mode == dragMode && isEnabled() && e.source.isTouch() && e.mods.isLeftButtonDown()
        && gesture == undecided && palette->onElementChosen)
        palette->onElementChosen (kind);
}
} // namespace nodewharf
