#pragma once

#include "editor/placeholders/PlaceholderPanel.h"

// Stand-ins for the windows that cover the whole editor window while open, until each is built: the preset
// browser and the preset save window. Each starts hidden. Message thread.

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

    /** Selects the preset at `path` (none for an empty path). */
    void selectPresetPath (const juce::String& path) { selectedPresetPath = path; }
    const juce::String& getSelectedPresetPath() const noexcept { return selectedPresetPath; }
    /** Asks the window's current preset again and selects it. */
    void syncToCurrentPreset() {}
    /** Reads the preset folders again (the real browser in the background). */
    void startScan() { ++scansStarted; }
    int getScansStarted() const noexcept { return scansStarted; }

private:
    juce::String selectedPresetPath;
    int scansStarted = 0;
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
} // namespace torvel
