/*
 * Places and paints a hint card whose title is the text up to the first line break and whose
 * detail is the rest. The window is a child of the canvas and stores the anchor rectangle; its
 * look-and-feel reads that by reference, so the anchor has to be set before the bounds are
 * computed. Measuring and drawing split the text in the same way, and the padding used for
 * measuring must match the insets used for drawing.
 */
#include "canvas/SocketTooltip.h"

#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf
{
namespace
{
const juce::Colour cardColour = ui::palette::controlBase, titleColour = ui::palette::brightText,
                   detailColour = ui::palette::dimText;
constexpr float cornerSize = 6.0f, titleLineHeight = 16.0f;
constexpr int textLeft = 13, textTop = 7;

/** Each channel c becomes 255 - (255 - c) / 1.13; alpha kept. */
juce::Colour borderColour()
{
    const auto base = ui::palette::tabFill;
    // A channel of 30 becomes 55: 225 / 1.13 is 199.1, and the cast cuts 55.9 down. A channel of
    // 255 stays as it is.
    const auto lift = [] (juce::uint8 c) { return (juce::uint8) (255.0 - (255.0 - c) / 1.13); };
    return juce::Colour (lift (base.getRed()), lift (base.getGreen()), lift (base.getBlue()),
                         base.getAlpha());
}

// Later line breaks stay in the detail. Without any, the detail is empty and the card gets its
// one-line height.
std::pair<juce::String, juce::String> splitTip (const juce::String& text)
{
    const auto lineBreak = text.indexOfChar ('\n');
    if (lineBreak < 0)
        return { text, {} };
    return { text.substring (0, lineBreak), text.substring (lineBreak + 1) };
}
} // namespace

SocketTooltipLookAndFeel::SocketTooltipLookAndFeel (const juce::Rectangle<int>& anchorToFollow)
    : anchor (anchorToFollow)
    , titleFont (torvel::makeEmbeddedFont (13.0f, juce::Font::bold))
    , detailFont (torvel::makeEmbeddedFont (11.5f, juce::Font::plain))
{
}

SocketTooltipLookAndFeel::~SocketTooltipLookAndFeel() = default;

juce::Rectangle<int> SocketTooltipLookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int>,
                                                                 juce::Rectangle<int> parentArea)
{
    const auto [title, detail] = splitTip (text);
    const auto titleWidth = (int) std::ceil (titleFont.getStringWidthFloat (title));
    const auto detailWidth = (int) std::ceil (detailFont.getStringWidthFloat (detail));
    const auto height = detail.isNotEmpty() ? twoLineHeight : oneLineHeight;
    // drawTooltip takes the same 26 off again, 6 for the card's inset and 20 around the text, so a
    // text 100 wide gets a card of 126 and is not cut short.
    const auto width = std::max (titleWidth, detailWidth) + sidePadding;
    // With a one-line card and a parent starting at 0, an anchor at y 50 puts the card at 50 - 30
    // - 7 = 13. An anchor at y 20 would give -17, so the card goes below it.
    auto y = anchor.getY() - height - gapToAnchor;
    if (y < parentArea.getY())
        y = anchor.getBottom() + gapToAnchor;
    const auto x = anchor.getCentreX() - width / 2;
    return juce::Rectangle<int> (x, y, width, height).constrainedWithin (parentArea);
}

void SocketTooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int w, int h)
{
    const auto innerWidth = w < 7 ? 0 : w - 6, innerHeight = h < 5 ? 0 : h - 4;
    g.setColour (cardColour);
    g.fillRoundedRectangle (3.0f, 2.0f, (float) innerWidth, (float) innerHeight, cornerSize);
    g.setColour (borderColour());
    // The half-pixel inset puts the 1-wide stroke on whole pixels along the card's edge.
    g.drawRoundedRectangle (3.5f, 2.5f, (float) std::max (innerWidth - 1, 0),
                            (float) std::max (innerHeight - 1, 0), cornerSize, 1.0f);

    const auto [title, detail] = splitTip (text);
    const auto textWidth = innerWidth < 21 ? 0 : innerWidth - 20;
    const auto textHeight = innerHeight < 11 ? 0 : innerHeight - 10;
    // A card 30 high leaves 16 for the title. One 44 high leaves 30, of which the title takes 16
    // and the detail 14.
    const auto titleHeight = std::min (textHeight, (int) titleLineHeight);
    g.setColour (titleColour);
    g.setFont (titleFont);
    g.drawText (title, textLeft, textTop, textWidth, titleHeight, juce::Justification::centredLeft, true);
    if (detail.isEmpty())
        return;
    g.setColour (detailColour);
    g.setFont (detailFont);
    g.drawText (detail, textLeft, textTop + titleHeight, textWidth, textHeight - titleHeight,
                juce::Justification::centredLeft, true);
}

PatchCanvas::SocketTooltip::SocketTooltip (PatchCanvas& canvasToDescribe)
    : juce::TooltipWindow (&canvasToDescribe, delayMs)
    , canvas (canvasToDescribe)
    , lookAndFeel (std::make_unique<SocketTooltipLookAndFeel> (anchor))
{
    setLookAndFeel (lookAndFeel.get());
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

PatchCanvas::SocketTooltip::~SocketTooltip()
{
    // The look-and-feel is a member and is destroyed after this body, so the window must stop
    // using it first.
    setLookAndFeel (nullptr);
}

juce::String PatchCanvas::SocketTooltip::getTipFor (juce::Component& component)
{
    if (&component != &canvas)
        return {};
    const auto text = juce::TooltipWindow::getTipFor (component);
    // Stored before the bounds are asked for, because the look-and-feel reads this member. It
    // ignores the point passed to it, so an empty one will do.
    anchor = canvas.getTooltipAnchor().getSmallestIntegerContainer();
    if (isVisible() && text.isNotEmpty())
        setBounds (lookAndFeel->getTooltipBounds (text, {}, canvas.getLocalBounds()));
    return text;
}
} // namespace nodewharf
