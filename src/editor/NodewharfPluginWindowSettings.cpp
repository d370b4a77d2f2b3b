/*
 * Builds the settings menu and carries out its items. The side panel calls back into
 * buildSettingsMenu, which refills settingsMenu from the port's current values, group by group, so
 * ticks and labels are those of the moment. Each item carries its own action, which writes to the
 * port, the editor or the document and, where needed, brings the canvas along. Some page builders
 * also push stored values to the canvas while building. The settings panel and the MPE response
 * panel replace each other, and syncSettingsPanelToLearn rebuilds the open panel when MIDI learn
 * is armed or cleared.
 */
#include "editor/NodewharfAudioProcessorEditor.h"
#include "editor/NodewharfPluginWindow.h"
#include "editor/SettingsBroadcaster.h"
#include "editor/settings/CablesSettingsPage.h"
#include "editor/settings/MpeSettingsPage.h"
#include "editor/settings/SettingsItemBehaviour.h"
#include "performance/MpeResponsePanel.h"
#include "plugin/LinkedEdition.h"
#include "standalone/TorvelStandaloneFilterWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nodewharf
{
namespace
{
// The value the port holds for "All"; single channels are 1 to 16.
constexpr int allChannels = -1;
constexpr int midiChannelCount = 16;
/** Render quality, text, toolbox and window size each offer three choices, 0..2. */
constexpr int sizeChoices = 3;
// Percentages for the menu text. The choice passed on is the index, so 125% is handed over as 2.
constexpr int textSizePercent[sizeChoices] = { 100, 110, 125 };
constexpr int toolboxSizePercent[sizeChoices] = { 100, 150, 175 };
// Here the scale itself is passed to the editor, not the index.
constexpr double windowScales[sizeChoices] = { 0.75, 1.0, 1.25 };
constexpr int presetSaveFadeMilliseconds = 35;

juce::PopupMenu::Item menuItem (const juce::String& text, std::function<void()> action, bool ticked = false,
                                bool enabled = true)
{
    juce::PopupMenu::Item item (text);
    item.setTicked (ticked).setEnabled (enabled).setAction (std::move (action));
    return item;
}

// The value text goes into the item's shortcut description, so a row can show its current value,
// such as "125%", without its page being opened.
juce::PopupMenu::Item subMenuItem (const juce::String& text, juce::PopupMenu page,
                                   const juce::String& valueText = {})
{
    juce::PopupMenu::Item item (text);
    item.subMenu = std::make_unique<juce::PopupMenu> (std::move (page));
    item.shortcutKeyDescription = valueText;
    return item;
}

/** 0 small, 1 standard, 2 big, by the bands the menu ticks. */
int windowSizeChoice (double scale)
{
    // The band around 1.0 absorbs small deviations: 0.98 gives 0, 0.995 gives 1 and 1.1 gives 2.
    return scale < 0.99 ? 0 : scale <= 1.01 ? 1 : 2;
}

// Keeps a stored number usable as an index into the three-entry tables: -1 becomes 0 and 7 becomes
// 2.
int clampChoice (int choice)
{
    return juce::jlimit (0, sizeChoices - 1, choice);
}

bool isStandalone()
{
    return juce::JUCEApplicationBase::isStandaloneApp();
}

/** The standalone program's window: the first of the desktop's top-level windows that is one, or null. */
torvel::TorvelStandaloneFilterWindow* findStandaloneWindow()
{
    // The desktop lists every top-level component of the process, so the cast picks out the
    // program's window among menus and dialogs.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<torvel::TorvelStandaloneFilterWindow*> (desktop.getComponent (i)))
            return window;
    return nullptr;
}
} // namespace

void NodewharfPluginWindow::toggleSettingsPanel()
{
    if (settingsPanel != nullptr)
    {
        // Closing this way leaves the keyboard focus alone, whereas closeSettingsPanel hands it to
        // the settings button.
        settingsPanel.reset();
        return;
    }

    // The other overlays are put away first, so the panel does not open over or under them.
    hideMpeResponsePanel();
    presetBrowser.close();
    juce::Desktop::getInstance().getAnimator().fadeOut (&presetSaveWindow, presetSaveFadeMilliseconds);

    juce::Component::SafePointer<NodewharfPluginWindow> window (this);
    // The panel gets functions rather than a finished menu, so it can ask for fresh contents while
    // it is open. The menu is returned by value, and an empty one stands in if the window has
    // gone.
    auto panel = std::make_unique<torvel::SettingsSidePanel> (
        [window]
        {
            if (window == nullptr)
                return juce::PopupMenu();
            window->buildSettingsMenu();
            return window->settingsMenu;
        },
        [] (const juce::StringArray& path, const juce::PopupMenu::Item& item)
        { return ui::getSettingsItemBehaviour (path, item); },
        [] (int) {}, // every item carries its own action
        [window]
        {
            if (window != nullptr)
                window->closeSettingsPanel();
        });
    settingsPanel = std::move (panel);
    settingsPanel->showInParent (*this);
}

void NodewharfPluginWindow::closeSettingsPanel()
{
    settingsPanel.reset();
    // A component that is not showing cannot take the focus, so the button is asked only when it
    // is visible.
    if (settingsButton.isShowing())
        settingsButton.grabKeyboardFocus();
}

void NodewharfPluginWindow::buildSettingsMenu()
{
    // The menu is a member used again for each build; without clearing it, every build would add a
    // second set of items.
    settingsMenu.clear();
    settingsMenu.setLookAndFeel (&port.getLookAndFeel());
    if (performanceCanvas != nullptr)
        settingsMenu.addItem (menuItem (
            "Performance View (Beta)", [this] { setPerformanceViewShown (! performanceShown); },
            performanceShown));
    addDeviceItems (settingsMenu);
    addPatchingItems (settingsMenu);
    addViewItems (settingsMenu);
}

void NodewharfPluginWindow::addDeviceItems (juce::PopupMenu& menu)
{
    // Remembers what this build shows. syncSettingsPanelToLearn compares it with the live state to
    // see whether the rows are out of date.
    clearMidiLearnShown = isMidiLearnArmed();
    if (clearMidiLearnShown)
        menu.addItem (menuItem ("Clear MIDI Learn", [this] { clearMidiLearn(); }));

    static const char* const qualities[sizeChoices] = { "Low", "Normal", "High" };
    // The raw value decides the tick and the clamped one the label. A stored 5 would tick nothing,
    // but the row would read "High".
    const auto quality = port.getRenderQuality();
    juce::PopupMenu qualityPage;
    for (int i = 0; i < sizeChoices; ++i)
        qualityPage.addItem (menuItem (
            qualities[i],
            [this, i]
            {
                // The port is written only on a change, while the canvases are set regardless, so
                // choosing the ticked entry again still brings them into line.
                if (i != port.getRenderQuality())
                    port.setRenderQuality (i);
                canvas.setRenderQuality (i);
                if (performanceCanvas != nullptr)
                    performanceCanvas->setRenderQuality (i);
            },
            i == quality));
    menu.addItem (subMenuItem ("CPU/GPU Quality", std::move (qualityPage), qualities[clampChoice (quality)]));
    if (isStandalone())
    {
        menu.addItem (menuItem ("Audio/MIDI Settings", [this] { showAudioSettings(); }));
        // The window's own menu, whose button has no room under the native title bar: the state files.
        if (auto* window = findStandaloneWindow())
            menu.addItem (subMenuItem ("Options", window->createOptionsMenu()));
    }
    menu.addSeparator();

    const auto channel = port.getMidiChannel();
    juce::PopupMenu channelPage;
    channelPage.addItem (menuItem (
        "All", [this] { port.setMidiChannel (allChannels); }, channel == allChannels));
    for (int c = 1; c <= midiChannelCount; ++c)
        channelPage.addItem (menuItem (
            juce::String (c), [this, c] { port.setMidiChannel (c); }, channel == c));
    menu.addItem (subMenuItem ("MIDI Channel", std::move (channelPage)));
    menu.addItem (subMenuItem ("MPE", makeMpePage()));
    menu.addItem (subMenuItem ("Tuning", makeTuningPage()));
    menu.addSeparator();
}

void NodewharfPluginWindow::addPatchingItems (juce::PopupMenu& menu)
{
    // Makes a page of exclusive choices from pairs of text and value. If the current value is not
    // among them, nothing is ticked. The init capture copies the value because a lambda cannot
    // plainly capture a structured binding before C++20.
    const auto choicePage = [] (std::initializer_list<std::pair<const char*, int>> choices, int current,
                                std::function<void (int)> choose)
    {
        juce::PopupMenu page;
        for (const auto& [text, value] : choices)
            page.addItem (menuItem (
                text, [choose, value = value] { choose (value); }, current == value));
        return page;
    };
    menu.addItem (subMenuItem (
        "Auto-Patch on Remove",
        choicePage ({ { "Ask", ui::autoPatchAsk },
                      { "Always Reconnect", ui::autoPatchReconnect },
                      { "Always Leave Disconnected", ui::autoPatchLeaveDisconnected } },
                    port.getAutoPatchOnRemove(), [this] (int mode) { port.setAutoPatchOnRemove (mode); })));
    menu.addItem (
        subMenuItem ("Feedback Connections",
                     choicePage ({ { "Ask", ui::feedbackAsk },
                                   { "Always Add Delay", ui::feedbackAddDelay },
                                   { "Always Connect with Delayed Cable", ui::feedbackDelayedCable },
                                   { "Always Skip Connection", ui::feedbackSkip } },
                                 port.getFeedbackConnections(),
                                 [this] (int mode) { port.setFeedbackConnections (mode); })));
    menu.addItem (subMenuItem ("Cables", makeCablesPage()));
    // The tick follows the style in force, not the raw patchLabelStyle, which is 0 until the user
    // has chosen.
    menu.addItem (
        subMenuItem ("Patch Labels", choicePage ({ { "Descriptive labels", ui::patchLabelsDescriptive },
                                                   { "Hardware convention", ui::patchLabelsHardware } },
                                                 ui::patchLabelsInForce (patchLabelStyle),
                                                 [this] (int style) { setPatchLabelStyle (style); })));

    const auto wiring = port.getWiringSuggestions();
    // With the value just read from the port, this can change only the canvas, bringing it into
    // line with the setting.
    applyWiringSuggestions (wiring);
    // The action reads the setting again when clicked, so it reverses the state of that moment and
    // not the one at build time.
    menu.addItem (menuItem (
        "Wiring Suggestions", [this] { applyWiringSuggestions (! port.getWiringSuggestions()); }, wiring));
    menu.addItem (menuItem (
        "Rearrange Patch", [this] { port.getDocument().rearrangeAllModules(); }, false,
        port.getDocument().canRearrangeAll()));
    // Offered only when the effect edition is linked in and the host is Logic.
    if (isEffectEditionLinked() && juce::PluginHostType().isLogic())
        menu.addItem (menuItem (
            "Sidechain from Main Input (MIDI-controlled Effect)",
            [this]
            {
                port.setSidechainFromMain (! port.isSidechainFromMain());
                // The setting is not a parameter, so the host is told that the state changed;
                // otherwise it may not notice that there is something new to save.
                editor.processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails()
                                                        .withProgramChanged (true)
                                                        .withNonParameterStateChanged (true));
            },
            port.isSidechainFromMain()));
    menu.addSeparator();
}

void NodewharfPluginWindow::addViewItems (juce::PopupMenu& menu)
{
    static const char* const textSizes[sizeChoices] = { "Standard", "Larger", "Largest" };
    static const char* const toolboxSizes[sizeChoices] = { "Standard", "Big", "Bigger" };
    // The names and percentages are parallel arrays that must each hold sizeChoices entries. The
    // page copies what it needs from them into its items.
    const auto sizePage =
        [] (const char* const* names, const int* percents, int current, std::function<void (int)> choose)
    {
        juce::PopupMenu page;
        for (int i = 0; i < sizeChoices; ++i)
            page.addItem (menuItem (
                juce::String (names[i]) + " (" + juce::String (percents[i]) + "%)",
                [choose, i] { choose (i); }, i == current));
        return page;
    };
    // Clamped before use, so tick and label agree. The toolbox size below is clamped for its label
    // only, and an out-of-range value there ticks nothing.
    const auto textSize = clampChoice (port.getTextSize());
    menu.addItem (subMenuItem ("Text Size",
                               sizePage (textSizes, textSizePercent, textSize,
                                         [this] (int size) { editor.setTextSize (clampChoice (size)); }),
                               juce::String (textSizePercent[textSize]) + "%"));
    const auto toolboxSize = port.getToolboxSize();
    menu.addItem (subMenuItem ("Toolbox Size",
                               sizePage (toolboxSizes, toolboxSizePercent, toolboxSize,
                                         [this] (int size)
                                         {
                                             port.setToolboxSize (clampChoice (size));
                                             // The window's own bounds stay the same, so JUCE
                                             // would not call this by itself; the layout has to be
                                             // run again by hand.
                                             resized();
                                         }),
                               juce::String (toolboxSizePercent[clampChoice (toolboxSize)]) + "%"));
    static const char* const windowSizes[sizeChoices] = { "Small", "Standard", "Big" };
    // The scale need not be one of the three offered. At 1.1 "Big" is ticked, and choosing it then
    // sets 1.25.
    const auto windowSize = windowSizeChoice (port.getWindowScale());
    juce::PopupMenu windowPage;
    for (int i = 0; i < sizeChoices; ++i)
        windowPage.addItem (menuItem (
            windowSizes[i], [this, i] { editor.setWindowScaleAndResize (windowScales[i]); },
            i == windowSize));
    menu.addItem (subMenuItem ("Window Size", std::move (windowPage)));
    menu.addSeparator();

    juce::PopupMenu clipboardPage;
    clipboardPage.addItem (menuItem ("Copy", [this] { copyPatchToClipboard(); }));
    clipboardPage.addItem (menuItem ("Paste", [this] { pasteFromClipboard(); }));
    menu.addItem (subMenuItem ("Preset Copy/Paste", std::move (clipboardPage)));
    menu.addSeparator();

    // In a plug-in the host owns the surrounding window, so full screen is offered in the
    // standalone program alone.
    if (isStandalone())
    {
        menu.addItem (menuItem (
            "Full Screen (F11)", [this] { editor.setFullScreen (! editor.isFullScreen()); },
            editor.isFullScreen()));
        menu.addSeparator();
    }
    menu.addItem (menuItem ("About", [this] { aboutWindow.show(); }));
}

juce::PopupMenu NodewharfPluginWindow::makeCablesPage()
{
    // Read on every build, so the canvas follows a style changed in another window too.
    const auto style = readCableStyle (port.getSettings());
    canvas.setCableStyle (style);
    return ui::buildCablesPage (style,
                                [this] (const juce::String& key, int index)
                                {
                                    // The order matters: the setting is stored first, then read
                                    // back for this canvas, then announced. Listeners read the
                                    // same settings and would find the old style if the message
                                    // went first.
                                    port.getSettings().setInt (key, index, true);
                                    canvas.setCableStyle (readCableStyle (port.getSettings()));
                                    getSettingsBroadcaster().sendChangeMessage();
                                });
}

// Builds the MPE page from the port's present zone settings and default, and binds its actions to
// this window and its port.
juce::PopupMenu NodewharfPluginWindow::makeMpePage()
{
    juce::Component::SafePointer<NodewharfPluginWindow> window (this);
    ui::MpePageActions actions;
    // Opening the response panel deletes the settings panel, whose row may still be running this
    // action. The asynchronous call lets it return first, and the SafePointer covers a window that
    // closes in between.
    actions.showResponsePanel = [window]
    {
        // After the panel has closed.
        juce::MessageManager::callAsync (
            [window]
            {
                if (window != nullptr)
                    window->showMpeResponsePanel();
            });
    };
    actions.setMpeEnabled = [this] (bool on) { ui::setProcessorMpeEnabled (port, on); };
    actions.setEnabledByDefault = [this] (bool on) { port.setMpeEnabledByDefault (on); };
    actions.setZoneSettings = [this] (const MpeZoneSettings& zones) { port.setMpeZoneSettings (zones); };
    return ui::buildMpePage (port.getMpeZoneSettings(), port.getMpeEnabledByDefault(), actions);
}

// Port and canvas are compared separately because either may lag behind. With on true, the port
// already true and the canvas false, only the canvas is changed.
void NodewharfPluginWindow::applyWiringSuggestions (bool on)
{
    if (on != port.getWiringSuggestions())
        port.setWiringSuggestions (on);
    if (on != canvas.areWiringSuggestionsEnabled())
        canvas.setWiringSuggestionsEnabled (on);
}

bool NodewharfPluginWindow::isMidiLearnArmed()
{
    auto& midi = port.getMidiControl();
    // The learn target is read under the MIDI control's own lock, the one clearMidiLearn takes to
    // cancel it.
    const juce::ScopedLock locked (midi.lock);
    return midi.hasValidLearnTarget();
}

void NodewharfPluginWindow::clearMidiLearn()
{
    auto& midi = port.getMidiControl();
    {
        // The check and the cancel share one lock, so the target cannot change between them. The
        // block ends before the document is touched, which keeps that work out of the lock.
        const juce::ScopedLock locked (midi.lock);
        // The target may have gone since the menu was built; in that case the document's MIDI CCs
        // are left as they are.
        if (! midi.hasValidLearnTarget())
            return;
        midi.cancelLearn();
    }
    port.getDocument().clearAllMidiCC();
}

void NodewharfPluginWindow::showAudioSettings()
{
    if (! isStandalone())
        return;
    // Without a standalone window, or without its plug-in holder, the request does nothing.
    if (auto* window = findStandaloneWindow())
        if (auto* holder = window->getPluginHolder())
            holder->showAudioSettingsDialog();
}

void NodewharfPluginWindow::showMpeResponsePanel()
{
    // Deleted directly rather than through closeSettingsPanel, which would send the focus to the
    // settings button just before the new panel takes it.
    settingsPanel.reset();
    presetBrowser.close();
    juce::Desktop::getInstance().getAnimator().fadeOut (&presetSaveWindow, presetSaveFadeMilliseconds);

    // Closing hides the panel from its own click; the next opening or the window deletes it.
    juce::Component::SafePointer<NodewharfPluginWindow> window (this);
    setMpeResponsePanel (std::make_unique<ui::MpeResponsePanel> (port,
                                                                 [window]
                                                                 {
                                                                     if (window != nullptr)
                                                                         window->hideMpeResponsePanel();
                                                                 }));
    mpeResponsePanel->setBounds (getLocalBounds());
    mpeResponsePanel->toFront (false);
    if (isShowing())
        mpeResponsePanel->grabKeyboardFocus();
}

void NodewharfPluginWindow::syncSettingsPanelToLearn()
{
    // Rebuilds only on the top page, with no action pending, and when the shown row no longer
    // matches the learn state. For example, learn becomes armed while clearMidiLearnShown is
    // false; once the menu has been built again the two agree, and later ticks return here.
    if (settingsPanel == nullptr || ! settingsPanel->getPageTitles().isEmpty()
        || settingsPanel->isActionPending() || isMidiLearnArmed() == clearMidiLearnShown)
        return;

    // A rebuild replaces the rows, so the focused one is remembered by name rather than by
    // pointer.
    juce::String focusName;
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        focused != nullptr && settingsPanel->isParentOf (focused))
        if (auto* row = dynamic_cast<torvel::SettingsSidePanel::Row*> (focused))
            focusName = row->getName();
    auto& viewport = settingsPanel->getViewport();
    const auto y = viewport.getViewPositionY();
    settingsPanel->rebuildRows (focusName);
    // Puts the scroll position back, so the list does not jump under the user.
    viewport.setViewPosition (0, y);
}
} // namespace nodewharf
