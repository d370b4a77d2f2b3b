#pragma once

#include "framework/notifications/NotificationList.h"

namespace torvel
{
/** The pop-up list of notices: it covers its parent, dims it and shows a light panel hanging below and to
    the left of an anchor point (the notices button), with a scrolling list of rows. A click outside the
    list closes it. Always on top. Message thread. */
class NotificationWindow : public juce::Component
{
public:
    NotificationWindow();
    ~NotificationWindow() override;

    /** The panel's top-right corner goes 24 below `x`, `y`. */
    void setAnchor (int x, int y);
    void addNotification (const juce::String& title, const juce::String& text, const juce::String& link,
                          const juce::String& id);
    void clearNotifications();
    /** Sizes the panel for its rows (66 high for fewer than two, else 130; a scroll bar only for more than
        two), lays out and fades in over 35 ms. */
    void show();
    /** Fades out over 35 ms and hides; nothing when already transparent. */
    void close();

    juce::Rectangle<int> getPanelBounds() const { return { panelX, panelY, panelWidth, panelHeight }; }
    /** The panel as drawn: narrower by 10 while it needs no scroll bar. */
    juce::Rectangle<float> getDrawnPanelBounds() const;
    const NotificationList& getList() const noexcept { return list; }
    const juce::Viewport& getViewport() const noexcept { return viewport; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::ComponentAnimator animator;
    juce::Viewport viewport;
    NotificationList list;
    int panelWidth = 300, panelHeight = 72, widthAdjust = 0;
    int panelX = 1, panelY = 1;
    int clickCount = 0, clicksToClose = 1;
    int anchorX = 0, anchorY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationWindow)
};
} // namespace torvel
