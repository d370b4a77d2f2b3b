/*
 * Checks where a socket's tooltip card is placed and what is drawn on it. The bounds test moves an
 * anchor rectangle and compares the card with positions worked out from measured text widths; the
 * drawing test records the graphics calls and looks up texts and fills in them. In both, the first
 * line of the text is the title and a second line, if there is one, is the detail.
 */
#include "canvas/SocketTooltip.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using test::RecordingGraphicsContext;

int textWidth (const juce::String& text, float height, int style)
{
    // Measured with the embedded font and rounded up, so the expected widths hold for the font in
    // use instead of fixed pixel counts.
    return (int) std::ceil (torvel::makeEmbeddedFont (height, style).getStringWidthFloat (text));
}

TEST (SocketTooltipLookAndFeel, CardSitsAboveItsAnchorOrBelowNearTheTopAndStaysInside)
{
    juce::Rectangle<int> anchor;
    // The look keeps a reference to the anchor: the loop below changes the variable and the same
    // look follows it.
    SocketTooltipLookAndFeel look (anchor);
    const auto titleWidth = textWidth ("OUT", 13.0f, juce::Font::bold);
    const auto detailWidth = textWidth ("Audio output", 11.5f, juce::Font::plain);
    // The wider line sets the width, with 13 pixels of margin on each side.
    const auto twoLineWidth = std::max (titleWidth, detailWidth) + 26;
    // The anchor at x 100, 22 wide, has its centre at 111. Two lines make a card 44 high with a
    // gap of 7, so its top is 200 - 44 - 7 = 149. With the anchor at y 20 that would be -31, so
    // the card goes below, at 20 + 22 + 7 = 49.
    const struct
    {
        const char* what;
        juce::Rectangle<int> anchor, parent;
        juce::String text;
        juce::Rectangle<int> expected;
    } cases[] = {
        { "one line above",
          { 100, 200, 22, 22 },
          { 0, 0, 800, 600 },
          "OUT",
          { 111 - (titleWidth + 26) / 2, 200 - 30 - 7, titleWidth + 26, 30 } },
        { "two lines above",
          { 100, 200, 22, 22 },
          { 0, 0, 800, 600 },
          "OUT\nAudio output",
          { 111 - twoLineWidth / 2, 200 - 44 - 7, twoLineWidth, 44 } },
        { "near the top: below",
          { 100, 20, 22, 22 },
          { 0, 0, 800, 600 },
          "OUT\nAudio output",
          { 111 - twoLineWidth / 2, 42 + 7, twoLineWidth, 44 } },
        { "at the left edge: shifted right",
          { 0, 200, 10, 10 },
          { 0, 0, 800, 600 },
          "OUT\nAudio output",
          { 0, 200 - 44 - 7, twoLineWidth, 44 } },
        { "wider than the canvas: from its left edge, cut to its width",
          { 30, 200, 22, 22 },
          { 0, 0, 40, 600 },
          "OUT\nAudio output",
          { 0, 200 - 44 - 7, 40, 44 } },
    };
    for (const auto& c : cases)
    {
        anchor = c.anchor;
        // The empty second argument is the mouse position, which has no part in the expected
        // bounds.
        EXPECT_EQ (look.getTooltipBounds (c.text, {}, c.parent), c.expected) << c.what;
    }
}

TEST (SocketTooltipLookAndFeel, DrawsABoldTitleAndASmallerDetailLine)
{
    juce::Rectangle<int> anchor;
    SocketTooltipLookAndFeel look (anchor);
    const auto draw = [&look] (const juce::String& text)
    {
        auto context = std::make_unique<RecordingGraphicsContext> (200, 44);
        juce::Graphics g (*context);
        look.drawTooltip (g, text, 200, 44);
        return context;
    };

    const auto context = draw ("OUT\nAudio output");
    const auto* title = context->findText ("OUT");
    const auto* detail = context->findText ("Audio output");
    ASSERT_NE (title, nullptr) << context->describe();
    ASSERT_NE (detail, nullptr) << context->describe();
    EXPECT_EQ (title->colour, juce::Colour (0xFFECE8DF));
    EXPECT_TRUE (title->font.isBold());
    EXPECT_EQ (detail->colour, juce::Colour (0xFFA2AAB3));
    EXPECT_FLOAT_EQ (detail->font.getHeight(), 11.5f);
    EXPECT_NEAR (title->bounds.getX(), 13.0f, 1.0f);
    EXPECT_GE (detail->bounds.getY(), title->bounds.getBottom() - 1.0f);
    const auto fills = context->fillsOfColour (juce::Colour (0xFF1D232B));
    ASSERT_EQ (fills.size(), 1u);
    // The card is inset by 3 pixels at the sides and 2 at top and bottom: 200 - 6 = 194 by 44 - 4
    // = 40.
    EXPECT_EQ (fills[0]->bounds, juce::Rectangle<float> (3.0f, 2.0f, 194.0f, 40.0f));

    const auto oneLine = draw ("Drag to resize Bounce Pad");
    EXPECT_EQ (oneLine->texts().size(), 1u);
}
} // namespace
} // namespace nodewharf
