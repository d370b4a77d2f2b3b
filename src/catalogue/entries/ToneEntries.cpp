#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"

namespace nodewharf
{
namespace
{
ModuleDescriptor makeWakeFilter()
{
    ModuleDescriptor d;
    d.kind = kind::wakeFilter;
    d.id = "wake-filter";
    d.name = "Drops VCF";
    d.category = "Tone";
    d.description = "Stereo resonant filter with drive, simultaneous low-pass, band-pass and high-pass outputs, "
                    "and a low-pass VCA. L feeds an unpatched R.";
    d.label = "DROPS";
    d.colour = 0xFF83CFC8;
    d.inputs = { spec::audio ("L"),        spec::control ("PITCH", 0), spec::control ("FM", 0),
                 spec::control ("RES", 1), spec::control ("LEVEL", 4), spec::audio ("R") };
    d.outputs = { spec::audio ("LP L"), spec::audio ("BP L"), spec::audio ("HP L"),
                  spec::audio ("LP R"), spec::audio ("BP R"), spec::audio ("HP R") };
    d.parameters = { spec::value ("cutoff", "Cutoff", "Hz", 20.0f, 20000.0f, 1200.0f, true),
                     spec::value ("resonance", "Resonance", "%", 0.0f, 1.0f, 0.26f),
                     spec::value ("drive", "Drive", "x", 1.0f, 5.0f, 1.0f),
                     spec::value ("fmAmount", "FM Amount", "%", -1.0f, 1.0f, 0.25f),
                     spec::value ("level", "LP Level", "%", 0.0f, 1.0f, 1.0f),
                     spec::choice ("slope", "LP / BP Slope", 1.0f, { "2 Pole", "4 Pole" }) };
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeToneEntries()
{
    return { makeWakeFilter() };
}
} // namespace nodewharf
