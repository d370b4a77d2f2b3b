/*
 * Builds the descriptors of the four reverbs, the Resonator and Bass Mono. All six are stereo,
 * with L and R as sockets 0 and 1 on both sides, followed by any modulation inputs. The index
 * constants come from one namespace per module in ReverbIndexes.h, because a name such as `mix` or
 * `decay` stands for a different slot from module to module. The parameter lists must follow those
 * enums in order, and face marks are set by slot after the list is filled.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/ReverbIndexes.h"

namespace nodewharf
{
namespace
{
// SIZE, DECAY and FREEZE point at parameters 0, 1 and 5, so the inputs do not simply follow the
// parameter order; Damping, Width and Mix have no input of their own.
ModuleDescriptor makeDiffuser()
{
    ModuleDescriptor d;
    d.kind = kind::diffuser;
    d.id = "diffuser";
    d.name = "Diffuser";
    d.category = "Effects";
    d.description = "A stereo diffusion network with a long tail, width control and a patchable freeze.";
    d.label = "SPACE";
    d.colour = 0xFFA6C6DF;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("SIZE", diffuserModule::size),
                 spec::control ("DECAY", diffuserModule::decay),
                 spec::gate ("FREEZE", diffuserModule::freeze) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::value ("size", "Size", "%", 0.0f, 1.0f, 0.6f),
                     spec::value ("decay", "Decay", "s", 0.2f, 20.0f, 3.0f, true),
                     spec::value ("damping", "Damping", "%", 0.0f, 1.0f, 0.45f),
                     spec::value ("width", "Width", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.3f),
                     spec::choice ("freeze", "Freeze", 0.0f, { "Off", "Hold" }) };
    return d;
}

// The first three parameters are the ones with CV inputs, and they are also the module's three
// readouts, in the same order: size, density, brightness.
ModuleDescriptor makeResonator()
{
    ModuleDescriptor d;
    d.kind = kind::resonator;
    d.id = "resonator";
    d.name = "Resonator";
    d.category = "Effects";
    d.description =
        "Fennick's physical-material resonator: nine materials, transient excitation and stereo chorus.";
    d.label = "RES";
    d.colour = 0xFFD4BD80;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("SIZE", resonatorModule::size),
                 spec::control ("DENS", resonatorModule::density),
                 spec::control ("BRIGHT", resonatorModule::brightness) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::value ("size", "Size", "%", 0.0f, 1.0f, 0.55f),
                     spec::value ("density", "Density", "%", 0.0f, 1.0f, 0.58f),
                     spec::value ("brightness", "Brightness", "%", 0.0f, 1.0f, 0.62f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.55f),
                     spec::choice ("material", "Material", 1.0f,
                                   { "Pipes", "Plate", "Glass", "Wood", "Stone", "Gong", "Springs",
                                     "Membrane", "Ceramic" }),
                     spec::value ("level", "Level", "dB", -24.0f, 6.0f, -3.0f),
                     spec::choice ("transient", "Transient", 0.0f, { "Full", "Transient" }),
                     spec::choice ("chorus", "Swirl", 0.0f, { "Off", "On" }) };
    // Both calls reach the same two parameters, slots 6 and 7: the first by naming them, the
    // second by starting at 6 and running to the end of the list. A parameter added after `chorus`
    // would lose its caption too, but would not become a named switch.
    markParameters (d, parameterFace::namedSwitch, { resonatorModule::transient, resonatorModule::chorus });
    markParametersFrom (d, parameterFace::noCaption, resonatorModule::transient);
    return d;
}

// The count of springs sits in slot 0 and the length in slot 1, so DISP and DAMP point at slots 2
// and 3. That matches their input numbers here, which is a coincidence of this module and no rule.
ModuleDescriptor makeSpringReverb()
{
    ModuleDescriptor d;
    d.kind = kind::springReverb;
    d.id = "spring-reverb";
    d.name = "Spring Reverb";
    d.category = "Effects";
    d.description =
        "Coilworth' algorithmic dispersive tank. Click a spring to excite it; length sets the decay.";
    d.label = "SPRING";
    d.colour = 0xFFBCB8B0;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("DISP", springReverbModule::dispersion),
                 spec::control ("DAMP", springReverbModule::damping) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::stepped ("springs", "Springs", "", 1.0f, 6.0f, 3.0f),
                     spec::value ("length", "Length", "cm", 8.0f, 40.0f, 28.0f),
                     spec::value ("dispersion", "Dispersion", "%", 0.0f, 1.0f, 0.7f),
                     spec::value ("damping", "Damping", "%", 0.0f, 1.0f, 0.25f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.5f),
                     spec::value ("noise", "Noise", "%", 0.0f, 1.0f, 0.0f),
                     spec::choice ("noise-envelope", "Noise Envelope", 1.0f, { "Off", "On" }) };
    // Springs is a whole number from 1 to 6, so it is the one control here marked as discrete.
    markParameters (d, parameterFace::discrete, { springReverbModule::springs });
    return d;
}

// Size and height are in metres and the shape is a ratio with 1 as its default, unlike the 0 to 1
// sizes of Diffuser and Hall Reverb; a size value cannot be copied between them.
ModuleDescriptor makeRoomReverb()
{
    ModuleDescriptor d;
    d.kind = kind::roomReverb;
    d.id = "room-reverb";
    d.name = "Room Reverb";
    d.category = "Effects";
    d.description = "Stereo room ambience with a live drawing of its dimensions and reflections.";
    d.label = "ROOM";
    d.colour = 0xFF8ED6BE;
    // Mix is the last parameter, slot 5, but its input is socket 2, and so its display value is
    // also number 2.
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("MIX", roomReverbModule::mix) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::value ("size", "Size", "m", 3.5f, 14.0f, 7.0f),
                     spec::value ("shape", "Shape", "x", 0.65f, 1.65f, 1.0f),
                     spec::value ("height", "Height", "m", 2.4f, 5.5f, 3.2f),
                     spec::value ("decay", "Decay", "s", 0.3f, 2.8f, 0.95f, true),
                     spec::value ("damping", "Damping", "%", 0.0f, 1.0f, 0.42f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.25f) };
    return d;
}

// Kind and id say imager while name and label say Bass Mono. By its description it filters the
// stereo difference and keeps the sum: a low note with L = 1 and R = 0 would come out as 0.5 on
// both sides, still adding up to 1.
ModuleDescriptor makeImager()
{
    ModuleDescriptor d;
    d.kind = kind::imager;
    d.id = "imager";
    d.name = "Bass Mono";
    d.category = "Effects";
    d.description =
        "Centres the bass below the selected frequency with a 24 dB/octave roll-off of the stereo "
        "difference. The mono sum is preserved. Connect both channels before the Limiter, or patch "
        "L alone for dual mono.";
    d.label = "BASS MONO";
    d.colour = 0xFF8ACBC7;
    d.inputs = { spec::audio ("L"), spec::audio ("R") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // The single parameter has no CV input, which is why imagerModule declares no display values.
    d.parameters = { spec::value ("cutoff", "Mono Below", "Hz", 20.0f, 500.0f, 120.0f, true) };
    return d;
}

// The two modulation inputs target the last two parameters: MIX slot 6 and REV slot 7.
ModuleDescriptor makeHallReverb()
{
    ModuleDescriptor d;
    d.kind = kind::hallReverb;
    d.id = "hall-reverb";
    d.name = "Hall Reverb";
    d.category = "Effects";
    d.description = "Expansive modulated stereo reverb with long decays and playable reverse swells.";
    d.label = "HALL";
    d.colour = 0xFFB4A1F2;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("MIX", hallReverbModule::mix),
                 spec::gate ("REV", hallReverbModule::direction) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::value ("size", "Size", "%", 0.0f, 1.0f, 0.78f),
                     spec::value ("decay", "Decay", "s", 0.5f, 30.0f, 9.0f, true),
                     spec::value ("damping", "Damping", "%", 0.0f, 1.0f, 0.34f),
                     spec::value ("modulation", "Modulation", "%", 0.0f, 1.0f, 0.38f),
                     spec::value ("preDelay", "Pre-Delay", "ms", 0.0f, 250.0f, 18.0f),
                     spec::value ("reverseTime", "Reverse Time", "ms", 100.0f, 2000.0f, 900.0f, true),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.35f),
                     spec::choice ("direction", "Direction", 0.0f, { "Forward", "Reverse" }) };
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeReverbEntries()
{
    // Builds new descriptors on every call; the caller owns the returned vector.
    return { makeDiffuser(),   makeResonator(), makeSpringReverb(),
             makeRoomReverb(), makeImager(),    makeHallReverb() };
}
} // namespace nodewharf
