#pragma once

#include "framework/notifications/NotificationList.h"

namespace torvel
{
/** One row of the notification list: an icon chosen by the notice's id, the bold title and the text, and a
    link that a click opens (http and https only; "#" or none opens nothing and shows the normal cursor).
    Hovered, it shows a light rounded background; a line under it parts it from the next row. Message
    thread. */
class NotificationList::NotificationEntry : public juce::Component
{
public:
    NotificationEntry (const juce::String& title, const juce::String& text, const juce::String& link,
                       const juce::String& id);
    ~NotificationEntry() override;

    /** The link opens on a click: only an http or https address, never "#" or an empty link. */
    bool hasLink() const;
    const juce::String& getLink() const noexcept { return link; }
    const juce::AttributedString& getText() const noexcept { return text; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** False once another row follows. */
    bool isLast = true;

private:
    bool hovered = false;
    juce::AttributedString text;
    std::unique_ptr<juce::Drawable> icon;
    juce::String link;

    JUCE_DECLARE_NON_COPYABLE (NotificationEntry)
};
} // namespace torvel
