#pragma once

#include "catalogue/Kind.h"

#include <array>

namespace nodewharf
{
/** A kind whose render arm makes a signal. */
struct SoundingKind
{
    Kind kind;
    /** The kind's name in tests and benchmarks; its reference renders are stored under it, so never change
        it. */
    const char* name;
    /** A processing kind: played alone it gets a source at its first input, since it has nothing of its
        own to work on. */
    bool processesInput;
};

/** Every kind whose render arm makes a signal, in type-code order; every other kind renders silence. The
    held-note test of every kind, the allocation test, the per-kind benchmark and the reference renders play
    each kind listed here; a kind that starts to sound gets its line. The sample player is not listed: in
    those patches it has no sample and stays silent; its tests load one. The granular oscillator plays sine
    grains there. The snapshot switch makes no signal but is listed for its render arm, which asks for
    snapshots. */
constexpr std::array<SoundingKind, 102> soundingKinds { {
    // clang-format off
    { kind::midi,                "MidiIn",              false },
    { kind::oscillator,          "Oscillator",          false },
    { kind::filter,              "Filter",              true },
    { kind::vca,                 "Vca",                 true },
    { kind::adsr,                "Adsr",                false },
    { kind::lfo,                 "Lfo",                 false },
    { kind::noise,               "Noise",               false },
    { kind::mixer,               "Mixer",               true },
    { kind::echo,                "TapeEcho",            true },
    { kind::output,              "AudioOutput",         false },
    { kind::stepSequencer,       "StepSequencer",       false },
    { kind::euclidean,           "Euclidean",           false },
    { kind::quadPeakFilter,      "QuadPeakFilter",      true },
    { kind::combResonator,       "CombResonator",       true },
    { kind::tapEcho,             "TapEcho",             true },
    { kind::waveshaper,          "Waveshaper",          true },
    { kind::phaser,              "Phaser",              true },
    { kind::random,              "Random",              false },
    { kind::advancedLfo,         "AdvancedLfo",         false },
    { kind::decimator,           "Decimator",           true },
    { kind::diffuser,            "Diffuser",            true },
    { kind::ringModulator,       "RingModulator",       true },
    { kind::envelopeFollower,    "EnvelopeFollower",    true },
    { kind::slopePair,           "SlopePair",           false },
    { kind::ironFilter,          "IronFilter",          true },
    { kind::quadMixer,           "QuadMixer",           true },
    { kind::cvMixer,             "CvMixer",             true },
    { kind::xyMixer,             "XyMixer",             true },
    { kind::trioAg203,           "TrioGenerator",       false },
    { kind::bk2107,              "Analyzer2107",        true },
    { kind::krohnHite3550,       "Filter3550",          true },
    { kind::vintageScope,        "Scope",               true },
    { kind::ahd,                 "Dahd",                false },
    { kind::simpleOscillator,    "SimpleOscillator",    false },
    { kind::bk1405,              "NoiseGenerator1405",  false },
    { kind::bk1024,              "SineRandom1024",      false },
    { kind::hp3581a,             "WaveAnalyzer3581",    true },
    { kind::slew,                "Slew",                true },
    { kind::par124a,             "LockIn",              true },
    { kind::resonator,           "Resonator",           true },
    { kind::flanger,             "Flanger",             true },
    { kind::springReverb,        "SpringReverb",        true },
    { kind::arpeggiator,         "Arpeggiator",         false },
    { kind::kick,                "Kick",                false },
    { kind::snare,               "Snare",               false },
    { kind::tinware,             "Tinware",             false },
    { kind::quantizer,           "Quantizer",           true },
    { kind::clockUtility,        "ClockUtility",        false },
    { kind::logicComparator,     "LogicComparator",     true },
    { kind::sampleHold,          "SampleHold",          true },
    { kind::sequentialSwitch,    "SequentialSwitch",    true },
    { kind::midiRange,           "MidiRange",           true },
    { kind::randomNotes,         "RandomNotes",         false },
    { kind::midiTranspose,       "MidiTranspose",       false },
    { kind::pinSequencer4030,    "PinSequencer",        false },
    { kind::geigerCounter,       "GeigerCounter",       false },
    { kind::pads,                "Pads",                false },
    { kind::stereoMixer,         "StereoMixer",         true },
    { kind::stereoQuadMixer,     "StereoQuadMixer",     true },
    { kind::audioInput,          "AudioInput",          false },
    { kind::sidechainInput,      "SidechainInput",      false },
    { kind::clapper,             "Clapper",             false },
    { kind::host,                "Host",                false },
    { kind::diode,               "Diode",               true },
    { kind::bbdEcho,             "BbdEcho",             true },
    { kind::chorus,              "Chorus",              true },
    { kind::pads4,               "Pads4",               false },
    { kind::pads8,               "Pads8",               false },
    { kind::roomReverb,          "RoomReverb",          true },
    { kind::gateButtons,         "GateButtons",         false },
    { kind::granularOscillator,  "GranularOscillator",  false },
    { kind::wavetableOscillator, "WavetableOscillator", false },
    { kind::multiOut,            "MultiOut",            true },
    { kind::feedbackDelay,       "FeedbackDelay",       true },
    { kind::signalMath,          "SignalMath",          true },
    { kind::rectifier,           "Rectifier",           true },
    { kind::midiOut,             "MidiOut",             false },
    { kind::frequencyShifter,    "FrequencyShifter",    true },
    { kind::pitchShifter,        "PitchShifter",        true },
    { kind::ladderFilter,        "LadderFilter",        true },
    { kind::pitchRelay,          "PitchRelay",          true },
    { kind::complexOscillator,   "ComplexOscillator",   false },
    { kind::wakeFilter,          "WakeFilter",          true },
    { kind::wavetableFilter,     "WavetableFilter",     true },
    { kind::passiveMixer,        "PassiveMixer",        true },
    { kind::mpeControls,         "MpeControls",         false },
    { kind::digitalDelay,        "DigitalDelay",        true },
    { kind::allPassFilter,       "AllPassFilter",       true },
    { kind::graphicEq,           "GraphicEq",           true },
    { kind::tilt,                "Tilt",                false },
    { kind::motion,              "Motion",              false },
    { kind::bouncePad,           "BouncePad",           true },
    { kind::limiter,             "Limiter",             true },
    { kind::granularFx,          "GranularFx",          true },
    { kind::imager,              "BassMono",            true },
    { kind::parametricEq,        "ParametricEq",        true },
    { kind::brevo,               "Brevo",               true },
    { kind::patternBuilder,      "PatternBuilder",      false },
    { kind::snapshotSwitch,      "SnapshotSwitch",      false },
    { kind::cvShaper,            "CvShaper",            true },
    { kind::hallReverb,          "HallReverb",          true },
    { kind::cassette,            "Cassette",            true },
    // clang-format on
} };

static_assert (
    []
    {
        for (size_t i = 1; i < soundingKinds.size(); ++i)
            if (soundingKinds[i - 1].kind >= soundingKinds[i].kind)
                return false;
        return true;
    }(),
    "the sounding kinds are listed once each, in type-code order");

/** `k` is listed in `soundingKinds`. */
constexpr bool isSoundingKind (Kind k) noexcept
{
    for (const auto& sounding : soundingKinds)
        if (sounding.kind == k)
            return true;
    return false;
}
} // namespace nodewharf
