/*
 * Builds the catalogue descriptors of eleven effects: identity, face label and colour, sockets and
 * parameters, with no signal processing. Builders private to this source file each fill a local
 * ModuleDescriptor and return it by value, and makeEffectEntries gathers the results in one
 * vector. The link to the enums of EffectIndexes.h is by position: inputs, outputs and parameters
 * stand in the order of Input, Output and Param, so a reordered list still compiles but changes
 * what a stored slot means. The builders share no state; within one, the face marks follow the
 * parameter list they index.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/EffectIndexes.h"

namespace nodewharf
{
namespace
{
// Drive and Fold are the two settings with a CV socket; Tone, Mix, Shape and Level are set on the
// face alone.
ModuleDescriptor makeWaveshaper()
{
    ModuleDescriptor d;
    d.kind = kind::waveshaper;
    d.id = "waveshaper";
    d.name = "Waveshaper";
    d.category = "Effects";
    d.description = "Fennick's antialiased saturation and sine folding, with asymmetric harmonics.";
    d.label = "SHAPE";
    d.colour = 0xFFEDA889;
    // The second argument of spec::control is the Param slot that the socket modulates, not a
    // socket index. DRIVE is socket 2 (driveCv) but names slot 0 (drive), and FOLD is socket 3 for
    // slot 1. Passing driveCv here would point at slot 2, which is Tone.
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("DRIVE", waveshaperModule::drive),
                 spec::control ("FOLD", waveshaperModule::fold) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // The three numbers of spec::value are minimum, maximum and default. A "%" setting is held as
    // a fraction, so 0.58 is 58 %. Level is in decibels: -24 dB is a gain of about 0.063, 6 dB
    // about 2 and the default -3 dB about 0.71. The number in spec::choice is the index of the
    // default name, here 0 for "Symmetric".
    d.parameters = { spec::value ("drive", "Drive", "%", 0.0f, 1.0f, 0.58f),
                     spec::value ("fold", "Fold", "%", 0.0f, 1.0f, 0.36f),
                     spec::value ("tone", "Tone", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.54f),
                     spec::choice ("asymmetric", "Shape", 0.0f, { "Symmetric", "Asymmetric" }),
                     spec::value ("level", "Level", "dB", -24.0f, 6.0f, -3.0f) };
    return d;
}

ModuleDescriptor makePhaser()
{
    ModuleDescriptor d;
    d.kind = kind::phaser;
    d.id = "phaser";
    d.name = "Phaser";
    d.category = "Effects";
    d.description = "Stereo phaser with one to sixteen staggered all-pass stages and soft-saturating bipolar "
                    "feedback.";
    d.label = "PHASE";
    d.colour = 0xFF9FB6EB;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("RATE", phaserModule::rate),
                 spec::control ("DEPTH", phaserModule::depth), spec::control ("FB", phaserModule::feedback) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // The trailing true makes the control logarithmic. On a linear one from 0.001 to 32 Hz, the
    // default 0.4 Hz would sit at about 1.2 % of the travel. Feedback is signed, so none is at the
    // middle of its range and not at the minimum. Sync and division are slots 6 and 7; while
    // synced, display value 2 (rateShown) carries the division index instead of Hz.
    d.parameters = { spec::value ("rate", "Rate", "Hz", 0.001f, 32.0f, 0.4f, true),
                     spec::value ("depth", "Depth", "%", 0.0f, 1.0f, 0.75f),
                     spec::value ("feedback", "Feedback", "%", -1.0f, 1.0f, 0.25f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.5f),
                     spec::stepped ("stages", "Stages", "", 1.0f, 16.0f, 8.0f),
                     spec::value ("level", "Level", "dB", -24.0f, 6.0f, -3.0f),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (3, "Rate") };
    return d;
}

ModuleDescriptor makeDecimator()
{
    ModuleDescriptor d;
    d.kind = kind::decimator;
    d.id = "decimator";
    d.name = "Decimator";
    d.category = "Effects";
    d.description =
        "Clocked stereo sample holding, quantisation and jitter. From lo-fi grit to synced steps.";
    d.label = "BITS";
    d.colour = 0xFFE0BA8F;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("RATE", decimatorModule::rate),
                 spec::control ("BITS", decimatorModule::bits),
                 spec::control ("JITTER", decimatorModule::jitter) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // The rate spans more than six decades, hence the logarithmic control: on a linear one,
    // everything below 480 Hz would share the first 1 % of the travel.
    d.parameters = { spec::value ("rate", "Rate", "Hz", 0.02f, 48000.0f, 8000.0f, true),
                     spec::stepped ("bits", "Bits", "", 2.0f, 16.0f, 10.0f),
                     spec::value ("jitter", "Jitter", "%", 0.0f, 1.0f, 0.0f),
                     spec::value ("tone", "Tone", "%", 0.0f, 1.0f, 0.8f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("level", "Level", "dB", -24.0f, 6.0f, 0.0f),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (14, "Rate") };
    // Marks go by slot number, so the list must be filled first; assigning d.parameters afterwards
    // would replace the marked entries. Sync keeps slot 6 in the list even though it is marked
    // hidden. Division, slot 7, is not marked.
    markParameters (d, parameterFace::hidden, { decimatorModule::sync });
    return d;
}

ModuleDescriptor makeRingModulator()
{
    ModuleDescriptor d;
    d.kind = kind::ringModulator;
    d.id = "ring-modulator";
    d.name = "Ring Modulator";
    d.category = "Effects";
    d.description = "Stereo ring/AM modulation with an internal carrier or any patched audio source.";
    d.label = "RING";
    d.colour = 0xFFD7A0BD;
    // CARRIER is an audio socket and names no parameter. Its index, 4, lies outside the four
    // display values, so the face learns that it is patched through carrierPatchedReadout instead.
    // It is not the same thing as the Carrier choice in slot 2, which picks the waveform of the
    // internal carrier.
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("RATE", ringModulatorModule::rate),
                 spec::control ("BIAS", ringModulatorModule::bias), spec::audio ("CARRIER") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = { spec::value ("rate", "Rate", "Hz", 0.02f, 8000.0f, 120.0f, true),
                     spec::value ("bias", "Bias", "%", 0.0f, 1.0f, 0.0f),
                     spec::choice ("shape", "Carrier", 0.0f, { "Sine", "Triangle" }),
                     spec::value ("stereo", "Spread", "%", 0.0f, 1.0f, 0.25f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.7f),
                     spec::value ("level", "Level", "dB", -24.0f, 6.0f, 0.0f),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (8, "Rate") };
    // Both marks apply to the Carrier choice, which has just two names, Sine and Triangle: it is
    // to appear as segments, not as a switch.
    markParameters (d, parameterFace::notSwitch, { ringModulatorModule::shape });
    markParameters (d, parameterFace::segmented, { ringModulatorModule::shape });
    return d;
}

ModuleDescriptor makeFlanger()
{
    ModuleDescriptor d;
    d.kind = kind::flanger;
    d.id = "flanger";
    d.name = "Flanger";
    d.category = "Effects";
    d.description = "Stereo BBD flanger with depth, bipolar regeneration and tone.";
    d.label = "FLANGE";
    d.colour = 0xFFDFBE76;
    // The REGEN socket, the Regen control and the slot named feedback are one setting: socket 4
    // modulates slot 2.
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("RATE", flangerModule::rate),
                 spec::control ("DEPTH", flangerModule::depth),
                 spec::control ("REGEN", flangerModule::feedback) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Sync and division are slots 9 and 10 here, not 6 and 7 as in the phaser, decimator and ring
    // modulator, so code that handles them must use this module's own enum.
    d.parameters = { spec::value ("rate", "Rate", "Hz", 0.001f, 32.0f, 0.4f, true),
                     spec::value ("depth", "Depth", "%", 0.0f, 1.0f, 0.5f),
                     spec::value ("feedback", "Regen", "%", -1.0f, 1.0f, 0.25f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.5f),
                     spec::value ("center", "Centre", "%", 0.0f, 1.0f, 0.5f),
                     spec::value ("level", "Level", "dB", -24.0f, 6.0f, -3.0f),
                     spec::value ("width", "Width", "%", 0.0f, 1.0f, 0.5f),
                     spec::value ("tone", "Tone", "%", 0.0f, 1.0f, 0.5f),
                     spec::value ("curve", "Sweep", "%", 0.0f, 1.0f, 0.0f),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (3, "Rate") };
    // The hidden settings, slots 4, 6 and 8, still hold values and must stay in the list. Taking
    // out center, for example, would move level from slot 5 to 4 and shift everything after it in
    // stored patches.
    markParameters (d, parameterFace::hidden,
                    { flangerModule::center, flangerModule::width, flangerModule::curve });
    return d;
}

ModuleDescriptor makeDiode()
{
    ModuleDescriptor d;
    d.kind = kind::diode;
    d.id = "diode";
    d.name = "Diode";
    d.category = "Effects";
    d.description =
        "Stereo single-diode clipping with audio-rate Drive modulation and an adjustable RC cutoff.";
    d.label = "DIODE";
    d.colour = 0xFFE9AB77;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("DRIVE", diodeModule::drive) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Drive starts at 0 dB, unity gain, and reaches 24 dB, a gain of about 15.8; the default 6 dB
    // roughly doubles the level. The diode is stored as an index from 0 to 3, so reordering the
    // names would change the diode in existing patches.
    d.parameters = { spec::value ("drive", "Drive", "dB", 0.0f, 24.0f, 6.0f),
                     spec::choice ("diodeType", "Diode Type", 0.0f, { "1N4148", "1N4002", "1N34", "BAT54" }),
                     spec::value ("cutoff", "Cutoff", "Hz", 20.0f, 20000.0f, 19000.0f, true) };
    markParameters (d, parameterFace::namedSwitch, { diodeModule::diodeType });
    return d;
}

ModuleDescriptor makeChorus()
{
    ModuleDescriptor d;
    d.kind = kind::chorus;
    d.id = "chorus";
    d.name = "Chorus";
    d.category = "Effects";
    d.description =
        "Classic chorus with stereo BBD modulation, modes I, II and I+II, variable rate and analog "
        "noise.";
    d.label = "CHORUS";
    d.colour = 0xFFA8C7E9;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("RATE", chorusModule::rate),
                 spec::control ("MIX", chorusModule::mix) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Rate is a factor and not a frequency: 1 leaves the speed as it is, 0.1 gives a tenth of it
    // and 4 four times as much. Noise starts at 0.05, so some is present until it is turned down
    // to 0.
    d.parameters = { spec::value ("rate", "Rate", "x", 0.1f, 4.0f, 1.0f, true),
                     spec::choice ("mode", "Mode", 0.0f, { "I", "II", "I+II" }),
                     spec::choice ("model", "Model", 0.0f, { "J6", "J60" }),
                     spec::value ("noise", "Noise", "%", 0.0f, 1.0f, 0.05f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.5f) };
    markParameters (d, parameterFace::button, { chorusModule::mode, chorusModule::model });
    return d;
}

// Regen stops at 0.95 in both directions, whereas the phaser and flanger accept the full -1 to 1.
// Mix starts at 1, fully wet.
ModuleDescriptor makeFrequencyShifter()
{
    ModuleDescriptor d;
    d.kind = kind::frequencyShifter;
    d.id = "frequency-shifter";
    d.name = "Frequency Shifter";
    d.category = "Effects";
    d.description =
        "Stereo single-sideband frequency translation with bipolar regeneration. A SHIFT input of +1 "
        "adds 1 kHz. A lone L input feeds both channels.";
    d.label = "FREQ";
    d.colour = 0xFF83D9D0;
    // With the 1 kHz per unit given above, the default shift of 50 Hz becomes 1050 Hz at a SHIFT
    // input of +1 and -950 Hz at -1.
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("SHIFT", frequencyShifterModule::shift),
                 spec::control ("REGEN", frequencyShifterModule::feedback),
                 spec::control ("MIX", frequencyShifterModule::mix) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Logarithmic across zero: 0 Hz sits at the centre of the control, each side logarithmic.
    d.parameters = { spec::value ("shift", "Shift", "Hz", -5000.0f, 5000.0f, 50.0f, true),
                     spec::value ("feedback", "Regen", "%", -0.95f, 0.95f, 0.0f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 1.0f) };
    return d;
}

ModuleDescriptor makePitchShifter()
{
    ModuleDescriptor d;
    d.kind = kind::pitchShifter;
    d.id = "pitch-shifter";
    d.name = "Pitch Shifter";
    d.category = "Effects";
    d.description =
        "Stereo pitch transposition at constant duration. Live reports zero latency to the host. "
        "Balanced uses a shorter spectral window and adds about 24 ms. Quality uses a longer window "
        "to separate closely spaced notes and adds about 48 ms. Select Off to bypass formant "
        "processing, Track to shift formants with the pitch, or Preserve to retain their original "
        "position before applying Formant Shift. A TRANSPOSE input of +1 adds one octave. A FINE "
        "input of +1 adds 100 cents. A SHIFT input of +1 adds 12 semitones to Formant Shift.";
    d.label = "PITCH";
    d.colour = 0xFFA9B8F7;
    // The sockets do not follow the parameter order: MIX is socket 3 for slot 3, SHIFT socket 4
    // for slot 5 and FINE socket 5 for slot 1. SHIFT moves the formants; the pitch is moved by
    // TRANSPOSE and FINE.
    d.inputs = { spec::audio ("L"),
                 spec::audio ("R"),
                 spec::control ("TRANSPOSE", pitchShifterModule::transpose),
                 spec::control ("MIX", pitchShifterModule::mix),
                 spec::control ("SHIFT", pitchShifterModule::formantShift),
                 spec::control ("FINE", pitchShifterModule::fine) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // 100 cents make one semitone, so a Transpose of 7 with a Fine of 50 is 7.5 semitones, a
    // frequency ratio of about 1.54. Mode is stored as an index that does not rise with latency:
    // Live is 0, Quality 1 (about 48 ms) and Balanced 2 (about 24 ms).
    d.parameters = { spec::stepped ("transpose", "Transpose", "st", -24.0f, 24.0f, 0.0f),
                     spec::value ("fine", "Fine", "ct", -100.0f, 100.0f, 0.0f),
                     spec::choice ("formantMode", "Formants", 0.0f, { "Off", "Track", "Preserve" }),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 1.0f),
                     spec::choice ("mode", "Mode", 0.0f, { "Live", "Quality", "Balanced" }),
                     spec::value ("formantShift", "Formant Shift", "st", -12.0f, 12.0f, 0.0f) };
    markParameters (d, parameterFace::namedSwitch,
                    { pitchShifterModule::formantMode, pitchShifterModule::mode });
    return d;
}

ModuleDescriptor makeLimiter()
{
    ModuleDescriptor d;
    d.kind = kind::limiter;
    d.id = "limiter";
    d.name = "Limiter";
    d.category = "Effects";
    d.description =
        "Stereo-linked lookahead limiter with 8x intersample peak detection. Input drives the "
        "limiter, Ceiling sets the output limit and Release controls recovery. Patch it between the "
        "final mix and Audio Output. A lone L input feeds both channels.";
    d.label = "LIMIT";
    d.colour = 0xFFE6B781;
    // There are no control sockets, which is why limiterModule declares no Display values.
    d.inputs = { spec::audio ("L"), spec::audio ("R") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Ceiling ends at 0 dB, so the limit cannot be set above full scale. With Input at 12 dB, a
    // peak of -3 dB arrives at 9 dB, and holding it to the default ceiling of -1 dB takes 10 dB of
    // reduction.
    d.parameters = { spec::value ("input", "Input", "dB", -24.0f, 24.0f, 0.0f),
                     spec::value ("ceiling", "Ceiling", "dB", -24.0f, 0.0f, -1.0f),
                     spec::value ("release", "Release", "ms", 20.0f, 1000.0f, 120.0f, true) };
    return d;
}

// Tape is the one setting without a CV socket.
ModuleDescriptor makeCassette()
{
    ModuleDescriptor d;
    d.kind = kind::cassette;
    d.id = "cassette";
    d.name = "Cassette";
    d.category = "Effects";
    d.description =
        "Stereo cassette playback with pitch drift, flutter, tape saturation and hiss. Chrome is the "
        "cleanest. Ferric is darker and less stable. Worn adds deep pitch bends and dropouts. Wobble "
        "controls transport instability and Rate changes the speed of wow and flutter. At 1x, a RATE "
        "CV of -1 slows the wobble to 0.25x and +1 speeds it up to 4x. The other CV inputs add to "
        "their knob settings. A lone L input feeds both channels.";
    d.label = "TAPE";
    d.colour = 0xFFE2AD87;
    // Stored socket order; it does not follow the parameter order.
    d.inputs = { spec::audio ("L"),
                 spec::audio ("R"),
                 spec::control ("WOBBLE", cassetteModule::wobble),
                 spec::control ("MIX", cassetteModule::mix),
                 spec::control ("NOISE", cassetteModule::noise),
                 spec::control ("DRIVE", cassetteModule::drive),
                 spec::control ("RATE", cassetteModule::wobbleRate) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // The default tape is index 1, Ferric, not the first name. Rate is logarithmic from 0.25 to 4,
    // which puts 1x at the centre of the travel, since both halves span a factor of four; that
    // matches the reach of a RATE CV from -1 to +1.
    d.parameters = { spec::choice ("tape", "Tape", 1.0f, { "Chrome", "Ferric", "Worn" }),
                     spec::value ("wobble", "Wobble", "%", 0.0f, 1.0f, 0.6f),
                     spec::value ("drive", "Drive", "%", 0.0f, 1.0f, 0.2f),
                     spec::value ("noise", "Noise", "%", 0.0f, 1.0f, 0.25f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 1.0f),
                     spec::value ("wobbleRate", "Rate", "x", 0.25f, 4.0f, 1.0f, true) };
    markParameters (d, parameterFace::button, { cassetteModule::tape });
    markParameters (d, parameterFace::noCaption, { cassetteModule::tape });
    return d;
}
} // namespace

// The way out for the builders above: an effect whose builder is not listed here does not reach
// the caller. Every call builds fresh descriptors. The list runs by rising kind number, from 16
// for the waveshaper to 105 for the cassette.
std::vector<ModuleDescriptor> makeEffectEntries()
{
    return { makeWaveshaper(),   makePhaser(),  makeDecimator(), makeRingModulator(),
             makeFlanger(),      makeDiode(),   makeChorus(),    makeFrequencyShifter(),
             makePitchShifter(), makeLimiter(), makeCassette() };
}
} // namespace nodewharf
