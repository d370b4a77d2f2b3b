#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

namespace torvel
{
/** The preset box of the top bar: shows the current preset's name, opens a menu of every preset under the
    presets root when clicked (a sub-menu per folder) and steps to the previous or next preset. In local mode
    it scans the root itself, with the preset scan's rules and bounds (`walkPresetFolder`: no linked folder),
    numbers the presets depth-first (item i + 1 is `getPresetFiles()[i]`) and reports a choice by an
    asynchronous change message, after which its listener loads `getCurrentPresetPath`. In provider mode
    (`setPresetProvider`, for good) an owner supplies the current path and does the stepping; the box only
    shows the name and forwards clicks and steps, and reads no folder. Paths keep the platform's separator.
    Message thread. */
class ComboboxSubmenu : public juce::Component, public juce::ChangeBroadcaster, private juce::Timer
{
public:
    /** The menu item that shows the presets folder selected in its parent folder. */
    static constexpr int openFolderItemId = 99999;

    /** `presetsRoot`: the folder of banks the menu shows. */
    explicit ComboboxSubmenu (const juce::File& presetsRoot);
    ~ComboboxSubmenu() override;

    /** Provider mode from now on: `provider` gives the current preset's path, `step` hears -1 and +1 for the
        previous and next arrows, `rebuild` hears requests to read the presets again. Stops the timer and
        forgets the box's own list. */
    void setPresetProvider (std::function<juce::String()> provider, std::function<void (int)> step,
                            std::function<void()> rebuild);
    bool isInProviderMode() const noexcept { return static_cast<bool> (currentPresetProvider); }

    /** Shows a preset without notification. In provider mode the label shows the provider's path (`path` is
        not used) and `rebuild` asks the owner to read the presets again. With `rebuild` the menu is read from
        disk first. With
        `showTextAsGiven` the label shows `path` as it is. "Init" shows "Init" and makes item 1 current. An
        existing file shows its name and becomes current when the menu lists it (none is current when it
        does not); an empty, missing or folder path shows its name and keeps the current item. The first
        call builds the menu when nothing did yet. */
    void setCurrentPreset (const juce::String& path, bool showTextAsGiven, bool rebuild);
    /** The provider's path in provider mode; else the current item's file, or "" when no listed item is
        current. */
    juce::String getCurrentPresetPath() const;
    /** A menu result: the open-folder item opens the presets root; any other id becomes current, the menu
        is read again and a change message follows. */
    void selectPreset (int itemId);
    /** The item before the current one, wrapping from the first (or none) to the last; in provider mode the
        step callback hears -1. */
    void selectPreviousPreset();
    /** The item after the current one, wrapping from the last to the first; in provider mode +1. */
    void selectNextPreset();
    /** Marks the shown preset as changed: " *" is appended once to the name (not when it holds a "*"
        already). Clearing the mark changes no text; the owner shows the preset again. */
    void setModified (bool isModified);
    bool isModified() const noexcept { return modified; }
    /** Reads the presets root again; in provider mode asks the owner and shows its path. */
    void rebuildMenu();
    /** The label and the menu take `lookAndFeel`. */
    void setMenuLookAndFeel (juce::LookAndFeel* menuLookAndFeel);

    /** 1-based item id of the current preset; 0 or less for none. */
    int getCurrentIndex() const noexcept { return currentIndex; }
    /** One more than the number of preset items. */
    int getItemCount() const noexcept { return nextItemId; }
    const juce::StringArray& getPresetFiles() const noexcept { return presetFiles; }
    const juce::PopupMenu& getMenu() const noexcept { return menu; }
    juce::String getText() const { return label.getText(); }

    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void resized() override;

    /** When set, a click calls it instead of opening the menu. */
    std::function<void()> onClick;

private:
    /** A deferred rebuild for an owner that starts the timer. */
    void timerCallback() override;

    /** The folders and presets the walk found directly inside each folder, by the folder's path. */
    struct FolderLevel
    {
        juce::Array<juce::File> folders, presets;
    };
    using FolderContents = std::map<juce::String, FolderLevel>;

    void addFolderToMenu (juce::PopupMenu& target, const juce::File& folder, FolderContents& contents);
    void addPresetFiles (juce::PopupMenu& target, const juce::File& folder, FolderContents& contents);

    std::function<juce::String()> currentPresetProvider;
    std::function<void (int)> onStep;
    std::function<void()> onRebuild;
    const juce::File root;
    bool menuBuilt = false;
    bool modified = false;
    juce::Label label;
    juce::PopupMenu menu;
    juce::StringArray presetFiles;
    int nextItemId = 1;
    int currentIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboboxSubmenu)
};

/** The name a preset path shows: the text after the last separator, without the part from its last ".";
    the whole text after the separator when it holds no ".". */
juce::String presetDisplayName (const juce::String& path);
} // namespace torvel
