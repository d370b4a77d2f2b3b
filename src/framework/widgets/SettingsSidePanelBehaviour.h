#pragma once

namespace torvel
{
/** How a row of the settings side panel behaves when clicked; the menu's owner decides per item. */
enum class SettingsSidePanelBehaviour
{
    /** The panel closes, then the item runs. */
    closeAfterAction = 0,
    /** An on/off switch showing the item's tick; the panel stays open and rebuilds the page. */
    switchToggle = 1,
    /** A row with a tick; the panel stays open and rebuilds the page. */
    checkToggle = 2,
    /** A plain row; the panel stays open and rebuilds the page. */
    keepOpen = 3
};
} // namespace torvel
