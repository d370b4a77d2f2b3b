#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** The preset box of the top bar: shows the current preset's name, opens a menu of every preset under the
    presets root when clicked (a sub-menu per folder) and steps to the previous or next preset. It scans the
    root itself, numbers the presets depth-first (item i + 1 is `getPresetFiles()[i]`) and reports a choice by
    an asynchronous change message, after which its listener loads `getCurrentPresetPath`. Paths keep the
    platform's separator. Message thread. */
class ComboboxSubmenu : public juce::Component, public juce::ChangeBroadcaster
{
public:
    /** The menu item that opens the presets folder. */
    static constexpr int openFolderItemId = 99999;

    /** `presetsRoot`: the folder of banks the menu shows. */
    explicit ComboboxSubmenu (const juce::File& presetsRoot);
    ~ComboboxSubmenu() override;

    /** Shows a preset without notification. With `rebuild` the menu is read from disk first. With
        `showTextAsGiven` the label shows `path` as it is. "Init" shows "Init" and makes item 1 current. An
        existing file shows its name and becomes current when the menu lists it (none is current when it
        does not); an empty, missing or folder path shows its name and keeps the current item. The first
        call builds the menu when nothing did yet. */
    void setCurrentPreset (const juce::String& path, bool showTextAsGiven, bool rebuild);
    /** The current item's file, or "" when no listed item is current. */
    juce::String getCurrentPresetPath() const;
    /** A menu result: the open-folder item opens the presets root; any other id becomes current, the menu
        is read again and a change message follows. */
    void selectPreset (int itemId);
    /** The item before the current one, wrapping from the first (or none) to the last. */
    void selectPreviousPreset();
    /** The item after the current one, wrapping from the last to the first. */
    void selectNextPreset();
    /** Marks the shown preset as changed: " *" is appended once to the name (not when it holds a "*"
        already). Clearing the mark changes no text; the owner shows the preset again. */
    void setModified (bool isModified);
    bool isModified() const noexcept { return modified; }
    /** Reads the presets root again. */
    void rebuildMenu();
    /** The label and the menu take `lookAndFeel`. */
    void setMenuLookAndFeel (juce::LookAndFeel* lookAndFeel);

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

private:
    void addFolderToMenu (juce::PopupMenu& target, const juce::File& folder,
                          juce::Array<juce::File>& ancestors);
    void addPresetFiles (juce::PopupMenu& target, const juce::File& folder);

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
