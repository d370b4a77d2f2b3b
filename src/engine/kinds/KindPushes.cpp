/*
 * Hands a change of sample rate, tempo or envelope settings on to the family functions for one
 * RuntimeModule. Three methods each switch on the module's `kind` and pass `*this`, so the
 * arithmetic lives in the families and the switches hold nothing but the choice. A kind without a
 * line falls to `default` and gets no work of its own. Some kinds, such as `tapEcho`, `phaser` and
 * `flanger`, stand in two switches, because sample rate and tempo reach them by separate calls.
 */
#include "engine/kinds/ControllerKinds.h"
#include "engine/kinds/DelayKinds.h"
#include "engine/kinds/DistortionKinds.h"
#include "engine/kinds/FilterKinds.h"
#include "engine/kinds/HostIoKinds.h"
#include "engine/kinds/ModulationEffectKinds.h"
#include "engine/kinds/ModulatorKinds.h"
#include "engine/kinds/OscillatorKinds.h"
#include "engine/kinds/PitchKinds.h"
#include "engine/kinds/ReverbKinds.h"
#include "engine/kinds/SequencerKinds.h"
#include "engine/kinds/TempoSync.h"
#include "engine/kinds/TestEquipmentKinds.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
// Passes both `fs` and `bpm` on, so a family can work out values that depend on either without a
// second call. The method does not write `tempo` itself; `setTempo` does that.
void RuntimeModule::updateForSampleRate (double fs, double bpm) noexcept
{
    // clang-format off
    switch (kind)
    {
        case kind::output:              updateHostIoForSampleRate (*this, fs, bpm); break;
        case kind::tapEcho:             updateTapEchoForSampleRate (*this, fs, bpm); break;
        case kind::waveshaper:          updateWaveshaperForSampleRate (*this, fs, bpm); break;
        case kind::phaser:              updatePhaserForSampleRate (*this, fs, bpm); break;
        case kind::random:              updateRandomForSampleRate (*this, fs, bpm); break;
        case kind::slew:                updateSlewForSampleRate (*this, fs, bpm); break;
        case kind::resonator:           updateResonatorForSampleRate (*this, fs, bpm); break;
        case kind::flanger:             updateFlangerForSampleRate (*this, fs, bpm); break;
        case kind::springReverb:        updateSpringReverbForSampleRate (*this, fs, bpm); break;
        case kind::audioInput:          updateHostIoForSampleRate (*this, fs, bpm); break;
        case kind::sidechainInput:      updateHostIoForSampleRate (*this, fs, bpm); break;
        case kind::multiOut:            updateHostIoForSampleRate (*this, fs, bpm); break;
        case kind::complexOscillator:   updateComplexOscillatorForSampleRate (*this, fs, bpm); break;
        case kind::wakeFilter:          updateWakeFilterForSampleRate (*this, fs, bpm); break;
        case kind::tilt:                updateMotionForSampleRate (*this, fs, bpm); break;
        case kind::motion:              updateMotionForSampleRate (*this, fs, bpm); break;
        case kind::bouncePad:           updateBouncePadForSampleRate (*this, fs, bpm); break;
        case kind::patternBuilder:      updatePatternBuilderForSampleRate (*this, fs, bpm); break;
        case kind::cvShaper:            updateCvShaperForSampleRate (*this, fs, bpm); break;
        default:                        break;
    }
    // clang-format on
}

void RuntimeModule::setTempo (double bpm) noexcept
{
    // Stored before the switch and whatever the kind, so a family function that reads `tempo` from
    // the module sees the new value, and a kind without a line below still knows the current
    // tempo.
    tempo = bpm;
    // clang-format off
    switch (kind)
    {
        case kind::lfo:                 setTempoSyncedRate (*this, bpm); break;
        case kind::echo:                setTempoSyncedRate (*this, bpm); break;
        case kind::stepSequencer:       setTempoSyncedRate (*this, bpm); break;
        case kind::euclidean:           setTempoSyncedRate (*this, bpm); break;
        case kind::tapEcho:             setTempoSyncedRate (*this, bpm); break;
        case kind::phaser:              setTempoSyncedRate (*this, bpm); break;
        case kind::random:              setTempoSyncedRate (*this, bpm); break;
        // The advanced LFO and the pin sequencer have tempo functions of their own; the other
        // kinds listed here share `setTempoSyncedRate`.
        case kind::advancedLfo:         setAdvancedLfoTempo (*this, bpm); break;
        case kind::decimator:           setTempoSyncedRate (*this, bpm); break;
        case kind::ringModulator:       setTempoSyncedRate (*this, bpm); break;
        case kind::slopePair:           setTempoSyncedRate (*this, bpm); break;
        case kind::flanger:             setTempoSyncedRate (*this, bpm); break;
        case kind::arpeggiator:         setTempoSyncedRate (*this, bpm); break;
        case kind::clockUtility:        setTempoSyncedRate (*this, bpm); break;
        case kind::randomNotes:         setTempoSyncedRate (*this, bpm); break;
        case kind::pinSequencer4030:    setPinSequencerTempo (*this, bpm); break;
        case kind::geigerCounter:       setTempoSyncedRate (*this, bpm); break;
        case kind::bbdEcho:             setTempoSyncedRate (*this, bpm); break;
        case kind::pitchRelay:          setTempoSyncedRate (*this, bpm); break;
        case kind::digitalDelay:        setTempoSyncedRate (*this, bpm); break;
        case kind::patternBuilder:      setTempoSyncedRate (*this, bpm); break;
        default:                        break;
    }
    // clang-format on
}

void RuntimeModule::pushEnvelopeSettings() noexcept
{
    // A module may have no processing state, and the envelope functions are given nothing but the
    // module. Leaving here keeps them from running with no state to push into; the caller gets no
    // sign that nothing was pushed.
    if (processingState == nullptr)
        return;
    // clang-format off
    switch (kind)
    {
        case kind::adsr:                pushAdsrSettings (*this); break;
        // The kind is spelled `ahd` but its functions `Dahd`, here as in `silenceVoice` and the
        // set-up switches, so search for both spellings when changing it.
        case kind::ahd:                 pushDahdSettings (*this); break;
        default:                        break;
    }
    // clang-format on
}
} // namespace nodewharf
