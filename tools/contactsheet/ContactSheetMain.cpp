#include "ContactSheet.h"

#include "faces/model/FaceValues.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int sheetWidth = 4800;
constexpr float pixelsPerUnit = 0.75f;

int run (const juce::StringArray& args)
{
    auto style = nodewharf::labelStyle::descriptive;
    nodewharf::ContactSheetSample sample;
    bool understood = args.size() >= 1;
    for (int i = 1; i < args.size() && understood; ++i)
    {
        if (args[i] == "--hardware-labels")
            style = nodewharf::labelStyle::hardware;
        else if (args[i] == "--sample" && i + 1 < args.size())
        {
            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
            const auto error = nodewharf::loadSampleFile (file, sample.data, true);
            if (error.isNotEmpty())
            {
                std::cerr << error << "\n";
                return 1;
            }
            sample.path = file.getFullPathName();
        }
        else
            understood = false;
    }
    if (! understood)
    {
        std::cerr
            << "usage: nodewharf_contact_sheet <output.png> [--hardware-labels] [--sample <audio file>]\n";
        return 2;
    }
    const auto sheet = nodewharf::renderContactSheet (sheetWidth, pixelsPerUnit, style, sample);

    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (sheet, stream))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }
    std::cout << output.getFullPathName() << " (" << sheet.getWidth() << " x " << sheet.getHeight() << ")\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // The faces measure text with the embedded typefaces; no display is needed.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    return run (args);
}
