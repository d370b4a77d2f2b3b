/*
 * Splits the window top-down by plain arithmetic: the height left between the top bar and the
 * performance bar comes first, then the side columns, and the canvas takes the width between them.
 * The finished canvas rectangle is what layoutToolbox works from, so it must be set before that
 * call. There the unit is scaled to the canvas width first, the three rows are then wrapped with
 * the scaled sizes, and buttons, separators and insets follow from where the rows landed.
 */
#include "editor/model/WindowLayout.h"

#include "engine/processor/EditorPort.h"

namespace nodewharf::ui
{
namespace
{
using Flags = EditorPort::UiFlag;

constexpr int topBarBottom = 46;
constexpr int gutter = 2;
constexpr int keyboardBarHeight = 106;
constexpr int browserWidth = 214;
constexpr int sidePanelWidth = 250;
constexpr int tallestTab = 44;
constexpr int widestBadge = 380, badgeHeight = 92, badgeTop = 20;
/** The toolbox keeps this far from the canvas edges, and its content this far inside its component. */
constexpr int toolboxOffset = 12, contentOffset = 18;
/** The widest row at unit 1: the divisor that makes it fit. */
constexpr float widestRowAtUnit = 182.0f;

bool isSet (int flags, int bit)
{
    return (flags & bit) != 0;
}
} // namespace

float toolboxFactor (int toolboxSizeIndex)
{
    static constexpr int percent[] = { 100, 150, 175 };
    // The clamp limits are the array's first and last index, so they must follow its length.
    return (float) percent[juce::jlimit (0, 2, toolboxSizeIndex)] / 100.0f;
}

WindowLayout layoutWindow (int width, int height, int uiFlags, float maximumToolboxFactor)
{
    WindowLayout layout;
    const auto browserShown = isSet (uiFlags, Flags::moduleBrowserVisible);
    const auto keyboardShown = isSet (uiFlags, Flags::keyboardVisible);
    const auto sideShown = isSet (uiFlags, Flags::macroPanelVisible);
    const auto snapshots = isSet (uiFlags, Flags::snapshotsSelected);

    layout.keyboardHeight = keyboardShown ? keyboardBarHeight : 0;
    // 48 is the top bar's 46 plus the bottom gutter of 2. At height 800 with the keyboard, 646
    // remain: the content ends at 692, exactly where the performance bar starts.
    const auto d = height - layout.keyboardHeight - 48;
    layout.contentHeight = d;

    // The browser keeps its full rectangle while hidden; only the canvas position and width react
    // to the flag. The side panel instead collapses to width 0.
    layout.moduleBrowser = { gutter, topBarBottom, browserWidth, d };
    layout.moduleBrowserVisible = browserShown;
    layout.savedGroupsTab = isSet (uiFlags, Flags::savedGroupsSelected);

    const auto p = sideShown ? sidePanelWidth : 0;
    const auto x = width - p - gutter;
    const auto t = juce::jmin (d, tallestTab);
    layout.macrosTab = { x, topBarBottom + d - t, p / 2, t };
    // Taking the remainder instead of p / 2 again keeps the tabs filling the panel if its width is
    // ever odd.
    layout.snapshotsTab = { x + p / 2, topBarBottom + d - t, p - p / 2, t };
    layout.tabsVisible = sideShown;
    layout.snapshotsSelected = snapshots;
    layout.sidePanel = { x, topBarBottom, p, d - t };
    layout.macroPanelVisible = sideShown && ! snapshots;
    layout.snapshotPanelVisible = sideShown && snapshots;

    const auto canvasX = browserShown ? browserWidth + gutter : gutter;
    // The right edge meets the side panel's left edge. At width 1320 with both panels the canvas
    // runs from 216 for 852, ending at 1068.
    const auto canvasWidth = width - p - 2 * gutter - (browserShown ? browserWidth : 0);
    layout.canvas = { canvasX, topBarBottom, canvasWidth, d };

    // Leaves 16 on either side of a narrow canvas, and never goes negative.
    const auto badgeWidth = juce::jlimit (0, widestBadge, canvasWidth - 32);
    layout.cableInsertionBadge = { canvasX + (canvasWidth - badgeWidth) / 2, topBarBottom + badgeTop,
                                   badgeWidth, badgeHeight };

    layout.performanceBar = { gutter, height - layout.keyboardHeight - gutter, width - 2 * gutter,
                              layout.keyboardHeight };
    layout.performanceBarVisible = keyboardShown;

    layout.toolbox = layoutToolbox (layout.canvas, maximumToolboxFactor);
    return layout;
}

std::optional<ToolboxLayout> layoutToolbox (juce::Rectangle<int> canvas, float maximumToolboxFactor)
{
    const juce::Rectangle<int> area (canvas.getX() + toolboxOffset, canvas.getY() + toolboxOffset,
                                     juce::jmax (canvas.getWidth() - 2 * toolboxOffset, 0),
                                     juce::jmax (canvas.getHeight() - 2 * toolboxOffset, 0));
    if (area.isEmpty())
        return {};

    ToolboxLayout toolbox;
    toolbox.allowedArea = area;
    // 36 is contentOffset on both sides.
    const auto c = juce::jmax (canvas.getWidth() - 36, 0);
    const auto u = juce::jmin ((float) c / widestRowAtUnit, maximumToolboxFactor);
    // Each size is truncated separately, so a row can only come out narrower than the unit
    // promises: for c = 150 they are 23, 3, 26 and 16, and row two takes 148.
    const auto e = (int) (u * 28.0f), g = (int) (u * 4.0f), r = (int) (u * 32.0f), s = (int) (u * 20.0f);
    toolbox.buttonSize = e;
    toolbox.gap = g;
    toolbox.readoutWidth = r;
    toolbox.groupGap = s;

    const auto row1Width = 4 * e + 3 * g;
    const auto row2Width = 3 * e + 2 * g + s + 2 * e + g + s / 2;
    const auto row3Width = 3 * e + g + r;

    juce::Point<int> row2 (row1Width + s, 0);
    if (row2.x + row2Width > c)
        row2 = { 0, e + g };
    // Row two's width already ends with half a group gap, so only the other half is added. At unit
    // 1 all three rows share a line from c = 456; between 326 and 455 only row three wraps.
    juce::Point<int> row3 (row2.x + row2Width + s - s / 2, row2.y);
    if (row3.x + row3Width > c)
        row3 = { 0, row2.y + e + g };

    toolbox.contentWidth = juce::jmax (row1Width, row2.x + row2Width, row3.x + row3Width);
    toolbox.contentHeight = row3.y + e;
    toolbox.innerSize = { toolbox.contentWidth + 12, toolbox.contentHeight + 12 };

    const auto place = [&] (ToolboxButton button, juce::Point<int> row, int x) {
        toolbox.buttons[(size_t) button] = { contentOffset + row.x + x, contentOffset + row.y, e, e };
    };
    const auto step = e + g;
    place (browserButton, {}, 0);
    place (keyboardButton, {}, step);
    place (macrosButton, {}, 2 * step);
    place (radarButton, {}, 3 * step);
    place (handToolButton, row2, 0);
    place (selectionToolButton, row2, step);
    place (zoomToolButton, row2, 2 * step);
    const auto signalFlowX = 3 * e + 2 * g + s;
    place (signalFlowButton, row2, signalFlowX);
    place (cableLockButton, row2, signalFlowX + step);
    place (fitButton, row3, 0);
    place (zoomOutButton, row3, step);
    toolbox.readout = { contentOffset + row3.x + 2 * e + g, contentOffset + row3.y, r, e };
    place (zoomInButton, row3, 2 * e + g + r);

    if (e > 0)
        toolbox.readoutFontHeight = (float) e * 14.0f / 28.0f;

    const auto separator = [&] (int contentX, int rowY)
    {
        const auto x = (float) (contentOffset + contentX);
        const auto top = (float) (contentOffset + rowY);
        toolbox.separators.emplace_back (x, top + (float) g, x, top + (float) (e - g));
    };
    // A wrapped row two starts at x 0, which would put this separator left of the content.
    if (row2.y == 0)
        separator (row2.x - s / 2, 0);
    separator (row2.x + signalFlowX - s / 2, row2.y);
    separator (row2.x + signalFlowX + step + e + s / 2, row2.y);

    // The panel's offset of 12 from the canvas edge plus the 12 by which it exceeds its content.
    toolbox.topInset = toolbox.toolboxInsetHeight = toolbox.contentHeight + 24;
    toolbox.toolboxInsetWidth = toolbox.contentWidth + 24;
    return toolbox;
}

juce::Point<int> presetBrowserPanelSize (int width, int height, int preferredWidth)
{
    // The minimum wins over the window: at 500 x 250 the panel is still 520 x 260.
    const auto panelWidth = width - 16 < 520 ? 520 : juce::jmin (preferredWidth, width - 16);
    const auto panelHeight = height - 16 < 260 ? 260 : juce::jmin (height - 16, 500);
    return { panelWidth, panelHeight };
}
} // namespace nodewharf::ui
