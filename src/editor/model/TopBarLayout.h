#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where each control of the top bar goes at a window width. At the base width 1320 the preset group sits
    centred at 478 (417 in the standalone program, whose tempo field takes room on the right) and the right
    group ends 14 from the edge; the right group follows the right edge, the centre group half the width
    change, never nearer than 8 to the transport. Pure; window units; any thread. */
namespace nodewharf::ui
{
/** The top bar's parts, in the order the window adds them. */
enum TopBarItem
{
    logoItem,
    productLabelItem,
    logoClickItem,
    centreBoxItem,
    prevPresetItem,
    nextPresetItem,
    presetBoxItem,
    savePresetItem,
    deletePresetItem,
    randomizeItem,
    rightBoxItem,
    voicesBoxItem,
    voicesButtonItem,
    tempoBoxItem,
    tempoFieldItem,
    transportBoxItem,
    transportButtonItem,
    undoItem,
    redoItem,
    notificationsItem,
    notificationBadgeItem,
    settingsItem,
    bypassItem,
    topBarItemCount
};

/** The top bar's height at the base width. */
constexpr int topBarHeight = 46;

struct TopBarLayout
{
    /** Every part's bounds; the tempo box and field are empty without a tempo field. The badge's is where
        it stands, 11 x 16. */
    std::array<juce::Rectangle<int>, topBarItemCount> items {};
    /** Where the notification window hangs from: under the notifications button's right part. */
    juce::Point<int> notificationAnchor;

    juce::Rectangle<int> operator[] (TopBarItem item) const { return items[(size_t) item]; }
};

/** The top bar at `width`, with or without the standalone tempo field. */
TopBarLayout layoutTopBar (int width, bool withTempoField);
} // namespace nodewharf::ui
