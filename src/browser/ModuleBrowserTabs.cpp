/*
 * Switches the window-mode browser between its module list and its saved-group list, which share
 * one search field and one viewport. A library folder must be given first, as the tab switch
 * refuses to show saved groups without one. Each switch stores the search text and scroll position
 * of the tab being left and restores those of the tab being entered. While the saved-group tab is
 * shown, a timer rescans the folder and expires the status line; changes that affect the layout
 * end in `resized()`.
 */
#include "browser/ModuleBrowser.h"

#include "kit/painting/EditorPalette.h"

namespace nodewharf
{
namespace
{
constexpr int listTop = 46, tabRowHeight = 44, buttonRowHeight = 26, statusHeight = 23;
constexpr int groupButtonSize = 24, groupButtonGap = 4, groupButtonInset = 9;
constexpr int groupsScrollBar = 5, modulesScrollBar = 8;
constexpr int timerIntervalMs = 1500;
// Checked only on timer ticks, so a line goes at the first tick after 6.5 s: shown just after one
// tick, it goes at the fifth, about 7.5 s later.
constexpr juce::uint32 statusLifetimeMs = 6500;
constexpr int modulesIndex = 0, savedGroupsIndex = 1;

// Three lines of falling length (8, 6 and 4 units) beside a down arrow. The strokes are turned
// into an outline because a `ShapeButton` fills its path, and bare lines enclose no area.
juce::Path sortShape()
{
    juce::Path lines;
    for (const auto& [right, y] : { std::pair { 9.0f, 3.0f }, { 7.0f, 8.0f }, { 5.0f, 13.0f } })
    {
        lines.startNewSubPath (1.0f, y);
        lines.lineTo (right, y);
    }
    lines.startNewSubPath (13.0f, 3.0f);
    lines.lineTo (13.0f, 13.0f);
    lines.startNewSubPath (10.0f, 10.0f);
    lines.lineTo (13.0f, 13.0f);
    lines.lineTo (16.0f, 10.0f);
    juce::Path stroked;
    juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, lines);
    return stroked;
}
} // namespace

void ModuleBrowser::initTabsAndGroupControls (const juce::File& folder, juce::Component* window)
{
    if (mode != windowMode || folder == juce::File())
        return;
    // The same folder given again keeps the rows, previews and selection; only the dialog parent
    // and the controls are set anew.
    if (folder != savedGroupsFolder)
    {
        savedGroupsFolder = folder;
        savedGroupRows.clear();
        savedGroupCache.clear();
        selectedSavedGroups.clear();
        groupsLoaded = false;
        // With the Modules tab shown the scan waits for `setActiveTab`, which starts one on
        // entering Saved Groups.
        if (savedGroupsTabActive)
            startSavedGroupScan();
    }
    // Held weakly, so it turns null by itself when the window is deleted.
    dialogParent = window;
    setUpGroupControls();
    updateSavedGroupSelection();
    resized();
}

// Runs on every accepted `initTabsAndGroupControls` call, so each step must bear repeating:
// handlers are replaced, not stacked, and the visibility and toggle states are taken from the
// current tab.
void ModuleBrowser::setUpGroupControls()
{
    modulesTab.setComponentID ("moduleBrowserModulesTab");
    savedGroupsTab.setComponentID ("moduleBrowserSavedGroupsTab");
    for (auto* tab : { &modulesTab, &savedGroupsTab })
        addAndMakeVisible (tab);
    modulesTab.setToggleState (! savedGroupsTabActive, juce::dontSendNotification);
    savedGroupsTab.setToggleState (savedGroupsTabActive, juce::dontSendNotification);
    modulesTab.onClick = [this]
    {
        // The switch comes first, so the callback already sees the new tab. It also runs for a
        // click on the tab already shown, where `setActiveTab` returns early; a direct
        // `setActiveTab` call does not reach it.
        setActiveTab (false);
        if (onTabChanged)
            onTabChanged (false);
    };
    savedGroupsTab.onClick = [this]
    {
        setActiveTab (true);
        if (onTabChanged)
            onTabChanged (true);
    };

    statusLabel.setComponentID ("savedGroupStatus");
    statusLabel.setFont (juce::Font (11.5f));
    statusLabel.setColour (juce::Label::textColourId, ui::palette::accent);
    addChildComponent (statusLabel);

    for (auto* button : { &importButton, &exportButton, &openFolderButton })
        button->setColours (ui::palette::outline, ui::palette::dimText, ui::palette::brightText);
    sortButton.setShape (sortShape(), false, false, false);
    sortButton.setBorderSize (juce::BorderSize<int> (4));

    const std::pair<juce::Button*, const char*> buttons[] { { &importButton, "savedGroupImport" },
                                                            { &exportButton, "savedGroupExport" },
                                                            { &sortButton, "savedGroupSort" },
                                                            { &openFolderButton, "savedGroupOpenFolder" } };
    for (const auto& [button, id] : buttons)
    {
        button->setComponentID (id);
        button->setTitle (button->getName());
        button->setTooltip (button->getName());
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addChildComponent (button);
        button->setVisible (savedGroupsTabActive);
    }
    importButton.onClick = [this] { chooseSavedGroupsToImport(); };
    exportButton.onClick = [this] { exportSelectedSavedGroups(); };
    sortButton.onClick = [this] { showSortMenu(); };
    openFolderButton.onClick = [this] { openSavedGroupsFolder(); };
}

void ModuleBrowser::setActiveTab (bool savedGroups)
{
    // Without a library there is no Saved Groups tab to show, whatever the window's flags say.
    if (mode != windowMode || savedGroups == savedGroupsTabActive || (savedGroups && ! hasGroupLibrary()))
        return;
    // Must be read before `savedGroupsTabActive` changes, or the text and position would be stored
    // under the wrong tab.
    const auto leaving = savedGroupsTabActive ? savedGroupsIndex : modulesIndex;
    tabSearchTexts[leaving] = searchEditor.getText();
    tabScrollPositions[leaving] = viewport.getViewPosition();

    savedGroupsTabActive = savedGroups;
    const auto entering = savedGroups ? savedGroupsIndex : modulesIndex;
    searchEditor.setText (tabSearchTexts[entering], juce::dontSendNotification);
    searchEditor.setPlaceholder (savedGroups ? "Search groups..." : "Search modules...");

    modulesTab.setToggleState (! savedGroups, juce::dontSendNotification);
    savedGroupsTab.setToggleState (savedGroups, juce::dontSendNotification);
    for (juce::Component* button : { (juce::Component*) &importButton, (juce::Component*) &exportButton,
                                     (juce::Component*) &sortButton, (juce::Component*) &openFolderButton })
        button->setVisible (savedGroups);
    // Leaving the tab hides the line but keeps its text, so a message set while Modules is shown
    // appears on entering Saved Groups, until a tick finds it too old.
    statusLabel.setVisible (savedGroups && statusLabel.getText().isNotEmpty());

    if (savedGroups)
    {
        savedGroupTooltips = std::make_unique<SavedGroupTooltips> (*this);
        // A call during a running scan would queue one more, which is not needed here.
        if (! scanInProgress)
            startSavedGroupScan();
        startTimer (timerIntervalMs);
    }
    else
    {
        savedGroupTooltips.reset();
        stopTimer();
    }
    resized();
    // After the layout, because a viewport limits the position to what its current size and
    // content allow.
    viewport.setViewPosition (tabScrollPositions[entering]);
}

void ModuleBrowser::showStatus (const juce::String& text)
{
    statusShownAtMs = juce::Time::getMillisecondCounter();
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setVisible (savedGroupsTabActive);
    resized();
}

void ModuleBrowser::timerCallback()
{
    // The unsigned difference stays right when the millisecond counter wraps: shown at 4294967000
    // and checked at 6300, it gives 6596, which is over the limit.
    if (statusLabel.isVisible() && juce::Time::getMillisecondCounter() - statusShownAtMs > statusLifetimeMs)
    {
        statusLabel.setVisible (false);
        statusLabel.setText ({}, juce::dontSendNotification);
        resized();
    }
    // Picks up files changed outside the browser. Ticks during a running scan are skipped, so that
    // they do not queue further scans.
    if (isShowing() && ! scanInProgress)
        startSavedGroupScan();
}

// Works from the outside in: the tab row is cut from the bottom, then the button row from the top
// and the status line from the bottom of what is left. At 240 by 600 with a library, the tabs
// start at y 556 and the list area is 510 high. Every size is clamped, so a tiny browser gives
// empty bounds, not negative ones.
void ModuleBrowser::layoutWindowList()
{
    const auto w = getWidth();
    auto height = juce::jmax (0, getHeight() - listTop);
    if (hasGroupLibrary())
    {
        const auto tabs = juce::jmin (tabRowHeight, height);
        const auto tabTop = listTop + height - tabs;
        modulesTab.setBounds (0, tabTop, w / 2, tabs);
        // Takes the odd pixel: a width of 241 splits into 120 and 121.
        savedGroupsTab.setBounds (w / 2, tabTop, w - w / 2, tabs);
        height -= tabs;
    }
    else // without a library there are no tabs and 8 px stay free at the bottom
        height -= juce::jmin (8, height);
    const juce::Rectangle<int> list (6, listTop, juce::jmax (0, w - 12), height);

    if (! savedGroupsTabActive)
    {
        viewport.setScrollBarThickness (modulesScrollBar);
        viewport.setBounds (list);
        return;
    }
    viewport.setScrollBarThickness (groupsScrollBar);
    const auto row = juce::jmin (buttonRowHeight, list.getHeight());
    const auto buttonHeight = juce::jmax (0, row - 2);
    // Width left between the two 9 px insets, handed out from the left. At 60 px wide there are
    // 42: import gets 24, the gap 4, export the last 14, and sort and folder get none, so buttons
    // shrink instead of overlapping.
    auto free = juce::jmax (0, w - 18);
    auto x = groupButtonInset;
    const auto take = [&free] (int wanted)
    {
        const auto taken = juce::jmin (wanted, free);
        free -= taken;
        return taken;
    };
    for (juce::Component* button : { (juce::Component*) &importButton, (juce::Component*) &exportButton,
                                     (juce::Component*) &sortButton })
    {
        if (button != &importButton)
            x += take (groupButtonGap);
        const auto width = take (groupButtonSize);
        button->setBounds (x, listTop, width, buttonHeight);
        x += width;
    }
    const auto folderWidth = take (groupButtonSize);
    openFolderButton.setBounds (w - groupButtonInset - folderWidth, listTop, folderWidth, buttonHeight);

    auto below = list.withTrimmedTop (row);
    // Room is reserved only while the label is visible, so any change of its visibility needs a
    // new layout.
    if (statusLabel.isVisible())
        statusLabel.setBounds (below.removeFromBottom (juce::jmin (statusHeight, below.getHeight())));
    const auto left = juce::jmin (6, w);
    viewport.setBounds (left, below.getY(), w - left, below.getHeight());
}

void ModuleBrowser::paintSavedGroupsEmptyState (juce::Graphics& g)
{
    const auto area = viewport.getBounds();
    g.saveState();
    g.reduceClipRegion (area);
    // Only the wait for a folder's first result counts as loading; later rescans leave the text as
    // it is, without flicker.
    const auto loading = scanInProgress && ! groupsLoaded;
    const auto searching = hasSearchText();
    const auto hint = groupsLoaded && ! searching;
    // 44 is the height of both lines, the hint starting 24 below the title and being 20 high. In
    // an area at y 72 and 484 high, the title starts at 292 and the hint ends at 336.
    const auto y = area.getY() + (area.getHeight() - (hint ? 44 : 26)) / 2;
    g.setColour (ui::palette::brightText);
    g.setFont (juce::Font (14.0f));
    g.drawText (loading     ? "Loading saved groups..."
                : searching ? "No matching groups"
                            : "No saved groups yet",
                juce::Rectangle<int> (14, y, getWidth() - 28, 26), juce::Justification::centred, true);
    if (hint)
    {
        g.setColour (ui::palette::dimText);
        g.setFont (juce::Font (11.5f));
        g.drawText ("Choose Save Selection in the rack.",
                    juce::Rectangle<int> (10, y + 24, getWidth() - 20, 20), juce::Justification::centred,
                    true);
    }
    g.restoreState();
}
} // namespace nodewharf
