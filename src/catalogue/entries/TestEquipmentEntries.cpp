/*
 * Builds the catalogue descriptors of nine modules modelled on test instruments. Each private
 * builder fills a fresh descriptor with identity, sockets, parameters and face marks, and the one
 * exported function gathers them in a vector. The builders share no state, only four small helpers
 * that make specs used by two modules each. Position ties a descriptor to the enums in
 * TestEquipmentIndexes.h, so a list and its enum have to change together.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/TestEquipmentIndexes.h"

namespace nodewharf
{
namespace
{
// The six-step output attenuator of the generators.
ParameterSpec makeAttenuatorParameterSpec()
{
    // The value is the option's index and each step takes off 10 dB: index 3 is -30 dB, an
    // amplitude factor of about 0.032. Both modules that use it keep it in slot 4.
    return spec::choice ("attenuator", "Attenuator", 0.0f,
                         { "0 dB", "-10 dB", "-20 dB", "-30 dB", "-40 dB", "-50 dB" });
}

// The level regulator of the noise and sine-random generators: reference voltage and servo speed.
ParameterSpec makeCompressorVoltageParameterSpec()
{
    // The spec is shared but its slot is not: reference is slot 1 in bk1405Module and slot 5 in
    // bk1024Module, with speed right after it in both.
    return spec::value ("reference", "Compr. Voltage", "dB", -48.0f, 0.0f, -12.0f);
}

ParameterSpec makeCompressorSpeedParameterSpec()
{
    // Index 0, the default, is Off, so a new module has a -12 dB reference but no servo speed
    // chosen. An option inserted before the end would change the meaning of the later indexes,
    // such as 3, now 30 dB/s.
    return spec::choice ("speed", "Compr. Speed", 0.0f,
                         { "Off", "3 dB/s", "10 dB/s", "30 dB/s", "100 dB/s", "300 dB/s", "1000 dB/s" });
}

ParameterSpec makeGeneratorStopParameterSpec()
{
    // Run is index 0 here. The run parameter of the Geiger Counter has the opposite order, with 1
    // for Run.
    return spec::choice ("stop", "Generator", 0.0f, { "Run", "Stop" });
}

ModuleDescriptor makeTrioAg203()
{
    ModuleDescriptor d;
    d.kind = kind::trioAg203;
    d.id = "trio-ag-203";
    d.name = "Trio Generator 203";
    d.category = "Test Equipment";
    d.description =
        "Sine/square generator with musical octave ranges and a six-step attenuator. Default tuning "
        "follows MIDI notes; Frequency sets the reference for incoming C4.";
    d.label = "203";
    d.colour = 0xFFC6BDA6;
    // Only FM names a parameter, so the dial's display value sits at index 1, the index of FM.
    // PITCH and GATE have no control to show a value on.
    d.inputs = { spec::control ("PITCH"), spec::control ("FM", trioAg203Module::dial), spec::gate ("GATE") };
    d.outputs = { spec::audio ("OUT") };
    // The dial default is C4, so an incoming C4 plays 261.63 Hz at octave 0. The range index
    // counts octaves: +2 multiplies by 4, giving about 1046.5 Hz.
    d.parameters = { spec::value ("dial", "Frequency", "Hz", 0.1f, 20000.0f, 261.62558f, true),
                     spec::choice ("range", "Octave", 0.0f, { "0", "+1", "+2", "+3" }),
                     spec::choice ("wave", "Wave Form", 0.0f, { "Sine", "Square" }),
                     spec::value ("amplitude", "Amplitude", "%", 0.0f, 1.0f, 0.5f),
                     makeAttenuatorParameterSpec() };
    // Marks address parameters by slot, not by id. If a parameter were put before range in the
    // list alone, slot 1 would be another control and would get these marks.
    markParameters (d, parameterFace::segmented, { trioAg203Module::range, trioAg203Module::wave });
    markParameters (d, parameterFace::optionCaptions, { trioAg203Module::attenuator });
    markParameters (d, parameterFace::pushButtonGroup, { trioAg203Module::range, trioAg203Module::wave });
    markParameters (d, parameterFace::discrete, { trioAg203Module::range, trioAg203Module::wave });
    return d;
}

ModuleDescriptor makeBk2107()
{
    ModuleDescriptor d;
    d.kind = kind::bk2107;
    d.id = "bk-2107";
    d.name = "Analyzer 2107";
    d.category = "Test Equipment";
    d.description =
        "Two selective Wien-bridge stages, six octave selectivities, frequency rejection and an RMS "
        "meter. Audio-band model.";
    d.label = "2107";
    d.colour = 0xFFA8C5B1;
    // FREQ is input 1 but modulates slot 0. Sockets and parameters are numbered separately; the
    // display value goes by the socket, so frequencyShown is 1.
    d.inputs = { spec::audio ("IN"), spec::control ("FREQ", bk2107Module::frequency) };
    d.outputs = { spec::audio ("OUT") };
    // Choice defaults are zero-based indexes written as floats: 2.0 picks 30 dB and 0.0 picks
    // Analysis. The gains hold dB, so the input's maximum of +36 is a factor of about 63.
    d.parameters = {
        spec::value ("frequency", "Frequency Tuning", "Hz", 20.0f, 20000.0f, 1000.0f, true),
        spec::choice ("selectivity", "Octave Selectivity", 2.0f,
                      { "20 dB", "25 dB", "30 dB", "35 dB", "40 dB", "Max. 45 dB" }),
        spec::choice ("function", "Function", 0.0f, { "Analysis", "Rejection" }),
        spec::value ("inputGain", "Input Gain", "dB", -24.0f, 36.0f, 0.0f),
        spec::value ("outputGain", "Output Gain", "dB", -24.0f, 6.0f, 0.0f),
        spec::value ("meterGain", "Meter Gain", "dB", -24.0f, 48.0f, 0.0f),
    };
    markParameters (d, parameterFace::segmented, { bk2107Module::function });
    markParameters (d, parameterFace::optionCaptions, { bk2107Module::selectivity });
    markParameters (d, parameterFace::pushButtonGroup, { bk2107Module::function });
    markParameters (d, parameterFace::discrete, { bk2107Module::function });
    return d;
}

ModuleDescriptor makeKrohnHite3550()
{
    ModuleDescriptor d;
    d.kind = kind::krohnHite3550;
    d.id = "krohn-hite-3550";
    d.name = "Filter 3550";
    d.category = "Test Equipment";
    d.description =
        "Stereo filter with independent four-pole high/low sections, series band-pass and parallel "
        "band-reject. L feeds an unpatched R.";
    d.label = "3550";
    d.colour = 0xFFB4B7AA;
    // R comes last, not beside L, because the enum fixes left as 0 and right as 3. Grouping the
    // audio inputs would move the cables of stored patches to other sockets.
    d.inputs = { spec::audio ("L"), spec::control ("HP", krohnHite3550Module::highpass),
                 spec::control ("LP", krohnHite3550Module::lowpass), spec::audio ("R") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // The defaults give a band pass from 200 to 2000 Hz. Both frequencies have the same range and
    // nothing here keeps the high-pass below the low-pass, so a reader of these values must expect
    // them to cross.
    d.parameters = {
        spec::value ("highpass", "High Pass", "Hz", 2.0f, 20000.0f, 200.0f, true),
        spec::value ("lowpass", "Low Pass", "Hz", 2.0f, 20000.0f, 2000.0f, true),
        spec::choice ("function", "Function", 2.0f, { "Low pass", "High pass", "Band pass", "Band reject" }),
        spec::choice ("response", "Response", 0.0f, { "Max Flat", "Low Q" }),
        spec::value ("level", "Output", "dB", -24.0f, 6.0f, 0.0f),
    };
    // A hidden parameter still takes its place in the list: response is slot 3, and level is slot
    // 4 only because of it.
    markParameters (d, parameterFace::hidden, { krohnHite3550Module::response });
    markParameters (d, parameterFace::discrete, { krohnHite3550Module::response });
    return d;
}

ModuleDescriptor makeVintageScope()
{
    ModuleDescriptor d;
    d.kind = kind::vintageScope;
    d.id = "vintage-scope";
    d.name = "Scope 2";
    d.category = "Test Equipment";
    d.description =
        "Vintage green CRT. Adjustable trigger, trace hold, X-Y, AC/DC coupling and a transparent Y "
        "through output.";
    d.label = "2";
    d.colour = 0xFFADC4AF;
    // Y comes before X, as in the enum. No input names a parameter, so vintageScopeModule has no
    // display values.
    d.inputs = { spec::audio ("Y"), spec::audio ("X"), spec::gate ("TRIG") };
    d.outputs = { spec::audio ("THRU") };
    // Sweep is in seconds per division, 1 ms by default. Gain and trigger level have no unit,
    // hence the empty braces. Brilliance starts at 0.15, so the control does not reach zero.
    d.parameters = { spec::value ("sweep", "Time / Div", "s", 0.0001f, 0.05f, 0.001f, true),
                     spec::value ("gain", "Vert. Gain", {}, 0.1f, 10.0f, 1.0f, true),
                     spec::value ("brilliance", "Brilliance", "%", 0.15f, 1.0f, 0.75f),
                     spec::choice ("mode", "Horizontal", 0.0f, { "Time base", "X-Y" }),
                     spec::choice ("coupling", "Coupling", 0.0f, { "AC", "DC" }),
                     spec::value ("triggerLevel", "Trig. Level", {}, -1.0f, 1.0f, 0.0f),
                     spec::choice ("hold", "Acquisition", 0.0f, { "Run", "Hold" }) };
    markParameters (d, parameterFace::hidden, { vintageScopeModule::coupling });
    // These are slots 3, 4 and 6. Slot 5 between them is triggerLevel, a continuous value, so it
    // is left out.
    markParameters (d, parameterFace::discrete,
                    { vintageScopeModule::mode, vintageScopeModule::coupling, vintageScopeModule::hold });
    return d;
}

ModuleDescriptor makeBk1405()
{
    ModuleDescriptor d;
    d.kind = kind::bk1405;
    d.id = "bk-1405";
    d.name = "Noise Generator 1405";
    d.category = "Test Equipment";
    d.description =
        "White/pink noise, -3 dB/octave external filtering and a sidechain-controlled compressor with "
        "six servo speeds.";
    d.label = "1405";
    d.colour = 0xFFA7B4A0;
    d.inputs = { spec::audio ("EXT"), spec::audio ("COMPR"), spec::gate ("STOP") };
    d.outputs = { spec::audio ("OUT"), spec::audio ("GEN"), spec::control ("GR") };
    // Mode defaults to index 2, Pink. The helpers return specs without a slot; only the place of
    // each call makes them slots 1, 2 and 4.
    d.parameters = {
        spec::choice ("mode", "Mode", 2.0f,
                      { "White wide", "White 20k", "Pink", "Pink -10 dB", "-3 dB/oct", "Compr. only" }),
        makeCompressorVoltageParameterSpec(),
        makeCompressorSpeedParameterSpec(),
        spec::value ("level", "Output", "%", 0.0f, 1.0f, 0.7f),
        makeGeneratorStopParameterSpec(),
    };
    markParameters (d, parameterFace::optionCaptions, { bk1405Module::mode, bk1405Module::speed });
    // The same helper spec is hidden here and marked discrete in makeBk1024, so marks belong to
    // the module and not to the helper.
    markParameters (d, parameterFace::hidden, { bk1405Module::stop });
    return d;
}

ModuleDescriptor makeBk1024()
{
    ModuleDescriptor d;
    d.kind = kind::bk1024;
    d.id = "bk-1024";
    d.name = "Sine-Random 1024";
    d.category = "Test Equipment";
    d.description =
        "Heterodyne-inspired sine and 10/30/100/300 Hz random bands. Pitch, FM, incremental tuning and "
        "external level regulation.";
    d.label = "1024";
    d.colour = 0xFFB2C2AC;
    // COMPR is index 3 here but index 1 in makeBk1405. Each module has its own compressorIn, so
    // take it from the right namespace.
    d.inputs = { spec::control ("PITCH"), spec::control ("FM", bk1024Module::frequency), spec::gate ("RESET"),
                 spec::audio ("COMPR") };
    d.outputs = { spec::audio ("OUT"), spec::control ("ENV") };
    // The increment is in Hz, not semitones: the full +50 is a large shift at 100 Hz and a slight
    // one at 10000 Hz. Bandwidth index 0 is the plain sine.
    d.parameters = {
        spec::value ("frequency", "Frequency", "Hz", 20.0f, 20000.0f, 440.0f, true),
        spec::choice ("bandwidth", "Bandwidth", 0.0f,
                      { "Sine", "10 Hz", "30 Hz", "100 Hz", "300 Hz", "Wide noise" }),
        spec::value ("increment", "Freq. Increment", "Hz", -50.0f, 50.0f, 0.0f),
        spec::value ("level", "Output Level", "%", 0.0f, 1.0f, 0.5f),
        makeAttenuatorParameterSpec(),
        makeCompressorVoltageParameterSpec(),
        makeCompressorSpeedParameterSpec(),
        makeGeneratorStopParameterSpec(),
    };
    // The three choices with six or seven options, in slots 1, 4 and 6. The two-way stop gets its
    // own mark below.
    markParameters (d, parameterFace::optionCaptions,
                    { bk1024Module::bandwidth, bk1024Module::attenuator, bk1024Module::speed });
    markParameters (d, parameterFace::discrete, { bk1024Module::stop });
    return d;
}

ModuleDescriptor makeHp3581a()
{
    ModuleDescriptor d;
    d.kind = kind::hp3581a;
    d.id = "hp-3581a";
    d.name = "Wave Analyzer 3581A";
    d.category = "Test Equipment";
    d.description =
        "Swept selective filter with harmonic-seeking AFC, triggered/repeating scans, tracking sine, "
        "envelope and relay rhythm outputs.";
    d.label = "3581A";
    d.colour = 0xFFC8C8B9;
    // FM names the frequency parameter and PITCH does not, so the single display value sits at
    // index 2 and displayCount is 3.
    d.inputs = { spec::audio ("IN"),  spec::control ("PITCH"), spec::control ("FM", hp3581aModule::frequency),
                 spec::gate ("TRIG"), spec::gate ("RESET"),    spec::gate ("AFC") };
    // The enum calls the last output relayOut because relay is already a parameter in the same
    // namespace, and plain enums there share one set of names.
    d.outputs = { spec::audio ("BAND"),    spec::audio ("TRACK"), spec::control ("ENV"),
                  spec::control ("SWEEP"), spec::gate ("CYCLE"),  spec::audio ("RELAY") };
    // Span and sweep time together set the pace: the defaults cover 1000 Hz in 1 s, while the
    // longest time, 2000 s, covers the same span at 0.5 Hz per second on average. Bandwidth index
    // 3 is 100 Hz.
    d.parameters = {
        spec::value ("frequency", "Frequency", "Hz", 15.0f, 20000.0f, 440.0f, true),
        spec::choice ("bandwidth", "Bandwidth", 3.0f, { "3 Hz", "10 Hz", "30 Hz", "100 Hz", "300 Hz" }),
        spec::value ("range", "Input Range", "dB", -36.0f, 24.0f, 0.0f),
        spec::choice ("smoothing", "Smoothing", 1.0f, { "Min", "Med", "Max" }),
        spec::choice ("scale", "Meter Scale", 0.0f, { "Log", "Linear" }),
        spec::value ("level", "Band Level", "dB", -24.0f, 18.0f, 0.0f),
        spec::value ("tracking", "Tracking Level", "%", 0.0f, 1.0f, 0.5f),
        spec::choice ("sweepMode", "Sweep Mode", 0.0f, { "Off", "Repeat", "Single", "Reset", "Manual" }),
        spec::value ("span", "Freq Span", "Hz", 0.0f, 20000.0f, 1000.0f),
        spec::value ("sweepTime", "Sweep Time", "s", 0.1f, 2000.0f, 1.0f, true),
        spec::value ("vernier", "Vernier", "%", 0.0f, 1.0f, 0.0f),
        spec::choice ("afc", "AFC", 0.0f, { "Off", "Lock" }),
        spec::choice ("retrace", "Retrace", 1.0f, { "Fast", "Hardware" }),
        spec::value ("relay", "Relay Level", "%", 0.0f, 1.0f, 0.25f),
    };
    markParameters (d, parameterFace::discrete,
                    { hp3581aModule::scale, hp3581aModule::afc, hp3581aModule::retrace });
    return d;
}

ModuleDescriptor makePar124a()
{
    ModuleDescriptor d;
    d.kind = kind::par124a;
    d.id = "par-124a";
    d.name = "Lock-In 124A";
    d.category = "Test Equipment";
    d.description = "Simplified single-phase lock-in with a driven tuned amplifier, internal or external "
                    "reference, ring product and a detector output that can go positive or negative.";
    d.label = "124A";
    d.colour = 0xFFB6C3C9;
    // REF is input 1 and also output 3. A socket is known by its list and index, so the label can
    // repeat.
    d.inputs = { spec::audio ("IN"), spec::audio ("REF"), spec::control ("FREQ", par124aModule::frequency) };
    d.outputs = { spec::audio ("MON"), spec::audio ("MIX"), spec::control ("DC"), spec::audio ("REF") };
    // At the default 440 Hz and Q of 10 the band is 440 / 10 = 44 Hz wide. The gain maximum of +60
    // dB is a factor of 1000. Mode index 1 is Band-pass.
    d.parameters = {
        spec::value ("frequency", "Tuning / Int. Ref", "Hz", 2.0f, 20000.0f, 440.0f, true),
        spec::value ("gain", "Input Gain", "dB", -24.0f, 60.0f, 0.0f),
        spec::value ("q", "Selectivity Q", {}, 1.0f, 100.0f, 10.0f, true),
        spec::choice ("mode", "Signal Filter", 1.0f, { "Flat", "Band-pass" }),
        spec::value ("phase", "Detector Phase", "deg", 0.0f, 360.0f, 0.0f),
        spec::value ("time", "Time Constant", "s", 0.0001f, 10.0f, 0.1f, true),
        spec::choice ("slope", "Detector Slope", 0.0f, { "6 dB/oct", "12 dB/oct" }),
        spec::value ("level", "Audio Output", "dB", -36.0f, 6.0f, -6.0f),
    };
    // Mode and slope, the only choices of this module, take the same three marks as range and wave
    // in makeTrioAg203.
    markParameters (d, parameterFace::segmented, { par124aModule::mode, par124aModule::slope });
    markParameters (d, parameterFace::pushButtonGroup, { par124aModule::mode, par124aModule::slope });
    markParameters (d, parameterFace::discrete, { par124aModule::mode, par124aModule::slope });
    return d;
}

ModuleDescriptor makeGeigerCounter()
{
    ModuleDescriptor d;
    d.kind = kind::geigerCounter;
    d.id = "geiger-counter";
    d.name = "Geiger Counter";
    d.category = "Test Equipment";
    d.description =
        "Vintage pulse percussion with random ticks and ratchet bursts. CLOCK replaces the internal "
        "clock. The trigger input plays a hit even with Run off. RESET repeats the random stream. ACT "
        "adds probability and ACC sets hit velocity. A TONE input of +1 can raise the tone by up to "
        "four octaves.";
    d.label = "GM";
    d.colour = 0xFFE8BA25;
    // ACT and TONE name their parameters, so their display values sit at 3 and 4. ACC names none,
    // because hit velocity has no parameter of its own.
    d.inputs = { spec::gate ("CLOCK"),
                 spec::gate ("TRIG"),
                 spec::gate ("RESET"),
                 spec::control ("ACT", geigerCounterModule::activity),
                 spec::control ("TONE", geigerCounterModule::tone),
                 spec::control ("ACC") };
    d.outputs = { spec::gate ("TRIG"), spec::control ("ENV"), spec::control ("VEL"), spec::audio ("OUT") };
    // Tone is in Hz but its input works in octaves: four octaves are a factor of 16, which takes
    // 180 Hz to 2880 Hz. Sync and division come from shared builders and must stay between run and
    // host, in slots 9 and 10.
    d.parameters = {
        spec::value ("rate", "Clock", "Hz", 0.02f, 200.0f, 8.0f, true),
        spec::value ("activity", "Activity", "%", 0.0f, 1.0f, 0.65f),
        spec::choice ("style", "Style", 0.0f, { "Natural", "Burst" }),
        spec::choice ("sound", "Sound", 0.0f, { "Tube", "Relay", "Wood", "Metal" }),
        spec::value ("tone", "Tone", "Hz", 180.0f, 8000.0f, 1800.0f, true),
        spec::value ("decay", "Decay", "s", 0.001f, 0.4f, 0.008f, true),
        spec::value ("chaos", "Chaos", "%", 0.0f, 1.0f, 1.0f),
        spec::value ("level", "Level", "%", 0.0f, 1.0f, 0.7f),
        spec::choice ("run", "Counter", 1.0f, { "Stop", "Run" }),
        makeSyncParameterSpec (false),
        makeDivisionParameterSpec (14, "Clock"),
        spec::choice ("host", "Transport", 0.0f, { "Free", "Host" }),
    };
    markParameters (d, parameterFace::button, { geigerCounterModule::style });
    // Style takes this mark as well as button, while sound, with four options, takes neither.
    markParameters (d, parameterFace::discrete,
                    { geigerCounterModule::style, geigerCounterModule::run, geigerCounterModule::host });
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeTestEquipmentEntries()
{
    // The builders are private to this file, so a new one reaches the catalogue only by being
    // listed here. The entries stand in ascending kind number, 29 to 57 with gaps.
    return { makeTrioAg203(), makeBk2107(),  makeKrohnHite3550(), makeVintageScope(), makeBk1405(),
             makeBk1024(),    makeHp3581a(), makePar124a(),       makeGeigerCounter() };
}
} // namespace nodewharf
