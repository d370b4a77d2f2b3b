/*
 * Describes the stereo output module and its panel size, both of which depend on isEffectEdition.
 * Identity and sockets are filled in first and are the same either way; the branch then supplies
 * the description and the parameter list.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "plugin/Edition.h"

namespace nodewharf
{
ModuleDescriptor makeAudioOutputEntry()
{
    ModuleDescriptor d;
    d.kind = kind::output;
    d.id = "output";
    d.name = "Audio Output";
    d.category = "Output";
    d.label = "OUT";
    d.colour = 0xFF9EBBE1;
    // LEVEL and PAN name their parameters by slot before the list exists, so both branches below
    // must keep Level and Pan at the same two positions. That is why Mix comes last.
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("LEVEL", outputModule::level),
                 spec::control ("PAN", outputModule::pan) };

    if (isEffectEdition)
    {
        d.description = "Stereo output to your host. Mix blends the main audio input with this module's "
                        "incoming signal before Level and Pan modulation.";
        d.parameters = { spec::value ("level", "Level", "dB", -60.0f, 6.0f, 0.0f),
                         spec::value ("pan", "Pan", {}, -1.0f, 1.0f, 0.0f),
                         spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 1.0f) };
    }
    else
    {
        d.description = "Stereo output to your host with inputs to modulate Level and Pan.";
        d.parameters = { spec::value ("level", "Level", "dB", -60.0f, 6.0f, -6.0f),
                         spec::value ("pan", "Pan", {}, -1.0f, 1.0f, 0.0f) };
    }
    return d;
}

PanelSize audioOutputBodySize()
{
    return { isEffectEdition ? 384 : 272, 304 };
}
} // namespace nodewharf
