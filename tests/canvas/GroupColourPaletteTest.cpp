/*
 * Builds the palette with group colour 3 current and checks its swatches' names and order, the
 * single ticked one, one exact colour and the index a click reports.
 */
#include "canvas/GroupColourPalette.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (GroupColourPalette, TheEightGroupColoursWithTheGroupsOwnTicked)
{
    // No swatch has index -1, so the last check passes only if the click reached the callback.
    int chosen = -1;
    PatchCanvas::GroupColourPalette palette (3, [&] (int i) { chosen = i; });
    EXPECT_EQ (palette.getName(), "Group colors");
    ASSERT_EQ (palette.swatches.size(), 8u);
    const char* const names[] = { "Slate", "Rose", "Orange", "Gold", "Green", "Teal", "Blue", "Violet" };
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ (palette.swatches[i]->getName(), names[i]);
        EXPECT_EQ (palette.swatches[i]->getToggleState(), i == 3) << names[i];
    }
    EXPECT_EQ (dynamic_cast<ui::ColourPalette::Swatch&> (*palette.swatches[3]).colour,
               juce::Colour (0xFFE2C46F));
    palette.swatches[5]->onClick();
    EXPECT_EQ (chosen, 5);
}
} // namespace
} // namespace nodewharf
