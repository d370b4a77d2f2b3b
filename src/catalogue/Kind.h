/*
 * Gives the module type codes their names and offers a membership test over them. Kind is a plain
 * integer and not an enum, so the compiler accepts values that have no name here, and look-ups
 * that take a Kind need an answer for those too. The catalogue also uses the codes as positions in
 * a vector, which relies on them being small and not negative.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace nodewharf
{
/** A module type code, 0 to 105. Stored in patches; never change a code. */
using Kind = int32_t;

/** The type codes by name, each named after its type id (Kind 89, the External Module, has no id). */
namespace kind
{
constexpr Kind midi = 0;
constexpr Kind oscillator = 1;
constexpr Kind filter = 2;
constexpr Kind vca = 3;
constexpr Kind adsr = 4;
constexpr Kind lfo = 5;
constexpr Kind noise = 6;
// The four mixers 7, 26, 59 and 60 differ by two flags in the kind traits: 59 and 60 are stereo,
// 26 and 60 are advanced, and 7 is neither.
constexpr Kind mixer = 7;
constexpr Kind echo = 8;
constexpr Kind output = 9;
constexpr Kind stepSequencer = 10;
constexpr Kind euclidean = 11;
constexpr Kind samplePlayer = 12;
constexpr Kind quadPeakFilter = 13;
constexpr Kind combResonator = 14;
constexpr Kind tapEcho = 15;
constexpr Kind waveshaper = 16;
constexpr Kind phaser = 17;
constexpr Kind random = 18;
constexpr Kind advancedLfo = 19;
constexpr Kind decimator = 20;
constexpr Kind diffuser = 21;
constexpr Kind ringModulator = 22;
constexpr Kind envelopeFollower = 23;
constexpr Kind slopePair = 24;
constexpr Kind ironFilter = 25;
constexpr Kind quadMixer = 26;
// Has a variable input count like the mixers, but isMixerKind leaves it out.
constexpr Kind cvMixer = 27;
constexpr Kind xyMixer = 28;
constexpr Kind trioAg203 = 29;
constexpr Kind bk2107 = 30;
constexpr Kind krohnHite3550 = 31;
constexpr Kind vintageScope = 32;
constexpr Kind ahd = 33;
constexpr Kind simpleOscillator = 34;
constexpr Kind bk1405 = 35;
constexpr Kind bk1024 = 36;
constexpr Kind hp3581a = 37;
constexpr Kind slew = 38;
constexpr Kind par124a = 39;
constexpr Kind visualizer = 40;
constexpr Kind resonator = 41;
constexpr Kind flanger = 42;
constexpr Kind springReverb = 43;
constexpr Kind arpeggiator = 44;
constexpr Kind kick = 45;
constexpr Kind snare = 46;
constexpr Kind tinware = 47;
constexpr Kind quantizer = 48;
constexpr Kind clockUtility = 49;
constexpr Kind logicComparator = 50;
constexpr Kind sampleHold = 51;
constexpr Kind sequentialSwitch = 52;
constexpr Kind midiRange = 53;
constexpr Kind randomNotes = 54;
constexpr Kind midiTranspose = 55;
constexpr Kind pinSequencer4030 = 56;
constexpr Kind geigerCounter = 57;
// The other two pad kinds are 68 and 69, so a range test cannot cover the three; isPadsKind lists
// them.
constexpr Kind pads = 58;
constexpr Kind stereoMixer = 59;
constexpr Kind stereoQuadMixer = 60;
constexpr Kind audioInput = 61;
constexpr Kind sidechainInput = 62;
constexpr Kind clapper = 63;
constexpr Kind host = 64;
constexpr Kind diode = 65;
constexpr Kind bbdEcho = 66;
constexpr Kind chorus = 67;
constexpr Kind pads4 = 68;
constexpr Kind pads8 = 69;
constexpr Kind roomReverb = 70;
constexpr Kind gateButtons = 71;
constexpr Kind granularOscillator = 72;
constexpr Kind wavetableOscillator = 73;
constexpr Kind text = 74;
constexpr Kind multiOut = 75;
constexpr Kind feedbackDelay = 76;
constexpr Kind signalMath = 77;
constexpr Kind rectifier = 78;
constexpr Kind midiOut = 79;
constexpr Kind frequencyShifter = 80;
constexpr Kind pitchShifter = 81;
constexpr Kind ladderFilter = 82;
constexpr Kind pitchRelay = 83;
constexpr Kind complexOscillator = 84;
// Also the answer to the id "eddy-filter" in findModuleDescriptorById.
constexpr Kind wakeFilter = 85;
constexpr Kind wavetableFilter = 86;
constexpr Kind passiveMixer = 87;
constexpr Kind mpeControls = 88;
// Has no place in the catalogue order, so its slot in the kind index is empty;
// findModuleDescriptor answers it with a separate static descriptor.
constexpr Kind externalModule = 89;
constexpr Kind digitalDelay = 90;
constexpr Kind allPassFilter = 91;
constexpr Kind graphicEq = 92;
constexpr Kind tilt = 93;
constexpr Kind motion = 94;
constexpr Kind bouncePad = 95;
constexpr Kind limiter = 96;
constexpr Kind granularFx = 97;
constexpr Kind imager = 98;
constexpr Kind parametricEq = 99;
constexpr Kind brevo = 100;
constexpr Kind patternBuilder = 101;
constexpr Kind snapshotSwitch = 102;
constexpr Kind cvShaper = 103;
constexpr Kind hallReverb = 104;
// A further type takes the next free code after this one, and `last` below must then name it.
constexpr Kind cassette = 105;

/** The highest type code. */
constexpr Kind last = cassette;
} // namespace kind

/** True when `k` is one of `kinds`. Any thread. */
inline bool isKindOneOf (Kind k, std::initializer_list<Kind> kinds) noexcept
{
    // A linear search, meant for short lists; an empty list gives false.
    return std::find (kinds.begin(), kinds.end(), k) != kinds.end();
}
} // namespace nodewharf
