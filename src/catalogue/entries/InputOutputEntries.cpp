/*
 * Builds the catalogue descriptors of the modules that bring notes and audio into a patch and send
 * them out. Each builder fills its own ModuleDescriptor and returns it by value, so the builders
 * share no state and can run in any order. Within a builder order does matter: a socket's or
 * parameter's place in its list is the index named in InputOutputIndexes.h, and patches store it.
 * makeInputOutputEntries gathers the results into one list.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/InputOutputIndexes.h"

namespace nodewharf
{
namespace
{
ModuleDescriptor makeMidiIn()
{
    ModuleDescriptor d;
    d.kind = kind::midi;
    d.id = "midi";
    d.name = "MIDI In";
    d.category = "Input";
    d.description = "Play notes with mono legato and key priority. TRIG pulses on attacks. Configure MPE "
                    "expression and tuning in Settings.";
    d.label = "IN";
    d.colour = 0xFFE3C7A5;
    d.outputs = { makeControlPortSpec ("NOTE"), spec::gate ("GATE"),     spec::control ("VEL"),
                  spec::control ("PRESS"),      spec::control ("SLIDE"), spec::control ("GLIDE"),
                  spec::control ("LIFT"),       spec::control ("MOD"),   spec::gate ("TRIG") };
    // Slots follow midiInModule::Param. Channel has 17 labels for the values 0 to 16, so the value
    // picks its label directly: 0 is Omni and 10 is channel 10.
    d.parameters = {
        spec::value ("octave", "Octave", "st", -24.0f, 24.0f, 0.0f),
        spec::choice (
            "channel", "Channel", 0.0f, 16.0f, 0.0f,
            { "Omni", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16" },
            true),
        spec::choice ("legato", "Legato", 1.0f, { "Off", "On" }),
        spec::choice ("keyPriority", "Key Priority", 0.0f, { "Last", "Lowest", "Highest" }),
    };
    // Marks by slot number (legato is 2), so this has to come after the assignment that fills
    // d.parameters.
    markParameters (d, parameterFace::button, { midiInModule::legato });
    return d;
}

ModuleDescriptor makeAudioInput()
{
    ModuleDescriptor d;
    d.kind = kind::audioInput;
    d.id = "audioInput";
    d.name = "Audio Input";
    d.category = "Input";
    d.description = "The effect main audio input.";
    d.label = "IN";
    d.colour = 0xFF9EBBE1;
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::value ("gain", "Gain", "dB", -60.0f, 24.0f, 0.0f) };
    return d;
}

ModuleDescriptor makeSidechainInput()
{
    ModuleDescriptor d;
    d.kind = kind::sidechainInput;
    d.id = "sidechainInput";
    d.name = "Sidechain Input";
    d.category = "Input";
    d.description = "The host sidechain, independent of the effect main input.";
    d.label = "SC";
    d.colour = 0xFF9EBBE1;
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::value ("gain", "Gain", "dB", -60.0f, 24.0f, 0.0f) };
    return d;
}

ModuleDescriptor makeMultiOut()
{
    ModuleDescriptor d;
    d.kind = kind::multiOut;
    d.id = "multi-out";
    d.name = "Audio Multi Out";
    d.category = "Output";
    d.description = "Patch Main and Outputs 2-9 independently. Level and Pan modulation apply to every "
                    "pair. L feeds both sides when R is unpatched.";
    d.label = "MOUT";
    d.colour = 0xFF9EBBE1;

    d.inputs = { spec::audio ("Main L"), spec::audio ("Main R") };
    // Main already holds 0 and 1. Pair p lands on 2(p - 1) and the index after it, as busLeft and
    // busRight give for bus p - 1: pair 2 takes 2 and 3, pair 9 takes 16 and 17.
    for (int pair = 2; pair <= multiOutModule::busCount; ++pair)
    {
        d.inputs.push_back (spec::audio (juce::String (pair) + " L"));
        d.inputs.push_back (spec::audio (juce::String (pair) + " R"));
    }
    // Nine pairs make 18 sockets, so LEVEL lands on 18 (levelCv) and PAN on 19 (panCv). Pushing
    // either one before the loop would shift the pairs.
    d.inputs.push_back (spec::control ("LEVEL", multiOutModule::level));
    d.inputs.push_back (spec::control ("PAN", multiOutModule::pan));

    d.parameters = { spec::value ("level", "Level", "dB", -60.0f, 6.0f, 0.0f),
                     spec::value ("pan", "Pan", {}, -1.0f, 1.0f, 0.0f) };
    return d;
}

ModuleDescriptor makeMidiOut()
{
    ModuleDescriptor d;
    d.kind = kind::midiOut;
    d.id = "midi-out";
    d.name = "MIDI Out";
    d.category = "Utilities";
    d.description = "Send polyphonic rack notes to the host or the standalone MIDI output. Patch PITCH, "
                    "GATE and optional VEL.";
    d.label = "MIDI";
    d.colour = 0xFFE3C7A5;
    d.inputs = { spec::control ("PITCH"), spec::gate ("GATE"), spec::control ("VEL") };
    // Starts at 1 and has no Omni value, unlike Channel in makeMidiIn: a MIDI channel message
    // carries one definite channel.
    d.parameters = { spec::stepped ("channel", "Channel", {}, 1.0f, 16.0f, 1.0f) };
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeInputOutputEntries()
{
    return { makeMidiIn(),         makeAudioOutputEntry(), makeAudioInput(),
             makeSidechainInput(), makeMultiOut(),         makeMidiOut() };
}
} // namespace nodewharf
