/*
 * Checks what TorvelLookAndFeel picks and draws, from typefaces and label fonts to menu items,
 * tooltips, the corner resizer and button backgrounds. Drawing is observed in two ways: paintImage
 * returns an image whose pixels are compared, while RecordingGraphicsContext keeps texts and fills
 * with their fonts and bounds. Script detection and the CJK fallback font are tested as free
 * functions and again through getLabelFont. Expected positions are worked out from the layout, so
 * a change of margins means computing them again.
 */
#include "framework/lookandfeel/CjkFallback.h"
#include "framework/lookandfeel/TorvelLookAndFeel.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "support/GeometryPrinters.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

using nodewharf::test::isNear;
using nodewharf::test::paintImage;
using torvel::CjkScript;

namespace
{
class TorvelLookAndFeelTest : public ::testing::Test
{
protected:
    // Paints one item that covers the whole image, with no shortcut, icon or text colour given.
    // Alpha 0 in the result marks a pixel the item left alone.
    juce::Image paintMenuItem (int w, int h, bool separator, bool active, bool highlighted, bool ticked,
                               bool subMenu, const juce::String& text)
    {
        return paintImage (w, h,
                           [&] (juce::Graphics& g)
                           {
                               lookAndFeel.drawPopupMenuItem (g, { 0, 0, w, h }, separator, active,
                                                              highlighted, ticked, subMenu, text, {}, nullptr,
                                                              nullptr);
                           });
    }

    torvel::TorvelLookAndFeel lookAndFeel;
};

// Under the table's colours the highlighted item's fill is 0xd2 darkened by 0.06: 210 / 1.06, truncated.
const juce::Colour highlightFill { 0xffc6c6c6 };
} // namespace

// Style flags count as a set: bold alone selects the bold typeface, while bold joined with italic
// or underlined gives the regular one.
TEST_F (TorvelLookAndFeelTest, DefaultAndKnobFontsResolveToTheEmbeddedTypefaces)
{
    struct Case
    {
        const char* what;
        juce::Font font;
        juce::Typeface::Ptr expected;
    };
    const Case cases[] = {
        { "default sans, plain", juce::Font (14.0f), torvel::getRegularTypeface() },
        { "default sans, bold", juce::Font (14.0f, juce::Font::bold), torvel::getBoldTypeface() },
        { "default sans, bold italic", juce::Font (14.0f, juce::Font::bold | juce::Font::italic),
          torvel::getRegularTypeface() },
        { "knob font, bold", juce::Font ("TorvelKnob", 14.0f, juce::Font::bold), torvel::getBoldTypeface() },
        { "knob font, bold italic", juce::Font ("TorvelKnob", 14.0f, juce::Font::bold | juce::Font::italic),
          torvel::getRegularTypeface() },
        { "knob font, bold underlined",
          juce::Font ("TorvelKnob", 14.0f, juce::Font::bold | juce::Font::underlined),
          torvel::getRegularTypeface() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Pointers are compared, so the look and feel must hand out the shared typeface object; an
        // equal one loaded again would fail.
        EXPECT_EQ (lookAndFeel.getTypefaceForFont (c.font).get(), c.expected.get());
    }

    const auto other = lookAndFeel.getTypefaceForFont (juce::Font ("DejaVu Serif", 14.0f, juce::Font::plain));
    EXPECT_NE (other.get(), torvel::getRegularTypeface().get());
    EXPECT_NE (other.get(), torvel::getBoldTypeface().get());
}

// Characters before the first CJK one are skipped, and those after it have no say. The rows "Han
// before kana" and "kana before Han" hold the same two characters in opposite order and expect
// different scripts.
TEST_F (TorvelLookAndFeelTest, TheFirstCjkCharacterDecidesTheScript)
{
    struct Case
    {
        const char* what;
        const char* utf8;
        CjkScript script;
    };
    const Case cases[] = {
        { "Latin only", "Bypass", CjkScript::none },
        { "empty", "", CjkScript::none },
        { "hiragana after Latin", "Pad \xe3\x81\x82", CjkScript::japanese },
        { "katakana extension", "\xe3\x87\xb0", CjkScript::japanese },
        { "Hangul syllable first", "\xea\xb0\x80\xe4\xb8\x80", CjkScript::korean },
        { "Hangul jamo", "\xe1\x84\x80", CjkScript::korean },
        { "Han only", "\xe4\xb8\xad\xe6\x96\x87", CjkScript::chinese },
        { "Han before kana", "\xe4\xb8\xad\xe3\x81\x82", CjkScript::chinese },
        { "kana before Han", "\xe3\x81\x82\xe4\xb8\xad", CjkScript::japanese },
        { "extension B ideograph", "\xf0\xa0\x80\x80", CjkScript::chinese },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (torvel::detectCjkScript (juce::String::fromUTF8 (c.utf8)), c.script);
    }
}

// A CJK script in the text is considered first, then the label's name, then the label's own font.
// The last row combines the special name with Han text and must get the fallback font at 15, not
// the bold one at 27.
TEST_F (TorvelLookAndFeelTest, LabelFontsFollowScriptNameAndSize)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* utf8;
        const char* typeface;
        float height;
        bool bold;
    };
    const Case cases[] = {
        { "hiragana in Latin text", "any", "Mix \xe3\x81\x82", "Hiragino Sans", 15.0f, false },
        { "Hangul first", "any", "\xea\xb0\x80", "Apple SD Gothic Neo", 15.0f, false },
        { "Han only", "any", "\xe4\xb8\xad", "PingFang SC", 15.0f, false },
        { "the product name", "pluginName", "NODEWHARF", "Open Sans", 27.0f, true },
        { "script wins over the product name", "pluginName", "\xe4\xb8\xad", "PingFang SC", 15.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Label label (c.name, juce::String::fromUTF8 (c.utf8));
        label.setFont (juce::Font (15.0f));
        const auto font = lookAndFeel.getLabelFont (label);
        EXPECT_EQ (font.getTypefaceName(), c.typeface);
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        EXPECT_EQ (font.isBold(), c.bold);
    }

    juce::Label plain ("plain", "Cutoff");
    plain.setFont (juce::Font (15.0f, juce::Font::bold));
    const auto font = lookAndFeel.getLabelFont (plain);
    EXPECT_EQ (font.getTypefacePtr().get(), torvel::getBoldTypeface().get());
    // Compared in points with a small tolerance, because the point size depends on the typeface's
    // metrics as well as on the height.
    EXPECT_NEAR (font.getHeightInPoints(), juce::Font (15.0f, juce::Font::bold).getHeightInPoints(), 0.01f);
}

// The source's style, scale and kerning all differ from juce::Font's defaults (plain, 1 and 0), so
// a fallback font built from name and height alone would fail.
TEST_F (TorvelLookAndFeelTest, CjkFallbackKeepsSizeStyleAndSpacing)
{
    const auto source = juce::Font (18.0f, juce::Font::bold | juce::Font::italic)
                            .withHorizontalScale (0.8f)
                            .withExtraKerningFactor (0.05f);
    const auto font = torvel::makeCjkFallbackFont (source, CjkScript::korean);
    EXPECT_EQ (font.getTypefaceName(), "Apple SD Gothic Neo");
    EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
    EXPECT_TRUE (font.isBold());
    EXPECT_TRUE (font.isItalic());
    EXPECT_FLOAT_EQ (font.getHorizontalScale(), 0.8f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.05f);
}

TEST_F (TorvelLookAndFeelTest, SeparatorIsAThinLineAtTheMiddle)
{
    // Height 10: k = min(10, round(4.5)) = 4 with halves to even; the line runs from x 5 for width 90.
    const auto image = paintMenuItem (100, 10, true, true, false, false, false, {});
    const auto line = juce::Colour (0xff202020).withAlpha ((juce::uint8) 76);
    EXPECT_TRUE (isNear (image.getPixelAt (50, 4), line)) << image.getPixelAt (50, 4).toDisplayString (true);
    EXPECT_TRUE (isNear (image.getPixelAt (5, 4), line));
    EXPECT_TRUE (isNear (image.getPixelAt (94, 4), line));
    // The pixels directly above, below, left and right of the line: it must be one pixel thick and
    // cover x 5 to 94, which is 90 pixels.
    for (const auto& outside : { juce::Point<int> (50, 3), juce::Point<int> (50, 5), juce::Point<int> (4, 4),
                                 juce::Point<int> (95, 4) })
        EXPECT_EQ (image.getPixelAt (outside.x, outside.y).getAlpha(), 0) << outside.x << ", " << outside.y;
}

// Being inactive changes the item's contents and not its highlight: both states must show the same
// fill, and the tick is weaker in the inactive one.
TEST_F (TorvelLookAndFeelTest, HighlightedItemsFillFullyAndDimTheRestWhenInactive)
{
    // Item 200 x 24: inner 198 x 22, icon square 22; the highlight is (5, 3, 190, 18), the tick dot a 6 x 6
    // circle at (14, 8).
    const auto active = paintMenuItem (200, 24, false, true, true, true, false, "Item");
    const auto inactive = paintMenuItem (200, 24, false, false, true, true, false, "Item");

    EXPECT_TRUE (isNear (active.getPixelAt (180, 12), highlightFill))
        << active.getPixelAt (180, 12).toDisplayString (true);
    EXPECT_TRUE (isNear (inactive.getPixelAt (180, 12), highlightFill));
    EXPECT_EQ (active.getPixelAt (180, 2).getAlpha(), 0);

    // The dot in the highlighted text colour 0xff151515, and at 0.3 over the fill when inactive.
    EXPECT_TRUE (isNear (active.getPixelAt (17, 11), juce::Colour (0xff151515), 8))
        << active.getPixelAt (17, 11).toDisplayString (true);
    // Worked for one channel: the fill is 198 and the text colour 21, so 0.3 of the way is 198 -
    // 0.3 x 177, about 145. The probe (17, 11) is the centre of the dot, 14 + 3 and 8 + 3.
    const auto dimmed = highlightFill.interpolatedWith (juce::Colour (0xff151515), 0.3f);
    EXPECT_TRUE (isNear (inactive.getPixelAt (17, 11), dimmed, 8))
        << inactive.getPixelAt (17, 11).toDisplayString (true);
}

// The item asks for an arrow and has a long text, and both must give way. Recording the calls
// tells absent text from clipped text, which an image could not.
TEST_F (TorvelLookAndFeelTest, ANarrowTallItemLeavesNoRoomForTextOrArrow)
{
    // 20 x 40: inner 18 x 38, so the icon square takes the whole width and nothing is left for the arrow.
    nodewharf::test::RecordingGraphicsContext context (20, 40);
    juce::Graphics g (context);
    lookAndFeel.drawPopupMenuItem (g, { 0, 0, 20, 40 }, false, true, false, false, true, "Long item text", {},
                                   nullptr, nullptr);
    EXPECT_TRUE (context.texts().empty()) << context.describe();
    for (const auto* fill : context.fills())
        EXPECT_LE (fill->bounds.getRight(), 20.0f) << context.describe();
}

TEST_F (TorvelLookAndFeelTest, MenuTextIsFittedBesideTheIconSquareInTheMenuFont)
{
    nodewharf::test::RecordingGraphicsContext context (200, 24);
    juce::Graphics g (context);
    lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, false, false, true, "Sub menu",
                                   "Ctrl+K", nullptr, nullptr);
    const auto* text = context.findText ("Sub menu");
    ASSERT_NE (text, nullptr) << context.describe();
    EXPECT_EQ (text->font.getTypefaceName(), "Open Sans");
    EXPECT_FLOAT_EQ (text->font.getHeight(), 16.0f);
    EXPECT_EQ (text->colour, juce::Colour (0xff202020));
    EXPECT_GE (text->bounds.getX(), 30.0f); // content at 1 + 22, text 7 further in
    const auto* shortcut = context.findText ("Ctrl+K");
    ASSERT_NE (shortcut, nullptr) << context.describe();
    EXPECT_FLOAT_EQ (shortcut->font.getHeight(), 12.0f);
}

// The quarter of the area that holds the mouse decides the side. Right and below, the offset is 24
// and 6, so (100, 100) gives (124, 106). Left and above, the box ends 12 and 6 before the mouse,
// so its own size is subtracted too.
TEST_F (TorvelLookAndFeelTest, TooltipsSitBesideTheMouseAwayFromTheNearestEdges)
{
    const juce::Rectangle<int> area (0, 0, 1000, 800);
    // Width and height of the box as a point, asked of the look and feel because the width follows
    // the font's metrics.
    const auto size = lookAndFeel.getTooltipBounds ("Zoom in", { 100, 100 }, area).getBottomRight()
                      - lookAndFeel.getTooltipBounds ("Zoom in", { 100, 100 }, area).getTopLeft();

    struct Case
    {
        const char* what;
        juce::Point<int> mouse;
        juce::Point<int> topLeft;
    };
    // The area's centre is (500, 400), and the tie goes to right and below: 500 + 24, 400 + 6. In
    // the last row x is 490 + 24 = 514 unless the box is wider than 486; then the area's right
    // edge sets it.
    const Case cases[] = {
        { "upper left quarter: below right", { 100, 100 }, { 124, 106 } },
        { "lower right quarter: above left", { 800, 600 }, { 800 - 12 - size.x, 600 - 6 - size.y } },
        { "upper right quarter: below left", { 800, 100 }, { 800 - 12 - size.x, 106 } },
        { "at the centre counts as left and above", { 500, 400 }, { 524, 406 } },
        { "constrained at the right edge",
          { 490, 700 },
          { juce::jmin (514, 1000 - size.x), 700 - 6 - size.y } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bounds = lookAndFeel.getTooltipBounds ("Zoom in", c.mouse, area);
        EXPECT_EQ (bounds.getTopLeft(), c.topLeft);
        EXPECT_TRUE (area.contains (bounds));
    }
}

TEST_F (TorvelLookAndFeelTest, TooltipIsALightRoundedBoxWithDarkText)
{
    const auto image =
        paintImage (120, 30, [&] (juce::Graphics& g) { lookAndFeel.drawTooltip (g, "Zoom in", 120, 30); });
    EXPECT_TRUE (isNear (image.getPixelAt (4, 15), juce::Colour (0xffd2d2d2)));
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 128); // the rounded corner
    // Dark text somewhere in the middle.
    const auto dark = nodewharf::test::countPixels (image, { 30, 5, 60, 20 },
                                                    [] (juce::Colour c) { return c.getBrightness() < 0.3f; });
    EXPECT_GT (dark, 10);
}

TEST_F (TorvelLookAndFeelTest, CornerResizerIsDimUntilTheMouseIsOver)
{
    const auto maxAlpha = [] (const juce::Image& image)
    {
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
        return alpha;
    };
    const auto resting = paintImage (
        40, 40, [&] (juce::Graphics& g) { lookAndFeel.drawCornerResizer (g, 40, 40, false, false); });
    const auto over = paintImage (
        40, 40, [&] (juce::Graphics& g) { lookAndFeel.drawCornerResizer (g, 40, 40, true, false); });
    EXPECT_NEAR (maxAlpha (resting), 76, 2);
    EXPECT_EQ (maxAlpha (over), 255);
    // The middle of the glyph's third stroke, (416, 416) of its 512-unit square.
    EXPECT_TRUE (isNear (over.getPixelAt (31, 31), juce::Colour (0xffd3d3d3), 3))
        << over.getPixelAt (31, 31).toDisplayString (true);
    // The glyph is stretched into (2, 2, 36, 36): nothing outside it.
    EXPECT_TRUE (juce::Rectangle<int> (2, 2, 36, 36).contains (nodewharf::test::paintedBounds (over)));
}

// The glyph's target is the resizer less 2 on each side. A width of 4 leaves 0 to stretch into,
// while a width of 8 leaves 4.
TEST_F (TorvelLookAndFeelTest, ATinyResizerDrawsTheGlyphUnscaledAndClipped)
{
    // At its own 512-unit size the glyph's strokes start 76 units in, far outside a 4-unit resizer.
    const auto tiny = paintImage (
        4, 40, [&] (juce::Graphics& g) { lookAndFeel.drawCornerResizer (g, 4, 40, true, false); });
    EXPECT_TRUE (nodewharf::test::paintedBounds (tiny).isEmpty());
    const auto small =
        paintImage (8, 8, [&] (juce::Graphics& g) { lookAndFeel.drawCornerResizer (g, 8, 8, true, false); });
    EXPECT_FALSE (nodewharf::test::paintedBounds (small).isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (2, 2, 4, 4).contains (nodewharf::test::paintedBounds (small)));
}

// The top left corner, probed at (1, 1), belongs to both the left and the top edge, so a
// connection on either one must square it.
TEST_F (TorvelLookAndFeelTest, ButtonBackgroundsKeepConnectedCornersSquare)
{
    struct Case
    {
        const char* what;
        int connected;
        bool enabled;
        bool cornerFilled;
        int alpha;
    };
    const Case cases[] = {
        { "free button, enabled", 0, true, false, 115 },  // 0x80 x 0.9 = 115.2
        { "free button, disabled", 0, false, false, 64 }, // 0x80 x 0.5
        { "connected on the left", juce::Button::ConnectedOnLeft, true, true, 115 },
        { "connected on the top", juce::Button::ConnectedOnTop, true, true, 115 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::TextButton button;
        button.setSize (60, 24);
        button.setConnectedEdges (c.connected);
        button.setEnabled (c.enabled);
        const auto image = paintImage (
            60, 24,
            [&] (juce::Graphics& g)
            {
                lookAndFeel.drawButtonBackground (
                    g, button, lookAndFeel.findColour (juce::TextButton::buttonColourId), false, false);
            });
        EXPECT_NEAR (image.getPixelAt (30, 12).getAlpha(), c.alpha, 1);
        // The limit of 100 lies just below the enabled fill of 115: a square corner exceeds it,
        // while rounding leaves this pixel empty or partly covered.
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha() > 100, c.cornerFilled)
            << image.getPixelAt (1, 1).toDisplayString (true);
    }
}

// The parent is chosen in order: the target's own parent, then the one set in the options, then
// none. JUCE opens a menu without a parent component as a desktop window.
TEST_F (TorvelLookAndFeelTest, MenusOpenInTheTargetsParent)
{
    juce::Component parent, target, fallback;
    parent.addAndMakeVisible (target);
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (
                   juce::PopupMenu::Options().withTargetComponent (&target)),
               &parent);

    juce::Component orphan;
    const auto options =
        juce::PopupMenu::Options().withTargetComponent (&orphan).withParentComponent (&fallback);
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (options), &fallback);
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (juce::PopupMenu::Options()), nullptr);
}
