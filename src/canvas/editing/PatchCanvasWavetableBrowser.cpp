/*
 * Opens the wavetable browser for one module and carries out what it asks for: choosing a table,
 * importing, exporting and moving the position. A module is identified by its id together with its
 * instance token, and callbacks that change its table check the token again, because the module
 * can go away while a dialog is open. An import runs from a drop or the file chooser to
 * importWavetableFile, which asks for a bank, and then to importWavetable, which loads, stores and
 * assigns the table. After a table change the canvas calls its own changeListenerCallback
 * directly, so it doesn't wait for a change message.
 */
#include "canvas/PatchCanvas.h"

#include "assets/FactoryWavetables.h"
#include "assets/WavetableFiles.h"
#include "assets/WavetableLibrary.h"
#include "browser/wavetables/WavetableBrowser.h"
#include "canvas/display/DisplayUpdate.h"
#include "canvas/editing/WavetableImportChooser.h"
#include "catalogue/KindTraits.h"
#include "kit/MessageBoxes.h"

namespace nodewharf
{
namespace
{
const char* const moduleGone = "The wavetable module is no longer available.";
const char* const unopenedFile = "Could not open the selected wavetable.";
const char* const unopenedLibraryFile = "Could not open the wavetable from your library.";

/** The position input of a wavetable kind: the filter's comes after its audio input. */
int positionInputOf (Kind k)
{
    return k == kind::wavetableFilter ? 2 : 1;
}

/** A library file is shown without its content prefix; any other file by its plain name. */
juce::String importNameOf (const juce::File& file, const juce::File& library)
{
    const auto folder = file.getParentDirectory();
    // The library root and its direct subfolders count, so root/A/x.wav is a library file and
    // root/A/B/x.wav is not. An unset library is ruled out first, or a file without a parent
    // folder would match it.
    const auto inLibrary =
        (library != juce::File() && (folder == library || folder.getParentDirectory() == library))
        || folder == getUserWavetableFolder();
    // A library file whose display name is blank falls back to its plain name; a name that is
    // still blank becomes the fixed text.
    auto name = (inLibrary ? getWavetableDisplayName (file) : file.getFileNameWithoutExtension()).trim();
    if (name.isEmpty() && inLibrary)
        name = file.getFileNameWithoutExtension().trim();
    return name.isEmpty() ? juce::String ("Imported Wavetable") : name;
}
} // namespace

// Opens a new browser for the module in place of the current one. Nothing happens when the
// canvas's patch lacks the module, when its kind has no wavetable, or when the document holds
// another token for the id, which means that the canvas's patch is out of date.
void PatchCanvas::openWavetableBrowser (int32_t moduleId)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! usesWavetableKind (module->kind)
        || document.getModuleToken (moduleId) != module->instanceToken)
        return;
    // Copied by value because the callbacks run later, when `module` may no longer point to
    // anything.
    const auto token = module->instanceToken;

    // Closed while it still exists; the assignment below destroys it.
    if (wavetableBrowser != nullptr)
        wavetableBrowser->close();
    if (interaction.pointerIsTouch)
        resetTouchState();
    wavetableBrowser =
        std::make_unique<ui::WavetableBrowser> (moduleId, token, wavetableFolder.getFullPathName());
    auto& browser = *wavetableBrowser;

    // Every callback acts only while the canvas lives and the module still carries the browser's token.
    const juce::Component::SafePointer<PatchCanvas> safe (this);
    const auto resolve = [safe, moduleId, token]() -> PatchCanvas*
    {
        return safe != nullptr && safe->document.getModuleToken (moduleId) == token ? safe.getComponent()
                                                                                    : nullptr;
    };
    browser.onFactoryWavetableSelected = [resolve, moduleId] (WavetableBank bank)
    {
        // The bank is checked against the factory range before it is used as an index; a value
        // outside it is ignored.
        if (auto* canvas = resolve();
            canvas != nullptr && (int) bank >= 0 && (int) bank < factoryWavetableCount)
        {
            // Choosing the factory table already in use makes no document change. A module with a
            // table of its own passes this test even if its builtinWavetable equals the bank, so
            // the user can go back to that factory table.
            const auto* shown = findModuleById (canvas->state.patch, moduleId);
            if (shown != nullptr && shown->wavetable == nullptr && shown->builtinWavetable == (int) bank)
                return;
            canvas->document.setBuiltinWavetable (moduleId, (int) bank);
            canvas->changeListenerCallback (&canvas->document);
        }
    };
    browser.onModuleWavetableSelected = [resolve, moduleId, token] (WavetablePtr table)
    {
        // The canvas refreshes only when the document accepts the table. The last argument is
        // false here, while an import passes the flag its loader filled in.
        if (auto* canvas = resolve();
            canvas != nullptr && canvas->document.setModuleWavetable (moduleId, table, token, false))
            canvas->changeListenerCallback (&canvas->document);
    };
    // Takes `safe` instead of `resolve` because openLibraryWavetable checks the token itself. The
    // result tells the browser whether the file was loaded.
    browser.onLibraryFileSelected = [safe, moduleId, token] (const juce::File& file)
    { return safe != nullptr && safe->openLibraryWavetable (moduleId, token, file); };
    browser.onImportRequested = [resolve, moduleId] (int mode)
    {
        if (auto* canvas = resolve())
            canvas->chooseWavetableFile (moduleId, mode);
    };
    browser.onFileDropped = [resolve, moduleId] (const juce::File& file, int mode)
    {
        if (auto* canvas = resolve())
            canvas->importWavetableFile (moduleId, file, mode);
    };
    browser.onExportRequested = [resolve, moduleId]
    {
        if (auto* canvas = resolve())
            canvas->exportWavetable (moduleId);
    };
    browser.onPositionChanged = [resolve, moduleId, token] (float value)
    {
        if (auto* canvas = resolve())
            canvas->document.setParameterValue (moduleId, 0, value, token);
    };
    // One undo step per drag: the end closes only a transaction this gesture opened.
    browser.onPositionGesture = [resolve, safe, open = std::make_shared<bool> (false)] (bool begin)
    {
        if (begin && ! *open)
            if (auto* canvas = resolve())
            {
                canvas->document.beginTransaction();
                *open = true;
            }
        // Only the canvas is checked here, not the token: if the module disappears in mid-drag,
        // the open transaction must still be closed.
        if (! begin && *open && safe != nullptr)
        {
            safe->document.endTransaction();
            *open = false;
        }
    };
    browser.onClosed = [safe]
    {
        // JUCE expects a component to be showing when it grabs the keyboard focus.
        if (safe != nullptr && safe->isShowing())
            safe->grabKeyboardFocus();
    };

    browser.attachToModule (*module);
    // The browser covers the parent's whole area, or the canvas's own when there is no parent. It
    // is added hidden, and present() comes last, once the callbacks, module and bounds are set.
    auto* parent = getParentComponent() != nullptr ? getParentComponent() : this;
    parent->addChildComponent (browser);
    browser.setBounds (parent->getLocalBounds());
    browser.present();
}

// Refreshes the visible browser from the canvas's patch. It closes when its module is gone, has
// changed to a kind without a wavetable, or carries another token.
void PatchCanvas::syncWavetableBrowser()
{
    if (wavetableBrowser == nullptr || ! wavetableBrowser->isVisible())
        return;
    const auto* module = findModuleById (state.patch, wavetableBrowser->getModuleId());
    if (module != nullptr && usesWavetableKind (module->kind)
        && module->instanceToken == wavetableBrowser->getInstanceToken())
        wavetableBrowser->attachToModule (*module);
    else
        wavetableBrowser->close();
}

// Gives the browser the position value arriving by cable while the display data is live. A
// bypassed or minimized module, or one with nothing patched into its position input, gives no
// value.
void PatchCanvas::updateWavetableBrowserPosition()
{
    if (wavetableBrowser == nullptr || ! wavetableBrowser->isVisible())
        return;
    std::optional<float> live;
    const auto* module = findModuleById (state.patch, wavetableBrowser->getModuleId());
    if (displayUpdate.isLive() && module != nullptr && ! module->bypassed && ! module->minimized)
    {
        const auto& snapshot = findModuleDisplayBlock (displayUpdate.front(), *module);
        const auto input = positionInputOf (module->kind);
        // Bit n of the mask stands for input n. With only input 2 patched the mask is 4, so a
        // filter gets (4 >> 2) & 1 = 1, while another kind tests bit 1 and gets 0. A display block
        // with module id 0 is not used.
        if (snapshot.moduleId != 0 && ((cableCache.patchedInputMask (module->id) >> input) & 1u) != 0)
            live = snapshot.inputValues[input];
    }
    // Called even without a value, so that an earlier override doesn't outlast its cable.
    wavetableBrowser->setPositionOverride (live);
}

// First half of an import: makes sure the browser is open on this module, then lets it ask for a
// bank. The file's contents are not read before the bank is chosen.
void PatchCanvas::importWavetableFile (int32_t moduleId, const juce::File& file, int importMode)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! usesWavetableKind (module->kind))
        return;
    const auto token = module->instanceToken;
    const auto boundHere = [this, moduleId, token]
    {
        return wavetableBrowser != nullptr && wavetableBrowser->isVisible()
               && wavetableBrowser->getModuleId() == moduleId
               && wavetableBrowser->getInstanceToken() == token;
    };
    if (! boundHere())
        openWavetableBrowser (moduleId);
    // openWavetableBrowser can return without opening anything, so the binding is tested again
    // before the pointer is used.
    if (! boundHere())
        return;

    const auto label = file.getFileName().isNotEmpty() ? file.getFileName() : juce::String ("Wavetable file");
    // The answer comes later, so the callback keeps its own copies of the file and token and
    // checks the canvas and module again.
    wavetableBrowser->showBankDialog (label,
                                      [safe = juce::Component::SafePointer<PatchCanvas> (this), moduleId,
                                       token, file, importMode] (const juce::File& bank)
                                      {
                                          if (safe != nullptr
                                              && safe->document.getModuleToken (moduleId) == token)
                                              safe->importWavetable (moduleId, token, file, importMode, bank);
                                      });
}

// Second half of an import. `error` links the steps: the first one to fail skips those after it,
// and its text is what the user sees.
void PatchCanvas::importWavetable (int32_t moduleId, uint64_t token, const juce::File& file, int importMode,
                                   const juce::File& bank)
{
    const auto name = importNameOf (file, wavetableFolder);
    juce::String error;
    WavetablePtr table;
    bool playFromMiddle = false;
    // Only a regular file within the size limit is opened: no folder, FIFO or device.
    if (auto stream = openWavetableFile (file, unopenedFile, error))
        error = loadWavetableFile (*stream, name, table, importMode, &playFromMiddle);
    // Dereferencing the table relies on two rules: openWavetableFile fills `error` when it returns
    // no stream, and the loader sets `table` when it returns no error.
    if (error.isEmpty())
        error = importWavetableToLibrary (bank, *table);
    // The table is already stored in the bank at this point, so a module that has gone gives the
    // moduleGone message while the library file stays.
    if (error.isEmpty() && ! document.setModuleWavetable (moduleId, table, token, playFromMiddle))
        error = moduleGone;
    if (error.isEmpty())
    {
        changeListenerCallback (&document);
        // The browser may have closed or moved to another module since the import began, so the
        // new file is revealed only if it still shows this one.
        if (wavetableBrowser != nullptr && wavetableBrowser->isVisible()
            && wavetableBrowser->getModuleId() == moduleId && wavetableBrowser->getInstanceToken() == token)
            wavetableBrowser->revealLibraryFile (makeLibraryWavetableFile (bank, *table).getFullPathName());
    }
    showWavetableMessage (error, "Imported " + name);
}

void PatchCanvas::chooseWavetableFile (int32_t moduleId, int importMode)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! usesWavetableKind (module->kind))
        return;
    // Kept in a member because JUCE needs the chooser to stay alive until its callback has run.
    wavetableFileChooser = makeWavetableImportChooser ({});
    wavetableFileChooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [safe = juce::Component::SafePointer<PatchCanvas> (this), moduleId, token = module->instanceToken,
         importMode] (const juce::FileChooser& chooser)
        {
            const auto file = chooser.getResult();
            // An empty file means that the user cancelled.
            if (safe != nullptr && file != juce::File() && safe->document.getModuleToken (moduleId) == token)
                safe->importWavetableFile (moduleId, file, importMode);
        });
}

void PatchCanvas::exportWavetable (int32_t moduleId)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! usesWavetableKind (module->kind))
        return;
    // The callbacks below hold this table, so changing the module while the dialog is open doesn't
    // change what is written.
    const auto table = getFactoryWavetable (module->wavetable, module->builtinWavetable);
    if (table == nullptr)
        return;
    auto name = table->name;
    if (name.isEmpty() || name == "." || name == "..")
        name = "Wavetable";

    wavetableFileChooser = std::make_unique<juce::FileChooser> (
        "Export wavetable WAV",
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (name + ".wav"),
        "*.wav", false, false, getTopLevelComponent());
    wavetableFileChooser->launchAsync (
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
        [safe = juce::Component::SafePointer<PatchCanvas> (this), table] (const juce::FileChooser& chooser)
        {
            if (safe == nullptr || chooser.getResult() == juce::File())
                return;
            // The extension is forced, so choosing "pad.txt" writes "pad.wav".
            const auto file = chooser.getResult().withFileExtension (".wav");
            const auto write = [safe, table, file]
            {
                if (safe != nullptr)
                    safe->showWavetableMessage (writeLibraryWavetable (file, *table),
                                                "Exported " + file.getFileName());
            };
            // Tested on the final name, which can differ from the one the dialog returned, so the
            // user is asked before an existing file is replaced.
            if (! file.existsAsFile())
            {
                write();
                return;
            }
            ui::showOkCancelBoxAsync (safe->getParentComponent() != nullptr ? safe->getParentComponent()
                                                                            : safe.getComponent(),
                                      "Replace Wavetable WAV?", "Replace " + file.getFileName() + "?",
                                      [write] (int result)
                                      {
                                          if (result == 1)
                                              write();
                                      });
        });
}

// Loads a library file into the module and returns true only when the document took it. An
// outdated token gives false without a message; a file that can't be opened or imported also shows
// its error.
bool PatchCanvas::openLibraryWavetable (int32_t moduleId, uint64_t token, const juce::File& file)
{
    if (document.getModuleToken (moduleId) != token)
        return false;
    juce::String error;
    if (auto stream = openWavetableFile (file, unopenedLibraryFile, error))
        error = document.importWavetableIntoModule (moduleId, *stream, getWavetableDisplayName (file), token);
    if (error.isNotEmpty())
    {
        showWavetableMessage (error, {});
        return false;
    }
    changeListenerCallback (&document);
    return true;
}
} // namespace nodewharf
