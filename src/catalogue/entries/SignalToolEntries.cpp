/*
 * Builds the catalogue descriptors of the signal tools: plain data that gives a module its
 * identity, sockets, parameters and face marks, with no signal processing. Each maker fills a
 * local descriptor and returns it by value, and the function at the end gathers them into one
 * vector. The makers share no state; what ties them to other code is position. Sockets and
 * parameters are addressed by list index through the enums in SignalToolIndexes.h, and patches
 * store those indexes, so a list and its enum must change together and existing places must not
 * move.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/SignalToolIndexes.h"

namespace nodewharf
{
namespace
{
ModuleDescriptor makeVca()
{
    ModuleDescriptor d;
    d.kind = kind::vca;
    d.id = "vca";
    d.name = "VCA";
    d.category = "Signal Tools";
    d.description =
        "Shape stereo amplitude from 0% to 200% with a shared control signal. Left feeds both outputs "
        "when Right is unpatched.";
    d.label = "VCA";
    d.colour = 0xFFE6A4BE;
    // R comes after CV, as in vcaModule::Input, so Right is socket 2 and not 1. The second
    // argument ties CV to the Gain slot; the audio sockets name no parameter.
    d.inputs = { spec::audio ("L"), spec::control ("CV", vcaModule::gain), spec::audio ("R") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Percent parameters hold fractions: Gain runs from 0 to 2 for 0% to 200% and starts at unity.
    // A choice holds the position of its option, counted from 0, so the two zeros select Linear
    // and %. Reordering the options would change what a value means.
    d.parameters = { spec::value ("gain", "Gain", "%", 0.0f, 2.0f, 1.0f),
                     spec::choice ("response", "Response", 0.0f, { "Linear", "Exponential" }),
                     spec::choice ("gainUnit", "Gain Unit", 0.0f, { "%", "dB" }) };
    // Marks refer to parameters by slot, so they come after the list they index.
    markParameters (d, parameterFace::button, { vcaModule::gainUnit });
    markParameters (d, parameterFace::namedSwitch, { vcaModule::response });
    // Takes a first slot instead of a list: starting at response, slot 1, leaves out Gain.
    markParametersFrom (d, parameterFace::noCaption, vcaModule::response);
    return d;
}

ModuleDescriptor makeArpeggiator()
{
    ModuleDescriptor d;
    d.kind = kind::arpeggiator;
    d.id = "arpeggiator";
    d.name = "Arpeggiator";
    // The category is set per entry, which files this one under Sequencing although it is built
    // among the signal tools.
    d.category = "Sequencing";
    d.description = "Classic MIDI arpeggios: pitch/play/chord order, four directions and octave ranges.";
    d.label = "ARP";
    d.colour = 0xFFE5BD80;
    d.inputs = { spec::gate ("CLOCK"), spec::gate ("RESET") };
    // CLOCK labels both an input and an output; the index within each list tells them apart, input
    // 0 and output 3.
    d.outputs = { makeControlPortSpec ("NOTE"), spec::gate ("GATE"), spec::control ("VEL"),
                  spec::gate ("CLOCK") };
    // Same order as arpeggiatorModule::Param, with run in slot 11 and host in slot 12; the clock
    // utility has these two the other way round. Gate is a share of the step, not a time: at the
    // default 8 Hz a step lasts 0.125 s, and 0.8 of it is 0.1 s.
    d.parameters = {
        spec::value ("rate", "Rate", "Hz", 0.02f, 40.0f, 8.0f, true),
        spec::choice ("direction", "Direction", 0.0f, { "Up", "Up & Down", "Down", "Random" }),
        spec::stepped ("octaves", "Range", {}, 1.0f, 4.0f, 1.0f),
        spec::choice ("order", "Order", 0.0f, { "Pitch", "Play", "Chord" }),
        spec::choice ("velocity", "Velocity", 0.0f, { "Each", "Last" }),
        spec::value ("width", "Gate", "%", 0.05f, 0.95f, 0.8f),
        spec::choice ("hold", "Hold", 0.0f, { "Off", "On" }),
        spec::choice ("reset", "Bar Reset", 0.0f, { "Off", "1 Bar", "2 Bars", "4 Bars" }),
        spec::stepped ("channel", "MIDI Channel", {}, 0.0f, 16.0f, 0.0f),
        makeSyncParameterSpec (true),
        makeDivisionParameterSpec (14, "Rate"),
        spec::choice ("run", "Transport", 1.0f, { "Stop", "Run" }),
        spec::choice ("host", "Clock Source", 1.0f, { "Free", "Host" }),
    };
    // The parameter with the id "reset" is barReset in the enum, because reset already names an
    // input there and unscoped enumerators in one namespace must differ.
    markParameters (d, parameterFace::button, { arpeggiatorModule::barReset });
    markParameters (d, parameterFace::namedSwitch, { arpeggiatorModule::order });
    markParameters (d, parameterFace::segmented, { arpeggiatorModule::direction });
    return d;
}

ModuleDescriptor makeClockUtility()
{
    ModuleDescriptor d;
    d.kind = kind::clockUtility;
    d.id = "clock-utility";
    d.name = "Clock Utilities";
    d.category = "Signal Tools";
    d.description =
        "Free, tempo-synced or external clock with division/multiplication, swing, chance, pulse delay "
        "and width. External multiplication learns the previous clock interval.";
    d.label = "CLK";
    d.colour = 0xFFA8CBB5;
    d.inputs = { spec::gate ("CLOCK"), spec::gate ("RESET") };
    d.outputs = { spec::gate ("OUT"), spec::gate ("/2"), spec::gate ("/4"), spec::gate ("/8") };
    // Ratio starts at position 4, which is x1, counting /8 as 0. Delay and Pulse are in seconds,
    // so unlike the arpeggiator's Gate they are not relative to the rate: at 100 Hz a period is
    // 0.01 s, as long as the default pulse.
    d.parameters = {
        spec::value ("rate", "Rate", "Hz", 0.02f, 100.0f, 2.0f, true),
        spec::choice ("ratio", "Ratio", 4.0f, { "/8", "/4", "/3", "/2", "x1", "x2", "x3", "x4", "x8" }),
        spec::value ("swing", "Swing", "%", 0.0f, 0.75f, 0.0f),
        spec::value ("chance", "Chance", "%", 0.0f, 1.0f, 1.0f),
        spec::value ("delay", "Delay", "s", 0.0f, 0.25f, 0.0f),
        spec::value ("width", "Pulse", "s", 0.001f, 1.0f, 0.01f, true),
        makeSyncParameterSpec (false),
        makeDivisionParameterSpec (8, "Rate"),
        spec::choice ("host", "Transport", 0.0f, { "Free", "Host" }),
        spec::choice ("run", "Playback", 1.0f, { "Stop", "Play" }),
    };
    markParameters (d, parameterFace::segmented, { clockUtilityModule::ratio });
    return d;
}

ModuleDescriptor makeLogicComparator()
{
    ModuleDescriptor d;
    d.kind = kind::logicComparator;
    d.id = "logic-comparator";
    d.name = "Logic / Comparator";
    d.category = "Signal Tools";
    d.description =
        "Schmitt logic and an independent A > B comparator. Patch at least one input to activate the "
        "outputs. RISE/FALL are 1 ms pulses from the selected logic.";
    d.label = "LOGIC";
    d.colour = 0xFFA8CBB5;
    d.inputs = { spec::control ("A"), spec::control ("B") };
    d.outputs = { spec::gate ("GATE"), spec::gate ("COMP"), spec::gate ("RISE"), spec::gate ("FALL") };
    // The Threshold range takes in MIDI note numbers as well as signals from 0 to 1, and the
    // default of 0.5 lies midway between a low of 0 and a high of 1.
    d.parameters = {
        spec::choice ("operation", "Logic", 0.0f, { "AND", "OR", "XOR", "NOT A", "NAND", "NOR", "XNOR" }),
        spec::value ("threshold", "Threshold", {}, -128.0f, 128.0f, 0.5f),
        spec::value ("hysteresis", "Hysteresis", {}, 0.0f, 1.0f, 0.01f),
    };
    return d;
}

ModuleDescriptor makeSampleHold()
{
    ModuleDescriptor d;
    d.kind = kind::sampleHold;
    d.id = "sample-hold";
    d.name = "Sample & Hold";
    d.category = "Signal Tools";
    d.description =
        "Sample an audio or control signal on a clock edge, or track it while CLOCK is high. Reset "
        "restores Initial and takes priority over sampling.";
    d.label = "S&H";
    d.colour = 0xFFBCA5EB;
    // IN comes first, so CLOCK is socket 1 and RESET socket 2, one higher than in the arpeggiator
    // and the clock utility. Use sampleHoldModule's own enumerators, not those of another module.
    d.inputs = { spec::control ("IN"), spec::gate ("CLOCK"), spec::gate ("RESET") };
    d.outputs = { spec::control ("HOLD"), spec::gate ("TRIG") };
    d.parameters = { spec::choice ("mode", "Mode", 0.0f, { "Sample", "Track" }),
                     spec::value ("initial", "Initial", {}, -128.0f, 128.0f, 0.0f),
                     spec::choice ("edge", "Edge", 0.0f, { "Rising", "Falling" }) };
    return d;
}

ModuleDescriptor makeMidiTranspose()
{
    ModuleDescriptor d;
    d.kind = kind::midiTranspose;
    d.id = "midi-transpose";
    d.name = "MIDI Transpose";
    d.category = "Signal Tools";
    d.description =
        "Shift NOTE by up to 48 semitones in either direction. Fractional pitch is preserved; output "
        "is limited to MIDI notes 0..127. Unpatched NOTE defaults to C4. Bypass passes NOTE through.";
    d.label = "TRANS";
    d.colour = 0xFFE3C7A5;
    d.inputs = { spec::control ("NOTE") };
    d.outputs = { makeControlPortSpec ("NOTE") };
    // The range bounds the shift, not the resulting note: 100 shifted by 48 would be 148, which
    // the limit given in the description brings down to 127.
    d.parameters = { spec::stepped ("transpose", "Transpose", "st", -48.0f, 48.0f, 0.0f) };
    return d;
}

ModuleDescriptor makeSignalMath()
{
    ModuleDescriptor d;
    d.kind = kind::signalMath;
    d.id = "signal-math";
    d.name = "Signal Math";
    d.category = "Signal Tools";
    d.description =
        "Multiply, add, subtract, divide, or select the minimum or maximum of audio or control "
        "signals. The bipolar Attenuator scales and inverts a patched input B. Constant B supplies the "
        "operand when B is open.";
    d.label = "MATH";
    d.colour = 0xFFBCA5EB;
    d.inputs = { spec::control ("A"), spec::control ("B") };
    d.outputs = { spec::control ("OUT") };
    // With the defaults and B open, A is multiplied by a Constant B of 1 and passes unchanged. A
    // negative Attenuator inverts as it scales: at -0.5, a patched B of 4 counts as -2.
    d.parameters = {
        spec::choice ("operation", "Operation", 0.0f,
                      { "Multiply", "Add", "Subtract", "Divide", "Minimum", "Maximum" }),
        spec::value ("constant", "Constant B", {}, -16.0f, 16.0f, 1.0f),
        spec::value ("attenuator", "Attenuator", "%", -1.0f, 1.0f, 1.0f),
    };
    return d;
}

ModuleDescriptor makeRectifier()
{
    ModuleDescriptor d;
    d.kind = kind::rectifier;
    d.id = "rectifier";
    d.name = "Rectifier";
    d.category = "Signal Tools";
    d.description =
        "Full-wave and signed half-wave rectification, inversion, and bipolar or unipolar conversion "
        "at audio rate. The output is zero when IN is unpatched.";
    d.label = "RECT";
    d.colour = 0xFFBCA5EB;
    d.inputs = { spec::control ("IN") };
    d.outputs = { spec::control ("OUT") };
    // A single choice covers all conversions, so they exclude one another. For an input of -0.5,
    // Full Wave and Invert both give 0.5; for 0.5 they differ, giving 0.5 and -0.5.
    d.parameters = { spec::choice (
        "mode", "Mode", 0.0f,
        { "Full Wave", "Positive Half", "Negative Half", "Invert", "To Unipolar", "To Bipolar" }) };
    return d;
}
} // namespace

// The makers have internal linkage, so this list is their way out of the file: a new maker must be
// added here to reach the catalogue. The entries follow the kind numbers given in
// SignalToolIndexes.h, from 3 to 78.
std::vector<ModuleDescriptor> makeSignalToolEntries()
{
    return { makeVca(),        makeArpeggiator(),   makeClockUtility(), makeLogicComparator(),
             makeSampleHold(), makeMidiTranspose(), makeSignalMath(),   makeRectifier() };
}
} // namespace nodewharf
