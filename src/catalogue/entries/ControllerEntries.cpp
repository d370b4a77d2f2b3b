/*
 * Builds the descriptors of the XY mixer, visualizer, host, text, MPE controls, bounce pad and
 * snapshot switch. Each builder fills a fresh ModuleDescriptor and returns it by value, and
 * makeControllerEntries gathers the results. The position of a socket or parameter in its list is
 * its index, so the lists must stay in step with the enums in ControllerIndexes.h. A control input
 * that names a parameter slot modulates that parameter; without one it keeps the default -1 and
 * modulates none.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/ControllerIndexes.h"

namespace nodewharf
{
namespace
{
ModuleDescriptor makeXyMixer()
{
    ModuleDescriptor d;
    d.kind = kind::xyMixer;
    d.id = "xy-mixer";
    d.name = "XY Mixer";
    d.category = "Mixers";
    d.description =
        "Blend four sources with an XY pad. Control the X and Y positions with patch cables at up to "
        "audio rate. X/Y outputs activate when any input is patched.";
    d.label = "XY";
    d.colour = 0xFF8ECAC2;
    // The corners take inputs 0 to 3, so CV X is input 4 and CV Y input 5. They point at slots 0
    // and 1, the X and Y positions; Master, Blend and the trims have no CV.
    d.inputs = { spec::audio ("A"),
                 spec::audio ("B"),
                 spec::audio ("C"),
                 spec::audio ("D"),
                 spec::control ("CV X", xyMixerModule::mixX),
                 spec::control ("CV Y", xyMixerModule::mixY) };
    d.outputs = { spec::audio ("MIX"), spec::control ("X"), spec::control ("Y") };
    // Same order as xyMixerModule::Param, from mixX at 0 to trimD at 7. The trims' ids are the
    // bare letters "a" to "d", not the enumerator names. A choice default is an index, so 0 starts
    // Blend on "Linear".
    d.parameters = { spec::value ("mixX", "X", "%", 0.0f, 1.0f, 0.5f),
                     spec::value ("mixY", "Y", "%", 0.0f, 1.0f, 0.5f),
                     spec::value ("level", "Master", "%", 0.0f, 1.0f, 0.75f),
                     spec::choice ("law", "Blend", 0.0f, { "Linear", "Power" }),
                     spec::value ("a", "Trim A", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("b", "Trim B", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("c", "Trim C", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("d", "Trim D", "%", 0.0f, 1.0f, 1.0f) };
    return d;
}

ModuleDescriptor makeVisualizer()
{
    ModuleDescriptor d;
    d.kind = kind::visualizer;
    d.id = "visualizer";
    d.name = "Visualizer";
    d.category = "Utilities";
    d.description =
        "Monitor up to six audio or control signals with triggered scope, X-Y orbit, spectrum, "
        "spectrogram, kaleidoscope, terrain, aurora, tunnel, flower and particles. Controls affect the "
        "display only.";
    d.label = "VIZ";
    d.colour = 0xFF86DFD0;
    // One socket per visualizerModule::channelCount. None of them names a parameter, and the
    // output list stays empty to match outputCount 0.
    d.inputs = { spec::audio ("A"), spec::audio ("B"), spec::audio ("C"),
                 spec::audio ("D"), spec::audio ("E"), spec::audio ("F") };
    // The order follows visualizerModule::Param. The ten modes give that choice a range of 0 to 9;
    // a new mode belongs at the end, since inserting one would shift the values of those after it.
    // Time Span is logarithmic, which gives its short times more of the control's travel.
    d.parameters = {
        spec::value ("gain", "Gain", "dB", -24.0f, 36.0f, 0.0f),
        spec::choice ("mode", "Mode", 0.0f,
                      { "Scope", "Orbit", "Kaleidoscope", "Terrain", "Spectrum", "Spectrogram", "Aurora",
                        "Tunnel", "Flower", "Particles" }),
        spec::value ("span", "Time Span", "ms", 3.0f, 2000.0f, 20.0f, true),
        spec::value ("motion", "Motion", {}, 0.0f, 2.0f, 0.5f),
        spec::value ("detail", "Detail", {}, 1.0f, 12.0f, 6.0f),
        spec::choice ("palette", "Colour", 0.0f, { "Default", "Prism", "Ember", "Ice" }),
        spec::value ("glow", "Glow", "%", 0.0f, 1.0f, 0.65f),
        spec::choice ("hold", "Acquisition", 0.0f, { "Run", "Hold" }),
        spec::choice ("spectrumStyle", "Style", 0.0f, { "Line", "Dot Matrix" }),
    };
    // Has to run after the parameter list is assigned, because it finds the parameter by slot
    // (palette is 5) and a later assignment would replace the marked entry.
    markParameters (d, parameterFace::namedSwitch, { visualizerModule::palette });
    return d;
}

ModuleDescriptor makeHost()
{
    ModuleDescriptor d;
    d.kind = kind::host;
    d.id = "host";
    d.name = "Host";
    d.category = "Utilities";
    d.description =
        "Host external instruments and effects with stereo audio, optional sidechain, rack pitch and "
        "gate, MIDI and eight assignable inputs for parameter modulation. Set the bridge latency using "
        "Buffer Size in the Host context menu.";
    d.label = "HOST";
    d.colour = 0xFFBCA5EB;
    // These six fixed sockets fill indices 0 to 5, so the loop must come after them for CV 1 to
    // land on hostModule::firstCv. Labels count from 1 and cvInput from 0: CV 1 is cvInput (0) = 6
    // and CV 8 is cvInput (7) = 13, which makes 14 inputs in all.
    d.inputs = { spec::audio ("L"),   spec::audio ("R"),    spec::control ("PITCH"),
                 spec::gate ("GATE"), spec::audio ("SC L"), spec::audio ("SC R") };
    // The CV inputs modulate the hosted plug-in's parameters, which the descriptor does not list.
    for (int n = 1; n <= hostModule::cvCount; ++n)
        d.inputs.push_back (spec::control ("CV " + juce::String (n)));
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    return d;
}

// Sockets and parameters stay empty, in line with the zero counts in textModule; the entry carries
// just its identity and description.
ModuleDescriptor makeText()
{
    ModuleDescriptor d;
    d.kind = kind::text;
    d.id = "text";
    d.name = "Text";
    d.category = "Utilities";
    d.description = "Write notes about the patch.";
    d.label = "TXT";
    d.colour = 0xFFB7C9A0;
    return d;
}

ModuleDescriptor makeMpeControls()
{
    ModuleDescriptor d;
    d.kind = kind::mpeControls;
    d.id = "mpe-controls";
    d.name = "MPE Controls";
    d.category = "Controllers";
    d.description =
        "Enable MPE in Settings to route per-note gestures. Each knob sets the depth of its matching "
        "output.";
    d.label = "MPE";
    d.colour = 0xFFE3C7A5;
    // Output and parameter lists run in parallel: output n is scaled by the depth in slot n, so
    // PRESS at 3 belongs to Press at 3. Reordering one list without the other would pair a knob
    // with the wrong gesture.
    d.outputs = { spec::control ("STRIKE"), spec::control ("GLIDE"), spec::control ("SLIDE"),
                  spec::control ("PRESS"), spec::control ("LIFT") };
    // All depths start at 1, so a new module passes each gesture at full strength until a knob is
    // lowered.
    d.parameters = { spec::value ("strike", "Strike", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("glide", "Glide", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("slide", "Slide", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("press", "Press", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("lift", "Lift", "%", 0.0f, 1.0f, 1.0f) };
    return d;
}

ModuleDescriptor makeBouncePad()
{
    ModuleDescriptor d;
    d.kind = kind::bouncePad;
    d.id = "bounce-pad";
    d.name = "Bounce Pad";
    d.category = "Controllers";
    d.description =
        "Drag and release the puck to send it bouncing around the pad. Drag the bottom-right corner to "
        "resize it. Friction slows it down and Bounce sets how much speed it keeps at each wall. X and "
        "Y output the position from 0 to 1. BOUNCE sends a 5 ms trigger on impact. Patch bipolar CV "
        "into X FORCE or Y FORCE to push the puck.";
    d.label = "BOUNCE";
    d.colour = 0xFF91CBD1;
    // The forces act on the puck's movement rather than on a knob, so neither socket names a
    // parameter; Friction and Bounce have no CV.
    d.inputs = { spec::control ("X FORCE"), spec::control ("Y FORCE") };
    d.outputs = { spec::control ("X"), spec::control ("Y"), spec::gate ("BOUNCE") };
    d.parameters = { spec::value ("friction", "Friction", "%", 0.0f, 1.0f, 0.2f),
                     spec::value ("bounce", "Bounce", "%", 0.0f, 1.0f, 0.85f) };
    return d;
}

ModuleDescriptor makeSnapshotSwitch()
{
    ModuleDescriptor d;
    d.kind = kind::snapshotSwitch;
    d.id = "snapshot-switch";
    d.name = "Snapshot Switch";
    d.category = "Controllers";
    d.description =
        "Click a saved snapshot, trigger its numbered input, or patch 0 to 1 CV into SELECT to scan "
        "the saved snapshots.";
    d.label = "SNAP";
    d.colour = 0xFFE6C37E;
    // One trigger per snapshot slot, with SELECT between the fourth and the fifth: stored cables address
    // the inputs by index, so that order is fixed.
    for (int n = 1; n <= snapshotSwitchModule::triggerCount; ++n)
    {
        // The size is tested after each push. TRIG 4 takes index 3 and brings the size to 4, which
        // equals select, so SELECT goes in at index 4 and TRIG 5 follows at 5. The size then
        // passes 4 for good, so SELECT is added once. TRIG 64 ends at index 64, giving the 65
        // inputs of inputCount and agreeing with triggerInput, where slot 4 maps to 5.
        d.inputs.push_back (spec::gate ("TRIG " + juce::String (n)));
        if ((int) d.inputs.size() == snapshotSwitchModule::select)
            d.inputs.push_back (spec::control ("SELECT"));
    }
    d.parameters = { spec::value ("morphTime", "Morph Time", "ms", 0.0f, 60000.0f, 0.0f) };
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeControllerEntries()
{
    // The builders are local to this source file, so a new one reaches the catalogue by being
    // listed here.
    return { makeXyMixer(),     makeVisualizer(), makeHost(),          makeText(),
             makeMpeControls(), makeBouncePad(),  makeSnapshotSwitch() };
}
} // namespace nodewharf
