#include "factorybank/FactoryBank.h"

#include "assets/SampleReferences.h"
#include "catalogue/KindTraits.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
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
} // namespace

FactoryBank makeLinkedEditionBank()
{
    return isEffectEditionLinked() ? makeEffectBank() : makeInstrumentBank();
}

juce::String writeFactoryBank (const FactoryBank& bank, const juce::File& folder)
{
    if (! folder.isDirectory() && ! folder.createDirectory())
        return "The folder " + folder.getFullPathName() + " could not be made.";
    for (const auto& old : folder.findChildFiles (juce::File::findFiles, true, bankFilePatterns))
        old.deleteFile();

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

    // Folders the former bank had and this one does not.
    for (const auto& child : folder.findChildFiles (juce::File::findDirectories, true))
        if (child.isDirectory() && child.findChildFiles (juce::File::findFiles, true).isEmpty())
            child.deleteRecursively();
    return {};
}
} // namespace nodewharf::factory
