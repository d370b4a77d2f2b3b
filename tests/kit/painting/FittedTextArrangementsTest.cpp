/*
 * Compares the kit's fitted text arrangements, glyph by glyph, with what JUCE produces for the
 * same arguments. A table of cases runs in order through both paths, and the results must match
 * exactly in character, baseline and bounds. The order of the table is part of the test, as
 * neighbouring cases are chosen to expose a result wrongly reused from an earlier look-up.
 */
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/FittedTextArrangements.h"

#include <gtest/gtest.h>

namespace
{
struct Case
{
    const char* name;
    juce::Font font;
    juce::String text;
    juce::Rectangle<int> area;
    juce::Justification justification;
    // The most lines the text may be broken into, not a count it has to reach.
    int lines;
    // How far glyphs may be squeezed in width to fit: 0.75 allows three quarters of their normal
    // width.
    float minimumHorizontalScale;
};

/** Takes copies: JUCE reads an arrangement's glyphs only through a non-const accessor. */
void expectSameGlyphs (juce::GlyphArrangement a, juce::GlyphArrangement b)
{
    // The loop reads both arrangements by the same index, so a difference in length has to end the
    // helper here.
    ASSERT_EQ (a.getNumGlyphs(), b.getNumGlyphs());
    for (int i = 0; i < a.getNumGlyphs(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& ga = a.getGlyph (i);
        const auto& gb = b.getGlyph (i);
        EXPECT_EQ (ga.getCharacter(), gb.getCharacter());
        // Compared without a tolerance: both sides should come from the same layout of the same
        // input, so even a tiny shift means that some argument differed.
        EXPECT_EQ (ga.getBaselineY(), gb.getBaselineY());
        // The font's height, width scale and typeface show in the glyph's box.
        EXPECT_EQ (ga.getBounds(), gb.getBounds());
    }
}
} // namespace

TEST (FittedTextArrangements, EachLookUpGivesWhatJuceArranges)
{
    // In turn, each case differs from the one before in one thing the arrangement depends on, so a look-up
    // that overlooked it would hand back the one before.
    const auto regular = torvel::makeEmbeddedFont (14.0f, juce::Font::plain);
    const auto bold = torvel::makeEmbeddedFont (14.0f, juce::Font::bold);
    const auto centred = juce::Justification (juce::Justification::centred);
    const juce::Rectangle<int> box (10, 10, 60, 20);
    // The second case repeats the first, so the same arrangement is asked for twice running. A new
    // case belongs next to one it closely resembles, since a reused result shows up only if the
    // two arrangements differ.
    const Case cases[] = {
        { "first", regular, "Resonance", box, centred, 1, 0.75f },
        { "again", regular, "Resonance", box, centred, 1, 0.75f },
        { "other text", regular, "Resonant", box, centred, 1, 0.75f },
        { "bold", bold, "Resonant", box, centred, 1, 0.75f },
        { "taller", bold.withHeight (15.0f), "Resonant", box, centred, 1, 0.75f },
        { "stretched font", bold.withHeight (15.0f).withHorizontalScale (1.2f), "Resonant", box, centred, 1,
          0.75f },
        { "moved", regular, "Resonant", box.translated (3, 0), centred, 1, 0.75f },
        { "narrower", regular, "Resonant", box.withWidth (40), centred, 1, 0.75f },
        { "left", regular, "Resonant", box.withWidth (40), juce::Justification::centredLeft, 1, 0.75f },
        { "two lines", regular, "Resonant filter", box.withWidth (40).withHeight (40),
          juce::Justification::centredLeft, 2, 0.75f },
        { "one line", regular, "Resonant filter", box.withWidth (40).withHeight (40),
          juce::Justification::centredLeft, 1, 0.75f },
        { "squeezed less", regular, "Resonant filter", box.withWidth (40).withHeight (40),
          juce::Justification::centredLeft, 1, 0.9f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The variable may share the namespace's name because a name in front of :: is looked up
        // without regard to variables.
        juce::GlyphArrangement juce;
        juce.addFittedText (c.font, c.text, (float) c.area.getX(), (float) c.area.getY(),
                            (float) c.area.getWidth(), (float) c.area.getHeight(), c.justification, c.lines,
                            c.minimumHorizontalScale);
        const auto ours = nodewharf::ui::fittedTextArrangement (c.font, c.text, c.area, c.justification,
                                                                c.lines, c.minimumHorizontalScale);
        // The look-up returns a pointer, which has to be checked before the next line dereferences
        // it.
        ASSERT_NE (ours, nullptr);
        expectSameGlyphs (juce, *ours);
    }
}
