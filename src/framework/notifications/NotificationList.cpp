/*
 * Keeps the notice rows as owned child components and lays each new one under the last, growing
 * its own height to match.
 */
#include "framework/notifications/NotificationList.h"

#include "framework/notifications/NotificationListEntry.h"

namespace torvel
{
NotificationList::NotificationList() = default;

NotificationList::~NotificationList() = default;

void NotificationList::addEntry (const juce::String& title, const juce::String& text,
                                 const juce::String& link, const juce::String& id)
{
    // Only the bottom row goes without a line under it, so the former last row must give up its
    // mark first.
    if (auto* previous = entries.getLast())
        previous->isLast = false;
    auto* entry = entries.add (new NotificationEntry (title, text, link, id));
    addAndMakeVisible (entry);
    entry->setBounds (0, rowHeight * (entries.size() - 1), getWidth(), rowHeight);
    setSize (getWidth(), rowHeight * entries.size());
}

void NotificationList::clearEntries()
{
    entries.clear();
}
} // namespace torvel
