#pragma once

#include "framework/settings/GlobalSettings.h"
#include "framework/widgets/PresetBrowserCloseButton.h"
#include "framework/widgets/PresetBrowserMetadataEditor.h"
#include "kit/painting/EditorPalette.h"
#include "presets/PresetInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace torvel
{
namespace palette = nodewharf::ui::palette;

/** The framework's "Save Preset" form. It covers the whole editor window, dims it and shows a small centred
    panel: a name, a bank (picked or typed new), a category (picked, typed new, or none), a rating, tags and
    an author. Save hands a `PresetInfo` to the host's save callback and closes when the callback reports
    success; the window decides where the file goes (bank folder under `presetsRoot`, category folder below
    it), refuses names that are not usable as files and folders, creates the folder and asks before
    overwriting. Writing the file is the callback's business. Message thread. */
class PresetSaveWindow : public juce::Component, private juce::ComboBox::Listener
{
public:
    class RoundedComboBox;
    class RatingSelector;

    /** Returns "" when the preset was saved, else the message to show. */
    using SaveCallback = std::function<juce::String (const PresetInfo&)>;

    /** How the window talks to the user; the defaults show JUCE's boxes. */
    struct Dialogs
    {
        std::function<void (const juce::String& title, const juce::String& text)> showMessage;
        /** `onOk` runs only for OK. */
        std::function<void (const juce::String& title, const juce::String& text, std::function<void()> onOk)>
            askOkCancel;
    };

    /** Item ids of the boxes' fixed entries. */
    static constexpr int newBankItemId = 1, newCategoryItemId = 2, noCategoryItemId = 1;

    PresetSaveWindow();
    ~PresetSaveWindow() override;

    /** Fills the form for the preset at `currentPresetPath` ("" for none) and shows it. */
    void showFor (const juce::String& currentPresetPath, SaveCallback callback);
    /** Fades the window out. */
    void close();
    /** Save: checks the form, asks before overwriting, then calls the save callback. */
    void save();
    /** Lays the panel out for the window's size and the fields shown. */
    void layoutPanel();

    /** The bank and category of a preset path: below `presetsRoot` the first folder is the bank and the
        second the category. ("", "") elsewhere. */
    std::pair<juce::String, juce::String> locatePreset (const juce::String& path) const;
    void fillBanks (const juce::String& bank);
    void fillCategories (const juce::String& bank, const juce::String& category);
    juce::String selectedBankName() const;
    juce::String selectedCategoryName() const;
    PresetInfo makePresetInfo() const;
    void updateSaveButton();

    // The fields, for the host's tests
    PresetBrowserMetadataEditor& getNameField() noexcept { return nameField; }
    PresetBrowserMetadataEditor& getNewBankField() noexcept { return newBankField; }
    PresetBrowserMetadataEditor& getNewCategoryField() noexcept { return newCategoryField; }
    PresetBrowserMetadataEditor& getTagsField() noexcept { return tagsField; }
    PresetBrowserMetadataEditor& getAuthorField() noexcept { return authorField; }
    juce::ComboBox& getBankBox() noexcept;
    juce::ComboBox& getCategoryBox() noexcept;
    RatingSelector& getRatingSelector() noexcept { return *rating; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::String getStatusText() const { return statusLine.getText(); }
    juce::Label& getStatusLine() noexcept { return statusLine; }
    juce::Rectangle<int> getPanelBounds() const noexcept { return panelBounds; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** The user's banks: the only place the window saves into ("Factory" is never one of them). */
    juce::String presetsRoot;
    juce::StringArray excludedFolderNames;
    int wantedWidth = 320, wantedHeight = 320;
    Dialogs dialogs;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    /** Shows the new bank and new category fields while their boxes ask for a typed name. */
    void showTypedNameFields();
    void performSave (const PresetInfo& info);
    void showError (const juce::String& text);
    juce::String checkTypedNames() const;
    juce::String folderOfBank (const juce::String& bank) const;
    void styleField (PresetBrowserMetadataEditor& field, const juce::String& placeholder);

    juce::Label title { {}, "Save Preset" };
    juce::Label statusLine;
    juce::Label nameCaption { {}, "NAME" }, bankCaption { {}, "BANK" }, categoryCaption { {}, "CATEGORY" },
        ratingCaption { {}, "RATING" }, tagsCaption { {}, "TAGS" }, authorCaption { {}, "AUTHOR" };
    juce::Label blankCaption;
    PresetBrowserMetadataEditor nameField, newBankField, newCategoryField, tagsField, authorField;
    std::unique_ptr<RoundedComboBox> bankBox, categoryBox;
    std::unique_ptr<RatingSelector> rating;
    PresetBrowserCloseButton closeButton;
    juce::TextButton cancelButton { "Cancel" }, saveButton { "Save" };

    juce::ComponentAnimator animator;
    GlobalSettings settings;
    juce::String currentPresetFile;
    PresetMetadata currentMetadata;
    SaveCallback saveCallback;
    juce::Rectangle<int> panelBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSaveWindow)
};

/** A combo box with a white rounded background, a focus outline and a chevron. */
class PresetSaveWindow::RoundedComboBox : public juce::ComboBox
{
public:
    RoundedComboBox();

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
};

/** Five dots; a press or a drag sets the rating from the mouse's x, a second press on the current dot clears
    it. */
class PresetSaveWindow::RatingSelector : public juce::Component
{
public:
    /** The rating (0..5) a mouse at `x` gives. */
    static int ratingAt (int x);

    void setRating (int value);
    int getRating() const noexcept { return rating; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    std::function<void()> onChange;
    juce::Colour filledColour = palette::lightText, emptyColour = palette::lightCaption;

private:
    void setFromMouse (int x, bool allowClear);

    int rating = 0;
};
} // namespace torvel
