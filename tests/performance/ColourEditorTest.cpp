/*
 * Drives a colour editor from its initial layout to a click on its button, and checks which colour
 * its callback receives.
 */
#include "performance/ColourEditor.h"

#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf::ui
{
TEST (ColourEditor, AppliesTheChosenColourOpaque)
{
    std::vector<juce::Colour> applied;
    ColourEditor editor (juce::Colour (0xff7ebde8), [&applied] (juce::Colour c) { applied.push_back (c); });
    EXPECT_EQ (editor.getComponentID(), "performanceColourEditor");
    EXPECT_EQ (editor.selector.getComponentID(), "performanceColourSelector");
    EXPECT_EQ (editor.applyButton.getComponentID(), "performanceColourApply");
    EXPECT_EQ (editor.applyButton.getButtonText(), "Apply");
    EXPECT_EQ (editor.getWidth(), 260);
    EXPECT_EQ (editor.getHeight(), 280);
    EXPECT_EQ (editor.selector.getBounds(), juce::Rectangle<int> (0, 0, 260, 240));
    // Lies 8 from the right and bottom edges: 260 - 8 - 76 = 176 and 280 - 8 - 26 = 246.
    EXPECT_EQ (editor.applyButton.getBounds(), juce::Rectangle<int> (176, 246, 76, 26));
    EXPECT_EQ (editor.selector.getCurrentColour(), juce::Colour (0xff7ebde8));
    EXPECT_TRUE (applied.empty());

    // A colour given with transparency applies opaque, the rest of it kept.
    editor.selector.setCurrentColour (juce::Colour (0x80e99b84), juce::dontSendNotification);
    // The click travels through the message queue, so the callback has not run until the pump
    // below.
    editor.applyButton.triggerClick();
    test::pumpMessages();
    ASSERT_EQ (applied.size(), 1u);
    EXPECT_EQ (applied[0].getAlpha(), 255);
    // Putting the alpha back makes the comparison cover red, green and blue.
    EXPECT_EQ (applied[0].withAlpha ((juce::uint8) 0x80), juce::Colour (0x80e99b84));

    // An empty callback must be skipped, since calling an empty std::function throws.
    ColourEditor silent (juce::Colours::white, {});
    silent.applyButton.triggerClick();
    test::pumpMessages();
}
} // namespace nodewharf::ui
