/*
 * Builds fifteen presets in memory and returns them, with the one sample they need, as a bank.
 * Fourteen follow the same course through a PresetBuilder of their own: modules are added, then
 * cabled, given macros and laid out, and finish() turns the result into a document state. Each
 * add() gives back an id that the later calls use, so a module has to be added before anything
 * refers to it, and an id means nothing to another builder. The first preset instead dresses the
 * patch a new instrument starts with. Nothing is written to disk here, and the functions share
 * only two constants and a few small helpers.
 */
#include "assets/FactoryWavetables.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/DefaultPatches.h"
#include "factorybank/FactoryBank.h"

// The instrument's factory bank: "(Init)" and one or two sounds of each kind a musician reaches for. Each
// sound is written in the catalogue's names; its macros turn what a player would turn.

namespace nodewharf::factory
{
namespace
{
// What the one-note presets hand to finish(), where the chordal ones hand 4, 6 or 8.
constexpr int mono = 1;
// The bare file name stands in the preset and, behind "Keys/", in the bank's file list. Both uses
// must stay in step, because the preset looks for the sample in its own folder.
constexpr const char* tineSample = "Tine.wav";

// The path is relative to the bank's folder and has no extension: the writer appends ".qsp" and
// makes the folder before the slash, so "Basses/Round Bass" becomes Round Bass.qsp in Basses. The
// tags are one string of words parted by spaces.
FactoryPreset preset (const char* path, const char* tags, DocumentState state)
{
    // The state came in by value and is moved on, so a preset that passes the result of finish()
    // directly does not copy a whole patch here.
    return { path, std::move (state), { 0, tags, factoryAuthor } };
}

/** The amplitude end of a voice: the VCA its envelope opens, into the output at both sides. */
struct AmpStage
{
    // Module ids, not ports. The envelope is handed back beside the VCA because presets aim Decay
    // and Release macros at it and place it in their layout.
    int32_t vca, envelope;
};

// Adds both modules and the two cables between gate, envelope and VCA, and leaves the audio side
// open: the caller must cable a sound into the VCA and take its output onward, or the voice stays
// silent. The gate may come from any module with a gate output, as the step sequencer's does in
// the Clocked Sequence.
AmpStage ampStage (PresetBuilder& b, int32_t gateFrom, int gateOutput,
                   std::initializer_list<std::pair<int, float>> envelope)
{
    // The envelope's values are handed through as given; a parameter the caller leaves out keeps
    // what add() gives it.
    const auto env = b.add (kind::adsr, envelope);
    const auto vca = b.add (kind::vca);
    b.cable (gateFrom, gateOutput, env, adsrModule::gate);
    b.cable (env, adsrModule::envelope, vca, vcaModule::cv);
    // The VCA comes first here although the envelope was added first. Both are plain integers, so
    // a swapped pair would still compile and send the sound into the envelope.
    return { vca, env };
}

// A source with one output is heard on both sides when the caller passes that output twice, as the
// basses do with the VCA's left output; a stereo effect passes its two different outputs. Only the
// level is set on the output module.
int32_t stereoOutput (PresetBuilder& b, int32_t from, int leftOutput, int rightOutput, float levelDb)
{
    const auto out = b.add (kind::output, { { outputModule::level, levelDb } });
    b.cable (from, leftOutput, out, outputModule::left);
    b.cable (from, rightOutput, out, outputModule::right);
    return out;
}

// Works on a bare DocumentState, without a builder, so it adds no note, modules, cables or layout
// groups of its own.
FactoryPreset init()
{
    // The edition's own patch, so that the first start plays what a new patch plays; its macros get names.
    DocumentState state;
    // This replaces the whole patch, macros included, so the names below have to be written after
    // it.
    state.patch = makeDefaultInstrumentPatch();
    const char* names[] = { "Cutoff", "Resonance", "Echo Mix" };
    // Names are matched to macros by slot number alone: slot 0 gets "Cutoff", slot 2 "Echo Mix".
    // If the default patch puts its macros in another order, this list must follow, as nothing
    // here checks what a macro turns.
    for (int slot = 0; slot < (int) std::size (names); ++slot)
        state.patch.macros[(size_t) slot].name = names[slot];
    // Comes after the patch is in place, since the view is fitted to the state as it stands at
    // this call.
    fitFirstStartView (state);
    return preset ("(Init)", "init default starter", state);
}

// Two oscillators meet in a mixer, pass the ladder filter and then the VCA. Two envelopes start
// from the same gate, one moving the filter and one the loudness. The names without a prefix, such
// as cutoff, drive, left and freq, are the ladder filter's; the other modules' ports are spelled
// out in full so they can't be taken for these.
FactoryPreset roundBass()
{
    using namespace ladderFilterModule;
    PresetBuilder b;
    b.note (
        "Round Bass: a square and a sine under it through the ladder filter, its own envelope closing the "
        "filter on each note. Play it low and legato. Macros: Cutoff, Env Amount, Drive.");
    const auto midi = b.add (kind::midi);
    // Wave 3 is the square of the note above and wave 0, on the next oscillator, its sine.
    const auto osc = b.add (kind::oscillator, { { oscillatorModule::wave, 3.0f } });
    const auto sub = b.add (kind::oscillator, { { oscillatorModule::wave, 0.0f } });
    // Level parameter 0 belongs to the channel the square is cabled to and 1 to the sine's. The
    // pairing is made again by channelInput below, so a change of channel has to be made in both
    // places.
    const auto mix =
        b.add (kind::mixer, { { mixerModule::levelParam (0), 0.6f }, { mixerModule::levelParam (1), 0.5f } });
    // The low sustain of 0.15 is what closes the filter while a key is still held. The level of
    // 0.55 scales the whole movement and is what the Env Amount macro turns, so the shape in time
    // stays the same when the amount changes.
    const auto filterEnv = b.add (kind::adsr, { { adsrModule::attack, 0.002f },
                                                { adsrModule::decay, 0.35f },
                                                { adsrModule::sustain, 0.15f },
                                                { adsrModule::release, 0.2f },
                                                { adsrModule::level, 0.55f } });
    // The cutoff is the resting point that the envelope adds to through the freq input, which is
    // why it can be as low as 260 and still give a bright attack.
    const auto filter =
        b.add (kind::ladderFilter, { { cutoff, 260.0f }, { resonance, 0.3f }, { drive, 0.35f } });
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.003f },
                                 { adsrModule::decay, 0.3f },
                                 { adsrModule::sustain, 0.8f },
                                 { adsrModule::release, 0.12f } });
    // The VCA is fed on its left side only, so its left output goes to both speakers.
    const auto out = stereoOutput (b, amp.vca, vcaModule::leftOut, vcaModule::leftOut, -4.0f);

    b.cable (midi, midiInModule::note, osc, oscillatorModule::pitch);
    b.cable (midi, midiInModule::note, sub, oscillatorModule::pitch);
    // The filter envelope needs a gate cable of its own: ampStage cables only the loudness
    // envelope.
    b.cable (midi, midiInModule::gate, filterEnv, adsrModule::gate);
    b.cable (osc, oscillatorModule::out, mix, mixerModule::channelInput (0));
    b.cable (sub, oscillatorModule::out, mix, mixerModule::channelInput (1));
    b.cable (mix, mixerModule::out, filter, left);
    b.cable (filterEnv, adsrModule::envelope, filter, freq);
    b.cable (filter, leftOut, amp.vca, vcaModule::left);
    // A macro target is a module, one of its parameters and the two ends of the range the macro
    // covers. The value set when the module was added should lie inside it, as 260 lies between 80
    // and 2000.
    b.macro ("Cutoff", { { filter, cutoff, 80.0f, 2000.0f } });
    b.macro ("Env Amount", { { filterEnv, adsrModule::level, 0.0f, 1.0f } });
    b.macro ("Drive", { { filter, drive, 0.0f, 1.0f } });
    // Two groups of module ids in the order of the signal. The nine modules of this patch appear
    // once each, so a module added to the sound needs a place here too.
    b.arrange ({ { midi, osc, sub, mix }, { filterEnv, filter, amp.envelope, amp.vca, out } });
    return preset ("Basses/Round Bass", "bass mono analog warm legato", b.finish (mono));
}

// Here one oscillator module does the work of two: carrier and modulator sit inside it, so a
// single pitch cable keeps them together on each note.
FactoryPreset fmBass()
{
    using namespace complexOscillatorModule;
    PresetBuilder b;
    b.note ("FM Bass: the complex oscillator's modulator locked an octave above the carrier, folded and "
            "filtered. Macros: Fold, Mod Index, Cutoff.");
    const auto midi = b.add (kind::midi);
    // A modTune of 12 is the octave the note speaks of, in semitones. The timbre value is what the
    // Fold macro turns and index what Mod Index turns, so both start at about a third of their
    // range.
    const auto osc = b.add (kind::complexOscillator, { { timbre, 0.3f },
                                                       { modTune, 12.0f },
                                                       { modWave, 3.0f },
                                                       { range, 2.0f },
                                                       { index, 0.35f },
                                                       { fmDepth, 0.25f } });
    const auto filter = b.add (kind::filter, { { multimodeFilterModule::cutoff, 900.0f },
                                               { multimodeFilterModule::resonance, 0.2f },
                                               { multimodeFilterModule::mode, 3.0f } });
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.002f },
                                 { adsrModule::decay, 0.5f },
                                 { adsrModule::sustain, 0.6f },
                                 { adsrModule::release, 0.15f } });
    const auto out = stereoOutput (b, amp.vca, vcaModule::leftOut, vcaModule::leftOut, -2.0f);
    b.cable (midi, midiInModule::note, osc, pitch);
    // The output port is written with its namespace because the local variable out, the output
    // module, hides the plain name in this function.
    b.cable (osc, complexOscillatorModule::out, filter, multimodeFilterModule::left);
    b.cable (filter, multimodeFilterModule::leftOut, amp.vca, vcaModule::left);
    b.macro ("Fold", { { osc, timbre, 0.0f, 1.0f } });
    b.macro ("Mod Index", { { osc, index, 0.0f, 1.0f } });
    b.macro ("Cutoff", { { filter, multimodeFilterModule::cutoff, 150.0f, 5000.0f } });
    b.arrange ({ { midi, osc, filter }, { amp.envelope, amp.vca, out } });
    return preset ("Basses/FM Bass", "bass fm folded digital", b.finish (mono));
}

// The master sets the pitch that is heard and the slave the colour. Each cycle of the master
// restarts the slave, so bending the slave's frequency moves the harmonics while the played note
// stays where it is.
FactoryPreset syncLead()
{
    PresetBuilder b;
    b.note ("Sync Lead: a saw hard-synced to a square at the played pitch; the envelope sweeps the saw up "
            "across the harmonics. Glide slides between notes. Macros: Sync Sweep, Glide, Echo Mix.");
    const auto midi = b.add (kind::midi);
    // One slew stands between MIDI In and both oscillators, so they glide together. With a slew on
    // only one of them, their interval would drift during a slide.
    const auto glide = b.add (kind::slew, { { slewModule::time, 0.05f } });
    const auto master = b.add (kind::oscillator, { { oscillatorModule::wave, 3.0f } });
    // Starts 7 above the master, so the sync is already heard where the envelope has sunk to its
    // sustain.
    const auto slave = b.add (kind::oscillator, { { oscillatorModule::tune, 7.0f } });
    // This envelope goes to the slave's fm input and not to the master's, which would bend the
    // note itself. Its level is the depth of the sweep, turned by the Sync Sweep macro.
    const auto sweep = b.add (kind::adsr, { { adsrModule::attack, 0.01f },
                                            { adsrModule::decay, 0.6f },
                                            { adsrModule::sustain, 0.25f },
                                            { adsrModule::release, 0.3f },
                                            { adsrModule::level, 0.6f } });
    // Channel 0 is the synced saw at 0.6 and channel 1 the master at 0.25, which puts some of the
    // plain played pitch under the sweep.
    const auto mix = b.add (
        kind::mixer, { { mixerModule::levelParam (0), 0.6f }, { mixerModule::levelParam (1), 0.25f } });
    const auto filter = b.add (kind::filter, { { multimodeFilterModule::cutoff, 4200.0f },
                                               { multimodeFilterModule::resonance, 0.15f } });
    // Hard sync leaves the saw lopsided: a gentle high-pass keeps its offset out of the sound.
    const auto lowCut = b.add (kind::filter, { { multimodeFilterModule::cutoff, 40.0f },
                                               { multimodeFilterModule::resonance, 0.0f },
                                               { multimodeFilterModule::mode, 2.0f } });
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.005f },
                                 { adsrModule::decay, 0.2f },
                                 { adsrModule::sustain, 0.85f },
                                 { adsrModule::release, 0.25f } });
    const auto echo = b.add (kind::echo, { { tapeEchoModule::time, 0.33f },
                                           { tapeEchoModule::feedback, 0.3f },
                                           { tapeEchoModule::mix, 0.2f },
                                           { tapeEchoModule::flutter, 0.05f },
                                           { tapeEchoModule::feedbackCutoff, 5000.0f } });
    // The echo is fed on its left input alone but is heard from both of its outputs.
    const auto out = stereoOutput (b, echo, tapeEchoModule::leftOut, tapeEchoModule::rightOut, -3.0f);
    b.cable (midi, midiInModule::note, glide, slewModule::input);
    b.cable (glide, slewModule::out, master, oscillatorModule::pitch);
    b.cable (glide, slewModule::out, slave, oscillatorModule::pitch);
    // The direction matters: from the master's sound to the slave's sync input. Turned round, the
    // swept oscillator would set the pitch.
    b.cable (master, oscillatorModule::out, slave, oscillatorModule::sync);
    b.cable (midi, midiInModule::gate, sweep, adsrModule::gate);
    b.cable (sweep, adsrModule::envelope, slave, oscillatorModule::fm);
    b.cable (slave, oscillatorModule::out, mix, mixerModule::channelInput (0));
    b.cable (master, oscillatorModule::out, mix, mixerModule::channelInput (1));
    b.cable (mix, mixerModule::out, filter, multimodeFilterModule::left);
    // The low cut stands after the mixer and before the VCA, so the offset is gone before the
    // envelope opens and closes on it; an offset switched by a VCA is heard as a thump.
    b.cable (filter, multimodeFilterModule::leftOut, lowCut, multimodeFilterModule::left);
    b.cable (lowCut, multimodeFilterModule::leftOut, amp.vca, vcaModule::left);
    b.cable (amp.vca, vcaModule::leftOut, echo, tapeEchoModule::left);
    b.macro ("Sync Sweep", { { sweep, adsrModule::level, 0.0f, 1.0f } });
    b.macro ("Glide", { { glide, slewModule::time, 0.0f, 0.5f } });
    b.macro ("Echo Mix", { { echo, tapeEchoModule::mix, 0.0f, 0.6f } });
    b.arrange (
        { { midi, glide, master, slave, sweep }, { mix, filter, lowCut, amp.envelope, amp.vca, echo, out } });
    return preset ("Leads/Sync Lead", "lead mono sync glide bright", b.finish (mono));
}

// The voice is mono up to the VCA, and the width comes after it: the chorus makes two sides from
// one, and both go on into the hall. The order of effects therefore matters for the stereo
// picture.
FactoryPreset widePad()
{
    PresetBuilder b;
    b.note ("Wide Pad: two saws a few cents apart, a slow filter drift, chorus and a hall. Hold chords. "
            "Macros: Brightness, Motion, Space.");
    const auto midi = b.add (kind::midi);
    // The names left and right tell the two oscillators apart; both are mixed into one channel. At
    // -7 and +7 cents they stand 14 cents apart, which at 440 Hz makes them beat about 3.6 times a
    // second, and the beating quickens for higher notes. The opposite signs keep the middle of the
    // pair on the played pitch.
    const auto left = b.add (kind::oscillator, { { oscillatorModule::fine, -7.0f } });
    const auto right = b.add (kind::oscillator, { { oscillatorModule::fine, 7.0f } });
    // Two equal levels, 0.9 together: the beating is deepest when both saws are equally loud.
    const auto mix = b.add (
        kind::mixer, { { mixerModule::levelParam (0), 0.45f }, { mixerModule::levelParam (1), 0.45f } });
    // No cable from MIDI In resets this LFO, so the drift does not begin again with the keys. Its
    // depth is small beside the Motion macro's upper end of 0.5.
    const auto drift = b.add (kind::lfo, { { lfoModule::rate, 0.13f }, { lfoModule::depth, 0.12f } });
    const auto filter = b.add (kind::filter, { { multimodeFilterModule::cutoff, 1600.0f },
                                               { multimodeFilterModule::resonance, 0.15f } });
    // The long attack and release let chords overlap and melt into each other; short values would
    // show the edges of each note.
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.7f },
                                 { adsrModule::decay, 1.0f },
                                 { adsrModule::sustain, 0.8f },
                                 { adsrModule::release, 1.4f } });
    const auto chorus = b.add (kind::chorus, { { chorusModule::mode, 2.0f }, { chorusModule::mix, 0.5f } });
    const auto hall = b.add (kind::hallReverb, { { hallReverbModule::decay, 3.0f },
                                                 { hallReverbModule::mix, 0.3f },
                                                 { hallReverbModule::size, 0.7f } });
    const auto out = stereoOutput (b, hall, hallReverbModule::leftOut, hallReverbModule::rightOut, -4.0f);
    b.cable (midi, midiInModule::note, left, oscillatorModule::pitch);
    b.cable (midi, midiInModule::note, right, oscillatorModule::pitch);
    b.cable (left, oscillatorModule::out, mix, mixerModule::channelInput (0));
    b.cable (right, oscillatorModule::out, mix, mixerModule::channelInput (1));
    b.cable (mix, mixerModule::out, filter, multimodeFilterModule::left);
    b.cable (drift, lfoModule::mix, filter, multimodeFilterModule::freq);
    b.cable (filter, multimodeFilterModule::leftOut, amp.vca, vcaModule::left);
    b.cable (amp.vca, vcaModule::leftOut, chorus, chorusModule::left);
    // Both sides are cabled one by one. Without the second cable the right half of the chorus
    // would be lost before the reverb.
    b.cable (chorus, chorusModule::leftOut, hall, hallReverbModule::left);
    b.cable (chorus, chorusModule::rightOut, hall, hallReverbModule::right);
    b.macro ("Brightness", { { filter, multimodeFilterModule::cutoff, 300.0f, 7000.0f } });
    b.macro ("Motion", { { drift, lfoModule::depth, 0.0f, 0.5f } });
    b.macro ("Space", { { hall, hallReverbModule::mix, 0.0f, 0.7f } });
    b.arrange ({ { midi, left, right, mix, drift }, { filter, amp.envelope, amp.vca, chorus, hall, out } });
    return preset ("Pads/Wide Pad", "pad poly warm chorus hall", b.finish (6));
}

// The sound is stereo from its source, unlike the other voices here, so left and right are cabled
// separately through the VCA and the diffuser. Pitch, gate, leftOut and rightOut without a prefix
// are the grain oscillator's ports.
FactoryPreset grainCloud()
{
    using namespace granularOscillatorModule;
    PresetBuilder b;
    b.note (
        "Grain Cloud: sine grains at the played pitch, scattered and spread, into a diffuser. Hold a note "
        "and turn Density. Macros: Density, Scatter, Space.");
    const auto midi = b.add (kind::midi);
    // Scatter, spread and jitter keep the grains from lining up; density and scatter are the two
    // that macros turn.
    const auto grains = b.add (kind::granularOscillator, { { size, 90.0f },
                                                           { density, 30.0f },
                                                           { jitter, 0.4f },
                                                           { scatter, 0.3f },
                                                           { spread, 0.8f },
                                                           { level, 0.7f } });
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.4f },
                                 { adsrModule::decay, 0.8f },
                                 { adsrModule::sustain, 0.85f },
                                 { adsrModule::release, 1.2f } });
    const auto space =
        b.add (kind::diffuser, { { diffuserModule::decay, 2.5f }, { diffuserModule::mix, 0.35f } });
    const auto out = stereoOutput (b, space, diffuserModule::leftOut, diffuserModule::rightOut, -3.0f);
    b.cable (midi, midiInModule::note, grains, pitch);
    // The gate goes to the grains as well as to the loudness envelope that ampStage cabled; the
    // two cables serve different modules and neither replaces the other.
    b.cable (midi, midiInModule::gate, grains, gate);
    b.cable (grains, leftOut, amp.vca, vcaModule::left);
    // Without this cable and the matching one after the VCA, the spread of the grains would reach
    // the diffuser on one side only.
    b.cable (grains, rightOut, amp.vca, vcaModule::right);
    b.cable (amp.vca, vcaModule::leftOut, space, diffuserModule::left);
    b.cable (amp.vca, vcaModule::rightOut, space, diffuserModule::right);
    b.macro ("Density", { { grains, density, 4.0f, 90.0f } });
    b.macro ("Scatter", { { grains, scatter, 0.0f, 1.0f } });
    b.macro ("Space", { { space, diffuserModule::mix, 0.0f, 0.8f } });
    b.arrange ({ { midi, grains, amp.envelope, amp.vca }, { space, out } });
    return preset ("Textures/Grain Cloud", "texture granular cloud ambient", b.finish (4));
}

// Phase modulation built from plain modules: one sine passes a VCA and bends the phase of a
// second, and only the second is heard. Two envelopes run from each key, one for the depth of the
// bend and one for the loudness.
FactoryPreset electricTines()
{
    PresetBuilder b;
    b.note ("Electric Tines: a sine that bends the phase of another, the bend dying away fast like a struck "
            "tine, with a little chorus. Macros: Bell, Decay, Chorus.");
    const auto midi = b.add (kind::midi);
    // Tuned 12 up from the carrier, a whole-number ratio of 2 to 1, so the added partials stay in
    // tune with the note.
    const auto modulator =
        b.add (kind::oscillator, { { oscillatorModule::wave, 0.0f }, { oscillatorModule::tune, 12.0f } });
    // Its decay of 0.35 is much shorter than the loudness decay of 1.6. The bright start is gone
    // while the note still sounds, which gives the struck character; with equal times the note
    // would only fade.
    const auto bellEnv = b.add (kind::adsr, { { adsrModule::attack, 0.001f },
                                              { adsrModule::decay, 0.35f },
                                              { adsrModule::sustain, 0.1f },
                                              { adsrModule::release, 0.3f } });
    // This VCA controls how far the phase bends, not how loud anything is. Its gain is therefore
    // the Bell macro's target.
    const auto bell = b.add (kind::vca, { { vcaModule::gain, 0.5f } });
    const auto carrier = b.add (kind::oscillator, { { oscillatorModule::wave, 0.0f } });
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.002f },
                                 { adsrModule::decay, 1.6f },
                                 { adsrModule::sustain, 0.25f },
                                 { adsrModule::release, 0.35f } });
    const auto chorus = b.add (kind::chorus, { { chorusModule::mix, 0.3f } });
    const auto out = stereoOutput (b, chorus, chorusModule::leftOut, chorusModule::rightOut, -8.0f);
    b.cable (midi, midiInModule::note, modulator, oscillatorModule::pitch);
    b.cable (midi, midiInModule::note, carrier, oscillatorModule::pitch);
    b.cable (midi, midiInModule::gate, bellEnv, adsrModule::gate);
    b.cable (modulator, oscillatorModule::out, bell, vcaModule::left);
    b.cable (bellEnv, adsrModule::envelope, bell, vcaModule::cv);
    // The modulator goes to the phase input after the bell VCA. Cabled directly, it would bend the
    // carrier by the same amount for the whole note.
    b.cable (bell, vcaModule::leftOut, carrier, oscillatorModule::pm);
    b.cable (carrier, oscillatorModule::out, amp.vca, vcaModule::left);
    b.cable (amp.vca, vcaModule::leftOut, chorus, chorusModule::left);
    b.macro ("Bell", { { bell, vcaModule::gain, 0.0f, 1.5f } });
    // Turns the loudness envelope only. The bell envelope keeps its short decay, so a longer note
    // gets a longer plain tail and the strike stays the same.
    b.macro ("Decay", { { amp.envelope, adsrModule::decay, 0.3f, 5.0f } });
    b.macro ("Chorus", { { chorus, chorusModule::mix, 0.0f, 0.8f } });
    b.arrange ({ { midi, modulator, bellEnv, bell, carrier }, { amp.envelope, amp.vca, chorus, out } });
    return preset ("Keys/Electric Tines", "keys electric fm tine chorus", b.finish (8));
}

// The player replaces the oscillator, and the recorded tine brings its own fading away, so the
// envelope here has little shaping to do.
FactoryPreset sampledTine()
{
    PresetBuilder b;
    b.note ("Sampled Tine: the Sample Player plays a struck tine we made, at the played pitch, through a "
            "filter into a small room. Macros: Tone, Room, Release.");
    const auto midi = b.add (kind::midi);
    const auto player = b.add (kind::samplePlayer, { { samplePlayerModule::level, 0.9f } });
    // Only the file name, since the preset and the sample share a folder. The bank writer makes it
    // a full path while the patch is written and turns the stored reference back to the relative
    // one afterwards.
    b.module (player).samplePath = tineSample;
    const auto filter = b.add (kind::filter, { { multimodeFilterModule::cutoff, 6000.0f },
                                               { multimodeFilterModule::resonance, 0.1f } });
    // A sustain of 1 keeps the VCA fully open while the key is down, so the decay has nothing to
    // fall to and the sample's own fading is heard. What remains for this envelope is the release,
    // which the third macro turns.
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.001f },
                                 { adsrModule::decay, 1.0f },
                                 { adsrModule::sustain, 1.0f },
                                 { adsrModule::release, 0.4f } });
    const auto room =
        b.add (kind::roomReverb, { { roomReverbModule::mix, 0.22f }, { roomReverbModule::decay, 0.8f } });
    const auto out = stereoOutput (b, room, roomReverbModule::leftOut, roomReverbModule::rightOut, -6.0f);
    // The player needs both cables: the trigger starts the sample and the note sets its pitch.
    b.cable (midi, midiInModule::trigger, player, samplePlayerModule::trigger);
    b.cable (midi, midiInModule::note, player, samplePlayerModule::pitch);
    // The sample is mono, so the left output carries it whole.
    b.cable (player, samplePlayerModule::leftOut, filter, multimodeFilterModule::left);
    b.cable (filter, multimodeFilterModule::leftOut, amp.vca, vcaModule::left);
    b.cable (amp.vca, vcaModule::leftOut, room, roomReverbModule::left);
    b.macro ("Tone", { { filter, multimodeFilterModule::cutoff, 500.0f, 16000.0f } });
    b.macro ("Room", { { room, roomReverbModule::mix, 0.0f, 0.6f } });
    b.macro ("Release", { { amp.envelope, adsrModule::release, 0.05f, 2.0f } });
    b.arrange ({ { midi, player, filter }, { amp.envelope, amp.vca, room, out } });
    return preset ("Keys/Sampled Tine", "keys sample tine mallet room", b.finish (8));
}

// Noise runs all the time and a VCA lets through a very short piece of it on each key. That click
// sets the comb ringing, and the comb, tuned by the note, makes the pitch. The unprefixed left,
// pitch, feedback, damping and wetLeft are the comb's.
FactoryPreset combPluck()
{
    using namespace combResonatorModule;
    PresetBuilder b;
    b.note ("Comb Pluck: a click of noise rings a comb tuned to the played note, like a plucked string. "
            "Macros: Damping, Sustain, Echo.");
    const auto midi = b.add (kind::midi);
    const auto noise = b.add (kind::noise, { { noiseModule::level, 0.6f } });
    // The burst lasts 0.001 + 0 + 0.012 = 0.013 in all. A longer one would be heard as noise on
    // top of the string and no longer as a pluck.
    const auto strike =
        b.add (kind::ahd,
               { { dahdModule::attack, 0.001f }, { dahdModule::hold, 0.0f }, { dahdModule::decay, 0.012f } });
    const auto click = b.add (kind::vca);
    // The frequency 261.63 is that of C4, the base from which the pitch cable moves the comb to
    // the played note.
    const auto comb = b.add (kind::combResonator, { { frequency, 261.63f },
                                                    { feedback, 0.95f },
                                                    { damping, 5000.0f },
                                                    { mix, 1.0f },
                                                    { drive, 0.0f } });
    // Full sustain leaves the fading to the comb. The release of 0.3 damps the string when the key
    // comes up.
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.001f },
                                 { adsrModule::decay, 2.0f },
                                 { adsrModule::sustain, 1.0f },
                                 { adsrModule::release, 0.3f } });
    const auto echo = b.add (kind::digitalDelay, { { digitalDelayModule::time, 0.28f },
                                                   { digitalDelayModule::feedback, 0.3f },
                                                   { digitalDelayModule::mix, 0.2f } });
    const auto out = stereoOutput (b, echo, digitalDelayModule::leftOut, digitalDelayModule::rightOut, -2.0f);
    b.cable (midi, midiInModule::trigger, strike, dahdModule::trigger);
    b.cable (noise, noiseModule::out, click, vcaModule::left);
    b.cable (strike, dahdModule::envelope, click, vcaModule::cv);
    b.cable (click, vcaModule::leftOut, comb, left);
    b.cable (midi, midiInModule::note, comb, pitch);
    // The wet output is taken so that the ringing is heard without the raw click beside it.
    b.cable (comb, wetLeft, amp.vca, vcaModule::left);
    b.cable (amp.vca, vcaModule::leftOut, echo, digitalDelayModule::left);
    b.macro ("Damping", { { comb, damping, 1200.0f, 14000.0f } });
    // A feedback below 1 makes every pass through a comb quieter. By that factor alone, 0.95 falls
    // to a thousandth after about 135 passes and 0.98 after about 342, while at 1 the ringing
    // would not die away. Hence the range ends at 0.98.
    b.macro ("Sustain", { { comb, feedback, 0.8f, 0.98f } });
    b.macro ("Echo", { { echo, digitalDelayModule::mix, 0.0f, 0.5f } });
    b.arrange ({ { midi, noise, strike, click, comb }, { amp.envelope, amp.vca, echo, out } });
    return preset ("Plucks/Comb Pluck", "pluck string comb karplus", b.finish (6));
}

// Both envelopes have a sustain of 0, so the note dies away even while the key is held, and the
// length of the sound is set by the decays.
FactoryPreset ladderPluck()
{
    using namespace ladderFilterModule;
    PresetBuilder b;
    b.note ("Ladder Pluck: a square through the ladder filter that snaps shut, with ping-pong repeats. "
            "Macros: Cutoff, Snap, Repeats.");
    const auto midi = b.add (kind::midi);
    const auto osc = b.add (kind::oscillator, { { oscillatorModule::wave, 3.0f } });
    // The decay of 0.18 is shorter than the loudness decay of 0.5, so the filter is shut before
    // the note is gone: that difference is the snap.
    const auto snap = b.add (kind::adsr, { { adsrModule::attack, 0.001f },
                                           { adsrModule::decay, 0.18f },
                                           { adsrModule::sustain, 0.0f },
                                           { adsrModule::release, 0.15f },
                                           { adsrModule::level, 0.7f } });
    const auto filter =
        b.add (kind::ladderFilter, { { cutoff, 300.0f }, { resonance, 0.45f }, { drive, 0.2f } });
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.001f },
                                 { adsrModule::decay, 0.5f },
                                 { adsrModule::sustain, 0.0f },
                                 { adsrModule::release, 0.3f } });
    const auto echo = b.add (
        kind::tapEcho,
        { { tapEchoModule::time, 0.25f }, { tapEchoModule::mix, 0.3f }, { tapEchoModule::tail, 0.25f } });
    const auto out = stereoOutput (b, echo, tapEchoModule::leftOut, tapEchoModule::rightOut, -3.0f);
    b.cable (midi, midiInModule::note, osc, oscillatorModule::pitch);
    b.cable (midi, midiInModule::gate, snap, adsrModule::gate);
    b.cable (osc, oscillatorModule::out, filter, left);
    b.cable (snap, adsrModule::envelope, filter, freq);
    b.cable (filter, leftOut, amp.vca, vcaModule::left);
    b.cable (amp.vca, vcaModule::leftOut, echo, tapEchoModule::left);
    b.macro ("Cutoff", { { filter, cutoff, 80.0f, 3000.0f } });
    // The macro turns the time the filter takes to close, not how far it opens. Toward 0.8 it
    // closes more slowly than the note fades, and the snap goes soft.
    b.macro ("Snap", { { snap, adsrModule::decay, 0.05f, 0.8f } });
    b.macro ("Repeats", { { echo, tapEchoModule::mix, 0.0f, 0.7f } });
    b.arrange ({ { midi, osc, snap, filter }, { amp.envelope, amp.vca, echo, out } });
    return preset ("Plucks/Ladder Pluck", "pluck square ladder echo", b.finish (6));
}

/** A clock that runs only while a key is held and starts over on each new key: a free clock gated by MIDI In,
    both reset by its trigger. Returns the gate that ticks. */
int32_t heldKeyClock (PresetBuilder& b, int32_t midi, float hz, int32_t& clockModule)
{
    // The id goes out through the reference because the caller's layout has to list this module,
    // although the caller cables nothing to it.
    clockModule = b.add (kind::clockUtility,
                         { { clockUtilityModule::rate, hz }, { clockUtilityModule::width, 0.005f } });
    // Added without parameters, so the holding back of ticks rests on the function this module has
    // by default. A change of that default would change both presets that use the clock.
    const auto held = b.add (kind::logicComparator);
    b.cable (midi, midiInModule::trigger, clockModule, clockUtilityModule::reset);
    b.cable (clockModule, clockUtilityModule::out, held, logicComparatorModule::a);
    b.cable (midi, midiInModule::gate, held, logicComparatorModule::b);
    // This is a module id; the callers take the ticks from its logicComparatorModule::gate output.
    return held;
}

// The key does not play the oscillator directly. It lets the clock through, restarts the sequence
// and transposes it, and the sequencer then supplies both pitch and gate to the voice. Unprefixed
// names such as note, gate, width and reset are the sequencer's.
FactoryPreset clockedSequence()
{
    using namespace stepSequencerModule;
    PresetBuilder b;
    b.note ("Clocked Sequence: hold a key and the Clock Utilities drive the step sequencer from its first "
            "step, transposed by the key; let go and it stops. Macros: Cutoff, Gate Length, Feedback.");
    const auto midi = b.add (kind::midi);
    int32_t ticks = 0;
    // At 8 ticks a second a step lasts 0.125 s, and the eight steps come round once a second.
    const auto held = heldKeyClock (b, midi, 8.0f, ticks);
    // With sync and host at 0 the steps follow the clock cable and not the song's tempo. The
    // length of 8 has to agree with the number of notes below.
    const auto sequencer =
        b.add (kind::stepSequencer, { { length, 8.0f }, { width, 0.45f }, { sync, 0.0f }, { host, 0.0f } });
    // MIDI note numbers, written as if C4 (60) were the middle: 48 is the C below it, 63 the E
    // flat above it.
    const float notes[] = { 48, 60, 55, 63, 48, 58, 60, 67 };
    // The note parameters lie one after another, so step 3 is firstLeadingNote + 3 and gets 63.
    // Adding a note here means raising the length as well.
    for (int step = 0; step < (int) std::size (notes); ++step)
        b.set (sequencer, { { firstLeadingNote + step, notes[step] } });
    const auto osc = b.add (kind::oscillator);
    const auto filterEnv = b.add (kind::adsr, { { adsrModule::attack, 0.001f },
                                                { adsrModule::decay, 0.12f },
                                                { adsrModule::sustain, 0.1f },
                                                { adsrModule::release, 0.08f },
                                                { adsrModule::level, 0.5f } });
    const auto filter = b.add (kind::ladderFilter, { { ladderFilterModule::cutoff, 500.0f },
                                                     { ladderFilterModule::resonance, 0.5f } });
    // The gate comes from the sequencer, so each step opens the envelope anew. Gated by MIDI In,
    // the VCA would stay open for as long as the key is held and the steps would run together.
    const auto amp = ampStage (b, sequencer, gate,
                               { { adsrModule::attack, 0.002f },
                                 { adsrModule::decay, 0.15f },
                                 { adsrModule::sustain, 0.5f },
                                 { adsrModule::release, 0.08f } });
    // A time of 0.375 is three steps of 0.125, so the repeats fall on the grid of the pattern. A
    // change of the clock rate would need a new time here.
    const auto echo = b.add (kind::echo, { { tapeEchoModule::time, 0.375f },
                                           { tapeEchoModule::feedback, 0.4f },
                                           { tapeEchoModule::mix, 0.25f },
                                           { tapeEchoModule::flutter, 0.08f },
                                           { tapeEchoModule::feedbackCutoff, 4000.0f } });
    const auto out = stereoOutput (b, echo, tapeEchoModule::leftOut, tapeEchoModule::rightOut, -3.0f);
    b.cable (held, logicComparatorModule::gate, sequencer, stepSequencerModule::clock);
    // The trigger that resets the clock resets the sequencer too. With the clock alone restarted,
    // a new key would be on time but go on from whatever step the last one had reached.
    b.cable (midi, midiInModule::trigger, sequencer, reset);
    // The played note goes into the sequencer, which adds it to the steps, and the oscillator
    // hears only the sequencer's note.
    b.cable (midi, midiInModule::note, sequencer, pitch);
    b.cable (sequencer, note, osc, oscillatorModule::pitch);
    b.cable (sequencer, gate, filterEnv, adsrModule::gate);
    b.cable (osc, oscillatorModule::out, filter, ladderFilterModule::left);
    b.cable (filterEnv, adsrModule::envelope, filter, ladderFilterModule::freq);
    b.cable (filter, ladderFilterModule::leftOut, amp.vca, vcaModule::left);
    b.cable (amp.vca, vcaModule::leftOut, echo, tapeEchoModule::left);
    b.macro ("Cutoff", { { filter, ladderFilterModule::cutoff, 100.0f, 3000.0f } });
    // The range stops short of 1 so that some gap is left between steps for the envelopes to start
    // again.
    b.macro ("Gate Length", { { sequencer, width, 0.05f, 0.95f } });
    b.macro ("Feedback", { { echo, tapeEchoModule::feedback, 0.0f, 0.8f } });
    b.arrange (
        { { midi, ticks, held, sequencer, osc }, { filterEnv, filter, amp.envelope, amp.vca, echo, out } });
    return preset ("Sequences/Clocked Sequence", "sequence step clock bass pattern", b.finish (mono));
}

// Four lanes share one clock and one reset, so they cannot drift apart. There is no VCA after the
// drums: letting go stops the ticks, and a drum already struck rings out by its own decay.
FactoryPreset drumPattern()
{
    PresetBuilder b;
    b.note ("Drum Pattern: hold a key and four Euclidean lanes play the kick, snare, hats and clap from the "
            "start of the bar; let go and they stop. Macros: Kick Decay, Hat Tone, Room.");
    const auto midi = b.add (kind::midi);
    int32_t clock = 0;
    // With 8 ticks a second, the 16 steps of a lane make a bar of 2 s, and a kick on every fourth
    // step comes each 0.5 s, or 120 beats a minute.
    const auto held = heldKeyClock (b, midi, 8.0f, clock);

    // What differs from lane to lane, so one loop can build them. The trigger and output are port
    // numbers of that lane's drum kind and mean something else on another kind; hits and rotate
    // are floats because parameters are.
    struct Lane
    {
        Kind drum;
        int trigger, output;
        float hits, rotate;
    };
    // The order is relied on below: a lane's index is also its mixer input and its place in drums.
    // With hits counted from the first step, the snare's 2 in 16 lie 8 steps apart and a turn of 4
    // puts them on steps 5 and 13, the second and fourth beats.
    const Lane lanes[] = {
        { kind::kick, kickModule::trigger, kickModule::out, 4, 0 },
        { kind::snare, snareModule::trigger, snareModule::out, 2, 4 },
        { kind::tinware, tinwareModule::closed, tinwareModule::out, 8, 2 },
        { kind::clapper, clapperModule::trigger, clapperModule::out, 3, 6 },
    };
    const auto mixer = b.add (kind::passiveMixer);
    // Two inputs are there already, so four lanes need 4 - 2 = 2 more, giving inputs 0 to 3. The
    // count follows the table, and a lane added there gets its input without a change here.
    b.module (mixer).extraInputs = (int) std::size (lanes) - 2;
    std::vector<int32_t> sequencers, drums;
    for (int i = 0; i < (int) std::size (lanes); ++i)
    {
        const auto& lane = lanes[i];
        // Sync and host are 0 so that the lane steps on the held-key clock. All lanes have 16
        // steps, which keeps them lined up bar after bar.
        const auto euclid = b.add (kind::euclidean, { { euclideanModule::length, 16.0f },
                                                      { euclideanModule::hits, lane.hits },
                                                      { euclideanModule::rotate, lane.rotate },
                                                      { euclideanModule::width, 0.2f },
                                                      { euclideanModule::sync, 0.0f },
                                                      { euclideanModule::host, 0.0f } });
        const auto drum = b.add (lane.drum);
        b.cable (held, logicComparatorModule::gate, euclid, euclideanModule::clock);
        // Every lane needs this reset for the pattern to begin at the start of the bar on a new
        // key; a lane without it would carry on from its old step.
        b.cable (midi, midiInModule::trigger, euclid, euclideanModule::reset);
        b.cable (euclid, euclideanModule::gate, drum, lane.trigger);
        // The loop index is used directly as the input's port number, which is why it must stay
        // below the number of inputs made above.
        b.cable (drum, lane.output, mixer, i);
        sequencers.push_back (euclid);
        drums.push_back (drum);
    }
    // The indices follow the lane table: 0 kick, 1 snare, 2 hats, 3 clap. If lanes are reordered,
    // these lines and the two drum macros must be changed with them, or one drum's parameter
    // numbers would be set on another.
    b.set (drums[0], { { kickModule::decay, 0.4f }, { kickModule::level, 0.8f } });
    b.set (drums[1], { { snareModule::level, 0.5f } });
    b.set (drums[2], { { tinwareModule::level, 0.3f }, { tinwareModule::tone, 0.7f } });
    b.set (drums[3], { { clapperModule::level, 0.35f } });
    const auto room =
        b.add (kind::roomReverb, { { roomReverbModule::mix, 0.15f }, { roomReverbModule::decay, 0.6f } });
    const auto out = stereoOutput (b, room, roomReverbModule::leftOut, roomReverbModule::rightOut, -6.0f);
    b.cable (mixer, passiveMixerModule::out, room, roomReverbModule::left);
    b.macro ("Kick Decay", { { drums[0], kickModule::decay, 0.1f, 1.5f } });
    b.macro ("Hat Tone", { { drums[2], tinwareModule::tone, 0.0f, 1.0f } });
    b.macro ("Room", { { room, roomReverbModule::mix, 0.0f, 0.5f } });
    // The clock and the comparator from the helper are listed with MIDI In. With four sequencers,
    // four drums and the last three modules, the layout holds 3 + 4 + 4 + 3 = 14.
    auto first = std::vector<int32_t> { midi, clock, held };
    b.arrange ({ first, sequencers, drums, { mixer, room, out } });
    return preset ("Drums/Drum Pattern", "drums pattern euclidean kick snare hats", b.finish (mono));
}

// The oscillator's place in its table is the sum of a fixed position and a slow LFO, and that
// movement is the character of the sound; filter and echo only soften it.
FactoryPreset wavetableSweep()
{
    using namespace wavetableOscillatorModule;
    PresetBuilder b;
    b.note ("Wavetable Sweep: the Vowel Choir table scanned by a slow LFO and by each note's envelope. "
            "Macros: Position, Sweep, Echo.");
    const auto midi = b.add (kind::midi);
    const auto osc = b.add (kind::wavetableOscillator, { { position, 0.2f } });
    // The table is chosen by a field of the module and not by a parameter, so it can't be given in
    // add() with the position. The cast is needed because the field holds a number and
    // WavetableBank is an enum.
    b.module (osc).builtinWavetable = (int32_t) WavetableBank::choir;
    // Like the pad's drift it has no reset cable, so a new key meets the scan wherever it happens
    // to be. Its depth is the Sweep macro's target.
    const auto scan = b.add (kind::lfo, { { lfoModule::rate, 0.2f }, { lfoModule::depth, 0.25f } });
    const auto filter = b.add (kind::filter, { { multimodeFilterModule::cutoff, 5000.0f },
                                               { multimodeFilterModule::resonance, 0.1f } });
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.05f },
                                 { adsrModule::decay, 0.6f },
                                 { adsrModule::sustain, 0.7f },
                                 { adsrModule::release, 0.6f } });
    const auto echo =
        b.add (kind::echo, { { tapeEchoModule::mix, 0.2f }, { tapeEchoModule::feedback, 0.3f } });
    const auto out = stereoOutput (b, echo, tapeEchoModule::leftOut, tapeEchoModule::rightOut, -2.0f);
    b.cable (midi, midiInModule::note, osc, pitch);
    b.cable (scan, lfoModule::mix, osc, positionCv);
    // The namespace is needed because the local out, the output module, hides the oscillator's
    // port of that name.
    b.cable (osc, wavetableOscillatorModule::out, filter, multimodeFilterModule::left);
    b.cable (filter, multimodeFilterModule::leftOut, amp.vca, vcaModule::left);
    b.cable (amp.vca, vcaModule::leftOut, echo, tapeEchoModule::left);
    b.macro ("Position", { { osc, position, 0.0f, 1.0f } });
    b.macro ("Sweep", { { scan, lfoModule::depth, 0.0f, 0.6f } });
    b.macro ("Echo", { { echo, tapeEchoModule::mix, 0.0f, 0.6f } });
    b.arrange ({ { midi, osc, scan, filter }, { amp.envelope, amp.vca, echo, out } });
    return preset ("Textures/Wavetable Sweep", "wavetable vowel choir sweep", b.finish (6));
}

// The measuring modules are part of the patch in two ways: the scope sits in the sound's path and
// passes it on, while the analyzer hangs on a branch and sends nothing back.
FactoryPreset testBench()
{
    PresetBuilder b;
    b.note ("Test Bench: the Trio Generator plays the keys through the Filter 3550; the Scope 2 shows the "
            "wave and the Wave Analyzer follows its fundamental. Macros: Low Pass, High Pass, Amplitude.");
    const auto midi = b.add (kind::midi);
    const auto generator =
        b.add (kind::trioAg203, { { trioAg203Module::wave, 1.0f }, { trioAg203Module::amplitude, 0.6f } });
    const auto filter = b.add (kind::krohnHite3550, { { krohnHite3550Module::function, 0.0f },
                                                      { krohnHite3550Module::lowpass, 1800.0f } });
    const auto scope = b.add (kind::vintageScope, { { vintageScopeModule::sweep, 0.002f } });
    // Gets the played note as well as the sound, so it has a pitch to follow when another key is
    // pressed.
    const auto analyzer = b.add (kind::hp3581a, { { hp3581aModule::afc, 1.0f } });
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.005f },
                                 { adsrModule::decay, 0.3f },
                                 { adsrModule::sustain, 0.9f },
                                 { adsrModule::release, 0.2f } });
    const auto out = stereoOutput (b, amp.vca, vcaModule::leftOut, vcaModule::leftOut, -10.0f);
    b.cable (midi, midiInModule::note, generator, trioAg203Module::pitch);
    // The generator is gated as well as the VCA behind it, so both see the key go down and up.
    b.cable (midi, midiInModule::gate, generator, trioAg203Module::gate);
    b.cable (generator, trioAg203Module::out, filter, krohnHite3550Module::left);
    b.cable (filter, krohnHite3550Module::leftOut, scope, vintageScopeModule::y);
    // The voice is taken from the scope's through output. Removing the scope without cabling the
    // filter straight to the VCA would silence the preset.
    b.cable (scope, vintageScopeModule::through, amp.vca, vcaModule::left);
    b.cable (scope, vintageScopeModule::through, analyzer, hp3581aModule::input);
    b.cable (midi, midiInModule::note, analyzer, hp3581aModule::pitch);
    b.macro ("Low Pass", { { filter, krohnHite3550Module::lowpass, 200.0f, 12000.0f } });
    // The high-pass parameter is not set when the filter is added, so until this macro moves it
    // has the value add() gave it.
    b.macro ("High Pass", { { filter, krohnHite3550Module::highpass, 20.0f, 2000.0f } });
    b.macro ("Amplitude", { { generator, trioAg203Module::amplitude, 0.0f, 1.0f } });
    b.arrange ({ { midi, generator, filter, scope }, { analyzer, amp.envelope, amp.vca, out } });
    return preset ("Test Instruments/Test Bench", "test equipment generator scope analyzer square",
                   b.finish (mono));
}

// A soft pulse voice with two extra controls laid over it: slide goes to the pulse width and
// pressure to the filter. The notes themselves come from MIDI In as in the other voices.
FactoryPreset pressurePad()
{
    PresetBuilder b;
    b.note ("MPE Pressure: with MPE on in Settings, pressing harder opens each note's filter and sliding "
            "shapes its pulse; without it, a soft pulse pad. Macros: Press Depth, Slide Depth, Cutoff.");
    const auto midi = b.add (kind::midi);
    // No cable leads into this module; its values come from the player's touch. The two depths set
    // how strongly its outputs move, so the first two macros turn them here, at the source, and
    // leave filter and oscillator alone.
    const auto mpe = b.add (kind::mpeControls, { { mpeControlsModule::pressDepth, 0.6f },
                                                 { mpeControlsModule::slideDepth, 0.5f } });
    // A width of 0.5 is an even pulse, the middle from which the slide moves it. The pwmDepth of
    // 0.8 limits that movement at the oscillator, on top of the slide depth.
    const auto osc = b.add (kind::oscillator, { { oscillatorModule::wave, 3.0f },
                                                { oscillatorModule::width, 0.5f },
                                                { oscillatorModule::pwmDepth, 0.8f } });
    // The cutoff starts low, at 900, so that pressure has room to open it.
    const auto filter = b.add (kind::filter, { { multimodeFilterModule::cutoff, 900.0f },
                                               { multimodeFilterModule::resonance, 0.25f } });
    const auto amp = ampStage (b, midi, midiInModule::gate,
                               { { adsrModule::attack, 0.08f },
                                 { adsrModule::decay, 0.6f },
                                 { adsrModule::sustain, 0.8f },
                                 { adsrModule::release, 0.7f } });
    const auto chorus = b.add (kind::chorus, { { chorusModule::mix, 0.4f } });
    const auto out = stereoOutput (b, chorus, chorusModule::leftOut, chorusModule::rightOut, -8.0f);
    b.cable (midi, midiInModule::note, osc, oscillatorModule::pitch);
    b.cable (mpe, mpeControlsModule::slide, osc, oscillatorModule::pwm);
    b.cable (osc, oscillatorModule::out, filter, multimodeFilterModule::left);
    // Pressure adds to the cutoff through the freq input and does not replace it, so the Cutoff
    // macro still sets where a lightly held note rests.
    b.cable (mpe, mpeControlsModule::press, filter, multimodeFilterModule::freq);
    b.cable (filter, multimodeFilterModule::leftOut, amp.vca, vcaModule::left);
    b.cable (amp.vca, vcaModule::leftOut, chorus, chorusModule::left);
    b.macro ("Press Depth", { { mpe, mpeControlsModule::pressDepth, 0.0f, 1.0f } });
    b.macro ("Slide Depth", { { mpe, mpeControlsModule::slideDepth, 0.0f, 1.0f } });
    b.macro ("Cutoff", { { filter, multimodeFilterModule::cutoff, 200.0f, 6000.0f } });
    b.arrange ({ { midi, mpe, osc, filter }, { amp.envelope, amp.vca, chorus, out } });
    return preset ("MPE/MPE Pressure", "mpe expressive pressure slide pad", b.finish (8));
}
} // namespace

// Each call builds the presets and the sample afresh, so the caller owns a bank that nothing else
// refers to.
FactoryBank makeInstrumentBank()
{
    FactoryBank bank;
    // A new preset function reaches the bank only by being listed here. The paths must differ,
    // because the writer makes one file for each path and a second preset with the same one would
    // overwrite the first.
    bank.presets = { init(),           roundBass(),   fmBass(),          syncLead(),
                     widePad(),        grainCloud(),  electricTines(),   sampledTine(),
                     combPluck(),      ladderPluck(), clockedSequence(), drumPattern(),
                     wavetableSweep(), testBench(),   pressurePad() };
    // "Keys/" is the folder of the Sampled Tine preset; if that preset moves, the sample must move
    // with it, or its reference would find no file. The first part is made a juce::String because
    // two plain character pointers cannot be joined with +.
    bank.files = { { juce::String ("Keys/") + tineSample, makeTineSample() } };
    return bank;
}
} // namespace nodewharf::factory
