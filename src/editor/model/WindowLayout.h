#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

/** Where every part of the plug-in window goes, from its size, the processor's interface flags and the
    toolbox size. Pure functions in window units; any thread. The window applies the result. */
namespace nodewharf::ui
{
/** The navigation panel's buttons, in the order the window adds them. */
enum ToolboxButton
{
    browserButton,
    keyboardButton,
    macrosButton,
    radarButton,
    handToolButton,
    selectionToolButton,
    zoomToolButton,
    signalFlowButton,
    cableLockButton,
    fitButton,
    zoomOutButton,
    zoomInButton,
    toolboxButtonCount
};

/** The navigation panel in the canvas's top-left corner: three rows (view toggles; tools, signal flow and
    cable lock; fit, zoom out, zoom readout, zoom in) that wrap onto new lines when the canvas is narrow, at a
    unit that shrinks until the widest row fits and grows up to the toolbox factor. */
struct ToolboxLayout
{
    /** Where the visible panel may go, and its size: the content plus 12 each way. */
    juce::Rectangle<int> allowedArea;
    juce::Point<int> innerSize;
    /** Button side, gap, readout width and group gap. */
    int buttonSize = 0, gap = 0, readoutWidth = 0, groupGap = 0;
    /** In the panel's own coordinates: the content starts 18 in (its margin 12 and 6 more). */
    std::array<juce::Rectangle<int>, toolboxButtonCount> buttons {};
    juce::Rectangle<int> readout;
    std::vector<juce::Line<float>> separators;
    int contentWidth = 0, contentHeight = 0;
    /** The readout's font height; none when the buttons have no size, so the readout keeps its font. */
    std::optional<float> readoutFontHeight;
    /** What the canvas and the window keep clear of the panel. */
    int topInset = 0, toolboxInsetWidth = 0, toolboxInsetHeight = 0;
};

struct WindowLayout
{
    /** The performance bar's height (106 with the keyboard, else 0) and the height of the content between
        the top bar and it. */
    int keyboardHeight = 0, contentHeight = 0;

    juce::Rectangle<int> moduleBrowser;
    bool moduleBrowserVisible = false;
    bool savedGroupsTab = false;

    /** The right side panel: the two tabs at its bottom and the macro or snapshot panel above them. */
    juce::Rectangle<int> macrosTab, snapshotsTab, sidePanel;
    bool tabsVisible = false;
    bool snapshotsSelected = false;
    bool macroPanelVisible = false, snapshotPanelVisible = false;

    juce::Rectangle<int> canvas;
    juce::Rectangle<int> cableInsertionBadge;

    juce::Rectangle<int> performanceBar;
    bool performanceBarVisible = false;

    /** None when the canvas is too small for the panel (24 or less either way). */
    std::optional<ToolboxLayout> toolbox;
};

/** The largest toolbox factor for toolbox size 0, 1 or 2: 1.0, 1.5, 1.75 (others are clamped). */
float toolboxFactor (int toolboxSizeIndex);

/** The window's layout at `width` x `height` with the processor's interface flag word. */
WindowLayout layoutWindow (int width, int height, int uiFlags, float maximumToolboxFactor);

/** The navigation panel over `canvas` (window units). */
std::optional<ToolboxLayout> layoutToolbox (juce::Rectangle<int> canvas, float maximumToolboxFactor);

/** The preset browser's panel size in a window of `width` x `height`: at least 520 x 260, at most the
    window less 16 each way, 500 high and the browser's own `preferredWidth`. */
juce::Point<int> presetBrowserPanelSize (int width, int height, int preferredWidth);
} // namespace nodewharf::ui
