/*
 * Collects the counted types' base forms by copying descriptors built elsewhere: two channels for
 * the mixers, four for the switch and gate buttons. Results are dereferenced directly, so each
 * count must be one its getter answers.
 */
#include "catalogue/CountedDescriptors.h"
#include "catalogue/entries/CatalogueEntries.h"

namespace nodewharf
{
std::vector<ModuleDescriptor> makeCountedBaseEntries()
{
    return { *getMixerDescriptor (kind::mixer, 2),       *getMixerDescriptor (kind::quadMixer, 2),
             *getMixerDescriptor (kind::stereoMixer, 2), *getMixerDescriptor (kind::stereoQuadMixer, 2),
             *getCvMixerDescriptor (2, false),           *getPassiveMixerDescriptor (2),
             *getSequentialSwitchDescriptor (4),         *getGateButtonsDescriptor (4) };
}
} // namespace nodewharf
