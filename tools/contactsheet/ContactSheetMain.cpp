/*
 * Command line program that writes the contact sheet as a PNG. The arguments become a request, an
 * optional sample is loaded, the sheet is rendered in memory, and the picture is written last, so
 * a bad argument or sample ends the run before the output is touched. The exit code is 0 for
 * success or help, 1 when loading or writing fails, and 2 for wrong arguments.
 */
#include "ContactSheet.h"

#include "faces/model/FaceValues.h"
#include "framework/platform/WholeFileWrite.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <optional>

namespace
{
// In pixels; the height follows from the rows the panels need.
constexpr int sheetWidth = 4800;
constexpr float pixelsPerUnit = 0.75f;

constexpr const char* usage =
    "Usage: nodewharf_contact_sheet OUTPUT.png [--hardware-labels] [--sample AUDIO_FILE]\n"
    "Draws every kind's panel with its face into OUTPUT.png.\n\n"
    "  --hardware-labels    the patch labels in their hardware form (default: descriptive)\n"
    "  --sample AUDIO_FILE  the sample the kinds that play one are drawn with\n";

/** What the command line asks for. */
struct SheetRequest
{
    juce::String output;
    juce::String sample;
    int style = nodewharf::labelStyle::descriptive;
};

/** The request, or the message that says what is wrong in `error`. An argument that begins with "-" is an
    option, never the name of the picture. */
std::optional<SheetRequest> parse (const juce::StringArray& args, juce::String& error)
{
    SheetRequest request;
    for (int i = 0; i < args.size(); ++i)
    {
        // The order of these tests matters. A last --sample without a value is caught before the
        // branch that reads the next argument, and that branch skips the value, so it may itself
        // begin with "-". If an option is repeated, the last one counts.
        if (args[i] == "--hardware-labels")
            request.style = nodewharf::labelStyle::hardware;
        else if (args[i] == "--sample" && i + 1 >= args.size())
            error = "The option --sample needs an audio file.";
        else if (args[i] == "--sample")
            request.sample = args[++i];
        else if (args[i].startsWithChar ('-'))
            error = "Unknown option " + args[i] + ".";
        else if (request.output.isNotEmpty())
            error = "Name one picture to write, not " + request.output + " and " + args[i] + ".";
        else
            request.output = args[i];
        // Stops at the first error, so a later argument cannot replace its message. The caller
        // must pass an empty string, or the first argument already ends the parse.
        if (error.isNotEmpty())
            return std::nullopt;
    }
    if (request.output.isEmpty())
    {
        error = "Name the PNG file to write.";
        return std::nullopt;
    }
    return request;
}

int run (const SheetRequest& request)
{
    nodewharf::ContactSheetSample sample;
    if (request.sample.isNotEmpty())
    {
        // A relative name is taken from the working directory, an absolute one as it is.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (request.sample);
        // The result is a message, and empty text means the sample was loaded.
        const auto error = nodewharf::loadSampleFile (file, sample.data, true);
        if (error.isNotEmpty())
        {
            std::cerr << error << "\n";
            return 1;
        }
        sample.path = file.getFullPathName();
    }
    const auto sheet = nodewharf::renderContactSheet (sheetWidth, pixelsPerUnit, request.style, sample);

    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (request.output);
    // The callback encodes straight into the stream it is given and returns whether the encoder
    // succeeded.
    const auto written = torvel::writeWholeFile (output,
                                                 [&sheet] (juce::OutputStream& out)
                                                 {
                                                     juce::PNGImageFormat png;
                                                     return png.writeImageToStream (sheet, out);
                                                 });
    if (written.failed())
    {
        std::cerr << "cannot write " << output.getFullPathName() << ": " << written.getErrorMessage() << "\n";
        return 1;
    }
    std::cout << output.getFullPathName() << " (" << sheet.getWidth() << " x " << sheet.getHeight() << ")\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    // Help wins wherever it stands, even beside arguments that parse would refuse.
    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << usage;
        return 0;
    }
    juce::String error;
    const auto request = parse (args, error);
    if (! request)
    {
        std::cerr << error << "\n\n" << usage;
        return 2;
    }
    // The faces measure text with the embedded typefaces; no display is needed.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    // The JUCE runtime above must outlive the rendering, and it does: it is destroyed only after
    // run has returned.
    return run (*request);
}
