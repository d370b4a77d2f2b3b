#pragma once

#include "factorybank/PresetBuilder.h"

namespace nodewharf::factory
{
/** The author every factory preset names. */
constexpr const char* factoryAuthor = "Quillsound";

/** Any thread; the instrument edition must be linked. The instrument's factory bank. */
FactoryBank makeInstrumentBank();

/** Any thread; the effect edition must be linked. The effect's factory bank. */
FactoryBank makeEffectBank();

/** The bank of the edition this binary links. */
FactoryBank makeLinkedEditionBank();

/** The sampled tine the sample-player preset plays: a short mono WAV of our own synthesis, C4 at 44.1 kHz. */
juce::MemoryBlock makeTineSample();

/** Message thread. Writes the bank into `folder` (created when missing) as preset files and the files they
    use, after removing the presets and samples a former bank left there. A sample is named in a preset only
    by its path beside the preset, so the files read the same wherever the bank lies. "" or the failure. */
juce::String writeFactoryBank (const FactoryBank& bank, const juce::File& folder);
} // namespace nodewharf::factory
