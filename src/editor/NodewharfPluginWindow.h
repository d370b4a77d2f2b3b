#pragma once

#include "assets/TuningSettings.h"
#include "browser/ModuleBrowser.h"
#include "canvas/PatchCanvas.h"
#include "editor/CanvasCallbacks.h"
#include "editor/CanvasCardSlot.h"
#include "editor/PatchChoiceDialog.h"
#include "editor/model/EditorSizeRules.h"
#include "editor/model/WindowLayout.h"
#include "editor/widgets/CanvasStatusLine.h"
#include "editor/widgets/PerformanceBar.h"
#include "editor/widgets/TopBarMenuButton.h"
#include "editor/widgets/TopBarTempoControl.h"
#include "editor/widgets/TopBarTransportButton.h"
#include "editor/widgets/WorkspaceIconButton.h"
#include "editor/widgets/WorkspaceZoomReadout.h"
#include "engine/processor/EditorPort.h"
#include "framework/notifications/NotificationWindow.h"
#include "framework/notifications/TorvelTopNotificationAmount.h"
#include "framework/widgets/AboutWindow.h"
#include "framework/widgets/ComboboxSubmenu.h"
#include "framework/widgets/SettingsSidePanel.h"
#include "framework/widgets/TorvelButton.h"
#include "framework/widgets/TorvelTopBox.h"
#include "kit/model/RememberedChoices.h"
#include "kit/widgets/SidebarTab.h"
#include "kit/widgets/WorkspacePanel.h"
#include "performance/MacroPanel.h"
#include "performance/PerformanceCanvas.h"
#include "performance/SnapshotPanel.h"
#include "presets/NodewharfPresetBrowser.h"
#include "presets/PresetFiles.h"
#include "presets/PresetInfo.h"
#include "presets/PresetSaveWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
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
    const ui::CanvasStatusLine& getCanvasStatusLine() const noexcept { return canvasStatusLine; }
    /** Puts `card` in a band `bandHeight` pixels tall under the canvas while it shows, under the window's
        panels, menus and dialogs, as `CanvasCardSlot` says; its owner places it in `getCanvasCardBand` and
        shows it. Null takes it away. */
    void setCanvasCard (juce::Component* card, int bandHeight) { canvasCard.setCard (card, bandHeight); }
    /** The band under the canvas that the card shows in (this window's coordinates); empty while none. */
    juce::Rectangle<int> getCanvasCardBand() const noexcept { return canvasCard.getBand(); }

    /** Shows `panel` over the whole window until Escape or `hideMpeResponsePanel` (the settings menu opens
        the MPE response panel through this). */
    void setMpeResponsePanel (std::unique_ptr<juce::Component> panel);
    bool isMpeResponsePanelShowing() const;
    void hideMpeResponsePanel();
    /** Closes the settings panel and the preset windows and shows the MPE response panel. */
    void showMpeResponsePanel();

    // The settings menu and its side panel (NodewharfPluginWindowSettings.cpp)

    /** The Settings button: closes an open settings panel, else opens one over the window. */
    void toggleSettingsPanel();
    /** Fills `settingsMenu` from the current settings, processor and patch. */
    void buildSettingsMenu();
    const juce::PopupMenu& getSettingsMenu() const noexcept { return settingsMenu; }
    torvel::SettingsSidePanel* getSettingsPanel() const noexcept { return settingsPanel.get(); }
    /** Whether MIDI learn waits for a controller for a target that still exists. */
    bool isMidiLearnArmed();

    // The patch's tuning (NodewharfPluginWindowTuning.cpp)

    TuningSettings getTuningSettings() const;
    /** Stores `settings` as the patch's tuning, one undo step; "" or why they were refused. */
    juce::String applyTuningSettings (TuningSettings settings);
    /** Reads a local Scala scale or keyboard mapping into the patch's tuning; with `import`, a scale is also
        copied into the Scala folder. "" or the message, the tuning unchanged then. */
    juce::String loadTuningFile (const juce::URL& url, bool import);
    /** Opens the file chooser of the import; nothing while one is open. */
    void chooseTuningFile();

    /** The module browser's add: a module of the kind centred in the visible canvas area, selected alone,
        as one undo step; a refused add leaves the selection empty. */
    void addModuleFromBrowser (Kind kind);
    /** What the window installed for the canvas's requests. */
    const CanvasCallbacks& getCanvasCallbacks() const noexcept { return canvasCallbacks; }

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

    // The top bar's dialogs and actions

    /** The voices button's menu: "Mono" and "Poly: n voices" for 2..16, the patch's count ticked. */
    void showVoicesMenu();
    juce::PopupMenu makeVoicesMenu() const;
    /** A voices menu result: 1..16 sets the patch's voice count (one undo step when it changes); anything
        else, a dismissed menu included, changes nothing. */
    void chooseVoices (int result);
    /** Asks whether to remove a macro with its `parameterCount` assignments; `onResult` hears OK. */
    void confirmMacroRemoval (int macroIndex, int parameterCount, std::function<void (int)> onResult);
    /** The logo's menu of the maker's pages. */
    void showLinksMenu();
    /** Fills the notification window from the notifier ("No News Today" when it has nothing), shows it and
        clears the badge and the notifier's new-item flag. */
    void showNews();

    // Presets

    /** Loads the preset file at `path` into the processor. A load error is shown and leaves the box on the
        current preset; warnings about the loaded patch are shown under "Preset loaded". An empty or relative
        path loads nothing. */
    void loadPreset (const juce::String& path);
    /** The processor's preset-modified flag and the box's " *" mark; cleared, the box shows the current
        preset again. */
    void setPresetModified (bool modified);
    /** Prev Preset (-1) and Next Preset (+1): the preset box steps at once, unsaved changes or not; undo
        brings the patch before back. */
    void stepPreset (int direction);
    /** The save window's callback: saves the patch as the preset `info` names, with its metadata, and makes
        it the current preset. "" on success, else the message, nothing written then: a bank or category
        "Saved Groups", the read-only bank "Factory", a name that is empty, only dots or holds a separator or
        a control character, a target outside the presets root, or the failure of writing. */
    juce::String savePresetAs (const torvel::PresetInfo& info);
    /** Save Preset and Ctrl+S: the save window for the current preset. */
    void showPresetSave();
    /** A click on the preset box: the browser, on the current preset. */
    void openPresetBrowser();
    ui::NodewharfPresetBrowser& getPresetBrowser() noexcept { return presetBrowser; }
    torvel::PresetSaveWindow& getPresetSaveWindow() noexcept { return presetSaveWindow; }
    /** Asks to move the preset box's preset to the trash; on OK moves it when it is still the same file. */
    void confirmDeletePreset();
    /** A box titled "Nodewharf" with `text`; nothing for an empty text. */
    void showProductMessage (const juce::String& text);

    // The patch through the system clipboard

    /** Puts the whole patch on the clipboard as the text of its file. */
    void copyPatchToClipboard();
    /** Replaces the patch with the clipboard's, as one undo step; a clipboard without a patch, or a patch
        the reader refuses, is reported and changes nothing. */
    void pasteFromClipboard();

    /** The longest clipboard text that is read as a patch: room for several full embedded wavetables. */
    static constexpr int maximumPastedBytes = 16 * 1024 * 1024;

    // Remembered choices and their prompts (NodewharfPluginWindowPrompts.cpp)

    /** Gets the chosen option (0 for none) and whether the user ticked "Remember my choice". */
    using PatchChoiceCompletion = std::function<void (int result, bool remember)>;
    /** Shows `prompt` modally over the whole window, replacing any open choice dialog. */
    void showPatchChoicePrompt (const ui::PatchChoicePrompt& prompt, PatchChoiceCompletion completion);
    /** What to do with a cable that would close a feedback loop: the stored answer, or the user's. A request
        while a choice dialog is open is skipped at once (a decision not to connect). */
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
    void loadTopBarIcons();
    void buildTopBar();
    void buildPresetGroup();
    /** The browser's locations: the presets root, and the read-only "Factory" bank the program carries. */
    void configurePresetBrowser();
    void buildRightGroup();
    void layoutTopBar();
    void finishDeletePreset (const torvel::PresetFileIdentity& asked);
    void refreshFromDocument (const DocumentState& state);
    void onPatchChoiceFinished (ui::PatchChoiceDialog* finished, int result,
                                const PatchChoiceCompletion& completion);
    void wirePanels();
    void wireCanvasRequests();
    void wireCanvasGestures();
    /** The settings menu's items in three parts: render quality, audio and MIDI, MPE and tuning; the patching
        choices; sizes, the patch clipboard, full screen and About. */
    void addDeviceItems (juce::PopupMenu& menu);
    void addPatchingItems (juce::PopupMenu& menu);
    void addViewItems (juce::PopupMenu& menu);
    juce::PopupMenu makeCablesPage();
    juce::PopupMenu makeMpePage();
    juce::PopupMenu makeTuningPage();
    void applyWiringSuggestions (bool on);
    void clearMidiLearn();
    void showAudioSettings();
    void closeSettingsPanel();
    void syncSettingsPanelToLearn();
    void onTuningFileChosen (const juce::FileChooser& chooser);
    void showTuningMessage (const juce::String& title, const juce::String& message);
    /** The performance view while it is shown in place of the patch canvas; null otherwise (always, in this
        version, which never makes one). */
    PerformanceCanvas* shownPerformanceView() const
    {
        return performanceShown ? performanceCanvas.get() : nullptr;
    }
    /** The shown performance view is outside its edit mode: undo, redo and the side panels rest. */
    bool performanceViewLocksEditing() const;
    /** Shows the performance view in place of the patch canvas, or the patch canvas again. */
    void setPerformanceViewShown (bool shown);

    int topInset = 0;
    /** The width the top bar was last laid out for. */
    int topBarWidth = ui::standaloneBaseWidth;
    EditorPort& port;
    NodewharfAudioProcessorEditor& editor;

    ModuleBrowser moduleBrowser { ModuleBrowser::windowMode };
    PatchCanvas canvas;
    CanvasCallbacks canvasCallbacks;
    /** The canvas's status and hint sentences, over its bottom edge. */
    ui::CanvasStatusLine canvasStatusLine;
    CanvasCardSlot canvasCard { canvas, [this] { resized(); } };
    PerformanceBar performanceBar;
    MacroPanel macroPanel;
    SnapshotPanel snapshotPanel;
    /** The performance view: this version never fills it, so every use tests it (or `performanceShown`,
        which only a filled pointer allows). */
    std::unique_ptr<PerformanceCanvas> performanceCanvas;
    bool performanceShown = false;
    ui::SidebarTab macrosTab { "Macros", true };
    ui::SidebarTab snapshotsTab { "Snapshots", false };
    ui::WorkspacePanel navigationPanel;

    ui::WorkspaceIconButton zoomOutButton, zoomInButton, fitButton, browserButton, keyboardButton,
        macrosButton, radarButton, signalFlowButton, cableLockButton, handToolButton, selectionToolButton,
        zoomToolButton;

    ui::TopBarMenuButton voicesButton { "Voices: Mono" };
    ui::TopBarTransportButton transportButton;
    /** The standalone program's only. */
    std::unique_ptr<ui::TopBarTempoControl> tempoControl;
    ui::WorkspaceZoomReadout zoomReadout;
    std::unique_ptr<juce::Drawable> logo;
    juce::Label productLabel { "pluginName", "NODEWHARF" };
    /** The effect edition's "FX" after the product name. */
    std::unique_ptr<juce::Label> productSuffix;

    /** The top bar's image pairs, each drawn at half its size. */
    enum TopBarImage
    {
        prevImage,
        nextImage,
        saveImage,
        deleteImage,
        randomImage,
        settingsImage,
        bellImage,
        bypassImage,
        undoImage,
        redoImage,
        topBarImageCount
    };
    struct ImagePair
    {
        juce::Image normal, pressed;
    };
    std::array<ImagePair, topBarImageCount> topBarImages;

    torvel::TorvelTopBox centreBox, rightBox, voicesBox, tempoBox, transportBox;
    torvel::TorvelTopNotificationAmount notificationBadge;
    torvel::ComboboxSubmenu presetBox;
    torvel::TorvelButton logoClickArea, prevPresetButton, nextPresetButton;
    /** Ctrl+S clicks it in the standalone program. */
    torvel::TorvelButton savePresetButton;
    torvel::TorvelButton deletePresetButton, randomizeButton, notificationsButton, settingsButton,
        bypassButton, undoButton, redoButton;
    juce::PopupMenu linksMenu;

    ui::NodewharfPresetBrowser presetBrowser;
    torvel::PresetSaveWindow presetSaveWindow;
    torvel::NotificationWindow notificationWindow;
    torvel::AboutWindow aboutWindow;

    std::unique_ptr<juce::Component> mpeResponsePanel;
    juce::PopupMenu settingsMenu;
    std::unique_ptr<torvel::SettingsSidePanel> settingsPanel;
    /** Whether the last build offered "Clear MIDI Learn". */
    bool clearMidiLearnShown = false;
    std::unique_ptr<juce::FileChooser> tuningFileChooser;
    /** At most one at a time. */
    std::unique_ptr<ui::PatchChoiceDialog> patchChoiceDialog;
    int patchLabelStyle = ui::patchLabelsNotChosen;
    ui::PatchLabelsFirstRun patchLabelsFirstRun;

    /** The interface flags at the last layout, while one was recorded. */
    std::optional<int> layoutFlagsSeen;
    /** Cleared while a layout follows flags that came with a loaded state, whose view belongs to them. */
    bool layoutKeepsPatchInView = true;
    /** The document's state revision when the preset mark was last set. */
    int64_t documentRevisionSeen = 0;
    float shownZoom = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodewharfPluginWindow)
};
} // namespace nodewharf
