#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** The rows of the notification window, 64 high, stacked from the top in the order added. Message
    thread. */
class NotificationList : public juce::Component
{
public:
    class NotificationEntry;

    static constexpr int rowHeight = 64;

    NotificationList();
    ~NotificationList() override;

    /** Appends a row with this content and grows the list to hold it. */
    void addEntry (const juce::String& title, const juce::String& text, const juce::String& link,
                   const juce::String& id);
    void clearEntries();
    int getNumEntries() const noexcept { return entries.size(); }
    NotificationEntry* getEntry (int index) const noexcept { return entries[index]; }

private:
    juce::OwnedArray<NotificationEntry> entries;

    JUCE_DECLARE_NON_COPYABLE (NotificationList)
};
} // namespace torvel
