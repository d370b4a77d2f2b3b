/*
 * Draws the framework's widgets in its light style and answers JUCE's questions about fonts, sizes
 * and menu placement. The constructor loads a colour table into the look-and-feel, and the drawing
 * methods read those colours back by id, some through the component so that its own override wins.
 * Text goes through the embedded typefaces, except that labels are first checked for Japanese,
 * Korean or Chinese characters. Tooltips are measured and painted through one shared layout, so
 * both steps must keep using it. The corner glyph is the one thing cached in the object between
 * calls.
 */
#include "framework/lookandfeel/TorvelLookAndFeel.h"

#include "framework/lookandfeel/CjkFallback.h"
#include "framework/lookandfeel/ColourMaths.h"
#include "framework/lookandfeel/TorvelPalette.h"
#include "framework/lookandfeel/TorvelTypefaces.h"

#include <framework/resources/BinaryData.h>

namespace torvel
{
namespace
{
// About 30 percent of 255; this replaces the alpha of the menu text colour rather than multiplying
// it.
constexpr juce::uint8 separatorAlpha = 76;
constexpr juce::uint8 cornerRestingAlpha = 76;

juce::Font regularFont (float height)
{
    return makeEmbeddedFont (height, juce::Font::plain);
}

juce::Font boldFont (float height)
{
    return makeEmbeddedFont (height, juce::Font::bold);
}

struct TableColour
{
    // The table stores addresses, and the colours are read only when a look-and-feel is
    // constructed, so building the table doesn't depend on the palette being initialised first.
    int id;
    const juce::Colour* colour;
};

// clang-format off
const TableColour colourTable[] = {
    { juce::PopupMenu::backgroundColourId,             &juce::Colours::transparentBlack },
    { juce::PopupMenu::textColourId,                   &lightText },
    { juce::PopupMenu::highlightedBackgroundColourId,  &lightMenuFill },
    { juce::PopupMenu::highlightedTextColourId,        &lightMenuHighlightedText },
    { juce::PopupMenu::headerTextColourId,             &lightText },
    { juce::Label::textColourId,                       &lightText },
    { juce::Label::textWhenEditingColourId,            &lightText },
    { juce::ComboBox::textColourId,                    &lightMenuFill },
    { juce::ComboBox::arrowColourId,                   &lightMenuFill },
    { juce::BubbleComponent::backgroundColourId,       &lightBubbleFill },
    { juce::BubbleComponent::outlineColourId,          &lightPanelOutline },
    { juce::TooltipWindow::backgroundColourId,         &lightMenuFill },
    { juce::TooltipWindow::textColourId,               &lightText },
    { juce::TextButton::buttonColourId,                &textButtonFill },
    { juce::TextButton::buttonOnColourId,              &buttonOnFill },
    { juce::TextButton::textColourOffId,               &buttonOffText },
    { juce::TextButton::textColourOnId,                &lightText },
    { juce::ToggleButton::textColourId,                &lightText },
    { juce::ToggleButton::tickColourId,                &lightText },
    { juce::TextEditor::backgroundColourId,            &juce::Colours::transparentBlack },
    { juce::TextEditor::textColourId,                  &lightText },
    { juce::TextEditor::outlineColourId,               &juce::Colours::transparentBlack },
    { juce::TextEditor::focusedOutlineColourId,        &juce::Colours::transparentBlack },
    { juce::TextEditor::highlightColourId,             &textHighlight },
    { juce::TextEditor::highlightedTextColourId,       &highlightedText },
    { juce::CaretComponent::caretColourId,             &caret },
    { juce::ScrollBar::thumbColourId,                  &textHighlight },
    { juce::ListBox::backgroundColourId,               &juce::Colours::transparentBlack },
    { juce::ListBox::textColourId,                     &lightText },
    { juce::Slider::thumbColourId,                     &sliderThumb },
    { juce::Slider::trackColourId,                     &sliderTrack },
    { juce::Slider::backgroundColourId,                &sliderBackground },
};
// clang-format on
} // namespace

TorvelLookAndFeel::TorvelLookAndFeel()
{
    setUsingNativeAlertWindows (true);
    // Runs after the LookAndFeel_V4 constructor and overwrites its defaults. An id missing from
    // the table, such as TooltipWindow::outlineColourId, keeps the base class's colour.
    for (const auto& entry : colourTable)
        setColour (entry.id, *entry.colour);
}

TorvelLookAndFeel::~TorvelLookAndFeel() = default;

int TorvelLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    // Uses the thinner dimension, so it works for both orientations: a bar 8 wide and 200 high
    // gets a thumb of at least 16.
    return 2 * juce::jmin (bar.getWidth(), bar.getHeight());
}

juce::Typeface::Ptr TorvelLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto& name = font.getTypefaceName();
    // The CJK fallback names don't match here, so those fonts reach the base class and resolve to
    // system typefaces.
    if (name == juce::Font::getDefaultSansSerifFontName() || name == "TorvelKnob")
        return font.getStyleFlags() == juce::Font::bold ? getBoldTypeface() : getRegularTypeface();
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

void TorvelLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour, bool highlighted,
                                              bool down)
{
    // Scales the alpha the fill already has: 128 becomes 115 when enabled and 64 when disabled.
    auto base = withAlphaScaled (backgroundColour, button.isEnabled() ? 0.9f : 0.5f);
    if (highlighted)
        base = base.darker (0.15f);
    // Looked up on the look-and-feel, not on the button, so a button's own text colour doesn't
    // change its outline.
    auto outline = findColour (juce::TextButton::textColourOffId);
    if (down)
        outline = outline.darker (0.2f);

    // With the 0.5 offset below, this keeps the 1-wide stroke inside the bounds: a button 100 wide
    // gets a path from 0.5 to 99.5 and a stroke from 0 to 100.
    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    juce::Path shape;
    // A corner is round only if neither side meeting there is connected. A button connected on its
    // right keeps its left corners round and has square right ones, so neighbours join flush.
    shape.addRoundedRectangle (0.5f, 0.5f, w, h, 6.0f, 6.0f, ! (left || top), ! (right || top),
                               ! (left || bottom), ! (right || bottom));
    g.setColour (base);
    g.fillPath (shape);
    g.setColour (outline);
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}

juce::Font TorvelLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return regularFont (16.0f);
}

void TorvelLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    auto colour = button.findColour (juce::TextButton::textColourOnId);
    if (! button.isEnabled())
        colour = withAlphaScaled (colour, 0.5f);
    g.setColour (colour);

    const auto w = button.getWidth(), h = button.getHeight();
    // A 100 by 24 button gets yIndent 4 and indent 24 / 8 + 2 = 5, leaving 90 by 16 for the text.
    // Below a height of 8 the vertical indent shrinks to about half the height, so the text height
    // doesn't go far below zero.
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.5f));
    const auto indent = juce::jmin (juce::jmin (w, h) / 8 + 2, juce::roundToInt (font.getHeight()));
    g.drawText (button.getButtonText(), indent, yIndent, w - 2 * indent, h - 2 * yIndent,
                juce::Justification::centred, true);
}

void TorvelLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                          bool down)
{
    const auto w = button.getWidth(), h = button.getHeight();
    if (button.hasKeyboardFocus (true))
    {
        // The colour table makes this transparent, so the focus rectangle shows only where another
        // colour has been set for the button.
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, w, h, 1);
    }

    // The box stops growing with the button at size 14. A height of 24 gives a tick of 15.4 placed
    // at y 4.3; a height of 16 gives size 12 and a tick of 13.2.
    const auto size = juce::jmin ((float) h * 0.75f, 14.0f);
    const auto tick = 1.1f * size;
    drawTickBox (g, button, 4.0f, ((float) h - tick) * 0.5f, tick, tick, button.getToggleState(),
                 button.isEnabled(), highlighted, down);

    auto colour = button.findColour (juce::ToggleButton::textColourId);
    if (! button.isEnabled())
        colour = withAlphaScaled (colour, 0.5f);
    g.setColour (colour);
    g.setFont (regularFont (16.0f));
    const auto tickWidth = (int) tick;
    // The text starts 5 after the box's width and ends 2 before the right edge: with tickWidth 15
    // it runs from 20 to w - 2. It may wrap to 10 lines.
    g.drawFittedText (button.getButtonText(), tickWidth + 5, 0, w - tickWidth - 7, h,
                      juce::Justification::centredLeft, 10);
}

void TorvelLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                     bool ticked, bool, bool, bool)
{
    // The circle takes 70 percent of the box: a 15.4 box gives a diameter of 10.78. The shifts by
    // -2 and +0.5 tune its place beside the text.
    const auto d = 0.7f * w;
    const juce::Rectangle<float> circle (x - 2.0f, y + (h - d) * 0.5f + 0.5f, d, d);
    g.setColour (findColour (juce::ToggleButton::textColourId));
    g.drawEllipse (circle, 1.0f);
    if (ticked)
    {
        g.setColour (findColour (juce::ToggleButton::tickColourId));
        // Leaves a ring of 3 around the dot. For circles under 6 across, the inset stops at half
        // the diameter and the dot becomes empty.
        g.fillEllipse (circle.reduced (juce::jmin (3.0f, d * 0.5f)));
    }
}

void TorvelLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const juce::Rectangle<float> body (0.0f, 0.0f, (float) width, (float) height);
    // The table keeps PopupMenu::backgroundColourId transparent, so the body borrows the highlight
    // colour. Highlighted items stand out from it only through menuHighlightDarkening and their
    // text colour.
    g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId).withAlpha (menuOpacity));
    g.fillRoundedRectangle (body, 2.0f);
    g.setColour (lightPanelOutline);
    g.drawRoundedRectangle (body, 2.0f, 1.0f);
}

void TorvelLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                           bool hasSubMenu, const juce::String& text,
                                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                           const juce::Colour* textColour)
{
    const auto font = getPopupMenuFont();
    g.setFont (font);
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        const auto height = juce::jmax (h, 0);
        // Centres a line of 1 in the row: a height of 9 gives k = 4. For a height of 0 both k and
        // the line's height are 0, so nothing is drawn.
        const auto k = juce::jmin (height, juce::roundToInt ((float) height * 0.5f - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (separatorAlpha));
        g.fillRect (x + 5, y + k, juce::jmax (w - 10, 0), juce::jmin (1, height - k));
        return;
    }

    const auto rx = x + 1, ry = y + 1;
    const auto rw = juce::jmax (w - 2, 0), rh = juce::jmax (h - 2, 0);
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (isHighlighted)
    {
        // Each item paints in its own coordinates, so the highlight sits at the item's origin.
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId)
                         .darker (menuHighlightDarkening)
                         .withAlpha (menuOpacity));
        // Leaves equal margins: an item of 200 by 24 has rw 198 and rh 22, so the fill spans 5 to
        // 195 across and 3 to 21 down.
        g.fillRoundedRectangle (5.0f, 3.0f, (float) (rw - 8), (float) (rh - 4), 3.0f);
        // Replaces the item's own textColour as well, so a custom colour shows only while the item
        // isn't highlighted.
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    // The tick, the arrow, the icon (which takes the current colour) and the texts are dimmed together.
    if (! isActive)
        colour = colour.withMultipliedAlpha (0.3f);
    g.setColour (colour);

    // Reserves a square column on the left for the icon or tick, even when the item has neither,
    // so texts line up. For a 200 by 24 item at the origin it is 22 wide, contentX is 23 and
    // remaining is 176.
    const auto iconSize = juce::jmin (rw, rh);
    const auto contentX = rx + iconSize;
    auto remaining = rw - iconSize;

    // The icon takes precedence: a ticked item that has an icon shows no dot.
    if (icon != nullptr)
    {
        // For the 200 by 24 item this is a 14 by 14 area at (9, 5). Larger icons are reduced to
        // fit, smaller ones keep their size.
        const juce::Rectangle<float> iconArea ((float) (x + 9), (float) (y + 5),
                                               (float) juce::jmax (iconSize - 8, 0),
                                               (float) juce::jmax (rh - 8, 0));
        icon->drawWithin (g, iconArea,
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        // Measured from the item's origin, like the highlight. With iconSize and rh at 22 and no
        // tickOffsetY, the dot covers 14 to 20 across and 8 to 14 down.
        const auto dotX = (float) juce::jmax (iconSize - 2, 0) * 0.5f + 4.0f;
        const auto dotY = (float) juce::jmax (rh - 2, 0) * 0.5f - 2.0f + tickOffsetY;
        g.fillEllipse (dotX, dotY, 6.0f, 6.0f);
    }

    if (hasSubMenu)
    {
        const auto a = 0.65f * font.getAscent();
        // Limited to the space left, so remaining can't go negative when it is subtracted below.
        const auto arrowWidth = juce::jmin (remaining, (int) a);
        const auto ax = (float) (contentX + remaining - arrowWidth - 5);
        const auto cy = (float) ry + (float) rh * 0.5f;
        juce::Path arrow;
        arrow.addTriangle (ax, cy - a * 0.5f, ax, cy + a * 0.5f, ax + 0.6f * a, cy);
        g.fillPath (arrow);
        remaining -= arrowWidth;
    }

    // Allows for the 7 before the text plus 2 at the right edge, without going below zero. In the
    // example without an arrow, 167 is left and the text runs from 30 to 197.
    remaining -= juce::jmin (remaining, 9);
    // One line only; a minimum scale of 0 makes JUCE use its default limit for squeezing the text
    // before it shortens it.
    g.drawFittedText (text, juce::roundToInt ((float) contentX + 7.0f), y, remaining, rh,
                      juce::Justification::centredLeft, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        // Three quarters of the menu font, so 12 high. The shortcut is right-aligned in the same
        // rectangle as the item text.
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (menuOpacity));
        g.drawText (
            shortcutKeyText,
            juce::Rectangle<float> ((float) contentX + 7.0f, (float) y, (float) remaining, (float) rh),
            juce::Justification::centredRight, true);
    }
}

void TorvelLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                    const juce::String& sectionName)
{
    g.setFont (boldFont (16.0f));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    // Bottom-aligned in the upper 80 percent of the row: a header 30 high puts its text at the
    // bottom of the first 24, leaving a gap of 6 before the next item.
    g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16,
                      (int) ((float) area.getHeight() * 0.8f), juce::Justification::bottomLeft, 1);
}

// Tooltips use this font too, so a change here also alters their wrapping and size.
juce::Font TorvelLookAndFeel::getPopupMenuFont()
{
    return regularFont (16.0f).withExtraKerningFactor (0.01f);
}

// Deliberately empty override: a menu too tall to fit shows no scroll arrows.
void TorvelLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics&, int, int, bool) {}

int TorvelLookAndFeel::getDefaultMenuBarHeight()
{
    return 24;
}

juce::Component* TorvelLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // The target's parent wins over the parent named in the options, so the menu opens as a child
    // inside it. If both are null, JUCE gives the menu a desktop window of its own.
    if (auto* target = options.getTargetComponent())
        if (auto* parent = target->getParentComponent())
            return parent;
    return options.getParentComponent();
}

int TorvelLookAndFeel::getPopupMenuBorderSize()
{
    return 2;
}

// Paints no background, outline or arrow; the box's text comes from the label that
// positionComboBoxText places.
void TorvelLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

juce::Font TorvelLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return regularFont (box.getName() == "presetBox" ? 16.0f : 14.0f).withExtraKerningFactor (0.01f);
}

void TorvelLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Reserves no room for an arrow, since none is drawn. The label's height also sets the height
    // of the menu items in getOptionsForComboBoxPopupMenu.
    label.setBounds (1, 1, box.getWidth(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.repaint();
}

juce::PopupMenu::Options TorvelLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box,
                                                                            juce::Label& label)
{
    // Naming the box as target makes getParentComponentForMenuOptions host the menu in the box's
    // parent. A box 26 high has a label of 24, so its items are 24 high; one column keeps long
    // lists scrolling instead of spreading sideways.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (label.getHeight());
}

juce::Font TorvelLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto font = label.getFont();
    // Checked before the name rule, so a "pluginName" label with CJK text keeps its own font size
    // instead of getting the bold 27.
    if (const auto script = detectCjkScript (label.getText()); script != CjkScript::none)
        return makeCjkFallbackFont (font, script);
    if (label.getName() == "pluginName")
        return boldFont (27.0f).withExtraKerningFactor (0.01f);
    // Carries over the typeface and the size in points only; kerning and horizontal scale return
    // to their defaults, while the CJK branch above copies them.
    return juce::Font (getTypefaceForFont (font)).withPointHeight (font.getHeightInPoints());
}

juce::Font TorvelLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return regularFont (14.0f).withExtraKerningFactor (0.01f);
}

void TorvelLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool)
{
    // Parsed once and then reused. If parsing fails the pointer stays null, nothing is drawn and
    // the next call tries again.
    if (cornerGlyph == nullptr)
        cornerGlyph =
            juce::Drawable::createFromImageData (BinaryData::corner_svg, (size_t) BinaryData::corner_svgSize);
    if (cornerGlyph == nullptr)
        return;

    // Work on a copy, because replaceColour changes the drawable: once its black had been replaced
    // in the cached glyph, later calls would find no black and couldn't switch between the resting
    // and hover greys.
    auto glyph = cornerGlyph->createCopy();
    // Leaves a margin of 2 on each side, so a 20 by 20 corner stretches the glyph to 16 by 16. At
    // 4 or less in either direction the glyph keeps its own size.
    if (w - 4 > 0 && h - 4 > 0)
        glyph->setTransformToFit ({ 2.0f, 2.0f, (float) (w - 4), (float) (h - 4) },
                                  juce::RectanglePlacement::stretchToFit);
    auto grey = cornerGrey;
    if (! isMouseOver)
        grey = grey.withAlpha (cornerRestingAlpha);
    glyph->replaceColour (juce::Colours::black, grey);
    glyph->draw (g, 1.0f);
}

// Empty override, so resizable windows get no frame from this look-and-feel.
void TorvelLookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) {}

juce::TextLayout TorvelLookAndFeel::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.append (text, getPopupMenuFont(), colour);
    juce::TextLayout layout;
    // The 400 limit has to be the same for measuring and painting, or the lines would break
    // differently from the box made for them.
    layout.createLayoutWithBalancedLineLengths (string, 400.0f);
    return layout;
}

juce::Rectangle<int> TorvelLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> mouse,
                                                          juce::Rectangle<int> parentArea)
{
    // Only the size is used, so the colour passed here has no effect.
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    // Adds 9 on each side, and 4.5 above and below in the next line; the cast drops fractions, so
    // a text 120.6 wide gives 138.
    const auto w = (int) (layout.getWidth() + 18.0f);
    const auto h = (int) (layout.getHeight() + 9.0f);
    // Puts the tip on the roomier side of the mouse. In a parent from 0 to 800 with w 138, a mouse
    // at 500 gives 500 - 138 - 12 = 350 and one at 300 gives 324. A mouse exactly at the centre
    // counts as left, and likewise as above in the next line.
    const auto x = mouse.x > parentArea.getX() + parentArea.getWidth() / 2 ? mouse.x - w - 12 : mouse.x + 24;
    const auto y = mouse.y > parentArea.getY() + parentArea.getHeight() / 2 ? mouse.y - h - 6 : mouse.y + 6;
    // Shifts the tip back inside the parent where needed, and shrinks it if it is larger than the
    // parent.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void TorvelLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<float> box (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    // Inset by half the line's width so the whole stroke stays within the tooltip.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0),
                            3.0f, 1.0f);
    // The centred justification shares the padding added by getTooltipBounds evenly around the
    // text.
    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId)).draw (g, box);
}
} // namespace torvel
