/*
 * Sends what the compile step needs to know or prepare for a module to the family of its kind, by
 * one switch per task. `KindSetup` brings the record and the cables, `applyKindSettings` turns
 * them into settings on the module, and `setUpProcessingState` prepares the kernels in a new
 * state. The other switches answer questions about a kind. A kind forgotten in a switch still
 * builds and takes the neutral answer: nothing done, false, 0, or true for keeping its state.
 */
#include "engine/kinds/KindSetup.h"

#include "catalogue/entries/SourceIndexes.h"
#include "dsp/KindConversions.h"
#include "engine/kinds/ControllerKinds.h"
#include "engine/kinds/DelayKinds.h"
#include "engine/kinds/DistortionKinds.h"
#include "engine/kinds/FilterKinds.h"
#include "engine/kinds/HostIoKinds.h"
#include "engine/kinds/MixerKinds.h"
#include "engine/kinds/ModulationEffectKinds.h"
#include "engine/kinds/ModulatorKinds.h"
#include "engine/kinds/NoteKinds.h"
#include "engine/kinds/OscillatorKinds.h"
#include "engine/kinds/PercussionKinds.h"
#include "engine/kinds/PitchKinds.h"
#include "engine/kinds/ReverbKinds.h"
#include "engine/kinds/SampleKinds.h"
#include "engine/kinds/SequencerKinds.h"
#include "engine/kinds/SignalToolKinds.h"
#include "engine/kinds/TestEquipmentKinds.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
// Goes through `isPatched`, which answers false past the end of `patched`, so a module with fewer
// than 32 ports needs no separate bound. Cables on ports 0 and 3 give 1 | 8 = 9. Ports from 32 on
// do not show in the mask; `patchedInputsFrom` has no such limit.
int32_t KindSetup::patchedInputMask() const noexcept
{
    int32_t mask = 0;
    // The bound is the width of the mask. Port 31 falls on the sign bit, so a mask can be
    // negative: test it with `!= 0`, as `renderXyMixer` does, not with `> 0`.
    for (int p = 0; p < 32; ++p)
        if (isPatched (p))
            mask |= 1 << p;
    return mask;
}

// Collects port numbers rather than bits, so it also covers modules with more than 32 inputs. With
// cables on ports 1, 4 and 6, a `firstPort` of 2 gives {4, 6}; one at or past the end gives an
// empty list.
std::vector<int32_t> KindSetup::patchedInputsFrom (int firstPort) const
{
    std::vector<int32_t> ports;
    // Indexes `patched` directly, without the range test of `isPatched`. The size bounds the top,
    // but the bottom is up to the caller: `firstPort` must not be negative, as the cast to
    // `size_t` would turn it into a huge index.
    for (int p = firstPort; p < (int) patched.size(); ++p)
        if (patched[(size_t) p])
            ports.push_back (p);
    return ports;
}

// Chooses by the kind in `setup.record`, not by `module.kind`, so `module` must be the one that
// belongs to that record. Although `setup` is const, its `graph` member is a plain reference,
// which is how a family can raise flags on the program from here.
void applyKindSettings (RuntimeModule& module, const KindSetup& setup)
{
    // clang-format off
    switch (setup.record.kind)
    {
        case kind::midi:                applyMidiInSettings (module, setup); break;
        case kind::oscillator:          applyOscillatorSettings (module, setup); break;
        case kind::filter:              applyMultimodeFilterSettings (module, setup); break;
        case kind::adsr:                applyAdsrSettings (module, setup); break;
        // The four mixer kinds that `renderMixer` serves share one function here and one in
        // `setUpProcessingState`, since they run through the same loop and differ in their channel
        // layouts and a few tests on the kind.
        case kind::mixer:               applyMixerSettings (module, setup); break;
        case kind::stepSequencer:       applySequencerSettings (module, setup); break;
        case kind::euclidean:           applySequencerSettings (module, setup); break;
        case kind::advancedLfo:         applyAdvancedLfoSettings (module, setup); break;
        case kind::quadMixer:           applyMixerSettings (module, setup); break;
        case kind::cvMixer:             applyCvMixerSettings (module, setup); break;
        case kind::xyMixer:             applyXyMixerSettings (module, setup); break;
        case kind::ahd:                 applyDahdSettings (module, setup); break;
        case kind::simpleOscillator:    applySimpleOscillatorSettings (module, setup); break;
        case kind::slew:                applySlewSettings (module, setup); break;
        case kind::quantizer:           applyQuantizerSettings (module, setup); break;
        case kind::midiRange:           applyNoteRangeSettings (module, setup); break;
        case kind::randomNotes:         applyNoteRangeSettings (module, setup); break;
        case kind::stereoMixer:         applyMixerSettings (module, setup); break;
        case kind::stereoQuadMixer:     applyMixerSettings (module, setup); break;
        case kind::host:                applyHostSettings (module, setup); break;
        case kind::wavetableOscillator: applyWavetableOscillatorSettings (module, setup); break;
        case kind::midiOut:             applyMidiOutSettings (module, setup); break;
        case kind::complexOscillator:   applyComplexOscillatorSettings (module, setup); break;
        // `renderPassiveMixer` walks `module.patchedInputs` and does not look at a port missing
        // from it, so that list has to match the cables of the program being built, or an input
        // goes unheard.
        case kind::passiveMixer:        applyPassiveMixerSettings (module, setup); break;
        case kind::tilt:                applyMotionSettings (module, setup); break;
        case kind::motion:              applyMotionSettings (module, setup); break;
        case kind::parametricEq:        applyParametricEqSettings (module, setup); break;
        case kind::patternBuilder:      applySequencerSettings (module, setup); break;
        case kind::cvShaper:            applyCvShaperSettings (module, setup); break;
        default:                        break;
    }
    // clang-format on
}

// Takes `module` as const: the state is what changes. Settings that a kernel is sized or tuned
// from therefore have to be on the module before this call. A kind whose renderer relies on a
// prepared kernel needs a line here, or it runs on whatever the state was constructed with.
void setUpProcessingState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // clang-format off
    switch (module.kind)
    {
        case kind::filter:              setUpMultimodeFilterState (state, module, sampleRate); break;
        case kind::adsr:                setUpAdsrState (state, module, sampleRate); break;
        case kind::noise:               setUpNoiseState (state, module, sampleRate); break;
        // `mixSample` runs over the shorter of the module's channel layouts and this state's
        // channels, so the two have to agree: four layouts against three channels would mix three
        // inputs and leave the fourth silent.
        case kind::mixer:               setUpMixerState (state, module, sampleRate); break;
        case kind::echo:                setUpTapeEchoState (state, module, sampleRate); break;
        case kind::output:              setUpOutputState (state, module, sampleRate); break;
        case kind::quadPeakFilter:      setUpQuadPeakState (state, module, sampleRate); break;
        case kind::combResonator:       setUpCombResonatorState (state, module, sampleRate); break;
        case kind::tapEcho:             setUpTapEchoState (state, module, sampleRate); break;
        case kind::waveshaper:          setUpWaveshaperState (state, module, sampleRate); break;
        case kind::phaser:              setUpPhaserState (state, module, sampleRate); break;
        case kind::advancedLfo:         setUpAdvancedLfoState (state, module, sampleRate); break;
        case kind::decimator:           setUpDecimatorState (state, module, sampleRate); break;
        case kind::diffuser:            setUpDiffuserState (state, module, sampleRate); break;
        case kind::ringModulator:       setUpRingModulatorState (state, module, sampleRate); break;
        case kind::envelopeFollower:    setUpEnvelopeFollowerState (state, module, sampleRate); break;
        case kind::slopePair:           setUpSlopePairState (state, module, sampleRate); break;
        case kind::ironFilter:          setUpIronFilterState (state, module, sampleRate); break;
        case kind::quadMixer:           setUpMixerState (state, module, sampleRate); break;
        case kind::cvMixer:             setUpCvMixerState (state, module, sampleRate); break;
        case kind::xyMixer:             setUpXyMixerState (state, module, sampleRate); break;
        case kind::trioAg203:           setUpTrioGeneratorState (state, module, sampleRate); break;
        case kind::bk2107:              setUpAnalyzer2107State (state, module, sampleRate); break;
        case kind::krohnHite3550:       setUpFilter3550State (state, module, sampleRate); break;
        case kind::vintageScope:        setUpVintageScopeState (state, module, sampleRate); break;
        case kind::ahd:                 setUpDahdState (state, module, sampleRate); break;
        case kind::bk1405:              setUpNoiseGenerator1405State (state, module, sampleRate); break;
        case kind::bk1024:              setUpSineRandom1024State (state, module, sampleRate); break;
        case kind::hp3581a:             setUpWaveAnalyzer3581State (state, module, sampleRate); break;
        case kind::slew:                setUpSlewState (state, module, sampleRate); break;
        case kind::par124a:             setUpLockInState (state, module, sampleRate); break;
        case kind::visualizer:          setUpVisualizerState (state, module, sampleRate); break;
        case kind::resonator:           setUpResonatorState (state, module, sampleRate); break;
        case kind::flanger:             setUpFlangerState (state, module, sampleRate); break;
        case kind::springReverb:        setUpSpringReverbState (state, module, sampleRate); break;
        case kind::arpeggiator:         setUpArpeggiatorState (state, module, sampleRate); break;
        // The four percussion kinds share this set-up as they share `resetPercussionTriggers` in
        // `resetDspState`; another kind of that family would need a line in both switches.
        case kind::kick:                setUpPercussionState (state, module, sampleRate); break;
        case kind::snare:               setUpPercussionState (state, module, sampleRate); break;
        case kind::tinware:             setUpPercussionState (state, module, sampleRate); break;
        case kind::clockUtility:        setUpClockUtilityState (state, module, sampleRate); break;
        case kind::pinSequencer4030:    setUpPinSequencerState (state, module, sampleRate); break;
        case kind::geigerCounter:       setUpGeigerCounterState (state, module, sampleRate); break;
        case kind::pads:                setUpPadsState (state, module, sampleRate); break;
        case kind::stereoMixer:         setUpMixerState (state, module, sampleRate); break;
        case kind::stereoQuadMixer:     setUpMixerState (state, module, sampleRate); break;
        case kind::clapper:             setUpPercussionState (state, module, sampleRate); break;
        case kind::host:                setUpHostState (state, module, sampleRate); break;
        case kind::diode:               setUpDiodeState (state, module, sampleRate); break;
        case kind::bbdEcho:             setUpBbdEchoState (state, module, sampleRate); break;
        case kind::chorus:              setUpChorusState (state, module, sampleRate); break;
        case kind::pads4:               setUpPadsState (state, module, sampleRate); break;
        case kind::pads8:               setUpPadsState (state, module, sampleRate); break;
        case kind::roomReverb:          setUpRoomReverbState (state, module, sampleRate); break;
        case kind::granularOscillator:  setUpGranularOscillatorState (state, module, sampleRate); break;
        case kind::feedbackDelay:       setUpFeedbackDelayState (state, module, sampleRate); break;
        case kind::frequencyShifter:    setUpFrequencyShifterState (state, module, sampleRate); break;
        case kind::pitchShifter:        setUpPitchShifterState (state, module, sampleRate); break;
        case kind::ladderFilter:        setUpLadderState (state, module, sampleRate); break;
        case kind::pitchRelay:          setUpPitchRelayState (state, module, sampleRate); break;
        case kind::complexOscillator:   setUpComplexOscillatorState (state, module, sampleRate); break;
        case kind::wakeFilter:          setUpWakeFilterState (state, module, sampleRate); break;
        case kind::wavetableFilter:     setUpWavetableFilterState (state, module, sampleRate); break;
        case kind::digitalDelay:        setUpDigitalDelayState (state, module, sampleRate); break;
        case kind::allPassFilter:       setUpAllPassState (state, module, sampleRate); break;
        case kind::graphicEq:           setUpGraphicEqState (state, module, sampleRate); break;
        case kind::tilt:                setUpMotionState (state, module, sampleRate); break;
        case kind::motion:              setUpMotionState (state, module, sampleRate); break;
        case kind::bouncePad:           setUpBouncePadState (state, module, sampleRate); break;
        case kind::limiter:             setUpLimiterState (state, module, sampleRate); break;
        case kind::granularFx:          setUpGranularFxState (state, module, sampleRate); break;
        case kind::imager:              setUpBassMonoState (state, module, sampleRate); break;
        case kind::parametricEq:        setUpParametricEqState (state, module, sampleRate); break;
        case kind::brevo:               setUpBrevoState (state, module, sampleRate); break;
        case kind::hallReverb:          setUpHallReverbState (state, module, sampleRate); break;
        case kind::cassette:            setUpCassetteState (state, module, sampleRate); break;
        default:                        break;
    }
    // clang-format on
}

// Decides by input as well as by kind: for `oscillator`, the sync input gives true and any other
// index false. False leaves the input with the signal kind of its catalogue port, which is also
// what a new kind gets until it has a line.
bool takesSourceSignal (Kind k, int input) noexcept
{
    // clang-format off
    switch (k)
    {
        case kind::oscillator:          return input == oscillatorModule::sync;
        case kind::simpleOscillator:    return input == simpleOscillatorModule::sync;
        case kind::logicComparator:     return logicComparatorTakesSourceSignal (input);
        case kind::sampleHold:          return sampleHoldTakesSourceSignal (input);
        case kind::sequentialSwitch:    return sequentialSwitchTakesSourceSignal (input);
        case kind::wavetableOscillator: return input == wavetableOscillatorModule::sync;
        // One function serves this kind and `rectifier`, so it is given `k` as well as the input
        // number.
        case kind::signalMath:          return isSignalInputOfMathOrRectifier (k, input);
        case kind::rectifier:           return isSignalInputOfMathOrRectifier (k, input);
        case kind::complexOscillator:   return input == complexOscillatorModule::sync;
        default:                        return false;
    }
    // clang-format on
}

// Both arguments are voices of the same module, so the switch on the new one's kind stands for
// both. A state that is kept carries its running contents, such as a mixer's smoothed levels, into
// the new program.
bool keepsProcessingState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    // clang-format off
    switch (module.kind)
    {
        case kind::visualizer:          return visualizerKeepsState (module, old);
        case kind::feedbackDelay:       return feedbackDelayKeepsState (module, old);
        case kind::pitchShifter:        return pitchShifterKeepsState (module, old);
        case kind::wavetableFilter:     return wavetableFilterKeepsState (module, old);
        case kind::snapshotSwitch:      return snapshotSwitchKeepsState (module, old);
        // True means that the kind has no objection, not that the state will be kept: the compile
        // step's own checks still decide.
        default:                        return true;
    }
    // clang-format on
}

// Works from the record, so it can be asked without a built RuntimeModule. It takes the sample
// rate because the answer is a count of samples: a fixed delay of 2 ms, for example, is 96 samples
// at 48000 Hz but about 88 at 44100 Hz.
int32_t kindLatency (const ModuleRecord& record, double sampleRate) noexcept
{
    // clang-format off
    switch (record.kind)
    {
        case kind::pitchShifter:        return pitchShifterModuleLatency (record, sampleRate);
        case kind::limiter:             return limiterModuleLatency (record, sampleRate);
        // Echo and delay kinds such as `digitalDelay` end here as well: the delay they are played
        // for is not reported as latency.
        default:                        return 0;
    }
    // clang-format on
}

// Passes `paired` on unchanged to the kind's rule, which also sees the module and so can let its
// answer depend on settings or cables. A kind without a rule gives no bits, whatever `paired`
// holds.
uint64_t RuntimeModule::stereoOutputMask (const RuntimeModule& module, uint64_t paired)
{
    // clang-format off
    switch (module.kind)
    {
        case kind::vca:                 return vcaPairs (module, paired);
        // `quadMixer`, `stereoMixer` and `stereoQuadMixer` use this rule too, although
        // `renderMixer` writes one output for `mixer` and two for the others; the rule has
        // `module.kind` to tell them apart.
        case kind::mixer:               return mixerPairs (module, paired);
        case kind::slopePair:           return slopePairPairs (module, paired);
        case kind::quadMixer:           return mixerPairs (module, paired);
        case kind::cvMixer:             return cvMixerPairs (module, paired);
        case kind::xyMixer:             return xyMixerPairs (module, paired);
        case kind::vintageScope:        return vintageScopePairs (module, paired);
        case kind::slew:                return slewPairs (module, paired);
        // A note-valued signal travels as a pair, as `renderVca` notes, so these masks matter for
        // notes as well as for stereo sound. `midiRange` and `midiTranspose` share this rule.
        case kind::quantizer:           return notePassPairs (module, paired);
        case kind::sampleHold:          return sampleHoldPairs (module, paired);
        case kind::sequentialSwitch:    return sequentialSwitchPairs (module, paired);
        case kind::midiRange:           return notePassPairs (module, paired);
        case kind::midiTranspose:       return notePassPairs (module, paired);
        case kind::stereoMixer:         return mixerPairs (module, paired);
        case kind::stereoQuadMixer:     return mixerPairs (module, paired);
        case kind::signalMath:          return signalMathPairs (module, paired);
        case kind::rectifier:           return rectifierPairs (module, paired);
        case kind::passiveMixer:        return passiveMixerPairs (module, paired);
        case kind::cvShaper:            return cvShaperPairs (module, paired);
        default:                        return 0;
    }
    // clang-format on
}
} // namespace nodewharf
