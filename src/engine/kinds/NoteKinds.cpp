#include "engine/kinds/NoteKinds.h"

#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/Rounding.h"

namespace nodewharf
{
namespace
{
uint32_t noteSwitchMask (const ParameterValues& v, int first)
{
    uint32_t mask = 0;
    for (int n = 0; n < 12; ++n)
        if (v[(size_t) (first + n)] > 0.5f)
            mask |= 1u << n;
    return mask;
}
} // namespace

void applyMidiInSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& v = setup.record.values;
    module.notes.midiChannel = roundedValue (v[midiInModule::channel]);
    module.notes.midiKeyPriority = roundedValue (v[midiInModule::keyPriority]);
}

void applyQuantizerSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& v = setup.record.values;
    module.notes.scaleMask = scaleNoteMask (roundedValue (v[quantizerModule::scale]),
                                            noteSwitchMask (v, quantizerModule::firstNote));
}

void applyNoteRangeSettings (RuntimeModule& module, const KindSetup& setup)
{
    // Random Notes keeps MIDI Range's controls one place further on, behind its rate.
    const auto offset =
        setup.record.kind == kind::midiRange ? 0 : randomNotesModule::firstKey - midiRangeModule::firstKey;
    module.notes.scaleMask = scaleMaskFromControls (setup.record.values.data(), offset);
}
} // namespace nodewharf
