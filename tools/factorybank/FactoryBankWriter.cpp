#include "factorybank/FactoryBank.h"

#include "assets/SampleReferences.h"
#include "catalogue/KindTraits.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "framework/platform/FolderWalk.h"
#include "framework/platform/WholeFileWrite.h"
#include "plugin/LinkedEdition.h"

namespace nodewharf::factory
{
namespace
{
constexpr const char* bankFilePatterns = "*.qsp;*.wav";

// A sample module of a factory preset names its file by the path beside the preset; the patch writer wants
// a file of this system, so it gets the file where the bank is written, and the written reference goes
// back to the path beside the preset.
DocumentState withSamplesIn (DocumentState state, const juce::File& presetFolder)
{
    for (auto& module : state.patch.modules)
        if (usesSampleKind (module.kind) && module.samplePath.isNotEmpty())
            module.samplePath = presetFolder.getChildFile (module.samplePath).getFullPathName();
    return state;
}

void nameSamplesBesideThePreset (juce::XmlElement& root)
{
    for (auto* graph : root.getChildWithTagNameIterator ("GRAPH"))
        for (auto* module : graph->getChildWithTagNameIterator ("MODULE"))
            if (module->hasAttribute ("relativeSamplePath"))
                module->setAttribute ("samplePath", module->getStringAttribute ("relativeSamplePath"));
}

/** The folders below `folder` and the files there that match `patterns`, as the bounded walk finds them:
    never through a link to a folder, which may lead out of the bank. Folders come before what they hold. */
void findInBank (const juce::File& folder, const juce::String& patterns, juce::Array<juce::File>& folders,
                 juce::Array<juce::File>& files)
{
    const auto wildcards = juce::StringArray::fromTokens (patterns, ";", "");
    torvel::walkUserFolder (folder,
                            [&] (const torvel::FolderWalkEntry& entry)
                            {
                                if (entry.isFolder)
                                {
                                    folders.add (entry.file);
                                    return torvel::FolderWalkStep::enter;
                                }
                                for (const auto& wildcard : wildcards)
                                    if (entry.file.getFileName().matchesWildcard (wildcard, false))
                                        files.add (entry.file);
                                return torvel::FolderWalkStep::next;
                            });
}

void removeFormerBank (const juce::File& folder)
{
    juce::Array<juce::File> folders, files;
    findInBank (folder, bankFilePatterns, folders, files);
    for (const auto& file : files)
        file.deleteFile();
}

/** Removes the folders the former bank had and this one does not: those left empty, innermost first. */
void removeEmptyFolders (const juce::File& folder)
{
    juce::Array<juce::File> folders, files;
    findInBank (folder, {}, folders, files);
    // A folder is deleted only when nothing is left in it, a link or a hidden file neither.
    for (int i = folders.size(); --i >= 0;)
        folders[i].deleteFile();
}
} // namespace

FactoryBank makeLinkedEditionBank()
{
    return isEffectEditionLinked() ? makeEffectBank() : makeInstrumentBank();
}

juce::String writeFactoryBank (const FactoryBank& bank, const juce::File& folder)
{
    if (! folder.isDirectory() && ! folder.createDirectory())
        return "The folder " + folder.getFullPathName() + " could not be made.";
    removeFormerBank (folder);

    for (const auto& file : bank.files)
    {
        const auto target = folder.getChildFile (file.path);
        target.getParentDirectory().createDirectory();
        if (const auto written = torvel::writeWholeFile (target, file.data.getData(), file.data.getSize());
            written.failed())
            return "The file " + target.getFullPathName()
                   + " could not be written: " + written.getErrorMessage() + ".";
    }

    for (const auto& preset : bank.presets)
    {
        const auto file = folder.getChildFile (preset.path + ".qsp");
        const auto presetFolder = file.getParentDirectory();
        presetFolder.createDirectory();
        const auto root =
            writePatchXml (withSamplesIn (preset.state, presetFolder), presetFolder.getFullPathName());
        nameSamplesBesideThePreset (*root);
        if (const auto written = writePatchXmlFile (*root, file); written.failed())
            return file.getFullPathName() + ": " + written.getErrorMessage();
        if (auto error = torvel::writePresetMetadata (file, preset.metadata); error.isNotEmpty())
            return file.getFullPathName() + ": " + error;
    }

    removeEmptyFolders (folder);
    return {};
}
} // namespace nodewharf::factory
