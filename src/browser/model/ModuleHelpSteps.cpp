/*
 * Builds the short patching lessons shown for a module kind, each one a title, a hint and the
 * cable that demonstrates it. A request is range-checked, then looked up in a table of effects
 * whose lessons share one three-step pattern, and otherwise answered by a switch with hand-written
 * steps. Both routes draw on small step builders, so a connection that matters to two modules can
 * appear on both pages with the same words. Nothing is cached or changed between calls. Sockets
 * are named by plain strings, which the compiler can't check against the modules' real ports.
 */
#include "browser/model/ModuleHelpSteps.h"

namespace nodewharf::ui
{
namespace
{
using Steps = std::vector<ModuleHelpStep>;

// Builds a connection with one lead. The second port on each side stays null, which sets it apart
// from the paired form in cables(). The values are positional, so they must follow the field order
// of HelpConnection.
HelpConnection cable (Kind source, const char* sourcePort, Kind target, const char* targetPort)
{
    return { source, sourcePort, nullptr, target, targetPort, nullptr, false };
}

// Builds a connection with two leads between the same two modules. Ports pair up by position:
// sourcePort goes to targetPort and sourcePort2 to targetPort2. With "NOTE", "GATE" against
// "PITCH", "GATE", the note reaches the pitch input and the gate reaches the gate input; swapping
// one side alone would cross them.
HelpConnection cables (Kind source, const char* sourcePort, const char* sourcePort2, Kind target,
                       const char* targetPort, const char* targetPort2)
{
    return { source, sourcePort, sourcePort2, target, targetPort, targetPort2, false };
}

// Steps that several kinds share. Those that take the asked kind put it on its side of the cable.

ModuleHelpStep listenThroughBothSpeakers (Kind self, const char* left, const char* right)
{
    return { "Listen through both speakers", "Connect the signal to both channels of Audio Output.",
             cables (self, left, right, kind::output, "L", "R") };
}

// Used as an opening step for effects. It assumes the module has an input called "L" and patches
// only that one, so a module whose input has another name needs a step of its own.
ModuleHelpStep tryItOnAnOscillator (Kind self)
{
    return { "Try it on an oscillator", "Feed in a steady tone so changes to the sound are easy to hear.",
             cable (kind::oscillator, "OUT", self, "L") };
}

// The counterpart of tryItOnAnOscillator for effects shown off by a short sound. Both patch the
// same "L" input, so makeEffectHelpSteps can choose either without touching the steps that follow.
ModuleHelpStep tryItOnASnareHit (Kind self)
{
    return { "Try it on a snare hit", "Tap the snare pad to hear how the processor responds to a short hit.",
             cable (kind::snare, "OUT", self, "L") };
}

// The asked module must offer outputs named "NOTE" and "GATE". Sequencers, the pads and midiRange
// share this step, so a change of wording has to read well for all of them.
ModuleHelpStep sendNotesAndGatesAsMidi (Kind self)
{
    return { "Send notes and gates as MIDI",
             "Send pitch and gate together. Select a MIDI destination to hear the notes.",
             cables (self, "NOTE", "GATE", kind::midiOut, "PITCH", "GATE") };
}

// Relies on the asked module having an input spelt "CLOCK". The random module calls its input
// "CLK" and therefore has its own step in the switch. The hint speaks of advancing one step, which
// also fits sequentialSwitch and patternBuilder.
ModuleHelpStep setThePaceWithAnExternalClock (Kind self)
{
    return { "Set the pace with an external clock", "Each pulse from Clock Utilities advances one step.",
             cable (kind::clockUtility, "OUT", self, "CLOCK") };
}

ModuleHelpStep playThePatternOnAnOscillator (Kind self)
{
    return { "Play the pattern on an oscillator",
             "Each note sets the pitch. Use the gate to articulate individual steps.",
             cable (self, "NOTE", kind::oscillator, "PITCH") };
}

// Only the gate is patched here. The hint mentions the VCA in words because a step carries one
// connection, from one source module to one target module.
ModuleHelpStep shapeEachStepWithAnEnvelope (Kind self)
{
    return {
        "Shape each step with an envelope",
        "Feed the pattern\u2019s gates to the ADSR. Connect the envelope to a VCA for rests and releases.",
        cable (self, "GATE", kind::adsr, "GATE")
    };
}

// Only the trigger socket varies between callers; the velocity lead goes to "ACC" in each case.
// For a kick the pairs are TRIG to TRIG and VEL to ACC, for tinware TRIG to CLOSED and VEL to ACC.
ModuleHelpStep playHitsWithKeyboardVelocity (Kind self, const char* trigger)
{
    return { "Play hits with keyboard velocity", "Each note triggers a hit. Play harder to accent it.",
             cables (kind::midi, "TRIG", "VEL", self, trigger, "ACC") };
}

// Here the asked module is the target and the Euclidean sequencer the source, so this belongs on
// the pages of sounds that get triggered and not on the sequencer's own page.
ModuleHelpStep playAEuclideanRhythm (Kind self, const char* trigger)
{
    return { "Play a Euclidean rhythm", "Start the sequencer and vary Hits and Offset to change the rhythm.",
             cable (kind::euclidean, "GATE", self, trigger) };
}

// Shared by the three pad kinds, which must therefore agree on "T1" as the name of the first pad's
// trigger output.
ModuleHelpStep playAKickFromPadOne (Kind self)
{
    return { "Play a kick from pad one", "The first pad triggers the kick independently of the other pads.",
             cable (self, "T1", kind::kick, "TRIG") };
}

// This and the other builders without a parameter have both ends fixed. The same step then serves
// the pages of both modules it joins, here midi and oscillator, and an edit to its text shows up
// on both.
ModuleHelpStep playTheOscillatorFromYourKeyboard()
{
    return { "Play the oscillator from your keyboard", "Each note sets the oscillator\u2019s pitch.",
             cable (kind::midi, "NOTE", kind::oscillator, "PITCH") };
}

ModuleHelpStep startTheEnvelopeWithAKey()
{
    return { "Start the envelope with a key",
             "Hold a key to sustain the envelope. Release it to start the fade.",
             cable (kind::midi, "GATE", kind::adsr, "GATE") };
}

// One lead is enough because, as the hint says, the amplifier takes its left input for both sides.
// The filter page counts on the same behaviour when it patches only its "L" output to the VCA.
ModuleHelpStep sendTheToneToTheAmplifier()
{
    return { "Send the tone to the amplifier",
             "A mono tone on the left input feeds both sides of the amplifier.",
             cable (kind::oscillator, "OUT", kind::vca, "L") };
}

// Serves the filter and lfo pages. Other modulators can't borrow it because the source is fixed to
// lfo; advancedLfo and random write their own cable to the filter's "FREQ" input.
ModuleHelpStep sweepTheFilter()
{
    return { "Sweep the filter", "Turn Rate down for a slower sweep. Amount sets how far the cutoff moves.",
             cable (kind::lfo, "MIX", kind::filter, "FREQ") };
}

ModuleHelpStep brightenEachNote()
{
    return { "Brighten each note", "Lower the filter cutoff to hear the envelope open it with each attack.",
             cable (kind::adsr, "ENV", kind::filter, "FREQ") };
}

// Joins the envelope to the amplifier's level input and appears on both the vca and the adsr page.
// The ahd page patches the same "CV" socket but needs its own text, since it has no Release to
// raise.
ModuleHelpStep shapeTheVolumeOfEachNote()
{
    return { "Shape the volume of each note",
             "Raise Attack for a gradual fade-in or Release for a longer tail.",
             cable (kind::adsr, "ENV", kind::vca, "CV") };
}

// The last link of the voice: tone into the VCA, envelope onto its level, then both sides out. It
// closes the vca page and opens the output page, where the reader arrives from the other end of
// the cable.
ModuleHelpStep listenToTheAmplifiedVoice()
{
    return { "Listen to the amplified voice", "Send both sides of the VCA to the rack output.",
             cables (kind::vca, "L", "R", kind::output, "L", "R") };
}

// For mixers whose strip A has a single input socket named "A". Mixers with a stereo strip use
// mixAStereoSource, which patches "A L" and "A R" instead.
ModuleHelpStep mixAnOscillator (Kind self)
{
    return { "Mix an oscillator", "Set the level of strip A to balance it against the other sources.",
             cable (kind::oscillator, "OUT", self, "A") };
}

ModuleHelpStep shapeStripAWithAnEnvelope (Kind self)
{
    return { "Shape strip A with an envelope", "Trigger the ADSR to move the channel level.",
             cable (kind::adsr, "ENV", self, "CV A") };
}

// The keyboard's note is added to what the pattern plays. By the hint's own scale +1 is an octave
// of twelve semitones, so G4, seven above C4, amounts to about 0.58. Only kinds with a "PITCH"
// input can take this step, which is why it isn't part of sequencerSteps.
ModuleHelpStep transposeThePatternFromAKeyboard (Kind self)
{
    return {
        "Transpose the pattern from a keyboard",
        "Play C4 for the original pitch or G4 to shift up seven semitones. CV also works, with +1 raising the "
        "pattern an octave.",
        cable (kind::midi, "NOTE", self, "PITCH")
    };
}

// The whole sidechainInput page and the first step of the envelopeFollower page, so its hint has
// to explain both the host routing and the follower's controls.
ModuleHelpStep followTheSidechainLevel()
{
    return { "Follow the sidechain level",
             "Route audio to the host sidechain. Attack and Release set how quickly the follower responds.",
             cables (kind::sidechainInput, "L", "R", kind::envelopeFollower, "L", "R") };
}

ModuleHelpStep panStripA (Kind self)
{
    return { "Pan strip A", "A slow wave moves the channel across the stereo image.",
             cable (kind::lfo, "MIX", self, "PAN A") };
}

// Both kinds that use this page have one output named "OUT". The scope is patched at "Y", its
// vertical input, because the hint is about a trace over time and not an X-Y figure.
ModuleHelpStep inspectTheGeneratorWaveform (Kind self)
{
    return { "Inspect the generator waveform",
             "Adjust the scope\u2019s sweep to see a few cycles of the signal.",
             cable (self, "OUT", kind::vintageScope, "Y") };
}

// The granular oscillator stands in as a source with two outputs, so both halves of strip A can be
// shown with a single paired connection.
ModuleHelpStep mixAStereoSource (Kind self)
{
    return { "Mix a stereo source", "Bring both outputs of the granular oscillator into strip A.",
             cables (kind::granularOscillator, "L", "R", self, "A L", "A R") };
}

// A sequencer's first four steps; the step sequencer and the Euclidean add the transposing step.
Steps sequencerSteps (Kind self)
{
    return { playThePatternOnAnOscillator (self), shapeEachStepWithAnEnvelope (self),
             setThePaceWithAnExternalClock (self), sendNotesAndGatesAsMidi (self) };
}

// Takes two trigger names because a module can hold more than one voice. Kick, snare and clapper
// pass "TRIG" for both, while tinware is played by hand on one socket and by the sequencer on
// another. The output is mono, so "OUT" goes to both speakers.
Steps drumSteps (Kind self, const char* keyboardTrigger, const char* rhythmTrigger)
{
    return { playHitsWithKeyboardVelocity (self, keyboardTrigger), playAEuclideanRhythm (self, rhythmTrigger),
             listenThroughBothSpeakers (self, "OUT", "OUT") };
}

// One effect's page reduced to what differs from the others; the first and last steps come from
// makeEffectHelpSteps. Plain character pointers let the table be constexpr. Rows are filled by
// position, so moving a field means reordering each row, and the neighbouring strings would be
// swapped without a compiler error.
struct EffectStepRow
{
    Kind kind;
    // Picks the sound the page starts with: true for a snare hit, false for a steady oscillator
    // tone.
    bool snareSource;
    const char* title;
    // Together with sourcePort this is the module that drives the effect, and targetPort is the
    // socket on the effect itself. For the phaser row the cable runs from the lfo's "MIX" to the
    // phaser's "DEPTH".
    Kind sourceKind;
    const char* sourcePort;
    const char* targetPort;
    const char* hint;
};

// clang-format off
constexpr EffectStepRow effectSteps[] = {
    { kind::quadPeakFilter, false, "Sweep the four peaks", kind::lfo, "MIX", "FREQ",
      "Modulate the filter frequency while keeping the peak spacing fixed." },
    { kind::tapEcho, true, "Move the echo taps", kind::lfo, "MIX", "TIME",
      "Turn sync off and lower LFO Amount for a gentle change in tap spacing." },
    { kind::waveshaper, false, "Animate the folds", kind::lfo, "MIX", "FOLD",
      "A slow wave changes the folding amount and the harmonics it adds." },
    { kind::phaser, false, "Vary the phase sweep", kind::lfo, "MIX", "DEPTH",
      "Modulate Depth to change how far the notches travel." },
    { kind::decimator, false, "Step between bit depths", kind::random, "STEP", "BITS",
      "Clock the Random module for rhythmic changes in quantization." },
    { kind::diffuser, true, "Hold a reverb tail", kind::gateButtons, "G1", "FREEZE",
      "Hold the first gate button while a tail is sounding to freeze it." },
    { kind::ringModulator, false, "Use a sine carrier", kind::simpleOscillator, "SIN", "CARRIER",
      "Tune the Simple Oscillator to hear the sum and difference tones move." },
    { kind::ironFilter, false, "Ping the filter", kind::euclidean, "GATE", "PING",
      "Raise resonance and send sequencer gates to excite the filter." },
    { kind::resonator, true, "Change material brightness on each hit", kind::snare, "ENV", "BRIGHT",
      "The drum envelope sweeps brightness as the strike decays." },
    { kind::flanger, false, "Vary the flange depth", kind::lfo, "MIX", "DEPTH",
      "Use a slow wave to move between shallow and deep comb sweeps." },
    { kind::springReverb, true, "Vary the spring damping", kind::lfo, "MIX", "DAMP",
      "Sweep Damping slowly to change the brightness of the tail." },
    { kind::diode, false, "Drive the clipper with an envelope", kind::adsr, "ENV", "DRIVE",
      "Trigger the ADSR to vary the amount of clipping across a note." },
    { kind::bbdEcho, true, "Bend the repeats", kind::lfo, "MIX", "TIME",
      "A slow, shallow time sweep gives the repeats a pitch wobble." },
    { kind::chorus, false, "Bring the chorus in and out", kind::lfo, "MIX", "MIX",
      "Keep the LFO slow to blend the modulated sound with the dry tone." },
    { kind::roomReverb, true, "Move a sound into the room", kind::lfo, "MIX", "MIX",
      "Use a slow, shallow wave to vary the reverb mix." },
    { kind::feedbackDelay, true, "Control the return level", kind::adsr, "ENV", "LEVEL",
      "Patch an envelope here to shape how much delayed signal returns." },
    { kind::frequencyShifter, false, "Sweep the frequency shift", kind::lfo, "MIX", "SHIFT",
      "Start with low LFO Amount for a narrow sweep in hertz." },
    { kind::pitchShifter, false, "Bend the pitch", kind::lfo, "MIX", "TRANSPOSE",
      "A small modulation amount gives a gentle bend. Increase it for a wider interval." },
    { kind::ladderFilter, false, "Open the ladder with an envelope", kind::adsr, "ENV", "FREQ",
      "Lower Cutoff and trigger the ADSR to hear the attack brighten the sound." },
    { kind::pitchRelay, true, "Vary the interval between repeats", kind::lfo, "MIX", "SHIFT",
      "Modulate Shift to change the pitch interval on each trip through the delay." },
    { kind::wavetableFilter, false, "Scan the filter spectrum", kind::lfo, "MIX", "POS",
      "Sweep Position to move between the harmonic shapes of the table." },
    { kind::digitalDelay, true, "Sweep the echoes from left to right", kind::lfo, "MIX", "PAN",
      "Center Pan and send a slow bipolar LFO to PAN. Lower the LFO Amount for a narrower sweep." },
    { kind::allPassFilter, true, "Vary the diffusion", kind::lfo, "MIX", "COEFF",
      "Patch a slow LFO to COEFF. Try two All-Pass Filters in series with different Time settings to build up "
      "the reflections." },
    { kind::granularFx, false, "Hold the captured audio", kind::gateButtons, "G1", "FREEZE",
      "Let audio play through the module, then hold the gate button to freeze the buffer. Move Lookback and Tune "
      "to reshape the grains." },
    { kind::brevo, true, "Sweep from dark to bright", kind::lfo, "MIX", "TILT",
      "Patch a slow bipolar LFO to TILT. Move Cutoff to choose where the lows and highs trade places." },
    { kind::hallReverb, true, "Play reverse swells with a gate", kind::gateButtons, "G1", "REV",
      "Keep Direction on Forward and hold the gate to reverse the wet tail. Increase Reverse Time for longer "
      "swells. Use 100% Mix on a send." },
    { kind::cassette, true, "Push the cassette transport", kind::lfo, "MIX", "WOBBLE",
      "Use Worn and raise Wobble for deep pitch drift and dropouts. A slow LFO varies how hard the transport "
      "wobbles." },
};
// clang-format on

const EffectStepRow* findEffectStepRow (Kind k)
{
    // A plain scan is enough for a table this short. The first match wins, so a second row for the
    // same kind would have no effect.
    for (const auto& row : effectSteps)
        if (row.kind == k)
            return &row;
    return nullptr;
}

// Answers for kinds without a table row. Each case hands self to the shared builders and cables
// instead of repeating its own label, which is what lets several labels share one body. The order
// of the steps in a list is the order in the returned vector.
Steps makeOtherKindSteps (Kind self)
{
    using namespace kind;

    switch (self)
    {
        // The two shared steps bring up an oscillator and an envelope from the keyboard. The third
        // starts from "MOD" and assumes a tone already runs through the filter, as its hint says.
        case midi:
            return { playTheOscillatorFromYourKeyboard(),
                     startTheEnvelopeWithAKey(),
                     { "Use the mod wheel for brightness",
                       "Move the mod wheel while a tone is patched through the filter.",
                       cable (self, "MOD", filter, "FREQ") } };
        // The hint for phase modulation mentions a CV Mixer for depth, yet the cable goes straight
        // from the modulator to "PM". The step shows the shortest patch that can be heard and
        // leaves the extra module to the reader.
        case oscillator:
            return { playTheOscillatorFromYourKeyboard(),
                     sendTheToneToTheAmplifier(),
                     { "Animate pulse width", "Select Square and raise PWM to hear the pulse change shape.",
                       cable (lfo, "MIX", self, "PWM") },
                     { "Add harmonics with phase modulation",
                       "Set the carrier to Sine and tune the modulator. Use a CV Mixer to set depth.",
                       cable (simpleOscillator, "SIN", self, "PM") } };
        // Not a table effect because it has six steps where a row can describe just one of its
        // own. Input and listening come first, so the modulation steps after them can be heard as
        // soon as they are patched.
        case filter:
            return {
                { "Filter an oscillator", "Choose Low Pass and lower Cutoff to darken the tone.",
                  cable (oscillator, "OUT", self, "L") },
                listenThroughBothSpeakers (self, "L", "R"),
                sweepTheFilter(),
                { "Shape the filtered tone\u2019s volume",
                  "Use the amplifier\u2019s Gain to set the level after filtering.",
                  cable (self, "L", vca, "L") },
                brightenEachNote(),
                { "Pulse the resonance",
                  "Set Resonance near the middle and adjust the LFO Amount to hear the emphasis rise and fall.",
                  cable (lfo, "MIX", self, "RES") }
            };
        // Built wholly from steps with fixed ends, in signal order: the tone goes in, the envelope
        // shapes it and both sides go out. Reordering them would ask the reader to listen before
        // there is a source.
        case vca:
            return { sendTheToneToTheAmplifier(), shapeTheVolumeOfEachNote(), listenToTheAmplifiedVoice() };
        // Follows the envelope from its gate to its two common targets, first volume and then
        // brightness. The same steps appear on the midi, vca and filter pages.
        case adsr:
            return { startTheEnvelopeWithAKey(), shapeTheVolumeOfEachNote(), brightenEachNote() };
        case lfo:
            return { sweepTheFilter(),
                     { "Restart the wave on a note",
                       "Each keyboard trigger returns the wave to its starting point.",
                       cable (midi, "TRIG", self, "RESET") },
                     { "See the modulation wave", "Set the visualizer to Scope and adjust Rate and Amount.",
                       cable (self, "MIX", visualizer, "A") } };
        case noise:
            return { { "Carve a band out of noise",
                       "Select Band Pass on the filter and sweep Cutoff to move the band.",
                       cable (self, "OUT", filter, "L") },
                     listenThroughBothSpeakers (self, "OUT", "OUT") };
        case mixer:
            return { mixAnOscillator (self), shapeStripAWithAnEnvelope (self),
                     listenThroughBothSpeakers (self, "OUT", "OUT") };
        // Kept out of the effect table because its source is the clapper and its listening step
        // sends "L" twice. A row can express neither, as it knows only the snare or the oscillator
        // and the usual "L", "R" outputs.
        case echo:
            return {
                { "Echo a clap", "Tap the clap pad and set Feedback to choose how long the repeats last.",
                  cable (clapper, "OUT", self, "L") },
                { "Wobble the tape speed", "Turn sync off and use a slow, shallow wave to move delay time.",
                  cable (lfo, "MIX", self, "TIME") },
                // The echo's L carries the whole mix, so it feeds both speakers.
                listenThroughBothSpeakers (self, "L", "L")
            };
        case output:
            return { listenToTheAmplifiedVoice(),
                     { "Pan the output", "Lower LFO Amount for a gentle movement between speakers.",
                       cable (lfo, "MIX", self, "PAN") } };
        // The braces give the local vector its own scope. Without them the later case labels would
        // jump past its initialisation, which C++ rejects. The result is the four shared steps
        // with the transposing one last, five in all.
        case stepSequencer:
        case euclidean:
        {
            auto steps = sequencerSteps (self);
            steps.push_back (transposeThePatternFromAKeyboard (self));
            return steps;
        }
        // Pitch and trigger travel as a pair because a note needs both: "NOTE" sets the playback
        // pitch and "TRIG" starts it. Patching only one would give a pitch without a start, or a
        // start without the key's pitch.
        case samplePlayer:
            return {
                { "Play a sample from the keyboard",
                  "Load a sample. Each note starts playback at its own pitch.",
                  cables (midi, "NOTE", "TRIG", self, "PITCH", "TRIG") },
                { "Vary the sample start",
                  "Use stepped random values to pick different starting points inside the sample region.",
                  cable (random, "STEP", self, "POS") },
                listenThroughBothSpeakers (self, "L", "R")
            };
        // The keyboard's trigger goes to "PING", the excitation input, while the note tunes the
        // comb. Listening uses the "WET L" and "WET R" sockets, so the usual "L", "R" pair must
        // not be passed here.
        case combResonator:
            return { { "Play a plucked comb from MIDI",
                       "Each key sets the comb pitch and sends a short excitation pulse.",
                       cables (midi, "NOTE", "TRIG", self, "PITCH", "PING") },
                     listenThroughBothSpeakers (self, "WET L", "WET R") };
        // The clock input is spelt "CLK" on this module. That, and the fact that a clock here
        // picks a value and doesn't advance a pattern, is why the shared clock step isn't used.
        case random:
            return { { "Clock the random steps", "Each incoming clock picks the next value.",
                       cable (clockUtility, "OUT", self, "CLK") },
                     { "Glide the filter at random", "Flow smooths the transitions between random values.",
                       cable (self, "FLOW", filter, "FREQ") } };
        case advancedLfo:
            return { { "Draw a filter sweep",
                       "Draw a contour and listen to it move the cutoff on each cycle.",
                       cable (self, "MIX", filter, "FREQ") },
                     { "Restart the drawing on a note",
                       "Each keyboard trigger restarts the waveform after its Delay.",
                       cable (midi, "TRIG", self, "RESET") } };
        case envelopeFollower:
            return { followTheSidechainLevel(),
                     { "Open a filter with loudness",
                       "Louder input opens the cutoff. Release sets how slowly it closes.",
                       cable (self, "ENV", filter, "FREQ") } };
        // Sockets carry the contour's letter, so "TRIG A" starts contour A alone. The second step
        // takes "COMB", which depends on both contours, to show what the pair does together.
        case slopePair:
            return { { "Trigger contour A", "Select Trigger for Mode A and play the keyboard.",
                       cable (midi, "TRIG", self, "TRIG A") },
                     { "Sweep with both contours",
                       "Change the combination of A and B to reshape the filter movement.",
                       cable (self, "COMB", filter, "FREQ") } };
        // Has the same second and third steps as stereoQuadMixer further down; only the first
        // differs, since strip A here has one socket and there it has two.
        case quadMixer:
            return { mixAnOscillator (self), panStripA (self), listenThroughBothSpeakers (self, "L", "R") };
        // The steps build a sum in order: the wave on A, the envelope on B, then "SUM" to the
        // cutoff. The last one has something to show only once at least one input is patched.
        case cvMixer:
            return {
                { "Set the LFO depth on A", "Use A to scale the wave or turn it below zero to invert it.",
                  cable (lfo, "MIX", self, "A") },
                { "Add the envelope to B", "Turn B below zero to subtract the envelope.",
                  cable (adsr, "ENV", self, "B") },
                { "Sweep with the combined signal", "Use Master to set the overall movement of the cutoff.",
                  cable (self, "SUM", filter, "FREQ") }
            };
        // Sine and saw come from one module, so both corners get the same pitch and the pad
        // changes only the wave shape. The output is a single "MIX", sent to both channels.
        case xyMixer:
            return { { "Crossfade two wave shapes",
                       "Patch sine and saw to the first two corners, then drag the pad between them.",
                       cables (simpleOscillator, "SIN", "SAW", self, "A", "B") },
                     { "Move across the pad", "Modulate X while setting Y by hand.",
                       cable (lfo, "MIX", self, "CV X") },
                     listenThroughBothSpeakers (self, "MIX", "MIX") };
        case trioAg203:
        case bk1024:
            return { inspectTheGeneratorWaveform (self) };
        // The bk1405 page shows this same noise-to-analyzer cable from the other end with its own
        // wording. If a socket on either module is renamed, both cases need the change.
        case bk2107:
            return { { "Analyze broadband noise",
                       "Sweep Frequency Tuning and vary Selectivity to hear the measurement band narrow.",
                       cable (bk1405, "OUT", self, "IN") },
                     listenThroughBothSpeakers (self, "OUT", "OUT") };
        case krohnHite3550:
            return {
                { "Band-limit noise",
                  "Feed noise through the high-pass and low-pass sections, then bring their cutoffs closer.",
                  cable (noise, "OUT", self, "L") },
                listenThroughBothSpeakers (self, "L", "R")
            };
        // Starts with "Y" alone, which gives an ordinary trace over time. The second step adds "X"
        // from another oscillator, so the figure depends on how the two tunings relate.
        case vintageScope:
            return { { "Trace an oscillator", "Set Time / Div to show several cycles of the waveform.",
                       cable (oscillator, "OUT", self, "Y") },
                     { "Draw an X-Y figure",
                       "Switch to X-Y and vary the tuning of a second oscillator to change the figure.",
                       cable (simpleOscillator, "SIN", self, "X") } };
        // Triggered rather than gated: the cable comes from the keyboard's "TRIG", and the hints
        // speak of bursts that decay and not of holding a key.
        case ahd:
            return { { "Trigger a burst with a key",
                       "Raise Delay to hear the envelope start after the key press.",
                       cable (midi, "TRIG", self, "TRIG") },
                     { "Give a tone a plucked shape", "Use a short attack and raise Decay for a longer tail.",
                       cable (self, "ENV", vca, "CV") },
                     { "Drive the clipper with a burst",
                       "Use the contour to vary the drive as each triggered burst decays.",
                       cable (self, "ENV", diode, "DRIVE") } };
        case simpleOscillator:
            // Same titles as the oscillator's steps, with this oscillator's own sockets and hints.
            return { { "Play the oscillator from your keyboard",
                       "Each note sets the pitch of all four waves.", cable (midi, "NOTE", self, "PITCH") },
                     { "Listen to the sine wave",
                       "Move the cable from SIN to SAW to hear the extra harmonics.",
                       cable (self, "SIN", vca, "L") },
                     { "Hard-sync two oscillators",
                       "Change this oscillator\u2019s tuning while the incoming waveform resets its phase.",
                       cable (oscillator, "OUT", self, "SYNC") },
                     { "Add harmonics with phase modulation",
                       "Select Sine on the modulator and tune it. Use a CV Mixer to set depth.",
                       cable (oscillator, "OUT", self, "PM") } };
        case bk1405:
            return { { "Find a band in noise",
                       "Sweep the analyzer tuning to pick out a narrow frequency band.",
                       cable (self, "OUT", bk2107, "IN") },
                     listenThroughBothSpeakers (self, "OUT", "OUT") };
        case hp3581a:
            return { { "Scan the harmonics of a saw",
                       "Run a sweep and watch the analyzer respond as its band crosses each harmonic.",
                       cable (simpleOscillator, "SAW", self, "IN") },
                     { "Trace the detected level", "View the envelope as the analysis band moves.",
                       cable (self, "ENV", visualizer, "A") } };
        // Both cables together place the module in the pitch path, from the keyboard's "NOTE"
        // through "IN" and "OUT" to the oscillator's "PITCH". The glide is heard only when both
        // are in place.
        case slew:
            return { { "Add glide to keyboard pitch",
                       "Set Up and Down to choose how quickly rising and falling notes slide.",
                       cable (midi, "NOTE", self, "IN") },
                     { "Play the sliding pitch", "Send the smoothed notes to the oscillator.",
                       cable (self, "OUT", oscillator, "PITCH") } };
        // One "SIN" output feeds both "IN" and "REF", so signal and reference share frequency and
        // phase by construction. Two separate oscillators could drift apart and the detector would
        // not settle.
        case par124a:
            return {
                { "Measure a sine against itself",
                  "Feed the same sine to the signal and reference inputs for a steady phase relationship.",
                  cables (simpleOscillator, "SIN", "SIN", self, "IN", "REF") },
                { "Watch the detector settle", "Increase Time Constant to smooth the detector trace.",
                  cable (self, "DC", visualizer, "A") }
            };
        // Trace "A" is also where the lfo, hp3581a, par124a and rectifier pages send their
        // signals, so a new name for that socket has to be carried to those cases too.
        case visualizer:
            return { { "Compare two wave shapes",
                       "View sine and saw from the same oscillator on the first two traces.",
                       cables (simpleOscillator, "SIN", "SAW", self, "A", "B") },
                     { "See an envelope", "Trigger the ADSR to trace the attack, decay, sustain and release.",
                       cable (adsr, "ENV", self, "A") } };
        // These get the four common steps without the transposing one, which would need a "PITCH"
        // input.
        case arpeggiator:
        case randomNotes:
            return sequencerSteps (self);
        case kick:
        case snare:
        case clapper:
            return drumSteps (self, "TRIG", "TRIG");
        case tinware:
            // The hi-hat takes the keyboard on its closed hat and the rhythm on its open one.
            return drumSteps (self, "CLOSED", "OPEN");
        // Sits between a sequencer and an oscillator. The hint asks for Note input first because
        // what arrives at "IN" is a pitch and not a free modulation signal.
        case quantizer:
            return { { "Fit a sequence to a scale", "Choose Note input, then set Root and Scale.",
                       cable (stepSequencer, "NOTE", self, "IN") },
                     { "Play the quantized notes", "The oscillator follows the selected scale.",
                       cable (self, "NOTE", oscillator, "PITCH") } };
        // The second cable starts at the socket named "/4". Over eight pulses a step sequencer on
        // "OUT" advances eight steps, while the kick sounds twice.
        case clockUtility:
            return {
                { "Run a step sequencer", "Each output pulse advances one step. Adjust Rate or enable sync.",
                  cable (self, "OUT", stepSequencer, "CLOCK") },
                { "Play a slower kick", "Use the quarter-rate division to trigger a kick every fourth pulse.",
                  cable (self, "/4", kick, "TRIG") }
            };
        // The two halves of one LFO are compared, so A rises above B in part of each cycle and the
        // gate opens and closes with the wave's rate. "COMP" can feed the envelope's gate directly
        // because it stays high as long as the comparison holds.
        case logicComparator:
            return { { "Compare two modulation signals",
                       "Feed the positive and negative halves of an LFO to A and B.",
                       cables (lfo, "POS", "NEG", self, "A", "B") },
                     { "Gate an envelope when A exceeds B",
                       "The comparator holds the gate high while A is above B.",
                       cable (self, "COMP", adsr, "GATE") } };
        // The order matters for hearing a result: a signal to sample, a clock to say when, and
        // then a target for the held value. Without the second cable nothing new is captured.
        case sampleHold:
            return { { "Sample noise", "Capture a new noise value at each rising clock edge.",
                       cable (noise, "OUT", self, "IN") },
                     { "Clock the sampler", "The value stays fixed between clock edges in Sample mode.",
                       cable (clockUtility, "OUT", self, "CLOCK") },
                     { "Step the cutoff", "Send the held values to a filter for a stepped sweep.",
                       cable (self, "HOLD", filter, "FREQ") } };
        // With Steps at two only inputs A and B are visited, so the clock alternates sine, saw,
        // sine, saw. The shared clock step fits because this module's input is also called
        // "CLOCK".
        case sequentialSwitch:
            return { { "Switch between sine and saw",
                       "Set Steps to two and patch a clock to alternate wave shapes.",
                       cables (simpleOscillator, "SIN", "SAW", self, "A", "B") },
                     setThePaceWithAnExternalClock (self),
                     listenThroughBothSpeakers (self, "OUT", "OUT") };
        case midiRange:
            return {
                { "Filter a keyboard range",
                  "Patch pitch and gate together. Choose Filter and set the range of keys that should pass.",
                  cables (midi, "NOTE", "GATE", self, "NOTE", "GATE") },
                sendNotesAndGatesAsMidi (self)
            };
        case midiTranspose:
            return { { "Transpose your keyboard",
                       "Set the shift in semitones to move incoming notes up or down.",
                       cable (midi, "NOTE", self, "NOTE") },
                     { "Play the transposed pitch", "Send the shifted notes to the oscillator.",
                       cable (self, "NOTE", oscillator, "PITCH") } };
        // The pulse from lane A goes straight to an audio input, the spring reverb's "L", and so
        // acts as the sound that excites the spring.
        case pinSequencer4030:
            return { { "Play the pin rhythm through a spring",
                       "Enable pins on lane A and listen to the spring ring after each pulse.",
                       cable (self, "A", springReverb, "L") },
                     listenThroughBothSpeakers (self, "MIX", "MIX") };
        case geigerCounter:
            return { { "Scatter closed hi-hats",
                       "Activity changes the density of the ticks that trigger the tinware.",
                       cable (self, "TRIG", tinware, "CLOSED") },
                     listenThroughBothSpeakers (self, "OUT", "OUT") };
        // All three sizes return the same page, so it may use only sockets they have in common:
        // "T1", "NOTE" and "GATE".
        case pads:
        case pads4:
        case pads8:
            return { playAKickFromPadOne (self), sendNotesAndGatesAsMidi (self) };
        case stereoMixer:
            return { mixAStereoSource (self), shapeStripAWithAnEnvelope (self),
                     listenThroughBothSpeakers (self, "L", "R") };
        case stereoQuadMixer:
            return { mixAStereoSource (self), panStripA (self), listenThroughBothSpeakers (self, "L", "R") };
        // The first step is a plain pass-through and the second puts Room Reverb in the path. Both
        // use the paired form so the track keeps its left and right channels.
        case audioInput:
            return { { "Pass the track through in stereo", "Patch both incoming channels to the rack output.",
                       cables (self, "L", "R", output, "L", "R") },
                     { "Add room ambience to the track",
                       "Feed both channels to Room Reverb and patch its stereo output to the rack output.",
                       cables (self, "L", "R", roomReverb, "L", "R") } };
        case sidechainInput:
            return { followTheSidechainLevel() };
        case host:
            return { { "Sequence a hosted instrument",
                       "Load an instrument. The sequencer supplies its note pitch and gate.",
                       cables (stepSequencer, "NOTE", "GATE", self, "PITCH", "GATE") },
                     listenThroughBothSpeakers (self, "L", "R") };
        // Both steps use button one in different modes. Momentary follows the finger, so the
        // envelope can sustain; Trigger suits the snare, which needs a start and no length.
        case gateButtons:
            return { { "Hold an envelope open",
                       "Set button one to Momentary. Hold it for sustain and release it for the tail.",
                       cable (self, "G1", adsr, "GATE") },
                     { "Tap a snare hit", "Set button one to Trigger and tap it to play the snare.",
                       cable (self, "G1", snare, "TRIG") } };
        case granularOscillator:
            return { { "Wander through a sample",
                       "Load a sample and use a gliding random signal to move the grain position.",
                       cable (random, "FLOW", self, "POS") } };
        case wavetableOscillator:
            return { { "Scan the wavetable", "A slow LFO moves through the frames of the selected table.",
                       cable (lfo, "MIX", self, "POS") },
                     { "Modulate the wavetable oscillator\u2019s phase",
                       "Change the modulator\u2019s tuning to hear different sidebands as you scan Position.",
                       cable (simpleOscillator, "SIN", self, "PM") } };
        // Socket names carry the bus: "2 L" is the left side of output 2, and "Main L" and "Main
        // R" belong to the main bus. One lead suffices for the kick because, per the hint, the
        // left input feeds both sides.
        case multiOut:
            return { { "Send a kick to a separate DAW channel",
                       "Enable output 2 in the host. Its left input feeds both sides for a mono source.",
                       cable (kick, "OUT", self, "2 L") },
                     { "Send a stereo mix to Main",
                       "Keep the mixer\u2019s left and right channels on the main bus.",
                       cables (stereoMixer, "L", "R", self, "Main L", "Main R") } };
        case signalMath:
            return { { "Scale an LFO", "Select Multiply and adjust Constant B to set the modulation depth.",
                       cable (lfo, "MIX", self, "A") },
                     { "Use the scaled modulation",
                       "Patch the result to cutoff to hear the effect of the multiplier.",
                       cable (self, "OUT", filter, "FREQ") } };
        case rectifier:
            return { { "Fold a modulation wave upward",
                       "Choose Full Wave to turn both halves of a bipolar LFO positive.",
                       cable (lfo, "MIX", self, "IN") },
                     { "See the rectified wave", "Compare the output trace with the original modulation.",
                       cable (self, "OUT", visualizer, "A") } };
        // The same pairing as sendNotesAndGatesAsMidi seen from the receiving end, with the step
        // sequencer as a fixed source and a hint about what pitch and gate each decide.
        case midiOut:
            return {
                { "Send a step sequence as MIDI",
                  "Pitch chooses the note and gate sets its duration. Select the receiving MIDI port or track.",
                  cables (stepSequencer, "NOTE", "GATE", self, "PITCH", "GATE") }
            };
        case complexOscillator:
            return { { "Sweep the wavefolder", "Reduce the LFO amount for a subtle change in harmonics.",
                       cable (lfo, "MIX", self, "FOLD") },
                     { "Modulate the principal oscillator\u2019s phase",
                       "Listen to SIN, then try OUT to hear the result through the wavefolder.",
                       cable (simpleOscillator, "SIN", self, "PM") } };
        // Listens at "LP L" and "LP R", the sockets whose level the envelope step shapes. Three
        // steps would suit the effect table, but the source here is a saw from simpleOscillator,
        // which a row can't select.
        case wakeFilter:
            return { { "Drive the filter with a saw",
                       "Use the driven input and sweep the cutoff to hear the harmonics fall away.",
                       cable (simpleOscillator, "SAW", self, "L") },
                     { "Shape the low-pass level",
                       "Trigger the ADSR to articulate the low-pass output with the filter\u2019s own VCA.",
                       cable (adsr, "ENV", self, "LEVEL") },
                     listenThroughBothSpeakers (self, "LP L", "LP R") };
        case passiveMixer:
            return { { "Sum two wave shapes", "Combine sine and saw from the same oscillator at unity gain.",
                       cables (simpleOscillator, "SIN", "SAW", self, "IN 1", "IN 2") },
                     listenThroughBothSpeakers (self, "OUT", "OUT") };
        case mpeControls:
            return { { "Open the filter with pressure",
                       "Lower the filter cutoff, then press harder on a held note to brighten it.",
                       cable (self, "PRESS", filter, "FREQ") },
                     { "Shape volume with strike",
                       "Play harder for a louder attack. The Strike knob sets the maximum level.",
                       cable (self, "STRIKE", vca, "CV") } };
        // Noise is the source because it has energy across the spectrum, so a moved band shows at
        // whichever frequency it sits. A single oscillator tone would reveal little between its
        // harmonics. parametricEq uses noise for its first step as well.
        case graphicEq:
            return {
                { "See what each band changes",
                  "Feed in noise and drag a band handle to compare the input and output spectra. Use Q to "
                  "adjust how wide the band is, or switch to Sliders to hide the graph.",
                  cable (noise, "OUT", self, "L") },
                listenThroughBothSpeakers (self, "L", "R")
            };
        case tilt:
            return {
                { "Tilt to sweep the filter",
                  "Choose Device on iPhone or iPad and tilt the screen. In Manual, turn X or map it with MIDI "
                  "Learn.",
                  cable (self, "X", filter, "FREQ") }
            };
        case motion:
            return {
                { "Turn the device to pan",
                  "Choose Device on iPhone or iPad and rotate it around its Z axis. In Manual, turn Gyro Z or "
                  "assign it to a macro.",
                  cable (self, "GYRO Z", output, "PAN") }
            };
        // "X" means two things on this page. In the first step it is the tilt module's output that
        // pushes the puck through "X FORCE"; in the last it is the puck's own position, read as an
        // output.
        case bouncePad:
            return {
                { "Steer the puck by tilting your device",
                  "Set Tilt to Device and tip your iPhone or iPad to push the puck.",
                  cables (tilt, "X", "Y", self, "X FORCE", "Y FORCE") },
                { "Play a drum at each impact", "Flick the puck and listen for a kick when it hits a wall.",
                  cable (self, "BOUNCE", kick, "TRIG") },
                { "Sweep a filter as the puck moves", "The puck\u2019s horizontal position moves the cutoff.",
                  cable (self, "X", filter, "FREQ") }
            };
        // Together with the imager case this describes a final chain: mixer, imager, limiter,
        // output. The limiter stands last, and the hint asks for unity gain after it because a
        // later boost would lift the signal above the ceiling.
        case limiter:
            return {
                { "Limit the final mix",
                  "Connect both mixer outputs. Raise Input until the gain-reduction trace responds to the "
                  "loudest hits.",
                  cables (stereoMixer, "L", "R", self, "L", "R") },
                { "Feed Audio Output",
                  "Set Audio Output to unity gain to preserve the ceiling. In Nodewharf FX, set its Mix to 100%.",
                  cables (self, "L", "R", output, "L", "R") }
            };
        // Its second step ends at the limiter instead of the output, since stereo processing can
        // raise peaks that the limiter should still catch.
        case imager:
            return {
                { "Centre the bass in the final mix",
                  "Connect both mixer outputs and set Mono Below to the frequency where the stereo image "
                  "should begin to narrow.",
                  cables (stereoMixer, "L", "R", self, "L", "R") },
                { "Feed the Limiter",
                  "Connect both Bass Mono outputs so the limiter can catch peaks after the stereo processing.",
                  cables (self, "L", "R", limiter, "L", "R") }
            };
        // Band inputs start with the band's number, so "1 FREQ" moves band 1 only. The hint asks
        // for more gain first because a flat band can be swept without an audible change.
        case parametricEq:
            return {
                { "Shape the spectrum",
                  "Drag a numbered handle sideways for frequency and up or down for gain. Use the Q knob to set "
                  "the band's width.",
                  cable (noise, "OUT", self, "L") },
                { "Sweep a band",
                  "Raise Band 1 Gain to hear the sweep. Each band has its own Frequency, Gain and Q inputs.",
                  cable (lfo, "MIX", self, "1 FREQ") },
                listenThroughBothSpeakers (self, "L", "R")
            };
        // Its output is a control value named "CV" and not a note, so sequencerSteps doesn't fit.
        // Only the clock step is shared.
        case patternBuilder:
            return {
                { "Animate a filter cutoff",
                  "Draw or type a value for each step. Positive values raise the cutoff and negative values "
                  "lower it.",
                  cable (self, "CV", filter, "FREQ") },
                setThePaceWithAnExternalClock (self)
            };
        // "SELECT" takes a position that chooses among the snapshots, which is why Steps should
        // equal the number saved. "TRIG 1" recalls one fixed slot and ignores the position.
        case snapshotSwitch:
            return {
                { "Sequence your snapshots",
                  "Patch POS to SELECT. Set Steps to the number of saved snapshots and clock the Sequential "
                  "Switch.",
                  cable (sequentialSwitch, "POS", self, "SELECT") },
                { "Recall a snapshot from a gate button",
                  "Save a snapshot in slot 1. Press the first Gate Button to recall it.",
                  cable (gateButtons, "G1", self, "TRIG 1") }
            };
        case cvShaper:
            return {
                { "Reshape an LFO",
                  "Choose Bipolar for a signal that swings above and below zero. Try S-Curve and watch the live "
                  "dot.",
                  cable (lfo, "MIX", self, "IN") },
                { "Use the reshaped modulation",
                  "Draw a flat section to hold modulation steady over part of the input range.",
                  cable (self, "OUT", filter, "FREQ") }
            };
        // A kind in range without a row or a case gets an empty list, the same answer as an
        // invalid kind. Callers can't tell the two apart, and forgetting to add a new kind brings
        // no compile error here.
        default:
            return {};
    }
}
} // namespace

// Lays out the pattern of an effect's page: a sound in, the effect's own step, then the result on
// both speakers. It assumes an input named "L" and outputs named "L" and "R". The listening step
// has to stay last, since makeModuleHelpSteps replaces it by position for one kind.
std::vector<ModuleHelpStep> makeEffectHelpSteps (Kind k, const ModuleHelpStep& ownStep, bool snareSource)
{
    return { snareSource ? tryItOnASnareHit (k) : tryItOnAnOscillator (k), ownStep,
             listenThroughBothSpeakers (k, "L", "R") };
}

// The entry point for a module's page. The table is asked before the switch, so a kind with a row
// never reaches its case; adding a row for a kind that already has one would silently hide the
// hand-written steps.
std::vector<ModuleHelpStep> makeModuleHelpSteps (Kind k)
{
    // Rejects negative values and those past the last kind. kind::last itself is accepted, so it
    // must name the highest kind in use and not one beyond it.
    if (k < 0 || k > kind::last)
        return {};

    if (const auto* row = findEffectStepRow (k))
    {
        // For the cassette row this gives three steps: the snare into "L", the lfo's "MIX" into
        // "WOBBLE", then "L" and "R" to the output. The row's strings are joined with the asked
        // kind as the cable's target, so the table needn't repeat it.
        auto steps = makeEffectHelpSteps (
            k, { row->title, row->hint, cable (row->sourceKind, row->sourcePort, k, row->targetPort) },
            row->snareSource);

        // The iron filter is heard from its low-pass outputs.
        if (k == kind::ironFilter)
            steps.back() = listenThroughBothSpeakers (k, "LP L", "LP R");
        // At this point the vector has its three steps, and for the iron filter the last one has
        // been overwritten in place, so its count and order stay the same as for other effects.
        return steps;
    }

    return makeOtherKindSteps (k);
}
} // namespace nodewharf::ui
