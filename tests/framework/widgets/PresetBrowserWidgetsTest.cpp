/*
 * Tests three preset browser widgets by painting them into a RecordingGraphicsContext and
 * searching the recording for text, fill colours and bounds. A recording holds what was painted
 * when it was taken, so a test that changes hover, pressed or toggle state records again before it
 * checks. Most expected colours are read from the widgets' own fields, so a new base colour needs
 * no edit here, while alpha steps, insets and glyph sizes are written out as numbers and must
 * change with the painting code.
 */
#include "framework/widgets/PresetBrowserCloseButton.h"
#include "framework/widgets/PresetBrowserIconButton.h"
#include "framework/widgets/PresetBrowserMetadataEditor.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

using nodewharf::test::RecordingGraphicsContext;

namespace
{
// Alpha 0x8c is 140 of 255, so the colour check below also fails if the placeholder is painted
// opaque.
const juce::Colour placeholderColour { 0x8c202020 };

// Paints the field on each call, so the answer matches the text and size it has at that moment.
// Set both first.
bool showsPlaceholder (torvel::PresetBrowserMetadataEditor& field)
{
    const auto recording = RecordingGraphicsContext::record (field);
    return recording->findText ("Snapshot name") != nullptr;
}
} // namespace

TEST (PresetBrowserMetadataEditor, PlaceholderShowsOnlyForAnEmptyWideEnoughField)
{
    struct Case
    {
        const char* what;
        const char* text;
        int width;
        bool expectPlaceholder;
    };
    // The last two cases break one condition at a time: text in a wide field, then no text in a
    // field of 10 pixels. A failure therefore tells which of the two conditions was lost.
    const Case cases[] = {
        { "empty field", "", 200, true },
        { "field with text", "Lead", 200, false },
        { "narrower than eleven pixels: no room for text", "", 10, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        torvel::PresetBrowserMetadataEditor field;
        field.setPlaceholder ("Snapshot name", placeholderColour);
        field.setText (c.text, false);
        field.setSize (c.width, 24);
        EXPECT_EQ (showsPlaceholder (field), c.expectPlaceholder);
    }
}

TEST (PresetBrowserMetadataEditor, PlaceholderTakesItsColourAndInset)
{
    torvel::PresetBrowserMetadataEditor field;
    field.setPlaceholder ("Snapshot name", placeholderColour);
    field.setSize (200, 24);
    const auto recording = RecordingGraphicsContext::record (field);
    const auto* text = recording->findText ("Snapshot name");
    ASSERT_NE (text, nullptr) << recording->describe();
    EXPECT_EQ (text->colour, placeholderColour);
    // The range is half open: an inset of 5 passes and 7 fails, so the text start is held to
    // within two pixels without fixing an exact position.
    EXPECT_GE (text->bounds.getX(), 5.0f);
    EXPECT_LT (text->bounds.getX(), 7.0f);
}

TEST (PresetBrowserMetadataEditor, FillsItsBackgroundAndOutlinesItself)
{
    torvel::PresetBrowserMetadataEditor field;
    field.setSize (120, 24);
    const auto recording = RecordingGraphicsContext::record (field);
    const auto background = recording->fillsOfColour (field.backgroundColour);
    // Fatal, because front() on an empty result is undefined; the outline is guarded in the same
    // way before back().
    ASSERT_FALSE (background.empty());
    EXPECT_EQ (background.front()->bounds, juce::Rectangle<float> (0.0f, 0.0f, 120.0f, 24.0f));
    const auto outline = recording->fillsOfColour (field.outlineColour);
    ASSERT_FALSE (outline.empty());
    EXPECT_NEAR (outline.back()->bounds.getWidth(), 120.0f, 1.0f);
}

TEST (PresetBrowserCloseButton, CrossAndHoverFill)
{
    torvel::PresetBrowserCloseButton button;
    button.setSize (22, 22);
    EXPECT_EQ (button.getName(), "Close preset browser");

    auto recording = RecordingGraphicsContext::record (button);
    const auto cross = recording->fillsOfColour (button.glyphColours[0]);
    // One fill, not two: both strokes of the cross have to arrive as a single path.
    ASSERT_EQ (cross.size(), 1u) << recording->describe();
    // Both strokes run from 6 to d - 10 + 6 = 16 on each axis, grown by half the 1.6 thickness.
    EXPECT_NEAR (cross.front()->bounds.getX(), 6.0f, 1.0f);
    // Half of 1.6 is 0.8, so the edges land near 5.2 and 16.8, both inside the tolerance of 1.
    EXPECT_NEAR (cross.front()->bounds.getRight(), 16.0f, 1.0f);
    // 191 of 255 is about 75% opacity, and the 242 used for the pressed state about 95%. The cast
    // picks the integer overload of withAlpha; a plain int would be ambiguous between that and the
    // float one.
    EXPECT_TRUE (recording->fillsOfColour (button.hoverColour.withAlpha ((juce::uint8) 191)).empty());

    button.setState (juce::Button::buttonOver);
    recording = RecordingGraphicsContext::record (button);
    EXPECT_EQ (recording->fillsOfColour (button.hoverColour.withAlpha ((juce::uint8) 191)).size(), 1u);

    button.setState (juce::Button::buttonDown);
    recording = RecordingGraphicsContext::record (button);
    EXPECT_EQ (recording->fillsOfColour (button.hoverColour.withAlpha ((juce::uint8) 242)).size(), 1u);
    EXPECT_EQ (recording->fillsOfColour (button.glyphColours[1]).size(), 1u);
}

TEST (PresetBrowserIconButton, GlyphsByIndexSizeAndEnabledState)
{
    using Icon = torvel::PresetBrowserIconButton::Icon;
    struct Case
    {
        const char* what;
        int icon;
        int size;
        bool parentEnabled;
        bool expectGlyph;
    };
    // Sizes 7 and 8 lie on either side of the limit for boxed glyphs: folder, export and dark mode
    // vanish at 7, the waste bin still draws at 8. Minus draws even at 6, so that limit does not
    // apply to it. The indices 9 and -1 must paint no glyph at all.
    const Case cases[] = {
        { "plus", Icon::plus, 24, true, true },
        { "minus on a tiny button", Icon::minus, 6, true, true },
        { "folder", Icon::folder, 24, true, true },
        { "folder with an empty glyph box", Icon::folder, 7, true, false },
        { "export with an empty glyph box", Icon::exportGlyph, 7, true, false },
        { "dark mode with an empty glyph box", Icon::darkMode, 7, true, false },
        { "waste bin just large enough", Icon::wasteBin, 8, true, true },
        { "index past the last glyph", 9, 24, true, false },
        { "negative index", -1, 24, true, false },
        { "import inside a disabled parent", Icon::import, 24, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component parent;
        torvel::PresetBrowserIconButton button ("Icon", c.icon);
        parent.setSize (40, 40);
        parent.addAndMakeVisible (button);
        button.setSize (c.size, c.size);
        // Only the parent is switched off. A JUCE component counts as disabled when its parent is,
        // so the dimmed glyph shows that painting asks for the inherited state and not just the
        // button's own flag.
        parent.setEnabled (c.parentEnabled);
        const auto expected = c.parentEnabled ? button.glyphColour
                                              : button.glyphColour.withAlpha ((juce::uint8) 89); // 255 x 0.35
        const auto recording = RecordingGraphicsContext::record (button);
        EXPECT_EQ (! recording->fillsOfColour (expected).empty(), c.expectGlyph) << recording->describe();
    }
}

TEST (PresetBrowserIconButton, DarkModeGlyphFollowsTheToggle)
{
    torvel::PresetBrowserIconButton button ("Toggle preset browser dark mode",
                                            torvel::PresetBrowserIconButton::darkMode);
    button.setSize (24, 24);
    const auto moon = RecordingGraphicsContext::record (button);
    button.setToggleState (true, juce::dontSendNotification);
    const auto sun = RecordingGraphicsContext::record (button);

    // Counts the separate outlines in the first fill of the glyph colour, which tells moon from
    // sun by structure, without fixing coordinates.
    const auto glyph = [&] (const RecordingGraphicsContext& recording)
    {
        return RecordingGraphicsContext::subPathBounds (
                   recording.fillsOfColour (button.glyphColour).front()->path)
            .size();
    };
    EXPECT_EQ (glyph (*moon), 1u);     // one crescent
    EXPECT_EQ (glyph (*sun), 1u + 8u); // the disc and eight rays
}
