#pragma once

#include "editor/PatchChoiceDialog.h"
#include "editor/model/EditorSizeRules.h"
#include "editor/model/RememberedChoices.h"
#include "editor/model/WindowLayout.h"
#include "editor/placeholders/MacroPanel.h"
#include "editor/placeholders/ModuleBrowser.h"
#include "editor/placeholders/PatchCanvas.h"
#include "editor/placeholders/PerformanceBar.h"
#include "editor/placeholders/PresetWindows.h"
#include "editor/placeholders/SnapshotPanel.h"
#include "editor/placeholders/TopBarButtons.h"
#include "editor/widgets/SidebarTab.h"
#include "editor/widgets/WorkspaceIconButton.h"
#include "editor/widgets/WorkspacePanel.h"
#include "editor/widgets/WorkspaceZoomReadout.h"
#include "engine/processor/EditorPort.h"
#include "framework/widgets/AboutWindow.h"
#include "framework/widgets/TorvelButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nodewharf
{
class NodewharfAudioProcessorEditor;

/** The whole user interface of one editor, in unscaled window units (the editor shows it scaled): the top
    bar, the module browser, the canvas with the floating navigation panel, the macro and snapshot side panel
    with its tabs, the performance bar, and the windows that cover it all while open. It owns every panel,
    adds them in a fixed order (which is their z-order) and lays them out from the processor's interface
    flags, so a reopened project comes back as it was left. It keeps no references into the document.
    Message thread. */
class NodewharfPluginWindow : public juce::Component,
                              public juce::DragAndDropContainer,
                              public juce::ChangeListener,
                              public juce::MultiTimer
{
public:
    /** The refresh timer. */
    static constexpr int refreshTimerId = 0;
    /** Radio group of the three tool buttons. */
    static constexpr int toolRadioGroup = 1001;

    NodewharfPluginWindow (EditorPort& port, NodewharfAudioProcessorEditor& editor);
    ~NodewharfPluginWindow() override;

    /** Selects the macros (`snapshots` false) or snapshots tab; with `openPanel`, also opens a hidden side
        panel on that tab. Used by both tabs and by the canvas. */
    void selectSideTab (bool snapshots, bool openPanel);

    /** The height below the canvas top that the navigation panel covers, plus 24. */
    int getTopInset() const noexcept { return topInset; }
    PatchCanvas& getCanvas() noexcept { return canvas; }

    /** Shows `panel` over the whole window until Escape or `hideMpeResponsePanel` (the settings menu opens
        the MPE response panel through this). */
    void setMpeResponsePanel (std::unique_ptr<juce::Component> panel);
    bool isMpeResponsePanelShowing() const;
    void hideMpeResponsePanel();

    // Keeping the chrome in step with the processor and the document

    /** The tool buttons follow the canvas's tool; Ctrl held with the focus in the window selects the
        selection tool for as long as it is held. */
    void syncToolButtons (juce::ModifierKeys modifiers);
    void syncCableLockButton (bool animate);
    void syncSignalFlowButton();
    /** The radar button and the canvas radar follow `shown`; switching on shows the radar for 2 s. */
    void setRadarShown (bool shown);
    /** Fits the patch into the canvas once after a preset load asked for it, when the canvas is large
        enough. */
    void fitPatchIfRequested();

    // Remembered choices and their prompts (NodewharfPluginWindowPrompts.cpp)

    /** Gets the chosen option (0 for none) and whether the user ticked "Remember my choice". */
    using PatchChoiceCompletion = std::function<void (int result, bool remember)>;
    /** Shows `prompt` modally over the whole window, replacing any open choice dialog. */
    void showPatchChoicePrompt (const ui::PatchChoicePrompt& prompt, PatchChoiceCompletion completion);
    /** What to do with a cable that would close a feedback loop: the stored answer, or the user's. A request
        while a choice dialog is open is dropped: `decided` is never called. */
    void askFeedbackConnection (std::function<void (ui::FeedbackDecision)> decided);
    /** Whether to reconnect a removed module's neighbours. Without an answer (a dropped request or a closed
        prompt) `decided` is never called. */
    void askAutoPatchOnRemove (std::function<void (bool reconnect)> decided);
    /** Stores the label style, applies it and tells every window. */
    void setPatchLabelStyle (int style);
    /** Applies the label style to the canvas and the module browser only. */
    void applyPatchLabelStyle (int style);
    /** The first-run label prompt's check, once per refresh tick. */
    void maybeShowPatchLabelsPrompt();
    ui::PatchChoiceDialog* getPatchChoiceDialog() const noexcept { return patchChoiceDialog.get(); }
    int getPatchLabelStyle() const noexcept { return patchLabelStyle; }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback (int timerId) override;

private:
    void addNavigationButtons();
    void wireNavigationButtons();
    void toggleUiFlag (int flag);
    void layoutNavigationPanel (const ui::WindowLayout& layout);
    void buildTopBar();
    void layoutTopBar();
    void onPatchChoiceFinished (ui::PatchChoiceDialog* finished, int result,
                                const PatchChoiceCompletion& completion);

    int topInset = 0;
    /** The width the top bar was last laid out for. */
    int topBarWidth = ui::standaloneBaseWidth;
    EditorPort& port;
    NodewharfAudioProcessorEditor& editor;

    ModuleBrowser moduleBrowser { false };
    PatchCanvas canvas;
    PerformanceBar performanceBar;
    MacroPanel macroPanel;
    SnapshotPanel snapshotPanel;
    ui::SidebarTab macrosTab { "Macros", true };
    ui::SidebarTab snapshotsTab { "Snapshots", false };
    ui::WorkspacePanel navigationPanel;

    ui::WorkspaceIconButton zoomOutButton, zoomInButton, fitButton, browserButton, keyboardButton,
        macrosButton, radarButton, signalFlowButton, cableLockButton, handToolButton, selectionToolButton,
        zoomToolButton;

    ui::TopBarMenuButton voicesButton { "Voices: Mono" };
    ui::TopBarTransportButton transportButton;
    ui::WorkspaceZoomReadout zoomReadout;
    juce::Label productLabel { "pluginName", "NODEWHARF" };
    /** The top bar's "Save Preset" button; Ctrl+S clicks it in the standalone program. */
    torvel::TorvelButton savePresetButton;

    ui::NodewharfPresetBrowser presetBrowser;
    torvel::PresetSaveWindow presetSaveWindow;
    torvel::NotificationWindow notificationWindow;
    torvel::AboutWindow aboutWindow;

    std::unique_ptr<juce::Component> mpeResponsePanel;
    /** At most one at a time. */
    std::unique_ptr<ui::PatchChoiceDialog> patchChoiceDialog;
    int patchLabelStyle = ui::patchLabelsNotChosen;
    ui::PatchLabelsFirstRun patchLabelsFirstRun;

    /** The interface flags at the last layout, while one was recorded. */
    std::optional<int> layoutFlagsSeen;
    float shownZoom = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodewharfPluginWindow)
};
} // namespace nodewharf
