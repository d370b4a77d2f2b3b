/*
 * Lays out and draws the pop-up and forwards notices to its list. Adding or clearing rows does not
 * choose the panel's size; show does that from the row count, then calls resized, where the anchor
 * and sizes become the panel, viewport and row positions. So fill the list first and call show
 * after it.
 */
#include "framework/notifications/NotificationWindow.h"

#include "framework/lookandfeel/TorvelPalette.h"
#include "framework/notifications/NotificationListEntry.h"

namespace torvel
{
namespace
{
constexpr float cornerSize = 9.0f;
constexpr int fadeMs = 35;
constexpr int scrollBarThickness = 12;
constexpr int panelDrop = 24;
} // namespace

NotificationWindow::NotificationWindow()
{
    setAlwaysOnTop (true);
    viewport.setScrollBarThickness (scrollBarThickness);
    viewport.setViewedComponent (&list, false);
    addAndMakeVisible (viewport);
}

NotificationWindow::~NotificationWindow()
{
    // The list is declared after the viewport and so is destroyed before it; detach it while both
    // exist.
    viewport.setViewedComponent (nullptr, false);
}

void NotificationWindow::setAnchor (int x, int y)
{
    anchorX = x;
    anchorY = y;
    resized();
}

void NotificationWindow::addNotification (const juce::String& title, const juce::String& text,
                                          const juce::String& link, const juce::String& id)
{
    list.addEntry (title, text, link, id);
}

void NotificationWindow::clearNotifications()
{
    list.clearEntries();
}

void NotificationWindow::show()
{
    const auto rows = list.getNumEntries();
    widthAdjust = rows <= 2 ? -10 : 0;
    // The viewport is 8 less high than the panel: 58 for one row of 64, 122 for two rows of 128.
    // The 6 cut off is the strip below the last row's hover fill.
    panelHeight = rows < 2 ? 66 : 130;
    viewport.setScrollBarsShown (rows > 2, false);
    resized();
    repaint();
    animator.fadeIn (this, fadeMs);
    clickCount = 0;
    clicksToClose = 1;
}

void NotificationWindow::close()
{
    if (getAlpha() <= 0.0f)
        return;
    // The fade runs on a proxy component, so this one can be hidden at once below without cutting
    // it short.
    if (isVisible())
        animator.animateComponent (this, getBounds(), 0.0f, fadeMs, true, 1.0, 1.0);
    setVisible (false);
}

juce::Rectangle<float> NotificationWindow::getDrawnPanelBounds() const
{
    return { (float) panelX + 0.5f, (float) panelY + 0.5f, (float) (panelWidth + widthAdjust - 1),
             (float) (panelHeight - 1) };
}

void NotificationWindow::mouseDown (const juce::MouseEvent&)
{
    if (++clickCount >= clicksToClose)
        close();
}

void NotificationWindow::paint (juce::Graphics& g)
{
    g.fillAll (noticeBackdrop);
    const auto panel = getDrawnPanelBounds();
    g.setColour (lightBubbleFill);
    g.fillRoundedRectangle (panel, cornerSize);
    g.setColour (lightPanelOutline);
    g.drawRoundedRectangle (panel, cornerSize, 1.0f);
}

void NotificationWindow::resized()
{
    panelX = anchorX - panelWidth;
    panelY = anchorY + panelDrop;
    // With the 12 wide scroll bar the viewport's 294 leaves 282, just the list's width, so no
    // sideways scrolling is needed.
    viewport.setBounds (panelX + 4, panelY + 4, panelWidth - 6, panelHeight - 8);
    list.setSize (panelWidth - 18, NotificationList::rowHeight * list.getNumEntries());
    for (int i = 0; i < list.getNumEntries(); ++i)
        list.getEntry (i)->setBounds (0, NotificationList::rowHeight * i, list.getWidth(),
                                      NotificationList::rowHeight);
}
} // namespace torvel
