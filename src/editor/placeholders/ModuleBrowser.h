#pragma once

#include "editor/placeholders/PlaceholderPanel.h"

namespace nodewharf
{
/** Stands in for the module browser until it is built: its frame, and the tab and label style the window
    sets. Message thread. */
class ModuleBrowser : public ui::PlaceholderPanel
{
public:
    enum Tab
    {
        modulesTab = 0,
        savedGroupsTab = 1
    };

    /** `pickerMode`: the module picker's form rather than the browser's. */
    explicit ModuleBrowser (bool pickerMode)
        : ui::PlaceholderPanel (pickerMode ? "Module picker" : "Module browser")
    {
        showState();
    }

    void setActiveTab (int tab)
    {
        activeTab = tab;
        showState();
    }
    int getActiveTab() const noexcept { return activeTab; }

    /** Gives the browser the saved-group library and the window its tab and group controls belong to. */
    void initTabsAndGroupControls (const juce::File& folder, juce::Component&) { savedGroupsFolder = folder; }
    const juce::File& getSavedGroupsFolder() const noexcept { return savedGroupsFolder; }

    /** 1 descriptive, 2 hardware convention; a repeated value does nothing. */
    void setPatchLabelStyle (int style) { patchLabelStyle = style; }
    int getPatchLabelStyle() const noexcept { return patchLabelStyle; }

private:
    void showState() { setDetail (activeTab == savedGroupsTab ? "Saved Groups" : "Modules"); }

    int activeTab = modulesTab;
    juce::File savedGroupsFolder;
    int patchLabelStyle = 0;
};
} // namespace nodewharf
