/*
 * Brings audio files and wavetables onto modules, either dropped on the canvas or picked in a file
 * chooser. A drop is routed by the file's extension together with the module under the pointer.
 * Both ways of loading a sample meet in loadModuleSample, which decodes on the read queue and
 * returns to the message thread, where finishSampleLoad hands the data to the document. Across
 * those waits the module is known by its id and token, not by a pointer, so a result that arrives
 * after the module has changed is refused.
 */
#include "canvas/PatchCanvas.h"

#include "assets/SampleData.h"
#include "assets/SampleReferences.h"
#include "assets/WavetableFiles.h"
#include "browser/wavetables/WavetableBrowser.h"
#include "canvas/editing/SampleChooserStart.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "faces/SampleFaces.h"
#include "kit/MessageBoxes.h"

namespace nodewharf
{
namespace
{
// Separated by semicolons, without dots and in lower case, because the comparison with
// extensionOf's result is case-sensitive.
const char* const wavetableExtensions = "wav;wt";
const char* const sampleModuleChanged = "The sample module has changed.";

/** The extension after the last "." of the file name, without the dot, lower case. */
juce::String extensionOf (const juce::String& path)
{
    // The path is taken unchecked, so text that is not an absolute path does not trip the
    // assertion in File's constructor. "Kick.WAV" gives "wav", and a name without a dot gives an
    // empty string.
    return juce::File::createFileWithoutCheckingPath (path)
        .getFileExtension()
        .trimCharactersAtStart (".")
        .toLowerCase();
}

bool isWavetableExtension (const juce::String& extension)
{
    return juce::StringArray::fromTokens (wavetableExtensions, ";", {}).contains (extension);
}

/** The formats the basic format manager reads, MP3 among them: the ones a sample file may have. */
struct BasicAudioFormats
{
    BasicAudioFormats() { formats.registerBasicFormats(); }
    juce::AudioFormatManager formats;
};

// The format found belongs to the temporary manager, which is gone at the end of the statement, so
// the pointer may only be compared with null here.
bool isAudioExtension (const juce::String& extension)
{
    return extension.isNotEmpty()
           && BasicAudioFormats().formats.findFormatForFileExtension (extension) != nullptr;
}

// Null stands for a drop on empty canvas and is never a target. A bypassed module refuses drops
// too.
bool isDropTarget (const ModuleRecord* module, bool (*usesKind) (Kind))
{
    return module != nullptr && usesKind (module->kind) && ! module->bypassed;
}

} // namespace

bool PatchCanvas::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Several files at once are turned down, since a drop fills one module with one file.
    if (files.size() != 1)
        return false;
    const auto extension = extensionOf (files[0]);
    return isWavetableExtension (extension) || isAudioExtension (extension);
}

void PatchCanvas::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (! isInterestedInFileDrag (files))
        return;
    // The module may be null here; isDropTarget tests for that before its id is read.
    const auto* module = findModuleById (state.patch, moduleIdAt ({ (float) x, (float) y }));
    const juce::File file (files[0]);
    const auto extension = extensionOf (files[0]);

    // A WAV counts both as a wavetable and as audio, so the module decides: a wavetable module
    // imports it, a sample module loads it as a sample. An AIFF on a wavetable module gets the
    // message instead. WT files are caught before the sample branch because they are not audio to
    // be decoded there.
    if (isDropTarget (module, usesWavetableKind))
    {
        if (isWavetableExtension (extension))
            importWavetableFile (module->id, file, wavetableImportAuto);
        else
            showWavetableMessage (
                "Drop a wavetable WAV or WT onto a Wavetable Oscillator or Wavetable Filter.", {});
    }
    else if (extension == "wt")
        showWavetableMessage ("Drop WT files onto a Wavetable Oscillator or Wavetable Filter.", {});
    else if (isDropTarget (module, usesSampleKind))
        loadModuleSample (module->id, module->instanceToken, file);
    else
        announce ("Drop audio onto a module that can load audio files.");
}

// An error takes precedence over the status text. Either one is announced, but only an error opens
// a message box.
void PatchCanvas::showWavetableMessage (const juce::String& error, const juce::String& status)
{
    const auto text = error.isNotEmpty() ? error : status;
    if (wavetableBrowser != nullptr && wavetableBrowser->isVisible())
        wavetableBrowser->setStatusText (text);
    announce (text);
    if (error.isNotEmpty())
        ui::showMessageBoxAsync (getParentComponent() != nullptr ? getParentComponent() : this,
                                 "Wavetable Browser", error, {});
}

void PatchCanvas::openSampleChooser (int32_t moduleId)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! usesSampleKind (module->kind))
        return;

    // A path without decoded data means that the module refers to a sample that is not loaded, so
    // the title asks the user to locate it.
    const auto missing = module->sample == nullptr && module->samplePath.isNotEmpty();
    const auto title = missing ? "Locate missing sample: " + resolveSampleDisplayName (module->samplePath)
                               : juce::String ("Load an audio sample");
    const auto start = sampleChooserStart (
        module->samplePath.isEmpty() ? juce::File()
                                     : resolveSampleReference (module->samplePath, getSampleLibraryFolder()),
        lastSampleFolder, juce::File::getSpecialLocation (juce::File::userMusicDirectory));
    // The chooser is a member because launchAsync returns at once and the chooser has to outlive
    // this call. A later call replaces it.
    sampleFileChooser = std::make_unique<juce::FileChooser> (
        title, start, BasicAudioFormats().formats.getWildcardForAllFormats(), true, false,
        getTopLevelComponent());
    sampleFileChooser->launchAsync (juce::FileBrowserComponent::openMode
                                        | juce::FileBrowserComponent::canSelectFiles,
                                    [safe = juce::Component::SafePointer<PatchCanvas> (this), moduleId,
                                     token = module->instanceToken] (const juce::FileChooser& chooser)
                                    {
                                        // A cancelled chooser gives an empty File. The canvas may
                                        // also have been deleted while the chooser was open.
                                        const auto file = chooser.getResult();
                                        if (safe == nullptr || file == juce::File())
                                            return;
                                        // The folder is remembered before the token is compared,
                                        // so the choice still counts for the next chooser when the
                                        // module has changed.
                                        safe->lastSampleFolder = file.getParentDirectory();
                                        if (safe->document.getModuleToken (moduleId) == token)
                                            safe->loadModuleSample (moduleId, token, file);
                                    });
}

void PatchCanvas::loadModuleSample (int32_t moduleId, uint64_t token, const juce::File& file)
{
    // Checking the token here avoids a decode whose result would be refused anyway.
    if (document.getModuleToken (moduleId) != token)
        return;
    // The title for a later error box is settled now and carried along, so finishSampleLoad need
    // not look the module up again.
    const auto* shown = findModuleById (state.patch, moduleId);
    const auto title = shown != nullptr && usesSampleKind (shown->kind)
                           ? findModuleDescriptor (shown->kind)->name
                           : juce::String ("Load Sample");

    // The decode runs on the read queue; the module is found again by id and token when it is done.
    fileReads.post (
        [safe = juce::Component::SafePointer<PatchCanvas> (this), moduleId, token, file, title]
        {
            // This part works on its own copies and local values. The canvas pointer is only
            // passed on, and is tested back on the message thread.
            SampleDataPtr sample;
            auto error = loadSampleFile (file, sample, true);
            juce::MessageManager::callAsync (
                [safe, moduleId, token, file, title, error = std::move (error), sample = std::move (sample)]
                {
                    if (safe != nullptr)
                        safe->finishSampleLoad (moduleId, token, file, title, error, sample);
                });
        });
}

void PatchCanvas::finishSampleLoad (int32_t moduleId, uint64_t token, const juce::File& file,
                                    const juce::String& title, juce::String error, SampleDataPtr sample)
{
    // The document is touched only after a decode without error. It gets the token as well, and a
    // refusal becomes the error shown below.
    if (error.isEmpty() && ! document.setModuleSample (moduleId, file, std::move (sample), token))
        error = sampleModuleChanged;
    if (error.isNotEmpty())
    {
        announce (error);
        ui::showMessageBoxAsync (this, title, error, {});
        return;
    }
    // After the announcement the change handler is called directly, so the canvas has dealt with
    // the new sample before this method returns.
    announce ("Loaded " + resolveSampleDisplayName (makeSampleReference (file, getSampleLibraryFolder())));
    changeListenerCallback (&document);
}

} // namespace nodewharf
