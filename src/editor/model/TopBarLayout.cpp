#include "editor/model/TopBarLayout.h"

#include "editor/model/EditorSizeRules.h"

namespace nodewharf::ui
{
namespace
{
using R = juce::Rectangle<int>;

// At the base width, before the centre group is placed. Image buttons take half their image's size.
const R centreBox { 478, 8, 322, 29 };
const R prevPreset { 480, 9, 21, 12 }, nextPreset { 480, 23, 21, 12 };
const R presetBox { 501, 9, 202, 25 };
const R savePreset { 704, 9, 31, 25 }, deletePreset { 736, 9, 31, 25 }, randomize { 768, 9, 31, 25 };
const R rightBox { 1154, 8, 152, 29 };
const R voicesBox { 1038, 8, 108, 29 };
const R tempoBox { 916, 8, 114, 29 };
/** The transport box's left edge: 130 left of the voices box with the tempo field between, else 68. */
constexpr int transportWidth = 60, transportTempoX = 848, transportPluginX = 970;
const R undo { 1159, 10, 24, 24 }, redo { 1189, 10, 24, 24 };
const R notifications { 1219, 12, 20, 20 }, settings { 1249, 12, 20, 20 }, bypass { 1279, 12, 20, 20 };
constexpr int badgeWidth = 11, badgeHeight = 16;

/** Where the centre box's left edge lands: half the width change, then the group's offset; with a tempo
    field no nearer the transport than 8. */
int centreGroupX (int width, int transportX, bool withTempoField)
{
    const auto c = (width - standaloneBaseWidth) / 2;
    return withTempoField ? juce::jmin (transportX - 330, c + 417) : c + 478;
}
} // namespace

TopBarLayout layoutTopBar (int width, bool withTempoField)
{
    TopBarLayout layout;
    auto& items = layout.items;
    const auto right = width - standaloneBaseWidth;
    const auto moveRight = [right] (R r) { return r.translated (right, 0); };

    items[logoItem] = { 5, 5, 35, 35 };
    items[productLabelItem] = { 37, 0, 150, topBarHeight };
    items[logoClickItem] = { 0, 0, 150, topBarHeight };

    items[rightBoxItem] = moveRight (rightBox);
    items[voicesBoxItem] = items[voicesButtonItem] = moveRight (voicesBox);
    const auto transportX = withTempoField ? transportTempoX : transportPluginX;
    items[transportBoxItem] = items[transportButtonItem] = moveRight ({ transportX, 8, transportWidth, 29 });
    if (withTempoField)
        items[tempoBoxItem] = items[tempoFieldItem] =
            tempoBox.withPosition (items[transportBoxItem].getRight() + 8, items[transportBoxItem].getY());
    items[undoItem] = moveRight (undo);
    items[redoItem] = moveRight (redo);
    items[notificationsItem] = moveRight (notifications);
    items[settingsItem] = moveRight (settings);
    items[bypassItem] = moveRight (bypass);
    const auto bell = items[notificationsItem];
    items[notificationBadgeItem] = { bell.getX() + 12, bell.getY() - 3, badgeWidth, badgeHeight };
    layout.notificationAnchor = { bell.getX() + 19, bell.getY() + 3 };

    const auto shift =
        centreGroupX (width, items[transportBoxItem].getX(), withTempoField) - centreBox.getX();
    const std::pair<TopBarItem, R> centreGroup[] = {
        { centreBoxItem, centreBox }, { prevPresetItem, prevPreset }, { nextPresetItem, nextPreset },
        { presetBoxItem, presetBox }, { savePresetItem, savePreset }, { deletePresetItem, deletePreset },
        { randomizeItem, randomize },
    };
    for (const auto& [item, bounds] : centreGroup)
        items[item] = bounds.translated (shift, 0);
    return layout;
}
} // namespace nodewharf::ui
