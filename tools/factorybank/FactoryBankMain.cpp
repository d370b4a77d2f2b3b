#include "factorybank/FactoryBank.h"

#include <iostream>

// Writes the factory bank of the edition this program links into the folder it is given:
//   nodewharf_factory_bank_instrument presets/Nodewharf
// scripts/write-factory-presets.sh runs both editions' programs into the source tree.
int main (int argc, char** argv)
{
    const auto usage = "Usage: " + juce::String::fromUTF8 (argv[0])
                       + " FOLDER\n"
                         "Writes this edition's factory presets and their samples into FOLDER (made when\n"
                         "missing), after removing the presets and samples a former bank left there.\n";
    const auto argument = argc == 2 ? juce::String::fromUTF8 (argv[1]) : juce::String();
    if (argument == "--help" || argument == "-h")
    {
        std::cout << usage;
        return 0;
    }
    // An argument that begins with "-" is an option, never the name of the folder.
    if (argc != 2 || argument.isEmpty() || argument.startsWithChar ('-'))
    {
        if (argument.startsWithChar ('-'))
            std::cerr << "Unknown option " << argument << ".\n\n";
        std::cerr << usage;
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
    const auto bank = nodewharf::factory::makeLinkedEditionBank();
    if (const auto error = nodewharf::factory::writeFactoryBank (bank, folder); error.isNotEmpty())
    {
        std::cerr << error << std::endl;
        return 1;
    }
    std::cout << "Wrote " << bank.presets.size() << " presets to " << folder.getFullPathName() << std::endl;
    return 0;
}
