#include "engine/AnchorPatches.h"

#include "document/DefaultPatches.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"

#include <iostream>

// Writes the Nodewharf patches that match the block-based engine's anchor patches into the folder given:
// default-like.qsp (the instrument's default patch) and scale-16.qsp (16 chains). The files are kept in
// bench/anchors; run this again when the patches or the file format change.
int main (int argc, char* argv[])
{
    using namespace nodewharf;
    if (argc != 2)
    {
        std::cerr << "Usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const std::pair<const char*, Patch> patches[] = {
        { "default-like.qsp", makeDefaultInstrumentPatch() },
        { "scale-16.qsp", makeParallelChainsPatch (anchorChainCount) },
    };
    for (const auto& [name, patch] : patches)
    {
        DocumentState state;
        state.patch = patch;
        const auto file = folder.getChildFile (name);
        const auto written = writePatchXmlFile (*writePatchXml (state, {}), file);
        if (written.failed())
        {
            std::cerr << file.getFullPathName() << ": " << written.getErrorMessage() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
