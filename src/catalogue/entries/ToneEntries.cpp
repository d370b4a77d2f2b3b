/*
 * Builds the catalogue descriptors of the filter and equaliser modules: one builder per module
 * fills a ModuleDescriptor with identity, texts, sockets and parameters, and makeToneEntries
 * gathers the results into one list. List order is the contract here, since an entry's position is
 * the index that the enums in ToneIndexes.h name. A control input also carries the index of the
 * parameter it modulates, so sockets and parameters must be edited together with those enums. The
 * builders share no state. Those that mark parameters do so last, once the list holds the slots
 * that the marks refer to.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/ToneIndexes.h"

#include <iterator>

namespace nodewharf
{
namespace
{
// R comes last, at input 3, behind both CV sockets, while its output sits right after L. Code that
// walks the sockets therefore cannot assume that L and R are neighbours and has to use
// multimodeFilterModule::Input.
ModuleDescriptor makeMultimodeFilter()
{
    ModuleDescriptor d;
    d.kind = kind::filter;
    d.id = "filter";
    d.name = "Multimode Filter";
    d.category = "Tone";
    d.description =
        "Stereo resonant tone shaping. RES adds a bipolar CV offset to Resonance. L feeds an unpatched R.";
    d.label = "VCF";
    d.colour = 0xFF9ED5B0;
    // The second argument of a control socket is a parameter slot, not a socket index: FREQ is
    // input 1 but modulates slot 0, and RES is input 2 but modulates slot 1.
    d.inputs = { spec::audio ("L"), spec::control ("FREQ", multimodeFilterModule::cutoff),
                 spec::control ("RES", multimodeFilterModule::resonance), spec::audio ("R") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // The mode order is stored in patches: it does not group the modes by slope.
    d.parameters = { spec::value ("cutoff", "Cutoff", "Hz", 20.0f, 20000.0f, 2400.0f, true),
                     spec::value ("resonance", "Resonance", "%", 0.0f, 1.0f, 0.28f),
                     spec::choice ("mode", "Mode", 0.0f,
                                   { "LOW PASS 12", "BAND PASS 12", "HIGH PASS 12", "LOW PASS 24",
                                     "HIGH PASS 24", "BAND PASS 24", "NOTCH 12", "NOTCH 24",
                                     "FORMANT FILTER 1", "FORMANT FILTER 2" }) };
    return d;
}

// The two spread CVs modulate separate slots, 2 and 3, so each side moves on its own, whereas FREQ
// moves the one cutoff in slot 0 that both sides share.
ModuleDescriptor makeQuadPeakFilter()
{
    ModuleDescriptor d;
    d.kind = kind::quadPeakFilter;
    d.id = "quad-peak-filter";
    d.name = "Quad Peak Filter";
    d.category = "Tone";
    d.description =
        "Four resonant peaks across stereo. FREQ modulates shared Cutoff. SP L and SP R modulate Spread "
        "per side. Resonance and Drive have panel controls.";
    d.label = "QUAD";
    d.colour = 0xFF8ED7D4;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("FREQ", quadPeakFilterModule::cutoff),
                 spec::control ("SP L", quadPeakFilterModule::spreadL),
                 spec::control ("SP R", quadPeakFilterModule::spreadR) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Parameters with the unit "%" hold fractions, so 0.65 and not 65 is the resonance default.
    // The default of a choice is a zero-based position in its labels: Mode starts at 1, which is
    // "Band-pass".
    d.parameters = { spec::value ("cutoff", "Cutoff", "Hz", 20.0f, 18000.0f, 1100.0f, true),
                     spec::value ("resonance", "Resonance", "%", 0.0f, 1.0f, 0.65f),
                     spec::value ("spreadL", "Spread L", "%", 0.0f, 1.0f, 0.28f),
                     spec::value ("spreadR", "Spread R", "%", 0.0f, 1.0f, 0.64f),
                     spec::choice ("mode", "Mode", 1.0f, { "Low-pass", "Band-pass", "High-pass", "Notch" }),
                     spec::value ("drive", "Drive", "%", 0.0f, 1.0f, 0.12f) };
    return d;
}

// PING is a gate socket and names no parameter; PITCH and FB modulate slots 0 and 1. Damping,
// polarity, mix and drive have no CV socket.
ModuleDescriptor makeCombResonator()
{
    ModuleDescriptor d;
    d.kind = kind::combResonator;
    d.id = "comb-resonator";
    d.name = "Comb Resonator";
    d.category = "Tone";
    d.description = "Stereo pitched feedback comb: metallic filtering, damped strings and sequencer pings.";
    d.label = "COMB";
    d.colour = 0xFFD8B3ED;
    d.inputs = { spec::audio ("L"), spec::control ("PITCH", combResonatorModule::frequency),
                 spec::control ("FB", combResonatorModule::feedback), spec::gate ("PING"),
                 spec::audio ("R") };
    // The endings " L" and " R" are more than labels: stereoPartnerPort pairs sockets by them.
    // "WET L" at index 1 leads to "WET R" at index 3, and plain "L" at 0 to "R" at 2, so a renamed
    // socket could lose its partner.
    d.outputs = { spec::audio ("L"), spec::audio ("WET L"), spec::audio ("R"), spec::audio ("WET R") };
    // The feedback range ends at 0.98 because a feedback comb rings down only while its loop gain
    // stays below 1.
    d.parameters = { spec::value ("frequency", "Spacing", "Hz", 20.0f, 2000.0f, 220.0f, true),
                     spec::value ("feedback", "Feedback", "%", 0.0f, 0.98f, 0.82f),
                     spec::value ("damping", "Damping", "Hz", 200.0f, 18000.0f, 4500.0f, true),
                     spec::choice ("polarity", "Polarity", 0.0f, { "Positive", "Negative" }),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.7f),
                     spec::value ("drive", "Drive", "%", 0.0f, 1.0f, 0.08f) };
    // Both marks address polarity by its slot, 3, so they have to follow the assignment of
    // d.parameters.
    markParameters (d, parameterFace::notSwitch, { combResonatorModule::polarity });
    markParameters (d, parameterFace::segmented, { combResonatorModule::polarity });
    return d;
}

// Both filter responses leave at once on their own sockets, so there is no mode parameter to
// choose between them.
ModuleDescriptor makeIronFilter()
{
    ModuleDescriptor d;
    d.kind = kind::ironFilter;
    d.id = "iron-filter";
    d.name = "Iron VCF";
    d.category = "Tone";
    d.description = "Stereo Soviet-inspired two-pole low/band-pass filter with drive, asymmetry and unstable "
                    "resonance.";
    d.label = "IRON";
    d.colour = 0xFFB8B896;
    // The socket labelled FM modulates the cutoff, slot 0. The three CVs at inputs 1 to 3 map to
    // slots 0 to 2 in the same order, and PING at input 4 has no slot.
    d.inputs = { spec::audio ("L"),
                 spec::control ("FM", ironFilterModule::cutoff),
                 spec::control ("RES", ironFilterModule::resonance),
                 spec::control ("DRIVE", ironFilterModule::drive),
                 spec::gate ("PING"),
                 spec::audio ("R") };
    d.outputs = { spec::audio ("LP L"), spec::audio ("BP L"), spec::audio ("LP R"), spec::audio ("BP R") };
    // Asymmetry is bipolar, -1 to 1 around 0, unlike the other fractions here. Its id is "bias",
    // which is also the enum name, so a search for the panel name does not find the code that uses
    // it.
    d.parameters = { spec::value ("cutoff", "Cutoff", "Hz", 20.0f, 18000.0f, 1200.0f, true),
                     spec::value ("resonance", "Resonance", "%", 0.0f, 1.0f, 0.45f),
                     spec::value ("drive", "Drive", "%", 0.0f, 1.0f, 0.25f),
                     spec::value ("instability", "Instability", "%", 0.0f, 1.0f, 0.3f),
                     spec::value ("bias", "Asymmetry", "%", -1.0f, 1.0f, 0.1f),
                     spec::value ("level", "Level", "dB", -24.0f, 6.0f, -3.0f) };
    return d;
}

// Each parameter has its own CV. Because L and R take inputs 0 and 1, a CV's input index is its
// slot plus 2: DRIVE is input 4 and modulates slot 2.
ModuleDescriptor makeLadderFilter()
{
    ModuleDescriptor d;
    d.kind = kind::ladderFilter;
    d.id = "ladder-filter";
    d.name = "Ladder Filter";
    d.category = "Tone";
    d.description =
        "Stereo four-pole transistor-style low-pass with drive and self-oscillating resonance. L feeds "
        "both channels when R is unpatched.";
    d.label = "LADDER";
    d.colour = 0xFFE9BB81;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("FREQ", ladderFilterModule::cutoff),
                 spec::control ("RES", ladderFilterModule::resonance),
                 spec::control ("DRIVE", ladderFilterModule::drive) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::value ("cutoff", "Cutoff", "Hz", 20.0f, 20000.0f, 1200.0f, true),
                     spec::value ("resonance", "Resonance", "%", 0.0f, 1.0f, 0.35f),
                     spec::value ("drive", "Drive", "%", 0.0f, 1.0f, 0.15f) };
    return d;
}

// Supplies three responses per side together, so the only choice is the slope, which by its name
// concerns the low-pass and band-pass outputs.
ModuleDescriptor makeWakeFilter()
{
    ModuleDescriptor d;
    d.kind = kind::wakeFilter;
    d.id = "wake-filter";
    d.name = "Drops VCF";
    d.category = "Tone";
    d.description =
        "Stereo resonant filter with drive, simultaneous low-pass, band-pass and high-pass outputs, "
        "and a low-pass VCA. L feeds an unpatched R.";
    d.label = "DROPS";
    d.colour = 0xFF83CFC8;
    // PITCH and FM both name the cutoff slot, so a parameter index alone does not identify one
    // socket. Code that has to tell them apart must go by input index, 1 or 2, as the Display enum
    // does with pitchShown and fmShown.
    d.inputs = { spec::audio ("L"),
                 spec::control ("PITCH", wakeFilterModule::cutoff),
                 spec::control ("FM", wakeFilterModule::cutoff),
                 spec::control ("RES", wakeFilterModule::resonance),
                 spec::control ("LEVEL", wakeFilterModule::level),
                 spec::audio ("R") };
    // The sides are grouped, not interleaved: a response on the right is three sockets after the
    // same one on the left, as with "BP L" at 1 and "BP R" at 4.
    d.outputs = { spec::audio ("LP L"), spec::audio ("BP L"), spec::audio ("HP L"),
                  spec::audio ("LP R"), spec::audio ("BP R"), spec::audio ("HP R") };
    // Drive is a factor from 1 to 5, so its low end of 1 leaves a multiplied signal unchanged; 0
    // lies outside its range. Slope starts at position 1, "4 Pole".
    d.parameters = { spec::value ("cutoff", "Cutoff", "Hz", 20.0f, 20000.0f, 1200.0f, true),
                     spec::value ("resonance", "Resonance", "%", 0.0f, 1.0f, 0.26f),
                     spec::value ("drive", "Drive", "x", 1.0f, 5.0f, 1.0f),
                     spec::value ("fmAmount", "FM Amount", "%", -1.0f, 1.0f, 0.25f),
                     spec::value ("level", "LP Level", "%", 0.0f, 1.0f, 1.0f),
                     spec::choice ("slope", "LP / BP Slope", 1.0f, { "2 Pole", "4 Pole" }) };
    return d;
}

// POS, FREQ and MIX sit at inputs 2 to 4 and modulate slots 0 to 2, so all three parameters can be
// moved by CV.
ModuleDescriptor makeWavetableFilter()
{
    ModuleDescriptor d;
    d.kind = kind::wavetableFilter;
    d.id = "wavetable-filter";
    d.name = "Wavetable Filter";
    d.category = "Tone";
    d.description =
        "Shape stereo audio with the harmonic spectrum of a wavetable. POS scans frames and MIX blends "
        "in the filtered signal. A FREQ input of +1 shifts the response up one octave. L feeds an "
        "unpatched R.";
    d.label = "WT FLT";
    d.colour = 0xFFA6CDDC;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("POS", wavetableFilterModule::position),
                 spec::control ("FREQ", wavetableFilterModule::frequency),
                 spec::control ("MIX", wavetableFilterModule::mix) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Mix starts at 1, the top of its range.
    d.parameters = { spec::value ("position", "Position", "%", 0.0f, 1.0f, 0.4f),
                     spec::value ("frequency", "Frequency", "Hz", 40.0f, 16000.0f, 1200.0f, true),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 1.0f) };
    return d;
}

// TIME and COEFF at inputs 2 and 3 modulate slots 0 and 1, which are all the parameters there are.
ModuleDescriptor makeAllPassFilter()
{
    ModuleDescriptor d;
    d.kind = kind::allPassFilter;
    d.id = "all-pass-filter";
    d.name = "All-Pass Filter";
    d.category = "Tone";
    d.description =
        "Stereo delay-based all-pass stage for reverb diffusion. Time sets the delay and Coefficient "
        "sets the polarity and strength of the phase shift. Steady settings preserve frequency "
        "magnitude. A TIME input of +1 doubles the delay, and a lone L input feeds both channels.";
    d.label = "ALLPASS";
    d.colour = 0xFFAAC7E7;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("TIME", allPassFilterModule::time),
                 spec::control ("COEFF", allPassFilterModule::coefficient) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Time is held in seconds: 0.00025 to 0.1 is 0.25 ms to 100 ms, with 7 ms as the default. The
    // coefficient stops at 0.9 either way because a recirculating all-pass decays only while its
    // magnitude is below 1.
    d.parameters = { spec::value ("time", "Time", "s", 0.00025f, 0.1f, 0.007f, true),
                     spec::value ("coefficient", "Coefficient", "%", -0.9f, 0.9f, 0.6f) };
    return d;
}

// The parameter list is generated from the band table, and the module has audio sockets only, so
// no band can be moved by CV.
ModuleDescriptor makeGraphicEq()
{
    ModuleDescriptor d;
    d.kind = kind::graphicEq;
    d.id = "graphic-eq";
    d.name = "10-Band EQ";
    d.category = "Tone";
    d.description =
        "Stereo equalizer with ten bands from 31.5 Hz to 16 kHz. Set each band's gain and Q in Graph "
        "or Sliders view. The graph shows live input and output spectra. A lone L input feeds both "
        "channels.";
    d.label = "EQ";
    d.colour = 0xFFA8D4C2;
    d.inputs = { spec::audio ("L"), spec::audio ("R") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };

    // Must hold exactly graphicEqModule::bandCount frequencies. The loops below count the labels,
    // but qParam adds the constant 10, so with nine entries the Qs would start at slot 9 while
    // qParam (0) still pointed to 10.
    const float bandHz[] = { 31.5f,   63.0f,   125.0f,  250.0f,  500.0f,
                             1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f };
    juce::StringArray labels;
    // The switch to kHz happens at exactly 1000: 500 stays "Hz", while 1000 is not below the limit
    // and is divided down to 1 with "kHz".
    for (auto hz : bandHz)
        labels.add (hz < 1000.0f ? ui::formatCompactNumber (hz) + " Hz"
                                 : ui::formatCompactNumber (hz / 1000.0f) + " kHz");

    // All ten gains first, then all ten Qs: value slots are addressed by index.
    for (int band = 0; band < labels.size(); ++band)
        d.parameters.push_back (
            spec::value ("gain" + juce::String (band + 1), labels[band], "dB", -24.0f, 24.0f, 0.0f));
    // Ids count from 1 but slots from 0, so "gain10" is slot 9 and "q1" is slot 10. The default Q
    // is the square root of 2, which is the Q of a band one octave wide, and the centres above lie
    // about an octave apart.
    for (int band = 0; band < labels.size(); ++band)
        d.parameters.push_back (spec::value ("q" + juce::String (band + 1), labels[band] + " Q", "", 0.25f,
                                             12.0f, 1.4142135f, true));
    // Slot 10 is the first Q, so this call has to come after both loops have filled the list.
    markParametersFrom (d, parameterFace::noCaption, graphicEqModule::qParam (0));
    return d;
}

// Parameters and CV sockets are pushed in step, three of each per band, so that bandParam and
// bandCv can find them by arithmetic.
ModuleDescriptor makeParametricEq()
{
    ModuleDescriptor d;
    d.kind = kind::parametricEq;
    d.id = "parametric-eq";
    d.name = "4-Band Parametric EQ";
    d.category = "Tone";
    d.description =
        "Stereo EQ with four sweepable bell bands and dedicated Frequency, Gain and Q CV inputs on "
        "each band. A +1 CV doubles Frequency or Q, or adds 12 dB to Gain. A lone L input feeds both "
        "channels.";
    d.label = "PEQ";
    d.colour = 0xFFB0BDE7;
    d.inputs = { spec::audio ("L"), spec::audio ("R") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };

    using namespace parametricEqModule;
    // A larger bandCount needs more values here. C++ fills missing array elements with 0, and 0 Hz
    // lies below the parameter's minimum of 20 Hz.
    const float defaultHz[bandCount] = { 120.0f, 500.0f, 2200.0f, 10000.0f };
    for (int band = 0; band < bandCount; ++band)
    {
        const auto number = juce::String (band + 1);
        // Frequency, gain, Q must be pushed in the order of BandValue, since bandParam computes 3
        // * band + value. The gain of the third band, index 2, is 3 * 2 + 1 = slot 7.
        d.parameters.push_back (spec::value ("frequency" + number, "Band " + number + " Frequency", "Hz",
                                             20.0f, 20000.0f, defaultHz[band], true));
        d.parameters.push_back (
            spec::value ("gain" + number, "Band " + number + " Gain", "dB", -24.0f, 24.0f, 0.0f));
        d.parameters.push_back (
            spec::value ("q" + number, "Band " + number + " Q", "", 0.1f, 10.0f, 1.0f, true));

        // These follow the two audio inputs assigned above, which is why bandCv starts at 2. The
        // GAIN socket of the third band is 2 + 3 * 2 + 1 = input 9.
        d.inputs.push_back (spec::control (number + " FREQ", bandParam (band, bandFrequency)));
        d.inputs.push_back (spec::control (number + " GAIN", bandParam (band, bandGain)));
        d.inputs.push_back (spec::control (number + " Q", bandParam (band, bandQ)));
    }
    // The bypass switches need a loop of their own to land in slots 12 to 15. Pushed in the loop
    // above, the first one would take slot 3 and shift every value of the later bands.
    for (int band = 0; band < bandCount; ++band)
    {
        const auto number = juce::String (band + 1);
        d.parameters.push_back (
            spec::choice ("bypass" + number, "Band " + number + " Bypass", 0.0f, { "Active", "Bypassed" }));
    }
    // bypassParam (0) is 12, the slot after the last band value, so the marking starts at the
    // first bypass switch.
    markParametersFrom (d, parameterFace::noCaption, parametricEqModule::bypassParam (0));
    return d;
}

// One parameter carries two names: the panel and the socket say Cutoff, while the id and the enum
// say pivot.
ModuleDescriptor makeBrevo()
{
    ModuleDescriptor d;
    d.kind = kind::brevo;
    d.id = "brevo";
    d.name = "Brevo";
    d.category = "Tone";
    d.description =
        "Stereo tilt EQ based on Quillsound Brevo EQ. Positive Tilt brightens and negative Tilt darkens "
        "around the Cutoff. Choose Mix, Cut or Boost, and engage Soft Clip to round off output peaks. "
        "The graph shows the incoming spectrum. A +1 CV adds 12 dB to Tilt or raises Cutoff by an "
        "octave. A lone L input feeds both channels.";
    d.label = "BREVO";
    d.colour = 0xFFA4D3BF;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("TILT", brevoModule::tilt),
                 spec::control ("CUTOFF", brevoModule::pivot) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::value ("tilt", "Tilt", "dB", -24.0f, 24.0f, 0.0f),
                     spec::value ("pivot", "Cutoff", "Hz", 50.0f, 10000.0f, 1000.0f, true),
                     spec::choice ("shelf-type", "Type", 0.0f, { "Mix", "Cut", "Boost" }),
                     spec::choice ("soft-clip", "Soft Clip", 0.0f, { "Off", "On" }) };
    // Soft Clip is slot 3, the last one, so it exists only after the list above has been assigned.
    markParameters (d, parameterFace::noCaption, { brevoModule::softClip });
    return d;
}
} // namespace

// The builders have internal linkage, so a descriptor reaches the catalogue only through this
// list, and a new builder has to be added here as well. Each call builds every descriptor afresh
// and the caller owns the vector.
std::vector<ModuleDescriptor> makeToneEntries()
{
    return { makeMultimodeFilter(), makeQuadPeakFilter(), makeCombResonator(),
             makeIronFilter(),      makeLadderFilter(),   makeWakeFilter(),
             makeWavetableFilter(), makeAllPassFilter(),  makeGraphicEq(),
             makeParametricEq(),    makeBrevo() };
}
} // namespace nodewharf
