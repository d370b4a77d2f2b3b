#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"

namespace nodewharf
{
namespace
{
ModuleDescriptor makeMidiTranspose()
{
    ModuleDescriptor d;
    d.kind = kind::midiTranspose;
    d.id = "midi-transpose";
    d.name = "MIDI Transpose";
    d.category = "Signal Tools";
    d.description = "Shift NOTE by up to 48 semitones in either direction. Fractional pitch is preserved; output "
                    "is limited to MIDI notes 0..127. Unpatched NOTE defaults to C4. Bypass passes NOTE through.";
    d.label = "TRANS";
    d.colour = 0xFFE3C7A5;
    d.inputs = { spec::control ("NOTE") };
    d.outputs = { makeControlPortSpec ("NOTE") };
    d.parameters = { spec::stepped ("transpose", "Transpose", "st", -48.0f, 48.0f, 0.0f) };
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeSignalToolEntries()
{
    return { makeMidiTranspose() };
}
} // namespace nodewharf
