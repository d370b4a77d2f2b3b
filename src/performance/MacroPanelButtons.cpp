/*
 * Draws the panel's add tile, chevron buttons and reorder grips, and passes grip input on to the
 * panel. A grip knows just its slot and its focus flag: press, drag and release go to
 * beginReorder, dragReorder and dropReorder, and the panel holds the drag state. The paint methods
 * read toggle, focus and enabled state afresh on each call, so whatever changes one of these must
 * cause a repaint.
 */
#include "performance/MacroPanel.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{

// Turns a fraction from 0 to 1 into an 8-bit alpha: 0.12 gives 30.6, rounded to 31. Values outside
// that range would not fit the byte.
juce::uint8 alphaOf (float fraction)
{
    return (juce::uint8) juce::roundToInt (255.0f * fraction);
}

bool isEnabledWithParent (const juce::Component& c)
{
    const auto* parent = c.getParentComponent();
    return c.isEnabled() && (parent == nullptr || parent->isEnabled());
}
} // namespace

// Runs while the panel itself is still being constructed, so it may store the reference but not
// use the panel.
MacroPanel::RowsContainer::RowsContainer (MacroPanel& owner)
    : panel (owner)
{
}

MacroPanel::AddMacroButton::AddMacroButton()
    : MacroPanelButton<juce::Button> ("Add macro")
{
}

void MacroPanel::AddMacroButton::paintButton (juce::Graphics& g, bool highlightedByMouse, bool down)
{
    // The inset of 0.75 keeps the 1.25 wide bracket stroke inside the component; the max calls
    // keep a tiny button from getting a negative size.
    const juce::Rectangle<float> r { 0.75f, 0.75f, std::max (0.0f, (float) getWidth() - 1.5f),
                                     std::max (0.0f, (float) getHeight() - 1.5f) };
    const auto enabled = isEnabledWithParent (*this);
    const auto highlighted = enabled && (highlightedByMouse || down || isFocusHighlighted());
    if (highlighted)
    {
        g.setColour (ui::palette::accent.withAlpha (alphaOf (down ? 0.12f : 0.06f)));
        g.fillRoundedRectangle (r, 7.0f);
    }
    const auto colour = highlighted ? ui::palette::accent : ui::palette::dimText;
    g.setColour (colour.withAlpha (alphaOf (enabled ? 0.65f : 0.3f)));
    ui::drawCornerBrackets (g, r, 7.0f, 5.0f, 4.0f, juce::PathStrokeType (1.25f));
    // Adding the inset back gives the component's true centre: a width of 200 leaves 198.5, and
    // half of that plus 0.75 is 100.
    const auto cx = r.getWidth() * 0.5f + 0.75f, cy = r.getHeight() * 0.5f + 0.75f;
    g.setColour (colour.withAlpha (enabled ? (juce::uint8) 255 : alphaOf (0.4f)));
    g.drawLine (cx - 6.0f, cy, cx + 6.0f, cy, 2.0f);
    g.drawLine (cx, cy - 6.0f, cx, cy + 6.0f, 2.0f);
}

void MacroPanel::ParameterListButton::paintButton (juce::Graphics& g, bool highlightedByMouse, bool down)
{
    const auto w = std::max (0.0f, (float) getWidth() - 2.0f),
               h = std::max (0.0f, (float) getHeight() - 2.0f);
    // A text selects the header look, with a permanent background and frame. Without one, the
    // background appears only on highlight.
    const auto withText = getButtonText().isNotEmpty();
    const auto enabled = isEnabledWithParent (*this);
    const auto highlighted = highlightedByMouse || down || isFocusHighlighted();

    if (highlighted || withText)
    {
        g.setColour (
            highlighted ? ui::palette::tabFill
                        : ui::palette::sidePanelBackground.interpolatedWith (ui::palette::controlBase, 0.5f));
        g.fillRoundedRectangle (1.0f, 1.0f, w, h, 4.0f);
        if (withText)
        {
            const auto frame = isFocusHighlighted() ? ui::palette::accent : ui::palette::tabFill;
            g.setColour (enabled ? frame : frame.withMultipliedAlpha (0.5f));
            g.drawRoundedRectangle (1.5f, 1.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 4.0f,
                                    1.0f);
        }
    }

    auto chevron = highlighted ? ui::palette::brightText : ui::palette::dimText;
    if (! enabled)
        chevron = chevron.withMultipliedAlpha (0.4f);
    // With a text, the chevron sits at the right and the text ends 4 pixels before it. For a 96
    // wide button w is 94, t 78 and u 10, so the chevron is centred at 82 and the text runs from 9
    // to 73. On narrow buttons u shrinks with t and the text width stops at 0.
    const auto t = std::max (0.0f, w - 16.0f), u = std::min (t, 10.0f);
    const auto cx = withText ? t + 9.0f - u + u / 2.0f : w / 2.0f + 1.0f, cy = h / 2.0f + 1.0f;
    // An expanded list has d at -1, which puts the tip above the ends, so the chevron points up; a
    // collapsed one points down.
    const auto d = getToggleState() ? -1.0f : 1.0f;
    juce::Path path;
    path.startNewSubPath (cx - 5.0f, cy - 2.5f * d);
    path.lineTo (cx, cy + 2.5f * d);
    path.lineTo (cx + 5.0f, cy - 2.5f * d);
    g.setColour (chevron);
    g.strokePath (path,
                  juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (! withText)
        return;
    g.setFont (ui::makeLookAndFeelFont (getLookAndFeel(), 12.0f, juce::Font::plain));
    g.drawText (getButtonText(), juce::Rectangle<float> (9.0f, 1.0f, std::max (0.0f, t - u - 4.0f), h),
                juce::Justification::centredLeft, false);
}

MacroPanel::ReorderGrip::ReorderGrip (MacroPanel& owner, int slotToMove)
    : panel (owner)
    , slot (slotToMove)
{
    setComponentID ("macroReorder" + juce::String (slot + 1));
    setTooltip ("Drag to reorder. On a touch screen, hold briefly before dragging.");
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setRepaintsOnMouseActivity (true);
    // Needed for keyPressed to receive keys and for addMacro to hand over the focus.
    setWantsKeyboardFocus (true);
}

void MacroPanel::ReorderGrip::mouseDown (const juce::MouseEvent& e)
{
    panel.beginReorder (slot, e);
}

void MacroPanel::ReorderGrip::mouseDrag (const juce::MouseEvent& e)
{
    panel.dragReorder (e);
}

void MacroPanel::ReorderGrip::mouseUp (const juce::MouseEvent& e)
{
    panel.dropReorder (e);
}

bool MacroPanel::ReorderGrip::keyPressed (const juce::KeyPress& key)
{
    if (panel.isReorderActive())
    {
        // During a drag Escape alone is used, to cancel it. Other keys return false and travel on
        // to the parent, so Up and Down cannot move a row in the middle of a drag.
        if (key != juce::KeyPress::escapeKey)
            return false;
        panel.endReorder();
        return true;
    }
    return panel.moveMacroByKey (slot, key);
}

void MacroPanel::ReorderGrip::focusGained (FocusChangeType cause)
{
    // A direct focus change keeps the flag, because addMacro sets it just before grabbing the
    // focus. Tab sets it and a mouse click clears it.
    if (cause != focusChangedDirectly)
        focusVisible = cause == focusChangedByTabKey;
    repaint();
}

void MacroPanel::ReorderGrip::focusLost (FocusChangeType)
{
    // paint tests this flag without asking who holds the focus, so it must be cleared here or the
    // active look would remain.
    focusVisible = false;
    repaint();
}

void MacroPanel::ReorderGrip::paint (juce::Graphics& g)
{
    const auto gx = (float) getWidth() / 2.0f + 6.0f, gy = (float) getHeight() / 2.0f;
    const auto bh = (float) getHeight() - 2.0f;
    // The flag that stops the viewport from scrolling under a drag also serves as the sign of an
    // active grip.
    const auto active = getViewportIgnoreDragFlag() || focusVisible;
    const auto hovered = isMouseOver();
    if (active || hovered)
    {
        g.setColour (ui::palette::brightText.withAlpha (alphaOf (active ? 0.12f : 0.07f)));
        g.fillRoundedRectangle (gx - 12.0f, gy - bh / 2.0f, 24.0f, bh, 5.0f);
    }
    g.setColour (active ? ui::palette::accent : hovered ? ui::palette::brightText : ui::palette::dimText);
    // Two columns of three dots, 5 pixels apart, around a centre 6 pixels right of the middle: a
    // 42 wide grip has them at x 24.5 and 29.5.
    for (const auto dx : { -2.5f, 2.5f })
        for (const auto dy : { -5.0f, 0.0f, 5.0f })
            g.fillEllipse (juce::Rectangle<float> (2.5f, 2.5f).withCentre ({ gx + dx, gy + dy }));
}
} // namespace nodewharf
