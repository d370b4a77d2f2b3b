/*
 * Walks the links menu without showing it, running each item's action, then checks the labels in
 * order and the addresses the recorder collected.
 */
#include "editor/LinksMenu.h"
#include "support/RecordingOpener.h"

#include <gtest/gtest.h>

namespace
{
TEST (LinksMenuTest, EachItemHasItsIconAndOpensItsWebAddress)
{
    nodewharf::test::RecordingOpener recorder;

    const auto menu = nodewharf::ui::makeLinksMenu();
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        texts.add (item.text);
        EXPECT_NE (item.image, nullptr) << item.text;
        // Calling an empty std::function throws, so an item without an action ends the test here.
        ASSERT_TRUE (item.action != nullptr);
        item.action();
    }
    EXPECT_EQ (texts.joinIntoString ("|"),
               "www.quillsound.example|Join our Discord server|Follow us on Instagram|"
               "Follow us on Bluesky|Follow us on Facebook|Watch us on Youtube");
    // One address per label above: an item opening none or two changes the count.
    ASSERT_EQ (recorder.opened.size(), 6);
    for (const auto& address : recorder.opened)
        EXPECT_TRUE (address.startsWith ("https://www.quillsound.example/")) << address;
}
} // namespace
