#include "factorybank/FactoryBank.h"

#include <iostream>

// Writes the factory bank of the edition this program links into the folder it is given:
//   nodewharf_factory_bank_instrument presets/Nodewharf
// scripts/write-factory-presets.sh runs both editions' programs into the source tree.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "Usage: " << argv[0] << " FOLDER" << std::endl;
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    const auto folder =
        juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto bank = nodewharf::factory::makeLinkedEditionBank();
    if (const auto error = nodewharf::factory::writeFactoryBank (bank, folder); error.isNotEmpty())
    {
        std::cerr << error << std::endl;
        return 1;
    }
    std::cout << "Wrote " << bank.presets.size() << " presets to " << folder.getFullPathName() << std::endl;
    return 0;
}
