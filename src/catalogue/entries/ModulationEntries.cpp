/*
 * Builds the catalogue descriptors of the envelopes, LFOs, random source, follower, slopes and
 * slew. The builders work independently: each fills a local descriptor, then marks some parameters
 * with a face, and makeModulationEntries collects the results. Sockets and parameters are known by
 * list position, and the enums in ModulationIndexes.h must match those positions. The same enums
 * tie a CV socket to the parameter it modulates and tell the marking calls which slots to touch,
 * so a list and its enum have to change together. Marking follows the assignment of d.parameters,
 * because that assignment replaces the whole list.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/ModulationIndexes.h"

namespace nodewharf
{
namespace
{
// Every tempo-division parameter of these entries starts at "1/4".
constexpr int quarterNote = 8;

ModuleDescriptor makeAdsr()
{
    ModuleDescriptor d;
    d.kind = kind::adsr;
    d.id = "adsr";
    d.name = "ADSR Envelope";
    d.category = "Modulation";
    d.description = "Shape an envelope with Attack, Decay, Sustain and Release. Amount scales ENV from 0% "
                    "to 100%. Bipolar CV at AMOUNT offsets the knob within that range.";
    d.label = "ENV";
    d.colour = 0xFFBBA5EB;
    // The second argument is the slot of the parameter that the socket modulates. AMOUNT points at
    // slot 7, whose enumerator is called level although its caption is Amount. GATE drives no
    // parameter and names none.
    d.inputs = { spec::gate ("GATE"), spec::control ("AMOUNT", adsrModule::level) };
    d.outputs = { spec::control ("ENV") };
    // Times are stored in seconds, but a "%" parameter is stored as a fraction: the Sustain
    // default of 0.65 means 65%. The curves run from -1 to 1 and start at the midpoint, 0.
    d.parameters = { spec::value ("attack", "Attack", "s", 0.001f, 10.0f, 0.02f, true),
                     spec::value ("decay", "Decay", "s", 0.01f, 10.0f, 0.4f, true),
                     spec::value ("sustain", "Sustain", "%", 0.0f, 1.0f, 0.65f),
                     spec::value ("release", "Release", "s", 0.01f, 20.0f, 0.8f, true),
                     spec::value ("attackCurve", "Attack Curve", {}, -1.0f, 1.0f, 0.0f),
                     spec::value ("decayCurve", "Decay Curve", {}, -1.0f, 1.0f, 0.0f),
                     spec::value ("releaseCurve", "Release Curve", {}, -1.0f, 1.0f, 0.0f),
                     spec::value ("level", "Amount", "%", 0.0f, 1.0f, 1.0f) };
    // The range is given by slots, starting at attackCurve (4) with level (7) as its far bound. It
    // relies on the three curves staying next to each other in the list.
    markParametersFrom (d, parameterFace::hidden, adsrModule::attackCurve, adsrModule::level);
    return d;
}

ModuleDescriptor makeLfo()
{
    ModuleDescriptor d;
    d.kind = kind::lfo;
    d.id = "lfo";
    d.name = "LFO";
    d.category = "Modulation";
    d.description = "A signal patched to OFFSET adds to the Offset control and shifts the waveform. POS and "
                    "NEG split MIX by polarity.";
    d.label = "LFO";
    d.colour = 0xFF89CADF;
    // Socket and parameter positions differ, so each CV socket names its target: RATE is input 1
    // but modulates slot 0, and OFFSET is input 3 but modulates slot 5.
    d.inputs = { spec::gate ("RESET"), spec::control ("RATE", lfoModule::rate),
                 spec::control ("AMT", lfoModule::depth), spec::control ("OFFSET", lfoModule::offset) };
    d.outputs = { spec::control ("MIX"), spec::control ("POS"), spec::control ("NEG") };
    // Amount is bipolar, from -1 to 1, unlike the 0 to 1 Amount of the ADSR and Random. Sync and
    // Division fill slots 3 and 4 ahead of Offset, so the helper calls have to stay in this order
    // to match lfoModule::Param.
    d.parameters = { spec::value ("rate", "Rate", "Hz", 0.02f, 20000.0f, 0.7f, true),
                     spec::value ("depth", "Amount", "%", -1.0f, 1.0f, 1.0f),
                     spec::choice ("wave", "Wave", 0.0f, { "Sine", "Triangle", "Saw", "Square" }),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (quarterNote, "Rate"),
                     makeOffsetParameterSpec() };
    markParameters (d, parameterFace::segmented, { lfoModule::wave });
    return d;
}

ModuleDescriptor makeRandom()
{
    ModuleDescriptor d;
    d.kind = kind::random;
    d.id = "random";
    d.name = "Random";
    d.category = "Modulation";
    d.description = "Stepped and gliding random control signals. Choose Jump, Walk or Binary. Patch signals "
                    "to clock, reset or hold the motion.";
    d.label = "RND";
    d.colour = 0xFFB4C9EF;
    d.inputs = { spec::gate ("CLK"), spec::gate ("RESET"), spec::gate ("HOLD"),
                 spec::control ("RATE", randomModule::rate) };
    d.outputs = { spec::control ("STEP"), spec::control ("FLOW"), spec::gate ("TRIG") };

    // "Off" takes index 0, which makes each later index equal its step count: value 7 reads "7".
    // The list ends with 17 labels, matching the 0 to 16 range given to Loop below.
    juce::StringArray loopLengths { "Off" };
    for (int steps = 1; steps <= 16; ++steps)
        loopLengths.add (juce::String (steps));

    // Offset sits in slot 3 here, with Sync and Division last in 8 and 9, so slot numbers from the
    // LFO cannot be reused for this module. Seed takes whole steps from 1 to 999 and is never 0.
    d.parameters = { spec::value ("rate", "Rate", "Hz", 0.02f, 40.0f, 2.0f, true),
                     spec::value ("glide", "Glide", "%", 0.0f, 1.0f, 0.65f),
                     spec::value ("amount", "Amount", "%", 0.0f, 1.0f, 0.5f),
                     makeOffsetParameterSpec(),
                     spec::choice ("motion", "Motion", 0.0f, { "Jump", "Walk", "Binary" }),
                     spec::choice ("loop", "Loop", 0.0f, 16.0f, 0.0f, loopLengths),
                     spec::value ("mutation", "Mutation", "%", 0.0f, 1.0f, 0.0f),
                     spec::stepped ("seed", "Seed", {}, 1.0f, 999.0f, 1.0f),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (quarterNote, "Rate") };
    markParameters (d, parameterFace::segmented, { randomModule::motion });
    // The slots are listed one by one because they are not contiguous: offset is 3 and loop,
    // mutation and seed are 5 to 7. A range from 3 to 7 would also catch Motion in slot 4, which
    // is marked segmented instead.
    markParameters (d, parameterFace::hidden,
                    { randomModule::offset, randomModule::loop, randomModule::mutation, randomModule::seed });
    return d;
}

ModuleDescriptor makeAdvancedLfo()
{
    ModuleDescriptor d;
    d.kind = kind::advancedLfo;
    d.id = "advanced-lfo";
    d.name = "Advanced LFO";
    d.category = "Modulation";
    d.description = "Drawable waveform, loop window and seven presets. A signal patched to OFFSET adds to "
                    "the Offset control and shifts the waveform. GATE (with Key Reset) or RESET restarts "
                    "after Delay, with zero output while waiting. POS and NEG split MIX by polarity.";
    d.label = "DRAW";
    d.colour = 0xFFBD9CE7;
    // Two gate sockets come first, so the CV sockets start at 2, one place later than in the LFO.
    // RATE is input 2 here, yet still modulates parameter slot 0.
    d.inputs = { spec::gate ("GATE"), spec::gate ("RESET"), spec::control ("RATE", advancedLfoModule::rate),
                 spec::control ("AMT", advancedLfoModule::amount),
                 spec::control ("OFFSET", advancedLfoModule::offset) };
    d.outputs = { spec::control ("MIX"), spec::control ("POS"), spec::control ("NEG") };
    // Key Reset starts at 1, "On", so by default GATE restarts the waveform as the description
    // says; "Free" is value 0. Delay may be 0, its default, which leaves no wait after a restart.
    d.parameters = { spec::value ("rate", "Rate", "Hz", 0.02f, 20000.0f, 1.0f, true),
                     spec::value ("amount", "Amount", "%", -1.0f, 1.0f, 0.5f),
                     spec::choice ("keyReset", "Key Reset", 1.0f, { "Free", "On" }),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (quarterNote, "Rate"),
                     spec::value ("delay", "Delay", "s", 0.0f, 10.0f, 0.0f),
                     makeOffsetParameterSpec() };
    markParameters (d, parameterFace::button, { advancedLfoModule::keyReset });
    return d;
}

ModuleDescriptor makeEnvelopeFollower()
{
    ModuleDescriptor d;
    d.kind = kind::envelopeFollower;
    d.id = "envelope-follower";
    d.name = "Envelope Follower";
    d.category = "Modulation";
    d.description = "Follow changes in audio level. The envelope and its inverted copy can modulate another "
                    "module. The gate goes high at the threshold and emits a trigger, then goes low as the "
                    "level falls.";
    d.label = "FOLLOW";
    d.colour = 0xFFA4D8B0;
    // Plain audio sockets with no parameter slot: this module offers no CV over its controls.
    d.inputs = { spec::audio ("L"), spec::audio ("R") };
    d.outputs = { spec::control ("ENV"), spec::control ("INV"), spec::gate ("GATE"), spec::gate ("TRIG") };
    // Gain and Threshold are stored in dB, not as linear factors. Threshold stops at 0 dB and
    // starts at -18 dB, while Gain can cut or boost by up to 24 dB.
    d.parameters = { spec::value ("attack", "Attack", "s", 0.001f, 1.0f, 0.01f, true),
                     spec::value ("release", "Release", "s", 0.005f, 3.0f, 0.12f, true),
                     spec::value ("gain", "Gain", "dB", -24.0f, 24.0f, 0.0f),
                     spec::value ("threshold", "Threshold", "dB", -60.0f, 0.0f, -18.0f),
                     spec::value ("amount", "Amount", "%", 0.0f, 1.0f, 1.0f),
                     spec::choice ("mode", "Detector", 0.0f, { "Peak", "RMS" }) };
    // Both calls address the same slot, mode (5). Detector has just two labels, like the Off/On
    // choices elsewhere, but they name two alternatives, Peak and RMS, rather than a state that is
    // on or off.
    markParameters (d, parameterFace::notSwitch, { envelopeFollowerModule::mode });
    markParameters (d, parameterFace::segmented, { envelopeFollowerModule::mode });
    return d;
}

ModuleDescriptor makeSlopePair()
{
    ModuleDescriptor d;
    d.kind = kind::slopePair;
    d.id = "slope-pair";
    d.name = "Slope Pair";
    d.category = "Modulation";
    d.description = "Two linked contours: cycle, trigger, gate or slew. Tempo ratios and six signal "
                    "combinations.";
    d.label = "SLOPE";
    d.colour = 0xFFD9BD88;
    // Each side has its own signal and trigger socket, A before B. SPEED points at rate alone;
    // Ratio B has no socket of its own.
    d.inputs = { spec::control ("IN A"),
                 spec::gate ("TRIG A"),
                 spec::control ("IN B"),
                 spec::gate ("TRIG B"),
                 spec::control ("SPEED", slopePairModule::rate),
                 spec::gate ("HOLD") };
    d.outputs = { spec::control ("A"), spec::control ("B"), spec::control ("COMB"), spec::gate ("END B") };
    // Only side A has a rate in Hz, and side B is set by Ratio B, from one eighth to eight times.
    // Rise stays between 0.02 and 0.98, so neither extreme, 0 or 1, can be chosen. Mode A and Mode
    // B list their labels in the same order, so a value means the same on both sides.
    d.parameters = {
        spec::value ("rate", "Rate A", "Hz", 0.02f, 100.0f, 1.0f, true),
        spec::value ("riseA", "Rise A", "%", 0.02f, 0.98f, 0.25f),
        spec::value ("curveA", "Curve A", "%", -1.0f, 1.0f, 0.0f),
        spec::value ("levelA", "Level A", "%", -1.0f, 1.0f, 1.0f),
        spec::value ("ratioB", "Ratio B", "x", 0.125f, 8.0f, 0.5f, true),
        spec::value ("riseB", "Rise B", "%", 0.02f, 0.98f, 0.65f),
        spec::value ("curveB", "Curve B", "%", -1.0f, 1.0f, -0.3f),
        spec::value ("levelB", "Level B", "%", -1.0f, 1.0f, 1.0f),
        spec::choice ("modeA", "Mode A", 0.0f, { "Cycle", "Trigger", "Gate", "Slew" }),
        spec::choice ("modeB", "Mode B", 0.0f, { "Cycle", "Trigger", "Gate", "Slew" }),
        spec::choice ("link", "Link", 0.0f, { "Parallel", "Cascade", "Alternate" }),
        spec::choice ("combine", "Combine", 0.0f,
                      { "Blend", "Sum", "Difference", "Maximum", "Minimum", "Multiply" }),
        makeSyncParameterSpec (false),
        makeDivisionParameterSpec (quarterNote, "Rate"),
    };
    return d;
}

ModuleDescriptor makeAhd()
{
    ModuleDescriptor d;
    d.kind = kind::ahd;
    d.id = "ahd";
    d.name = "DAHD Envelope";
    d.category = "Modulation";
    d.description = "A triggered Delay, Attack, Hold and Decay envelope. Completes its cycle after the "
                    "trigger ends.";
    d.label = "DAHD";
    d.colour = 0xFFB6BCE9;
    d.inputs = { spec::gate ("TRIG") };
    d.outputs = { spec::control ("ENV") };
    // Slot order is not stage order: Delay is the envelope's first stage but holds slot 5, after
    // the curves. Moving it to the front would renumber the other five slots. Hold and Delay may
    // be 0, whereas Attack and Decay go no lower than 0.001 s.
    d.parameters = { spec::value ("attack", "Attack", "s", 0.001f, 10.0f, 0.01f, true),
                     spec::value ("hold", "Hold", "s", 0.0f, 2.0f, 0.05f),
                     spec::value ("decay", "Decay", "s", 0.001f, 20.0f, 0.3f, true),
                     spec::value ("attackCurve", "Attack Curve", {}, -1.0f, 1.0f, 0.0f),
                     spec::value ("decayCurve", "Decay Curve", {}, -1.0f, 1.0f, 0.0f),
                     spec::value ("delay", "Delay", "s", 0.0f, 10.0f, 0.0f, true) };
    markParametersFrom (d, parameterFace::hidden, dahdModule::attackCurve, dahdModule::delay);
    return d;
}

ModuleDescriptor makeSlew()
{
    ModuleDescriptor d;
    d.kind = kind::slew;
    d.id = "slew";
    d.name = "Slew / Glide";
    d.category = "Modulation";
    d.description = "Smooth changes in pitch (portamento) and other control signals. Up and Down set the "
                    "time in seconds per octave (12 note units). Link adjusts both knobs together. A signal "
                    "of +1 at UP or DOWN adds the full knob range to that time. Zero time is immediate.";
    d.label = "SLEW";
    d.colour = 0xFFD9BD88;
    // UP and DOWN modulate slots 1 and 2, not the shared Time in slot 0.
    d.inputs = { spec::control ("IN"), spec::control ("UP", slewModule::up),
                 spec::control ("DOWN", slewModule::down) };
    d.outputs = { spec::control ("OUT") };
    // Link at 0 means "Linked". editedParameter then sends an edit of Up or Down to time: control
    // 2 with timing 0 gives slot 0, but with timing 1 it gives slot 2. All three times start at
    // 0.15, which at seconds per octave makes a move of 24 note units take 0.3 s.
    d.parameters = { spec::value ("time", "Time", "s", 0.0f, 10.0f, 0.15f, true),
                     spec::value ("up", "Up", "s", 0.0f, 10.0f, 0.15f, true),
                     spec::value ("down", "Down", "s", 0.0f, 10.0f, 0.15f, true),
                     spec::choice ("timing", "Link", 0.0f, { "Linked", "Unlinked" }) };
    // Time is hidden as a control of its own, yet it must stay in the list: it is the slot that
    // linked edits are written to.
    markParameters (d, parameterFace::hidden, { slewModule::time });
    markParameters (d, parameterFace::noCaption, { slewModule::timing });
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeModulationEntries()
{
    return { makeAdsr(),      makeLfo(), makeRandom(), makeAdvancedLfo(), makeEnvelopeFollower(),
             makeSlopePair(), makeAhd(), makeSlew() };
}
} // namespace nodewharf
