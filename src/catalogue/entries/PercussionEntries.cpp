/*
 * Builds the descriptors of the four drum voices: sockets, parameter ranges and defaults, and
 * which parameter a CV input modulates. Kick, Snare and Clapper take their inputs from one helper,
 * while Tinware lists its own; all four share the output helper. Positions in these lists must
 * match the enums in PercussionIndexes.h, since a socket or parameter is known by its index. The
 * sound itself is not made here.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/PercussionIndexes.h"

namespace nodewharf
{
namespace
{
// Kick, Snare and Clapper share the sockets: a trigger, the accent (which modulates no parameter), pitch on
// the tune and decay on the decay, and the audio and envelope outputs.
std::vector<PortSpec> oneTriggerVoiceInputs()
{
    // The helper passes Kick's parameter numbers for all three voices, so it is right only while
    // Tune is slot 0 and Decay slot 1 in each. Moving either enum value in one voice alone stops
    // the build here. The casts let values of different enum types be compared as plain integers.
    // The check covers the enums, not the order of the parameter lists below.
    static_assert ((int) snareModule::frequency == kickModule::frequency
                   && (int) clapperModule::frequency == kickModule::frequency
                   && (int) snareModule::decay == kickModule::decay
                   && (int) clapperModule::decay == kickModule::decay);
    // The second argument names the parameter an input modulates: PITCH is input 2 but points at
    // parameter 0, and DECAY is input 3 but points at parameter 1. A display value goes by the
    // input's index, so display value 2 appears on the Tune control.
    return { spec::gate ("TRIG"), spec::control ("ACC"), spec::control ("PITCH", kickModule::frequency),
             spec::control ("DECAY", kickModule::decay) };
}

// Audio must come first and the envelope second, as `out` is 0 and `envelope` is 1 in all four
// voices, Tinware included.
std::vector<PortSpec> voiceOutputs()
{
    return { spec::audio ("OUT"), spec::control ("ENV") };
}

ModuleDescriptor makeKick()
{
    ModuleDescriptor d;
    d.kind = kind::kick;
    d.id = "kick";
    d.name = "Kick";
    d.category = "Percussion";
    d.description =
        "Sample-free sine drum with pitch sweep, transient click and drive. Tap the pad or patch a "
        "trigger for a one-shot. ACC scales velocity and PITCH uses MIDI note values (60 = base "
        "tune). A DECAY input of +1 can lengthen the decay by up to 16 times.";
    d.label = "KICK";
    d.colour = 0xFFE5AD83;
    d.inputs = oneTriggerVoiceInputs();
    d.outputs = voiceOutputs();
    // Tune and Decay have to keep slots 0 and 1, where the shared inputs point. The next three are
    // Kick's own, and Level closes the list in slot 5, as it does in the other voices.
    d.parameters = { spec::value ("frequency", "Tune", "Hz", 25.0f, 150.0f, 52.0f, true),
                     spec::value ("decay", "Decay", "s", 0.04f, 3.0f, 0.5f, true),
                     spec::value ("sweep", "Sweep", "%", 0.0f, 8.0f, 3.0f),
                     spec::value ("click", "Click", "%", 0.0f, 1.0f, 0.25f),
                     spec::value ("drive", "Drive", "%", 0.0f, 1.0f, 0.15f),
                     spec::value ("level", "Level", "%", 0.0f, 1.0f, 0.75f) };
    return d;
}

// Same sockets as Kick, so a cable keeps its meaning by index between the two; slots 2 to 4 hold
// different controls, so parameter values do not carry over in the same way.
ModuleDescriptor makeSnare()
{
    ModuleDescriptor d;
    d.kind = kind::snare;
    d.id = "snare";
    d.name = "Snare";
    d.category = "Percussion";
    d.description =
        "Sample-free dual-mode drum body and filtered snare noise. Tap the pad or patch a trigger "
        "for a one-shot. ACC scales velocity and PITCH uses MIDI note values (60 = base tune). A "
        "DECAY input of +1 can lengthen the decay by up to 16 times.";
    d.label = "SNARE";
    d.colour = 0xFFD9BC89;
    d.inputs = oneTriggerVoiceInputs();
    d.outputs = voiceOutputs();
    d.parameters = { spec::value ("frequency", "Tune", "Hz", 80.0f, 400.0f, 180.0f, true),
                     spec::value ("decay", "Decay", "s", 0.03f, 2.0f, 0.24f, true),
                     spec::value ("snappy", "Snappy", "%", 0.0f, 1.0f, 0.65f),
                     spec::value ("tone", "Tone", "%", 0.0f, 1.0f, 0.65f),
                     spec::value ("body", "Body", "%", 0.0f, 1.0f, 0.65f),
                     spec::value ("level", "Level", "%", 0.0f, 1.0f, 0.75f) };
    return d;
}

// Cannot use the shared inputs: it has two triggers and a choke, its accent is input 3 instead of
// 1, and its closed decay is parameter 0, where the other voices keep their tune.
ModuleDescriptor makeTinware()
{
    ModuleDescriptor d;
    d.kind = kind::tinware;
    d.id = "tinware";
    d.name = "Tinware";
    d.category = "Percussion";
    d.description =
        "Quillsound Tinware' sample-free six-square metallic source and filtered noise. Tap CLOSED "
        "or OPEN to audition hits. CLOSED chokes OPEN. CHOKE damps either voice in 4 ms, per voice "
        "in Poly mode. ACC scales velocity and COLOR adds grain. A DECAY input of +1 can lengthen "
        "the closed decay by up to 16 times.";
    d.label = "TINWARE";
    d.colour = 0xFFB6CBA1;
    // DECAY acts on the closed decay (parameter 0), not on the open one.
    d.inputs = { spec::gate ("CLOSED"),
                 spec::gate ("OPEN"),
                 spec::gate ("CHOKE"),
                 spec::control ("ACC"),
                 spec::control ("COLOR", tinwareModule::color),
                 spec::control ("DECAY", tinwareModule::decay) };
    d.outputs = voiceOutputs();
    // The two decays are neighbours, closed in slot 0 and open in slot 1. Kick's decay number, 1,
    // would therefore reach the open decay here, which is why the DECAY input names
    // tinwareModule::decay.
    d.parameters = { spec::value ("decay", "Closed", "s", 0.015f, 0.5f, 0.07f, true),
                     spec::value ("openDecay", "Open", "s", 0.08f, 3.0f, 0.7f, true),
                     spec::value ("color", "Color", "", 0.0f, 100.0f, 35.0f),
                     spec::value ("tone", "Tone", "%", 0.0f, 1.0f, 0.75f),
                     spec::value ("noise", "Noise", "%", 0.0f, 1.0f, 0.2f),
                     spec::value ("level", "Level", "%", 0.0f, 1.0f, 0.75f) };
    return d;
}

// Shares its sockets with Kick and Snare, so its first two parameters must stay Tune and Decay
// although their ranges differ: the tune runs from 200 to 8000 Hz here and from 25 to 150 Hz in
// Kick.
ModuleDescriptor makeClapper()
{
    ModuleDescriptor d;
    d.kind = kind::clapper;
    d.id = "clapper";
    d.name = "Clapper";
    d.category = "Percussion";
    d.description =
        "Sample-free hand clap built from repeated hits of band-pass noise bursts with a diffuse "
        "tail. Tap the pad or patch a trigger. ACC scales velocity and PITCH uses MIDI note values "
        "(60 = base tune). A DECAY input of +1 can lengthen the decay by up to 16 times.";
    d.label = "CLAPPER";
    d.colour = 0xFFE7B893;
    d.inputs = oneTriggerVoiceInputs();
    d.outputs = voiceOutputs();
    d.parameters = { spec::value ("frequency", "Tune", "Hz", 200.0f, 8000.0f, 1300.0f, true),
                     spec::value ("decay", "Decay", "s", 0.03f, 2.0f, 0.3f, true),
                     spec::stepped ("repeats", "Claps", "", 1.0f, 6.0f, 3.0f),
                     spec::value ("spacing", "Spacing", "ms", 5.0f, 50.0f, 12.0f, true),
                     spec::value ("width", "Width", "%", 0.0f, 1.0f, 0.65f),
                     spec::value ("level", "Level", "%", 0.0f, 1.0f, 0.75f) };
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makePercussionEntries()
{
    // The kinds are not consecutive (45, 46, 47 and 63), so a position in this vector must not be
    // taken for a kind number.
    return { makeKick(), makeSnare(), makeTinware(), makeClapper() };
}
} // namespace nodewharf
