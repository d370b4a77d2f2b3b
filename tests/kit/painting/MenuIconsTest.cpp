/*
 * Checks menu icons from the path up to the finished menu row. Icon numbers are first turned into
 * drawables and drawn into a recording context, then an icon is attached to a popup menu item, and
 * finally a row is painted through the look and feel. The recorded fills show where an icon landed
 * and in which colour, which is how colour inheritance from the graphics context is proved.
 */
#include "framework/lookandfeel/TorvelLookAndFeel.h"
#include "kit/painting/MenuIcons.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

using nodewharf::test::RecordingGraphicsContext;

TEST (MenuIcons, EveryIconLiesInsideItsBoxInTheCurrentColour)
{
    const juce::Rectangle<float> box (20.0f, 10.0f, 15.0f, 15.0f);
    for (int icon = 0; icon < nodewharf::ui::iconCount; ++icon)
    {
        SCOPED_TRACE (icon);
        const auto drawable = nodewharf::ui::makeIconPath (icon);
        // Within the 16-unit grid, but for half the stroke.
        EXPECT_FALSE (drawable->getPath().isEmpty());
        EXPECT_TRUE (juce::Rectangle<float> (-0.01f, -0.01f, 16.02f, 16.02f)
                         .contains (drawable->getPath().getBounds()))
            << drawable->getPath().getBounds().toString();

        RecordingGraphicsContext context (60, 40);
        {
            juce::Graphics g (context);
            g.setColour (juce::Colours::orange);
            // The 16-unit grid is fitted to a 15-unit box, a scale of 15 / 16, so the half stroke
            // allowed outside the grid shrinks with it and must still land inside the box.
            drawable->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
        }
        const auto fills = context.fills();
        // A single fill means the whole icon is one path; the ASSERT also guards the indexing
        // below.
        ASSERT_EQ (fills.size(), 1u) << context.describe();
        EXPECT_TRUE (box.expanded (0.01f).contains (fills[0]->bounds)) << fills[0]->bounds.toString();
        EXPECT_EQ (fills[0]->colour, juce::Colours::orange);
    }
}

TEST (MenuIcons, NumbersOutsideTheTableAreEmpty)
{
    // The number just below the table, the first one past its end and one far beyond it. Callers
    // get an empty drawable rather than null, so they can use the result without a check.
    for (const auto icon : { -1, (int) nodewharf::ui::iconCount, 1000 })
    {
        const auto drawable = nodewharf::ui::makeIconPath (icon);
        ASSERT_NE (drawable, nullptr);
        EXPECT_TRUE (drawable->getPath().isEmpty());
    }
}

TEST (MenuIcons, ACopyStaysAMenuDrawable)
{
    // The dynamic type matters because a plain copy as a base drawable would lose what
    // MenuDrawable adds.
    const auto icon = nodewharf::ui::makeIconPath (nodewharf::ui::lock);
    const auto copy = icon->createCopy();
    EXPECT_NE (dynamic_cast<nodewharf::ui::MenuDrawable*> (copy.get()), nullptr);
}

TEST (AddIconMenuItem, AddsATextItemWithItsIconActionAndFlags)
{
    juce::PopupMenu menu;
    int runs = 0;
    // The two trailing flags are enabled, then ticked; they differ here so that swapping them
    // would fail.
    nodewharf::ui::addIconMenuItem (
        menu, "Copy", nodewharf::ui::copy, [&runs] { ++runs; }, false, true);
    juce::PopupMenu::MenuItemIterator items (menu);
    // The iterator stands before the first item until next() is called, so getItem() must come
    // after it.
    ASSERT_TRUE (items.next());
    const auto& item = items.getItem();
    EXPECT_EQ (item.text, "Copy");
    EXPECT_EQ (item.itemID, -1);
    EXPECT_NE (dynamic_cast<nodewharf::ui::MenuDrawable*> (item.image.get()), nullptr);
    EXPECT_FALSE (item.isEnabled);
    EXPECT_TRUE (item.isTicked);
    // The action is called directly, without showing the menu; the counter proves it is the given
    // lambda, run once.
    item.action();
    EXPECT_EQ (runs, 1);
}

TEST (AddIconMenuItem, ATickedDisabledItemDrawsItsIconInTheDisabledTextColour)
{
    torvel::TorvelLookAndFeel lookAndFeel;
    const auto icon = nodewharf::ui::makeIconPath (nodewharf::ui::copy);
    RecordingGraphicsContext context (200, 24);
    {
        juce::Graphics g (context);
        // The flags read: not a separator, not active, not highlighted, ticked, no submenu.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, false, false, true, false, "Copy", {},
                                       icon.get(), nullptr);
    }
    const auto disabled = juce::Colour (0xff202020).withAlpha ((juce::uint8) 76);
    // The icon's outline, and no tick dot beside it.
    const auto fills = context.fills();
    ASSERT_EQ (fills.size(), 1u) << context.describe();
    EXPECT_EQ (fills[0]->colour, disabled);
    EXPECT_TRUE (
        juce::Rectangle<float> (9.0f, 5.0f, 14.0f, 14.0f).expanded (0.01f).contains (fills[0]->bounds));
    const auto* text = context.findText ("Copy");
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->colour, disabled);
}
