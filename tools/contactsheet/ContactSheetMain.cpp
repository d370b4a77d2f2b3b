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
    if (args.size() < 1 || args.size() > 2 || (args.size() == 2 && args[1] != "--hardware-labels"))
    {
        std::cerr << "usage: nodewharf_contact_sheet <output.png> [--hardware-labels]\n";
        return 2;
    }
    const auto style =
        args.size() == 2 ? nodewharf::labelStyle::hardware : nodewharf::labelStyle::descriptive;
    const auto sheet = nodewharf::renderContactSheet (sheetWidth, pixelsPerUnit, style);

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
