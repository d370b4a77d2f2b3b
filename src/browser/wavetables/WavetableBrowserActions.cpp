/*
 * Carries out the browser's operations on the library: naming and creating a bank, deleting a
 * wavetable, revealing a file, opening the bank dialog and taking a dropped file. Rows and entry
 * numbers refer to the last scan, so code that changes the disk calls refreshLibrary before it
 * looks anything up again. Deleting takes two steps, a confirmation that remembers a path and a
 * removal that looks the path up afresh, because the list may change while the message box is
 * open.
 */
#include "browser/wavetables/WavetableBrowser.h"

#include "assets/WavetableLibrary.h"
#include "browser/wavetables/WavetableBankDialog.h"
#include "browser/wavetables/WavetableBrowserPalette.h"
#include "framework/platform/DesktopOpener.h"
#include "kit/MessageBoxes.h"

namespace nodewharf::ui
{
namespace colours = wavetableBrowserPalette;

namespace
{
// The extension includes its dot and is compared without regard to case, so "Pad.WAV" passes and
// "pad.wave" does not. The disk is not touched.
bool isWavetableFileName (const juce::String& path)
{
    const auto extension = juce::File::createFileWithoutCheckingPath (path).getFileExtension();
    return extension.equalsIgnoreCase (".wav") || extension.equalsIgnoreCase (".wt");
}
} // namespace

void WavetableBrowser::styleBankNameEditor (torvel::PresetBrowserMetadataEditor& editor, float fontHeight)
{
    const auto accent = getBrowserAccentColour();
    editor.setTitle ("New bank name");
    editor.setInputRestrictions (64);
    editor.setFont (makeBrowserFont (fontHeight, false));
    editor.setSelectAllWhenFocused (true);
    editor.backgroundColour = colours::panelFill;
    editor.outlineColour = colours::border;
    editor.focusedOutlineColour = accent.withAlpha ((juce::uint8) 0xcc);
    // With these ids transparent the stock TextEditor box shows nothing; the visible colours were
    // given to the editor's own fields above.
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId })
        editor.setColour (id, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, colours::text);
    editor.setColour (juce::TextEditor::highlightColourId, accent.withAlpha ((juce::uint8) 0x47));
    editor.setColour (juce::CaretComponent::caretColourId, accent);
    if (editor.getLeftIndent() != 6 || editor.getTopIndent() != 3)
        editor.setIndents (6, 3);
}

void WavetableBrowser::beginNewBank()
{
    // Drops a half-typed name without creating a bank, then the editor opens empty.
    commitBankName (false);
    bankNameEditor.setText ({}, false);
    bankNameEditor.setVisible (true);
    bankNameEditor.toFront (false);
    // JUCE asserts when a component that is not on screen grabs the focus.
    if (isShowing())
        bankNameEditor.grabKeyboardFocus();
    bankNameEditor.selectAll();
}

// Closes the name editor and, with create set, makes a bank from the trimmed text. A name of
// blanks only closes the editor. The visibility check turns a repeated call into a no-op.
void WavetableBrowser::commitBankName (bool create)
{
    if (! bankNameEditor.isVisible())
        return;
    // Read before hiding, since hiding a focused editor moves the focus and can run its callbacks.
    const auto name = bankNameEditor.getText().trim();
    bankNameEditor.setVisible (false);
    if (! create || name.isEmpty())
        return;

    juce::File created;
    // An empty string means success; otherwise it is the text to show, and created is not used.
    if (const auto error = createBank (name, created); error.isNotEmpty())
    {
        showMessageBoxAsync (this, "Wavetable Bank", error, nullptr);
        return;
    }
    // Cleared without a change message, as the rescan follows directly and the new bank's row is
    // searched for after it.
    searchField->setText ({}, false);
    refreshLibrary();
    // The search uses the name of the folder that was made, not the typed text, so the selection
    // follows whatever name it ended up with.
    const auto createdName = created.getFileName();
    for (int row = 0; row < library.bankNames.size(); ++row)
        if (library.bankNames[row].equalsIgnoreCase (createdName))
        {
            selectBank (row);
            break;
        }
}

juce::String WavetableBrowser::createBank (const juce::String& name, juce::File& created)
{
    return createWavetableBank (rootFolder(), library.bankNames, name, created);
}

juce::String WavetableBrowser::bankNameOf (const juce::File& file) const
{
    return wavetableBankNameOf (rootFolder(), file);
}

void WavetableBrowser::confirmDeleteSelected()
{
    const auto* item = libraryEntry (selectedEntry());
    if (item == nullptr || ! item->file.existsAsFile())
        return;
    const auto path = item->file.getFullPathName();
    // The answer arrives after this method has returned. The callback therefore holds the path by
    // value and a SafePointer, which turns null if the browser is deleted first; only result 1
    // goes on to delete.
    juce::Component::SafePointer<WavetableBrowser> alive (this);
    showOkCancelBoxAsync (this, "Delete Wavetable", "Remove \"" + item->name + "\" from the library?",
                          [alive, path] (int result)
                          {
                              if (result == 1 && alive != nullptr)
                                  alive->removeLibraryFile (path);
                          });
}

void WavetableBrowser::removeLibraryFile (const juce::String& path)
{
    // Only a file the scan listed is ever deleted, whatever path reaches this.
    const auto listed =
        std::find_if (library.entries.begin(), library.entries.end(),
                      [&path] (const WavetableLibraryEntry& e) { return e.file.getFullPathName() == path; });
    if (listed == library.entries.end())
        return;

    const auto file = listed->file;
    const auto root = rootFolder();
    // A non-empty result means something could not be removed; the user is told and the lists stay
    // as they are.
    if (deleteWavetableCopies (wavetableCopiesToDelete (root, getUserWavetableFolder(), file)).isNotEmpty())
    {
        showMessageBoxAsync (this, "Delete Wavetable", "Could not remove the selected wavetable.", nullptr);
        return;
    }

    // Has to come before the rescan, because currentEntry still counts in the old list here and
    // could name another file afterwards.
    if (const auto* current = libraryEntry (currentEntry); current != nullptr && current->file == file)
        suppressedWavetable = previewedWavetable;
    refreshLibrary();
    rebuildWavetableList();
    setStatusText ("Wavetable removed from the library.");
}

void WavetableBrowser::revealSelectedWavetable()
{
    const auto* item = libraryEntry (selectedEntry());
    if (item != nullptr && item->file.existsAsFile())
        torvel::revealInFileManager (item->file);
}

void WavetableBrowser::revealLibraryFile (const juce::String& path)
{
    searchField->setText ({}, false);
    currentLibraryFile = path;
    refreshLibrary();
    const auto bank =
        library.bankNames.indexOf (bankNameOf (juce::File::createFileWithoutCheckingPath (path)));
    // A bank that the scan did not list gives -1, and the selection then stays where it was.
    if (bank >= 0)
        selectBank (bank);
}

void WavetableBrowser::showBankDialog (const juce::String& suggestedName,
                                       std::function<void (const juce::File&)> onChosen)
{
    // A bank name still being typed is created first, so it is not lost when the dialog covers the
    // browser.
    commitBankName (true);
    // Built at the first request and kept for later ones; addChildComponent leaves it hidden until
    // open is called.
    if (bankDialog == nullptr)
    {
        bankDialog = std::make_unique<BankDialog> (*this);
        addChildComponent (*bankDialog);
        bankDialog->setBounds (getLocalBounds());
    }
    bankDialog->open (suggestedName, std::move (onChosen));
}

bool WavetableBrowser::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && isWavetableFileName (files[0]);
}

void WavetableBrowser::filesDropped (const juce::StringArray& files, int x, int y)
{
    // The drop counts only inside the card, not on the shaded surround, and the file test is
    // repeated so that files[0] is known to exist.
    if (onFileDropped && layout.card.contains (x, y) && isInterestedInFileDrag (files))
        onFileDropped (juce::File::createFileWithoutCheckingPath (files[0]), getImportFrameSize());
}
} // namespace nodewharf::ui
