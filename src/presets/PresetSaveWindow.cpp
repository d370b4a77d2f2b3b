/*
 * Carries one opening of the form from a preset path to a save. showFor turns the path into a
 * bank, a category and field texts, and keeps the callback for later. From then on the box
 * selections and typed texts are the state: the selected-name methods clean them, makePresetInfo
 * joins them into a target path, and the Save button is enabled from them. save checks the names
 * before it touches the disk, then performSave runs the callback and closes the form if it returns
 * an empty text. Each refusal goes through showError, which leaves the form open for another try.
 */
#include "presets/PresetSaveWindow.h"

#include "kit/MessageBoxes.h"
#include "kit/model/ListOrders.h"
#include "plugin/LinkedEdition.h"
#include "presets/PresetNames.h"
#include "presets/PresetScan.h"

// The save form's contents: filling it for the current preset, the bank and category boxes, the typed
// names and what Save hands to the host.

namespace torvel
{
namespace
{
const char* const problemTitle = "Problem saving preset";
const char* const userBank = "User";
const char* const newBankText = "New Bank...";
const char* const newCategoryText = "New Category...";
const char* const noCategoryText = "No Category";
// List entries are numbered after the fixed rows: one in the bank box (id 1), two in the category
// box (ids 1 and 2). Id 0 stays unused because a ComboBox reads it as "nothing selected".
constexpr int firstBankId = 2, firstCategoryId = 3;
constexpr int fadeMilliseconds = 35;

// Sorting comes first because callers turn a name's position in the result into its item id.
// `skipped` is matched without regard to case, but the duplicate test is case-sensitive.
juce::StringArray subFolderNames (const juce::File& folder, const juce::StringArray& excluded,
                                  const juce::StringArray& skipped)
{
    // The folders the browser lists: a linked one is neither listed there nor a place to save into.
    auto folders = listUserFolder (folder, true);
    std::sort (folders.begin(), folders.end(),
               [] (const juce::File& a, const juce::File& b)
               { return nodewharf::ui::comparePresetFileNames (a, b) < 0; });
    juce::StringArray names;
    for (const auto& child : folders)
    {
        const auto name = child.getFileName();
        if (name.isNotEmpty() && ! isSkippedPresetFolder (child, excluded) && ! skipped.contains (name, true))
            names.addIfNotAlreadyThere (name);
    }
    return names;
}

// The file name between the last separator and the last dot; "" for an empty path.
juce::String nameOfPath (const juce::String& path)
{
    // A text without a separator is taken whole. Only the last extension goes: "Soft.v2.preset"
    // gives "Soft.v2".
    const auto name = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}
} // namespace

// Defined here, not in the class body, because the conversion to juce::ComboBox& needs the full
// RoundedComboBox type, which the header defines after the class.
juce::ComboBox& PresetSaveWindow::getBankBox() noexcept
{
    return *bankBox;
}

juce::ComboBox& PresetSaveWindow::getCategoryBox() noexcept
{
    return *categoryBox;
}

void PresetSaveWindow::showFor (const juce::String& currentPresetPath, SaveCallback callback)
{
    saveCallback = std::move (callback);
    currentPresetFile = currentPresetPath;
    const juce::File current (currentPresetFile);
    currentMetadata = juce::File::isAbsolutePath (currentPresetFile) && current.existsAsFile()
                          ? readPresetMetadata (current)
                          : PresetMetadata {};

    // A root set beforehand, or found by an earlier opening, is kept.
    if (presetsRoot.isEmpty())
        presetsRoot =
            settings.getPresetsFolder (nodewharf::isEffectEditionLinked() ? "NodewharfFX" : "Nodewharf")
                .getFullPathName();
    juce::File (presetsRoot).createDirectory();

    auto [bank, category] = locatePreset (currentPresetFile);
    // Presets go into the user's banks only: a changed factory preset is saved into "User".
    if (bank.isEmpty() || bank.equalsIgnoreCase (factoryName))
    {
        bank = userBank;
        category = {};
    }
    newBankField.clear();
    newCategoryField.clear();
    tagsField.setText (currentMetadata.tags, juce::dontSendNotification);
    authorField.setText (currentMetadata.author, juce::dontSendNotification);
    // The boxes are filled before showTypedNameFields and layoutPanel, which both read the
    // selected ids.
    fillBanks (bank);
    fillCategories (bank, category);
    // The boxes show a bank and a category of their lists: the typed-name rows of the last opening go.
    showTypedNameFields();
    const auto name = nameOfPath (currentPresetFile);
    nameField.setText (name.isNotEmpty() ? name : juce::String ("Custom Preset"), juce::dontSendNotification);
    rating->setRating (juce::jlimit (0, 5, currentMetadata.rating));
    statusLine.setText ({}, juce::dontSendNotification);

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
    // layoutPanel needs the new window size, so it follows setBounds. resized is then called
    // directly: setBounds triggers it only when the size changes, and would have placed the
    // children in the old panel.
    layoutPanel();
    resized();
    toFront (true);
    // fadeIn also makes the window visible, which has to happen before a field can take the
    // keyboard focus.
    animator.fadeIn (this, fadeMilliseconds);
    nameField.grabKeyboardFocus();
    nameField.selectAll();
    // The name was set without a notification, so the button has to be brought up to date by hand.
    updateSaveButton();
}

// The window is hidden, not deleted: presetsRoot, the callback and the field texts stay until the
// next showFor.
void PresetSaveWindow::close()
{
    // A window still fading in closes too, at once: a Save right after opening must not leave it up.
    if (isShowing() && getAlpha() > 0.0f)
        animator.animateComponent (this, getBounds(), 0.0f, fadeMilliseconds, true, 1.0, 1.0);
    animator.cancelAnimation (this, false);
    setVisible (false);
}

std::pair<juce::String, juce::String> PresetSaveWindow::locatePreset (const juce::String& path) const
{
    // The added separator keeps a sibling such as "Presets2" from counting as below "Presets".
    const auto below = [&path] (const juce::String& folder)
    { return folder.isNotEmpty() && path.startsWith (folder + juce::File::getSeparatorString()); };
    if (! below (presetsRoot))
        return {};

    juce::StringArray parts;
    parts.addTokens (path.substring (presetsRoot.length()), juce::File::getSeparatorString(), {});
    parts.removeEmptyStrings();
    juce::String bank, category;
    // The last part is the file itself. "Warm/Soft.preset" has two parts and gives bank "Warm"
    // with no category; "Warm/Pads/Soft.preset" has three and gives "Warm" and "Pads". Folders
    // deeper than the second are ignored, and a file directly in the root gives neither.
    if (parts.size() >= 2)
        bank = parts[0];
    if (parts.size() >= 3)
        category = parts[1];
    return { bank, category };
}

void PresetSaveWindow::fillBanks (const juce::String& bank)
{
    // A "Factory" folder in the root would be listed in the same bank as the read-only factory presets.
    juce::StringArray names { userBank };
    // "User" is already first in the list, with or without a folder on disk, so it is skipped here
    // to avoid a second row.
    names.addArray (
        subFolderNames (juce::File (presetsRoot), excludedFolderNames, { userBank, factoryName }));
    bankBox->clear (juce::dontSendNotification);
    bankBox->addItem (newBankText, newBankItemId);
    bankBox->addSeparator();
    for (int i = 0; i < names.size(); ++i)
        bankBox->addItem (names[i], firstBankId + i);
    // Case is ignored, and an unknown bank falls back to "User". With User, Airy and Warm listed,
    // "warm" has index 2 and so id 4.
    const auto index = names.indexOf (bank, true);
    bankBox->setSelectedId (index >= 0 ? firstBankId + index : firstBankId, juce::dontSendNotification);
}

juce::String PresetSaveWindow::folderOfBank (const juce::String& bank) const
{
    return juce::File (presetsRoot).getChildFile (bank).getFullPathName();
}

void PresetSaveWindow::fillCategories (const juce::String& bank, const juce::String& category)
{
    const auto wanted = excludedFolderNames.contains (category, true) ? juce::String() : category;
    auto names = subFolderNames (juce::File (folderOfBank (bank)), excludedFolderNames, {});
    // A wanted category with no listed folder still gets a row, at the end. The test here and the
    // lookup below are both case-sensitive, so a wanted name is found again: after Bass and Pads,
    // "Keys" has index 2 and id 5.
    if (wanted.isNotEmpty())
        names.addIfNotAlreadyThere (wanted);
    categoryBox->clear (juce::dontSendNotification);
    categoryBox->addItem (noCategoryText, noCategoryItemId);
    categoryBox->addItem (newCategoryText, newCategoryItemId);
    if (! names.isEmpty())
        categoryBox->addSeparator();
    for (int i = 0; i < names.size(); ++i)
        categoryBox->addItem (names[i], firstCategoryId + i);
    const auto index = wanted.isNotEmpty() ? names.indexOf (wanted) : -1;
    categoryBox->setSelectedId (index >= 0 ? firstCategoryId + index : noCategoryItemId,
                                juce::dontSendNotification);
}

void PresetSaveWindow::comboBoxChanged (juce::ComboBox* box)
{
    if (box == bankBox.get())
    {
        // Categories belong to a bank, so a new bank choice resets the category to "No Category".
        // While "New Bank..." has no usable name yet, the categories of "User" are offered.
        const auto bank = selectedBankName();
        fillCategories (bank.isNotEmpty() ? bank : juce::String (userBank), {});
    }
    // The visibility must be settled first, since resized gives a row only to a typed-name field
    // that is visible. The repaint is for the panel, which may have changed height.
    showTypedNameFields();
    layoutPanel();
    resized();
    repaint();
    updateSaveButton();
}

void PresetSaveWindow::showTypedNameFields()
{
    newBankField.setVisible (bankBox->getSelectedId() == newBankItemId);
    newCategoryField.setVisible (categoryBox->getSelectedId() == newCategoryItemId);
}

juce::String PresetSaveWindow::selectedBankName() const
{
    const auto text = bankBox->getSelectedId() == newBankItemId ? newBankField.getText() : bankBox->getText();
    // Trimmed twice, because dropping an illegal character can bare a space: "Pads :" becomes
    // "Pads " and then "Pads".
    return juce::File::createLegalFileName (text.trim()).trim();
}

// An empty result means either "No Category" or a new category without a usable name; callers that
// must tell them apart look at the selected id.
juce::String PresetSaveWindow::selectedCategoryName() const
{
    const auto id = categoryBox->getSelectedId();
    if (id == noCategoryItemId)
        return {};
    const auto text = id == newCategoryItemId ? newCategoryField.getText() : categoryBox->getText();
    return juce::File::createLegalFileName (text.trim()).trim();
}

void PresetSaveWindow::updateSaveButton()
{
    // "New Category..." needs a usable name here, because makePresetInfo would treat an empty one
    // as no category and put the preset straight into the bank folder.
    const auto enabled =
        nameField.getText().trim().isNotEmpty() && selectedBankName().isNotEmpty()
        && (categoryBox->getSelectedId() != newCategoryItemId || selectedCategoryName().isNotEmpty());
    saveButton.setEnabled (enabled);
}

// Builds names and paths without touching the disk. Name "Soft", bank "Warm" and category "Pads"
// give the folder Warm/Pads below presetsRoot. An empty name or bank is not refused here but in
// save.
PresetInfo PresetSaveWindow::makePresetInfo() const
{
    PresetInfo info;
    info.name = cleanPresetName (nameField.getText());
    info.bank = selectedBankName();
    info.category = selectedCategoryName();
    auto folder = juce::File (folderOfBank (info.bank));
    if (info.category.isNotEmpty())
        folder = folder.getChildFile (info.category);
    info.folder = folder.getFullPathName();
    info.file = folder.getChildFile (presetFileName (info.name)).getFullPathName();
    info.metadata = { rating->getRating(), tagsField.getText().trim(), authorField.getText().trim() };
    return info;
}

// The texts as typed, before the legal-name rule drops characters: a separator is refused, not dropped.
juce::String PresetSaveWindow::checkTypedNames() const
{
    const auto bankText =
        bankBox->getSelectedId() == newBankItemId ? newBankField.getText() : bankBox->getText();
    const auto categoryId = categoryBox->getSelectedId();
    const auto categoryText = categoryId == noCategoryItemId    ? juce::String()
                              : categoryId == newCategoryItemId ? newCategoryField.getText()
                                                                : categoryBox->getText();
    // The first problem found is the one reported, in the order name, bank, category.
    for (const auto& [text, what, optional] :
         { std::tuple (nameField.getText(), "preset", false), std::tuple (bankText, "bank", false),
           std::tuple (categoryText, "category", true) })
        if (const auto problem = checkPresetNamePart (text, what, optional); problem.isNotEmpty())
            return problem;
    // These tests use the cleaned names, since those become the folders: a dropped character could
    // turn an accepted text into a reserved name.
    for (const auto& name : { selectedBankName(), selectedCategoryName() })
        if (isReservedFolderName (name) || name == allCategoriesName)
            return "Choose a valid folder name";
    if (selectedBankName().equalsIgnoreCase (factoryName))
        return factoryBankRefusal;
    return {};
}

void PresetSaveWindow::save()
{
    const auto info = makePresetInfo();
    if (info.name.isEmpty())
    {
        showError ("Enter a preset name");
        return;
    }
    if (info.bank.isEmpty())
    {
        showError ("Choose a bank");
        return;
    }
    if (const auto problem = checkTypedNames(); problem.isNotEmpty())
    {
        showError (problem);
        return;
    }
    const juce::File folder (info.folder);
    // Tested on the joined path, where getChildFile has already resolved any ".." part, and before
    // a folder is created.
    if (! juce::File (info.file).isAChildOf (juce::File (presetsRoot)))
    {
        showError ("The preset must be saved inside the preset library.");
        return;
    }
    // createDirectory also creates a missing bank folder above the category. The folder stays if
    // the callback fails later.
    if (info.folder.isEmpty() || (! folder.isDirectory() && ! folder.createDirectory()))
    {
        showError ("Could not create preset folder");
        return;
    }
    if (! juce::File (info.file).existsAsFile())
    {
        performSave (info);
        return;
    }
    // The answer arrives later, when the window may be gone, hence the SafePointer. `info` is
    // captured by value, so the save uses the form as it was when the question was asked.
    const juce::Component::SafePointer<PresetSaveWindow> safeThis (this);
    dialogs.askOkCancel ("Overwrite Preset",
                         "A preset named \"" + info.name + "\" already exists. Overwrite it?",
                         [safeThis, info]
                         {
                             if (safeThis != nullptr)
                                 safeThis->performSave (info);
                         });
}

// Reached directly for a new file, or from the overwrite question. The window is used again after
// the callback returns, so the callback must not delete it.
void PresetSaveWindow::performSave (const PresetInfo& info)
{
    if (! saveCallback)
    {
        showError ("Preset saving is not configured");
        return;
    }
    if (const auto error = saveCallback (info); error.isNotEmpty())
    {
        showError (error);
        return;
    }
    close();
}

// The status line keeps the text after the box is dismissed, until the next error or showFor
// replaces it.
void PresetSaveWindow::showError (const juce::String& text)
{
    statusLine.setText (text, juce::dontSendNotification);
    dialogs.showMessage (problemTitle, text);
}

// A press on the dimmed area around the panel cancels the form. Captions and the status line let
// clicks through to here, so the position is tested against the panel.
void PresetSaveWindow::mouseDown (const juce::MouseEvent& event)
{
    if (! panelBounds.contains (event.getEventRelativeTo (this).getPosition()))
        close();
}

// Escape counts only without modifiers. Other keys return false and so pass on to the parent
// component.
bool PresetSaveWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey && key.getModifiers() == juce::ModifierKeys())
    {
        close();
        return true;
    }
    return false;
}
} // namespace torvel
