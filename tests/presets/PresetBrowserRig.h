/*
 * Sets up a preset browser that a test can drive without a user. A test writes files to `tree`,
 * calls scan(), then picks a bank with showBank() and reads the result through rows() and entry().
 * Each dialog hook answers before it returns, so the answer fields must be set before the action,
 * and the recorded texts can be read right after it.
 */
#pragma once

#include "presets/PresetBrowser.h"
#include "presets/PresetTestTree.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <optional>

namespace nodewharf::test
{
/** A preset browser on a tree of its own, with its boxes, choosers and menus recorded instead of shown:
    questions are answered by `answerOk`, choosers by `chooserAnswer`, menus by `menuAnswer`. */
template <typename Browser = torvel::PresetBrowser>
struct PresetBrowserRig
{
    PresetBrowserRig()
    {
        // A file left behind by an earlier run would give this browser favourites the test never
        // made.
        browser.getFavoritesFile().deleteFile();
        browser.setExcludedFolderNames ({ "Saved Groups" });
        browser.setPresetRoot (tree.root);
        browser.dialogs.showMessage = [this] (const juce::String& title, const juce::String& text)
        { messages.add (title + ": " + text); };
        browser.dialogs.askOkCancel =
            [this] (const juce::String& title, const juce::String& text, std::function<void()> onOk)
        {
            questions.add (title + ": " + text);
            // A refusal is silent: `onOk` is dropped and the browser hears nothing more.
            if (answerOk)
                onOk();
        };
        browser.dialogs.chooseFile = [this] (const juce::String& title, const juce::File&,
                                             const juce::String&, bool,
                                             std::function<void (const juce::File&)> chosen)
        {
            choosers.add (title);
            chosen (chooserAnswer);
        };
        browser.dialogs.showMenu =
            [this] (const juce::PopupMenu& shown, juce::Component*, std::function<void (int)> chosen)
        {
            // The menu is copied, so a test can walk its items after the browser's own one is
            // gone.
            menu = shown;
            chosen (menuAnswer);
        };
        parent.setSize (1000, 600);
        // addChildComponent() does not make the child visible, so the browser starts hidden.
        parent.addChildComponent (browser);
        browser.setBounds (parent.getLocalBounds());
        browser.setWantedPanelSize (920, 500);
        browser.resized();
    }

    ~PresetBrowserRig()
    {
        // The scan ends first, while the browser and the tree it reads still exist.
        browser.stopScan();
        browser.getFavoritesFile().deleteFile();
    }

    /** Starts a scan and waits for its end. */
    void scan()
    {
        browser.startScan();
        // A failed wait returns from scan() only; the calling test runs on.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! browser.isScanning(); }));
    }

    /** The preset rows' names in display order. */
    juce::StringArray rows() const
    {
        juce::StringArray names;
        for (const auto index : browser.getVisiblePresets())
            names.add (browser.getPresets()[(size_t) index].name);
        return names;
    }

    /** The row of the preset named `name`, or -1. */
    int rowOf (const juce::String& name) const { return rows().indexOf (name); }

    // Searches the whole list, whatever the filter shows, and returns the first match, so a name
    // used in two banks is ambiguous. The reference points into the browser's own vector: fetch it
    // again after a scan.
    torvel::PresetEntry& entry (const juce::String& name)
    {
        for (auto& preset : const_cast<std::vector<torvel::PresetEntry>&> (browser.getPresets()))
            if (preset.name == name)
                return preset;
        throw std::runtime_error (("no preset " + name).toStdString());
    }

    void showBank (const juce::String& bank)
    {
        browser.selectBank (torvel::rowIndexOf (browser.getBankItems(), bank));
    }

    // Members are destroyed in reverse order, so the browser goes before its parent component and
    // before the tree holding its files.
    PresetTree tree;
    juce::Component parent;
    Browser browser;
    juce::StringArray messages, questions, choosers;
    bool answerOk = true;
    juce::File chooserAnswer;
    juce::PopupMenu menu;
    int menuAnswer = 0;
};

} // namespace nodewharf::test
