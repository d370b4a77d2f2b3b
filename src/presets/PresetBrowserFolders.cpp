/*
 * Resolves bank and category names to folders and runs the fields and dialogs that create, rename
 * and delete them. A name from the sidebar becomes a FolderTarget with cleaned names and a full
 * path, which the disk operations work on; an empty target means the action is not allowed. One
 * field serves new folders and another serves renames, and opening either first settles what is
 * pending. Answers from dialogs and menus arrive later, so their callbacks hold copies and a
 * SafePointer.
 */
#include "presets/PresetBrowser.h"

#include "presets/PresetNames.h"

// Banks and categories as folders: their targets, creating them from the new-folder field, renaming them by a
// double click, deleting them after confirmation, and moving or deleting the selected preset.

namespace torvel
{
namespace
{
// Menu results minus this give an index into moveTargets: 2000 is the first target, 2003 the
// fourth. A dismissed menu answers 0, which becomes -2000 and is rejected as out of range.
constexpr int firstMoveItemId = 2000;
constexpr float renameFont = 13.0f;
constexpr int placeholderAlpha = 0xbf;

bool isPseudoBank (const juce::String& bank)
{
    return bank == allPresetsName || bank == favoritesName;
}

bool isDotOnly (const juce::String& name)
{
    return name.isNotEmpty() && name.containsOnly (".");
}

// An empty name and the entry for all categories both mean the bank itself.
bool isCategoryName (const juce::String& category)
{
    return category.isNotEmpty() && category != allCategoriesName;
}

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

// Finds the location a bank lives in, or would be created in, trying in turn a location that is
// the bank, scanned folders, presets and a default. The pointer leads into locations and holds
// only while that list is unchanged. Null means there is no editable place for the bank.
const PresetBrowser::Location* PresetBrowser::locationOfBank (const juce::String& bank) const
{
    if (isPseudoBank (bank))
        return nullptr;
    // A matching label settles it: a read-only bank gives null and does not fall through to an
    // editable location further down.
    for (const auto& location : locations)
        if (location.isBank && location.label == bank)
            return location.editable ? &location : nullptr;
    const auto locationOf = [this] (const juce::String& path) -> const Location*
    {
        const auto index = locationIndexOf (locations, path);
        return index >= 0 ? &locations[(size_t) index] : nullptr;
    };
    for (const auto& entry : folderEntries)
        if (entry.bank == bank && entry.editable)
            if (const auto* location = locationOf (entry.folder))
                return location;
    for (const auto& preset : presets)
        if (preset.bank == bank && preset.isEditable)
            if (const auto* location = locationOf (preset.file))
                return location;
    // No editable folder or preset belongs to this bank, as for one still to be created. A
    // location that holds banks as subfolders wins at once; one that is itself a bank is only the
    // fallback.
    const Location* firstEditable = nullptr;
    for (const auto& location : locations)
        if (location.editable)
        {
            if (! location.isBank)
                return &location;
            if (firstEditable == nullptr)
                firstEditable = &location;
        }
    return firstEditable;
}

juce::String PresetBrowser::folderOf (const juce::String& bank, const juce::String& category) const
{
    if (bank.isEmpty())
        return {};
    const auto* location = locationOfBank (bank);
    if (location == nullptr)
        return {};
    // With a location at /P, bank Bass and category Deep give /P/Bass/Deep. If /P is itself the
    // bank, its name adds no level and the result is /P/Deep.
    auto folder = juce::File (location->folder);
    if (! location->isBank)
        folder = folder.getChildFile (bank);
    if (isCategoryName (category))
        folder = folder.getChildFile (category);
    return folder.getFullPathName();
}

PresetBrowser::FolderTarget PresetBrowser::makeFolderTarget (const juce::String& bank,
                                                             const juce::String& category) const
{
    FolderTarget target;
    target.bank = legalFolderName (bank);
    target.category = legalFolderName (category);
    // A name of dots would denote the bank's parent or the location itself.
    if (isDotOnly (target.bank) || isDotOnly (target.category))
        return {};
    // Built from the cleaned names, so the path agrees with the target's own bank and category. It
    // stays empty for a bank without an editable location.
    target.folder = folderOf (target.bank, target.category);
    return target;
}

// The first match decides, in the order location, folder, preset. A name found nowhere counts as
// editable when some location is, because it could still be created there.
bool PresetBrowser::isBankEditable (const juce::String& bank) const
{
    if (isPseudoBank (bank))
        return false;
    for (const auto& location : locations)
        if (location.isBank && location.label == bank)
            return location.editable;
    for (const auto& entry : folderEntries)
        if (entry.bank == bank)
            return entry.editable;
    for (const auto& preset : presets)
        if (preset.bank == bank)
            return preset.isEditable;
    return std::any_of (locations.begin(), locations.end(), [] (const Location& l) { return l.editable; });
}

// Gives the folder that a sidebar row may rename, or an empty target when it may not. renameFolder
// calls it again to check that the answer still holds.
PresetBrowser::FolderTarget PresetBrowser::rowTarget (bool isBank, const juce::String& name) const
{
    const auto existingFolder = [this] (FolderTarget target) -> FolderTarget
    {
        // The locations list holds these paths, so a folder that is itself a location must keep
        // its name.
        for (const auto& location : locations)
            if (location.folder == target.folder)
                return {};
        return juce::File (target.folder).isDirectory() ? target : FolderTarget {};
    };
    if (isBank)
        return isBankEditable (name) ? existingFolder (makeFolderTarget (name, {})) : FolderTarget {};
    if (isBankEditable (filter.bank))
        return makeFolderTarget (filter.bank, name);
    if (filter.bank == allPresetsName)
    {
        // Across all banks a category name can stand for several folders, and only a single match
        // is clear: Pads in two banks makes count 2 and gives no target, even if one of them is
        // read-only.
        const FolderEntry* only = nullptr;
        auto count = 0;
        for (const auto& entry : folderEntries)
            if (entry.isCategory && entry.category == name)
            {
                only = &entry;
                ++count;
            }
        if (count == 1 && only->editable)
            return makeFolderTarget (only->bank, name);
    }
    return {};
}

PresetBrowser::FolderTarget PresetBrowser::selectedCategoryTarget() const
{
    if (! filter.hasCategory())
        return {};
    if (isBankEditable (filter.bank))
        return makeFolderTarget (filter.bank, filter.category);
    if (filter.bank == allPresetsName)
    {
        // Only editable folders count here, unlike in rowTarget. With Pads in one read-only and
        // one editable bank, count is 1 and the editable one is meant.
        const FolderEntry* only = nullptr;
        auto count = 0;
        for (const auto& entry : folderEntries)
            if (entry.isCategory && entry.category == filter.category && entry.editable)
            {
                only = &entry;
                ++count;
            }
        if (count == 1)
            return makeFolderTarget (only->bank, filter.category);
    }
    return {};
}

juce::String PresetBrowser::validateFolderTarget (const FolderTarget& target) const
{
    if (target.isEmpty())
        return "Preset location is not valid";
    if (! juce::File (target.folder).isDirectory())
        return "Preset location does not exist";
    return {};
}

// Gives the message to show, or an empty string if the name will do. Dots and reserved names are
// tested on the cleaned name, the one that reaches the disk, while checkPresetNamePart sees the
// text as typed.
juce::String PresetBrowser::isNameUsableAsFolder (const juce::String& typed, const juce::String& what) const
{
    const auto name = legalFolderName (typed);
    if (name.isEmpty() || isDotOnly (name) || isReservedFolderName (name))
        return "Choose a valid folder name";
    return checkPresetNamePart (typed, what, false);
}

juce::String PresetBrowser::createPresetFolder (const FolderTarget& target, bool failIfExists, bool rescan)
{
    if (target.isEmpty())
        return "Preset location is not valid";
    if (isPseudoBank (target.bank))
        return "Preset location cannot be edited";
    const juce::File folder (target.folder);
    // An existing folder is an error when the user asks for a new one, but welcome when movePreset
    // needs a destination.
    if (folder.isDirectory())
        return failIfExists ? juce::String ("Preset location already exists") : juce::String();
    // Missing parents are created too, so a category can bring its bank's folder into being.
    if (! folder.createDirectory())
        return "Could not create preset location";
    if (rescan)
        startScan();
    return {};
}

void PresetBrowser::promptNewFolder (NewFolderKind kind)
{
    commitInlineEdit (true);
    // False drops text left in the field from an earlier prompt, and a folder rename still open is
    // abandoned with it.
    commitNewFolder (false);
    if (kind == newCategory && (filter.bank.isEmpty() || ! isBankEditable (filter.bank)))
    {
        showStatus ("Select an editable bank first");
        return;
    }
    newFolderKind = kind;
    newFolderField.setText ({}, juce::dontSendNotification);
    newFolderField.setPlaceholder (kind == newBank ? "New Bank" : "New Category",
                                   theme.dimText.withAlpha ((juce::uint8) placeholderAlpha));
    const auto& label = kind == newBank ? banksLabel : categoriesLabel;
    const auto& button = kind == newBank ? addBankButton : addCategoryButton;
    // The field covers the heading and stops 4 pixels short of the add button: with the label at
    // 10 and the button at 150 it is 136 wide. jmax keeps a cramped layout from giving a negative
    // size.
    newFolderField.setBounds (label.getX(), label.getY() + 1,
                              juce::jmax (0, button.getX() - 4 - label.getX()),
                              juce::jmax (0, label.getHeight() - 2));
    newFolderField.setVisible (true);
    newFolderField.toFront (true);
    newFolderField.grabKeyboardFocus();
    newFolderField.selectAll();
}

void PresetBrowser::commitNewFolder (bool accept)
{
    endFolderRename (accept);
    // Kind and text are copied before the state is reset. A later call, such as the one from the
    // field losing focus, then finds noNewFolder and creates nothing.
    const auto kind = newFolderKind;
    const auto text = newFolderField.getText().trim();
    newFolderField.setVisible (false);
    newFolderKind = noNewFolder;
    if (! accept || kind == noNewFolder || text.isEmpty())
        return;

    if (const auto problem = isNameUsableAsFolder (text, kind == newBank ? "bank" : "category");
        problem.isNotEmpty())
    {
        showStatus (problem);
        return;
    }
    if (kind == newBank)
    {
        const auto target = makeFolderTarget (text, {});
        if (const auto error = createPresetFolder (target, true, true); error.isNotEmpty())
        {
            showStatus (error);
            return;
        }
        // The cleaned name, not the typed text, is what the folder is called and what the filter
        // has to match.
        filter.bank = target.bank;
        filter.category = {};
        refresh();
        return;
    }
    // The filter can have changed since the prompt opened, so the bank is tested again.
    if (filter.bank.isEmpty() || ! isBankEditable (filter.bank))
    {
        showStatus ("Select an editable bank first");
        return;
    }
    const auto target = makeFolderTarget (filter.bank, text);
    if (const auto error = createPresetFolder (target, true, true); error.isNotEmpty())
    {
        showStatus (error);
        return;
    }
    filter.category = target.category;
    refresh();
}

void PresetBrowser::onSidebarRowClicked (SidebarKind kind, int row, const juce::MouseEvent& event)
{
    // The second click of a double click belongs to onSidebarRowDoubleClicked; acting on it here
    // would toggle a category back.
    if (event.mods.isRightButtonDown() || event.getNumberOfClicks() > 1)
        return;
    commitInlineEdit (true);
    commitNewFolder (true);
    ++clickToken;
    // Read after the two commits, which can refresh the lists and so change what the row holds.
    const auto& items = kind == SidebarKind::bank ? bankItems : categoryItems;
    if (row < 0 || row >= (int) items.size())
        return;
    // Keeps the filter as it was before this click, so that a double click can put it back.
    lastRowClick = { clickToken, kind, items[(size_t) row].name, filter.bank, filter.category };
    if (kind == SidebarKind::bank)
        selectBank (row);
    else
        selectCategory (filter.category == items[(size_t) row].name ? juce::String()
                                                                    : items[(size_t) row].name);
}

void PresetBrowser::onSidebarRowDoubleClicked (SidebarKind kind, int row)
{
    const auto& items = kind == SidebarKind::bank ? bankItems : categoryItems;
    if (row < 0 || row >= (int) items.size())
        return;
    const auto name = items[(size_t) row].name;
    // An equal token shows that no other click or rename came in between, so the saved filter is
    // the one from just before this double click. With Bass chosen, double-clicking Pads selects
    // Pads, returns to Bass here and then opens the field on Pads.
    if (lastRowClick.token == clickToken && lastRowClick.kind == kind && lastRowClick.name == name)
    {
        filter.bank = lastRowClick.bankBefore;
        filter.category = lastRowClick.categoryBefore;
        refresh();
    }
    // The refresh can reorder or shorten the list, so the row is found again by name; if it is
    // gone the index is negative and no field opens.
    const auto index =
        kind == SidebarKind::bank ? rowIndexOf (bankItems, name) : rowIndexOf (categoryItems, name);
    startFolderRename (kind, index);
}

void PresetBrowser::startFolderRename (SidebarKind kind, int row)
{
    // Makes the last click's token stale, so its saved filter is not restored a second time.
    ++clickToken;
    const auto isBank = kind == SidebarKind::bank;
    const auto& items = isBank ? bankItems : categoryItems;
    if (row < 0 || row >= (int) items.size())
        return;
    const auto target = rowTarget (isBank, items[(size_t) row].name);
    if (target.isEmpty() || ! juce::File (target.folder).isDirectory())
        return;
    commitInlineEdit (true);
    commitNewFolder (true);
    renameTarget = target;
    renamingBank = isBank;
    styleTextEditor (folderRenameField);
    const auto current = isBank ? target.bank == filter.bank : target.category == filter.category;
    folderRenameField.setFont (juce::Font (renameFont, current ? juce::Font::bold : juce::Font::plain));
    folderRenameField.setText (isBank ? target.bank : target.category, juce::dontSendNotification);
    folderRenameField.setVisible (true);
    // Placing can hide the field again, and then it must not take the focus.
    placeFolderRenameField();
    if (! folderRenameField.isVisible())
        return;
    folderRenameField.toFront (true);
    folderRenameField.grabKeyboardFocus();
    folderRenameField.selectAll();
    repaint();
}

void PresetBrowser::endFolderRename (bool accept)
{
    // The visible field is the sign of a pending rename, so calls at any other time do nothing.
    if (! folderRenameField.isVisible())
        return;
    const auto text = folderRenameField.getText();
    // Copied and cleared before renameFolder runs, because that refreshes the browser and a
    // further call must find no rename pending.
    const auto target = renameTarget;
    folderRenameField.setVisible (false);
    renameTarget = {};
    repaint();
    if (accept)
        if (const auto error = renameFolder (target, text); error.isNotEmpty())
            showStatus (error);
}

// Renames the folder on disk, then carries the new path into favourites, presets, folder entries,
// filter and selection. None of these is touched until the move has succeeded, so a refusal or
// failure leaves them as they were.
juce::String PresetBrowser::renameFolder (const FolderTarget& target, const juce::String& typed)
{
    const auto isBank = ! isCategoryName (target.category);
    // The filter, the lists or the disk can have changed while the field was open, so the target
    // must still be what the row would give now.
    const auto expected = rowTarget (isBank, isBank ? target.bank : target.category);
    const juce::File folder (target.folder);
    if (expected.folder != target.folder || ! folder.isDirectory())
        return "Preset location cannot be renamed";
    if (const auto problem = isNameUsableAsFolder (typed, isBank ? "bank" : "category"); problem.isNotEmpty())
        return problem;
    const auto name = legalFolderName (typed);
    if (name == folder.getFileName())
        return {};

    const auto renamed = folder.getSiblingFile (name);
    const auto caseOnly =
        renamed.getFullPathName().equalsIgnoreCase (target.folder)
        && (! renamed.exists() || renamed.getFileIdentifier() == folder.getFileIdentifier());
    // A bank name is also checked against the list, since a bank in another location may bear it
    // and the filter, which works by name, could not tell the two apart.
    if (! caseOnly && (renamed.exists() || (isBank && rowIndexOf (bankItems, name) >= 0)))
        return "A folder with this name already exists";

    // A scan must not read the folder while it moves. Each return below this line starts the scan
    // again.
    stopScan();
    // The favourites move with the folder: one the bounded walk could not reach would be lost.
    bool cutShort = false;
    // Only the part behind the folder is kept: /P/Bass/Deep/a.x in /P/Bass becomes /Deep/a.x, to
    // be appended to the old and the new folder alike.
    juce::StringArray favoriteFiles;
    for (const auto& path : findFavoriteFilesInFolder (folder, &cutShort))
        favoriteFiles.add (path.substring (target.folder.length()));
    if (cutShort)
    {
        startScan();
        return "Could not rename folder: it holds too many files or folder levels to keep its favourites";
    }
    const auto selectionInside = isPathInsideFolder (selectedPresetPath, target.folder);
    const auto selectionRest = selectedPresetPath.substring (target.folder.length());

    const auto temporary =
        folder.getSiblingFile (".torvel-rename-" + juce::Uuid().toDashedString().removeCharacters ("-"));
    const auto moved = caseOnly ? moveByWayOf (folder, temporary, renamed) : folder.moveFileTo (renamed);
    if (! moved)
    {
        startScan();
        return "Could not rename folder";
    }

    const auto newFolder = renamed.getFullPathName();
    for (const auto& rest : favoriteFiles)
    {
        favoriteKeys.removeString (presetKey (locations, target.folder + rest));
        addFavorite (presetKey (locations, newFolder + rest));
    }
    if (! favoriteFiles.isEmpty())
        saveFavorites();
    // Patched in place so that refresh can show the new name without waiting for the scan.
    for (auto& preset : presets)
        if (isPathInsideFolder (preset.file, target.folder))
        {
            preset.file = newFolder + preset.file.substring (target.folder.length());
            preset.favoriteKey = presetKey (locations, preset.file);
            assignBankAndCategory (locations, preset);
        }
    // The folder's own entry and those of its subfolders are rebuilt from the new path. Where
    // makeFolderEntry yields nothing the old entry stays as it is.
    for (auto& entry : folderEntries)
        if (entry.folder == target.folder || isPathInsideFolder (entry.folder, target.folder))
            if (auto updated =
                    makeFolderEntry (locations, newFolder + entry.folder.substring (target.folder.length())))
                entry = *updated;
    if (isBank && filter.bank == target.bank)
        filter.bank = name;
    if (! isBank && filter.category == target.category)
        filter.category = name;
    if (selectionInside)
        selectPresetPath (newFolder + selectionRest);
    refresh();
    startScan();
    if (selectionInside)
        loadSelectedPreset();
    return {};
}

void PresetBrowser::removeSelectedBank()
{
    commitInlineEdit (true);
    commitNewFolder (false);
    if (filter.bank.isEmpty() || ! isBankEditable (filter.bank))
    {
        showStatus ("Select an editable bank first");
        return;
    }
    confirmDeleteFolder (makeFolderTarget (filter.bank, {}), "Bank", filter.bank, false);
}

void PresetBrowser::removeSelectedCategory()
{
    commitInlineEdit (true);
    commitNewFolder (false);
    const auto target = selectedCategoryTarget();
    if (target.isEmpty())
    {
        showStatus ("Select an editable category first");
        return;
    }
    confirmDeleteFolder (target, "Category", filter.category, false);
}

// A folder with contents takes two answers: the first dialog calls this method again with
// confirmed set, which validates the folder anew and asks the final question. An empty folder gets
// the final question alone.
void PresetBrowser::confirmDeleteFolder (const FolderTarget& target, const juce::String& kind,
                                         const juce::String& name, bool confirmed)
{
    if (const auto error = validateFolderTarget (target); error.isNotEmpty())
    {
        showStatus (error);
        return;
    }
    // The listing is not recursive and needs no more than the first item: an iterator equal to the
    // end one means nothing is there. Hidden files count as contents.
    const auto empty = juce::RangedDirectoryIterator (juce::File (target.folder), false, "*",
                                                      juce::File::findFilesAndDirectories)
                       == juce::RangedDirectoryIterator();
    // The answer can come after the browser is gone, so the callbacks test this pointer before
    // using it.
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    if (! empty && ! confirmed)
    {
        dialogs.askOkCancel (kind + " Not Empty",
                             "This " + kind.toLowerCase()
                                 + " contains presets or folders. Delete it and all contents?",
                             [safeThis, target, kind, name]
                             {
                                 if (safeThis != nullptr)
                                     safeThis->confirmDeleteFolder (target, kind, name, true);
                             });
        return;
    }
    const auto question =
        (empty ? "Delete empty " : "Delete ") + kind.toLowerCase() + " " + quoted (name) + "?";
    dialogs.askOkCancel ("Delete " + kind, question,
                         [safeThis, target, kind]
                         {
                             if (safeThis == nullptr)
                                 return;
                             if (const auto error = safeThis->deletePresetLocation (target);
                                 error.isNotEmpty())
                             {
                                 safeThis->showStatus (error);
                                 return;
                             }
                             // kind is more than dialog text: only the exact word Bank clears the
                             // bank filter as well as the category.
                             if (kind == "Bank")
                                 safeThis->filter.bank = {};
                             safeThis->filter.category = {};
                             safeThis->refresh();
                         });
}

juce::StringArray PresetBrowser::categoriesOfBank (const juce::String& bank) const
{
    juce::StringArray names;
    // Folders are read as well as presets, so a category that holds none is still listed.
    for (const auto& entry : folderEntries)
        if (entry.bank == bank && entry.isCategory)
            names.addIfNotAlreadyThere (entry.category);
    for (const auto& preset : presets)
        if (preset.bank == bank && preset.category != allPresetsName)
            names.addIfNotAlreadyThere (preset.category);
    // Natural order puts Pad 2 before Pad 10, and false ignores letter case.
    std::sort (names.begin(), names.end(),
               [] (const juce::String& a, const juce::String& b) { return a.compareNatural (b, false) < 0; });
    return names;
}

// Shows the reason itself when it returns null, so callers just stop. The pointer leads into
// presets and may not outlive a change to that list, which is why callers hand the path to their
// callbacks.
const PresetEntry* PresetBrowser::selectedEditablePreset (const juce::String& refusal)
{
    // An open edit is finished first, as it can rename the very file about to be moved or deleted.
    commitInlineEdit (true);
    const auto* preset = getSelectedPresetInfo();
    if (preset == nullptr || ! preset->isEditable)
    {
        showStatus (preset == nullptr ? juce::String ("Select a preset first") : refusal);
        return nullptr;
    }
    return preset;
}

void PresetBrowser::showMoveMenu()
{
    const auto* preset = selectedEditablePreset ("Factory presets cannot be moved");
    if (preset == nullptr)
        return;

    // A member and not a local, because the menu's answer arrives after this method has returned.
    moveTargets.clear();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addSectionHeader ("Move To...");
    const auto addTarget =
        [this] (juce::PopupMenu& into, const juce::String& text, const FolderTarget& target)
    {
        // Skipped targets take no id, so ids and list positions stay in step.
        if (target.isEmpty())
            return;
        into.addItem (firstMoveItemId + (int) moveTargets.size(), text);
        moveTargets.push_back (target);
    };
    for (const auto& item : bankItems)
    {
        if (isPseudoBank (item.name) || ! isBankEditable (item.name))
            continue;
        const auto categories = categoriesOfBank (item.name);
        if (categories.isEmpty())
        {
            addTarget (menu, item.name, makeFolderTarget (item.name, {}));
            continue;
        }
        juce::PopupMenu bankMenu;
        addTarget (bankMenu, "No Category", makeFolderTarget (item.name, {}));
        bankMenu.addSeparator();
        for (const auto& category : categories)
            addTarget (bankMenu, category, makeFolderTarget (item.name, category));
        menu.addSubMenu (item.name, bankMenu);
    }
    if (moveTargets.empty())
    {
        showStatus ("No editable preset locations");
        return;
    }
    const auto path = preset->file;
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    dialogs.showMenu (menu, &assignCategoryButton,
                      [safeThis, path] (int result)
                      {
                          if (safeThis == nullptr)
                              return;
                          const auto index = result - firstMoveItemId;
                          if (index < 0 || index >= (int) safeThis->moveTargets.size())
                              return;
                          if (const auto error =
                                  safeThis->movePreset (path, safeThis->moveTargets[(size_t) index]);
                              error.isNotEmpty())
                              safeThis->showStatus (error);
                      });
}

void PresetBrowser::confirmDeletePreset()
{
    const auto* preset = selectedEditablePreset ("Factory presets cannot be deleted");
    if (preset == nullptr)
        return;
    const auto path = preset->file;
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    dialogs.askOkCancel ("Delete Preset",
                         "Delete preset " + quoted (juce::File (path).getFileNameWithoutExtension()) + "?",
                         [safeThis, path]
                         {
                             if (safeThis != nullptr)
                                 if (const auto error = safeThis->deletePreset (path); error.isNotEmpty())
                                     safeThis->showStatus (error);
                         });
}
} // namespace torvel
