#pragma once

#include "editor/placeholders/PlaceholderPanel.h"

// Stand-ins for the windows that cover the whole editor window while open, until each is built: the preset
// browser, the preset save window, and the notification list. Each starts hidden. Message
// thread.

namespace nodewharf::ui
{
class NodewharfPresetBrowser : public PlaceholderPanel
{
public:
    NodewharfPresetBrowser()
        : PlaceholderPanel ("Preset browser")
    {
    }

    /** The width its panel would like. */
    int getPreferredPanelWidth() const noexcept { return 900; }
    /** The size of the centred panel, set by the window before it lays the browser out. */
    int panelWidth = 520, panelHeight = 260;
};
} // namespace nodewharf::ui

namespace torvel
{
class PresetSaveWindow : public nodewharf::ui::PlaceholderPanel
{
public:
    PresetSaveWindow()
        : nodewharf::ui::PlaceholderPanel ("Save preset")
    {
    }
};

class NotificationWindow : public nodewharf::ui::PlaceholderPanel
{
public:
    NotificationWindow()
        : nodewharf::ui::PlaceholderPanel ("Notifications")
    {
    }
};
} // namespace torvel
