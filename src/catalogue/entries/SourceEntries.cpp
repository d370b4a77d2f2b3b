/*
 * Builds the catalogue descriptors of the sound sources, from plain oscillators and noise to
 * sample, grain and wavetable players. Each maker returns a self-contained descriptor by value,
 * and the last function collects them in a vector. Within a maker the parameter list is filled
 * before any face marks, because the marks name parameters by slot. Control inputs may also name a
 * slot, the parameter they modulate, so the enumerators from SourceIndexes.h must agree with the
 * order of the lists here.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/SourceIndexes.h"

namespace nodewharf
{
namespace
{
ModuleDescriptor makeOscillator()
{
    ModuleDescriptor d;
    d.kind = kind::oscillator;
    d.id = "oscillator";
    d.name = "Oscillator";
    d.category = "Source";
    // Adjacent string literals join with nothing between them, so the space before the closing
    // quote keeps the words apart.
    d.description = "Four classic shapes with hard sync, audio-rate phase modulation, and pulse-width "
                    "modulation for the square wave.";
    d.label = "OSC";
    d.colour = 0xFFF2CE7C;
    // PITCH and FM both name Tune, so two sockets modulate one control. PWM names Width, the pulse
    // width itself, and not the separate parameter called PWM.
    d.inputs = { spec::control ("PITCH", oscillatorModule::tune),
                 spec::control ("FM", oscillatorModule::tune), spec::control ("PWM", oscillatorModule::width),
                 spec::audio ("SYNC"), spec::audio ("PM") };
    d.outputs = { spec::audio ("OUT") };
    // Wave starts at position 2, which is Saw, counting from 0. Fine adds at most 100 cents, one
    // semitone, to Tune, so the two knobs together reach 25 semitones either way. Width stays
    // within 5% and 95%, since a square wave at 0% or 100% would be a constant level with no
    // pitch.
    d.parameters = { spec::choice ("wave", "Wave", 2.0f, { "Sine", "Triangle", "Saw", "Square" }),
                     spec::value ("tune", "Tune", "st", -24.0f, 24.0f, 0.0f),
                     spec::value ("fine", "Fine", "ct", -100.0f, 100.0f, 0.0f),
                     spec::value ("width", "Width", "%", 0.05f, 0.95f, 0.5f),
                     spec::value ("pwm", "PWM", "%", 0.0f, 1.0f, 0.0f) };
    markParameters (d, parameterFace::segmented, { oscillatorModule::wave });
    return d;
}

ModuleDescriptor makeNoise()
{
    ModuleDescriptor d;
    d.kind = kind::noise;
    d.id = "noise";
    d.name = "Noise";
    d.category = "Source";
    d.description = "White, pink and brown noise with voltage-controlled output level.";
    d.label = "NSE";
    d.colour = 0xFFDCB78B;
    d.inputs = { spec::control ("LEVEL", noiseModule::level) };
    d.outputs = { spec::audio ("OUT") };
    d.parameters = { spec::choice ("colour", "Colour", 0.0f, { "White", "Pink", "Brown" }),
                     spec::value ("level", "Level", "%", 0.0f, 1.0f, 0.25f) };
    // Colour is given two face marks, each in its own call; both name the same slot.
    markParameters (d, parameterFace::namedSwitch, { noiseModule::colour });
    markParameters (d, parameterFace::segmented, { noiseModule::colour });
    return d;
}

ModuleDescriptor makeSamplePlayer()
{
    ModuleDescriptor d;
    d.kind = kind::samplePlayer;
    d.id = "sample-player";
    d.name = "Sample Player";
    d.category = "Source";
    d.description = "Load and trim mono or stereo audio, trigger one-shots or loops, and choose where "
                    "playback starts with POS.";
    d.label = "SMP";
    d.colour = 0xFFD6A7DC;
    // POS names no parameter, unlike PITCH, although it affects where playback starts: it is not
    // tied to the Start control.
    d.inputs = { spec::gate ("TRIG"), spec::control ("PITCH", samplePlayerModule::tune),
                 spec::control ("POS") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // The defaults play the whole sample, from 0 to 1. Start ends at 0.99, so with End left at 1
    // at least a hundredth of the sample remains to be played.
    d.parameters = { spec::value ("tune", "Tune", "st", -24.0f, 24.0f, 0.0f),
                     spec::value ("level", "Level", "%", 0.0f, 1.0f, 0.8f),
                     spec::choice ("mode", "Playback", 0.0f, { "One-shot", "Loop" }),
                     spec::value ("start", "Start", "%", 0.0f, 0.99f, 0.0f),
                     spec::value ("end", "End", "%", 0.0f, 1.0f, 1.0f) };
    markParameters (d, parameterFace::notSwitch, { samplePlayerModule::mode });
    markParameters (d, parameterFace::segmented, { samplePlayerModule::mode });
    // Marks by first slot, beginning at Start and so leaving Tune, Level and Playback out. A
    // parameter placed before Start would need its own decision about being hidden.
    markParametersFrom (d, parameterFace::hidden, samplePlayerModule::start);
    return d;
}

ModuleDescriptor makeSimpleOscillator()
{
    ModuleDescriptor d;
    d.kind = kind::simpleOscillator;
    d.id = "simple-oscillator";
    d.name = "Simple Oscillator";
    d.category = "Source";
    d.description = "Sine, triangle, saw and square from one oscillator, with separate outputs, hard sync "
                    "and audio-rate phase modulation.";
    d.label = "VCO";
    d.colour = 0xFFEDC894;
    // There is no FM or PWM socket here, so SYNC and PM have lower indexes than in makeOscillator.
    // Socket numbers cannot be carried over between the two modules.
    d.inputs = { spec::control ("PITCH", simpleOscillatorModule::tune), spec::audio ("SYNC"),
                 spec::audio ("PM") };
    // The four shapes have the same order as the Wave options of makeOscillator, but as sockets
    // that sound side by side. That is why this entry has no wave choice.
    d.outputs = { spec::audio ("SIN"), spec::audio ("TRI"), spec::audio ("SAW"), spec::audio ("SQR") };
    d.parameters = { spec::value ("tune", "Tune", "st", -24.0f, 24.0f, 0.0f),
                     spec::value ("fine", "Fine", "ct", -100.0f, 100.0f, 0.0f) };
    return d;
}

ModuleDescriptor makeGranularOscillator()
{
    ModuleDescriptor d;
    d.kind = kind::granularOscillator;
    d.id = "granular-oscillator";
    d.name = "Granular Oscillator";
    d.category = "Source";
    d.description = "Play overlapping grains from a built-in sine or a loaded sample. Shape the cloud with "
                    "timing jitter, position scatter and stereo spread.";
    d.label = "GRN";
    d.colour = 0xFFA9D6CA;
    // GATE is the one input without a parameter. The other four name theirs through the enum, so
    // the sockets need not follow the order of the parameters: PITCH is first here, while Tune is
    // sixth in the list below.
    d.inputs = { spec::control ("PITCH", granularOscillatorModule::tune), spec::gate ("GATE"),
                 spec::control ("POS", granularOscillatorModule::position),
                 spec::control ("SIZE", granularOscillatorModule::size),
                 spec::control ("DENS", granularOscillatorModule::density) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Size is held in milliseconds and Density in grains per second, so their product gives the
    // average overlap: 65 ms at 32 Hz is 0.065 * 32, about 2 grains at once. At both maxima it is
    // 0.2 * 100, or 20 grains; at both minima grains are 1 s apart and 5 ms long, which leaves
    // mostly silence.
    d.parameters = { spec::value ("position", "Position", "%", 0.0f, 1.0f, 0.5f),
                     spec::value ("size", "Size", "ms", 5.0f, 200.0f, 65.0f, true),
                     spec::value ("density", "Density", "Hz", 1.0f, 100.0f, 32.0f, true),
                     spec::value ("jitter", "Jitter", "%", 0.0f, 1.0f, 0.35f),
                     spec::value ("scatter", "Scatter", "%", 0.0f, 1.0f, 0.18f),
                     spec::value ("tune", "Tune", "st", -24.0f, 24.0f, 0.0f),
                     spec::value ("spread", "Spread", "%", 0.0f, 1.0f, 0.55f),
                     spec::value ("level", "Level", "%", 0.0f, 1.0f, 0.6f) };
    return d;
}

ModuleDescriptor makeWavetableOscillator()
{
    ModuleDescriptor d;
    d.kind = kind::wavetableOscillator;
    d.id = "wavetable-oscillator";
    d.name = "Wavetable Oscillator";
    d.category = "Source";
    d.description = "Morph between single-cycle waves. Choose a built-in table or import WAV or WT, then "
                    "modulate Position or phase.";
    d.label = "WT";
    d.colour = 0xFFDDB2DF;
    // POS sits between PITCH and FM, so FM is socket 2 here and socket 1 in makeOscillator. Both
    // PITCH and FM modulate Tune.
    d.inputs = { spec::control ("PITCH", wavetableOscillatorModule::tune),
                 spec::control ("POS", wavetableOscillatorModule::position),
                 spec::control ("FM", wavetableOscillatorModule::tune), spec::audio ("SYNC"),
                 spec::audio ("PM") };
    d.outputs = { spec::audio ("OUT") };
    d.parameters = { spec::value ("position", "Position", "%", 0.0f, 1.0f, 0.0f),
                     spec::value ("tune", "Tune", "st", -24.0f, 24.0f, 0.0f),
                     spec::value ("fine", "Fine", "ct", -100.0f, 100.0f, 0.0f) };
    return d;
}

ModuleDescriptor makeComplexOscillator()
{
    ModuleDescriptor d;
    d.kind = kind::complexOscillator;
    d.id = "complex-oscillator";
    d.name = "Complex Oscillator";
    d.category = "Source";
    d.description = "Dual oscillator with wavefolding, harmonic morphing, phase modulation and internal FM, "
                    "fold modulation and AM.";
    d.label = "CXO";
    d.colour = 0xFFEDB48D;
    // FM is an audio socket that names no parameter, whereas the FM of the oscillator and the
    // wavetable oscillator is a control input on Tune. MOD P modulates the tuning of the second
    // oscillator, apart from PITCH.
    d.inputs = { spec::control ("PITCH", complexOscillatorModule::tune),
                 spec::control ("MOD P", complexOscillatorModule::modTune),
                 spec::audio ("FM"),
                 spec::control ("FOLD", complexOscillatorModule::timbre),
                 spec::control ("SYM", complexOscillatorModule::symmetry),
                 spec::control ("ORDER", complexOscillatorModule::order),
                 spec::control ("INDEX", complexOscillatorModule::index),
                 spec::audio ("SYNC"),
                 spec::audio ("PM") };
    // CV MOD is a control output, unlike the four audio outputs before it.
    d.outputs = { spec::audio ("OUT"), spec::audio ("SIN"), spec::audio ("SQR"), spec::audio ("MOD"),
                  spec::control ("CV MOD") };
    // Ids and labels differ in places: timbre is shown as Fold and timbreDepth as Fold Mod. Mod
    // Tune starts at -12 semitones, an octave down, which is half the frequency; the limit of 48
    // semitones is four octaves, a factor of 16. Of the three internal depths, Fold Mod alone
    // starts above zero, so FM and AM add nothing until they are raised. Ext FM is bipolar, and a
    // negative setting inverts the incoming signal.
    d.parameters = { spec::value ("tune", "Tune", "st", -48.0f, 48.0f, 0.0f),
                     spec::value ("timbre", "Fold", "%", 0.0f, 1.0f, 0.28f),
                     spec::value ("symmetry", "Symmetry", "%", -1.0f, 1.0f, 0.0f),
                     spec::value ("order", "Order", "%", 0.0f, 1.0f, 0.2f),
                     spec::value ("modTune", "Mod Tune", "st", -48.0f, 48.0f, -12.0f),
                     spec::choice ("modWave", "Mod Wave", 0.0f, { "Triangle", "Saw", "Square", "Sine" }),
                     spec::choice ("range", "Mod Range", 0.0f, { "Audio", "Low", "Ratio Lock" }),
                     spec::value ("index", "Mod Index", "%", 0.0f, 1.0f, 0.25f),
                     spec::value ("fmDepth", "FM Depth", "%", 0.0f, 1.0f, 0.0f),
                     spec::value ("timbreDepth", "Fold Mod", "%", 0.0f, 1.0f, 0.35f),
                     spec::value ("amDepth", "AM Depth", "%", 0.0f, 1.0f, 0.0f),
                     spec::value ("externalFm", "Ext FM", "%", -1.0f, 1.0f, 1.0f) };
    // Range and Mod Wave are both choices but get different marks, so each needs its own call.
    markParameters (d, parameterFace::namedSwitch, { complexOscillatorModule::range });
    markParameters (d, parameterFace::segmented, { complexOscillatorModule::modWave });
    return d;
}
} // namespace

// Gathers the makers, which nothing outside this file can call by name. The vector keeps the order
// written here, read row by row, and a new source must be added to the list to appear in the
// catalogue.
std::vector<ModuleDescriptor> makeSourceEntries()
{
    return { makeOscillator(),         makeNoise(),
             makeSamplePlayer(),       makeSimpleOscillator(),
             makeGranularOscillator(), makeWavetableOscillator(),
             makeComplexOscillator() };
}
} // namespace nodewharf
