/*
 * Chooses, by a module's kind, what its display shows: one switch picks the voice to show, the
 * other the function that fills the display slot. Neither computes a display value itself. Each
 * hands its arguments on to a function of the kind's family, or to a general one that several
 * families use. The two choices are made separately, so a kind can have its own rule for the voice
 * and still publish a general slot, or the reverse. Nothing is kept between calls, and a kind
 * without a line of its own falls to a general function in both switches.
 */
#include "engine/kinds/KindDisplay.h"

#include "engine/kinds/DistortionKinds.h"
#include "engine/kinds/FilterKinds.h"
#include "engine/kinds/HostIoKinds.h"
#include "engine/kinds/MixerKinds.h"
#include "engine/kinds/ModulationEffectKinds.h"
#include "engine/kinds/ModulatorKinds.h"
#include "engine/kinds/NoteKinds.h"
#include "engine/kinds/OscillatorKinds.h"
#include "engine/kinds/PercussionKinds.h"
#include "engine/kinds/ReverbKinds.h"
#include "engine/kinds/SampleKinds.h"
#include "engine/kinds/SequencerKinds.h"
#include "engine/kinds/TestEquipmentKinds.h"

namespace nodewharf
{
// Returns the chosen function's voice number unchanged, so the range and any special value come
// from that function. `k` is taken as given and not compared with `first`, so the caller has to
// pass the kind that belongs to that module. The engine and the module are const here: choosing a
// voice through this function is a query and changes neither.
int shownVoiceOf (Kind k, const GraphEngine& engine, const RuntimeModule& first) noexcept
{
    // clang-format off
    switch (k)
    {
        case kind::midi:                return midiInShownVoice (engine, first);
        // The arpeggiator's voices share what the first one fills, so it has a voice rule of its
        // own instead of the general one.
        case kind::arpeggiator:         return arpeggiatorShownVoice (engine, first);
        // The four percussion kinds share one voice rule, just as they share one render arm. A
        // further percussion kind needs its line here too, or it would silently take the general
        // rule below.
        case kind::kick:                return percussionShownVoice (engine, first);
        case kind::snare:               return percussionShownVoice (engine, first);
        case kind::tinware:             return percussionShownVoice (engine, first);
        case kind::clapper:             return percussionShownVoice (engine, first);
        // Also the path of polyphonic kinds with elaborate displays: kind::oscillator, for
        // example, has no line above, so its voice comes from here although its slot has a
        // publisher of its own.
        default:                        return newestShownVoice (engine, first);
    }
    // clang-format on
}

// Runs exactly one publisher per call. Each `break` matters: without it the next kind's publisher
// would run on the same slot as well. `k` is not passed on, so a publisher that serves several
// kinds gets nothing but `publisher` to work from. Kinds that render through one arm may still
// publish differently, so a change to a render arm's sharing does not carry over to this table.
void publishKindSlot (Kind k, SlotPublisher& publisher) noexcept
{
    // clang-format off
    switch (k)
    {
        case kind::midi:                publishMidiInSlot (publisher); break;
        case kind::oscillator:          publishOscillatorSlot (publisher); break;
        case kind::filter:              publishStandardSlot (publisher); break;
        case kind::vca:                 publishHistorySlot (publisher); break;
        case kind::adsr:                publishAdsrSlot (publisher); break;
        case kind::lfo:                 publishLfoSlot (publisher); break;
        // Noise publishes through the oscillator's function, although it has its own block
        // preparation and render arm.
        case kind::noise:               publishOscillatorSlot (publisher); break;
        case kind::mixer:               publishMixerSlot (publisher); break;
        case kind::echo:                publishScalarSlot (publisher); break;
        case kind::output:              publishOutputSlot (publisher); break;
        case kind::stepSequencer:       publishSequencerSlot (publisher); break;
        case kind::euclidean:           publishSequencerSlot (publisher); break;
        case kind::samplePlayer:        publishSamplePlayerSlot (publisher); break;
        case kind::quadPeakFilter:      publishQuadPeakFilterSlot (publisher); break;
        case kind::combResonator:       publishCombResonatorSlot (publisher); break;
        case kind::tapEcho:             publishScalarSlot (publisher); break;
        case kind::waveshaper:          publishScalarSlot (publisher); break;
        case kind::phaser:              publishScalarSlot (publisher); break;
        case kind::random:              publishRandomSlot (publisher); break;
        case kind::advancedLfo:         publishAdvancedLfoSlot (publisher); break;
        case kind::decimator:           publishScalarHistorySlot (publisher); break;
        case kind::diffuser:            publishScalarSlot (publisher); break;
        case kind::ringModulator:       publishRingModulatorSlot (publisher); break;
        case kind::envelopeFollower:    publishScalarHistorySlot (publisher); break;
        case kind::slopePair:           publishScalarHistorySlot (publisher); break;
        case kind::ironFilter:          publishIronFilterSlot (publisher); break;
        // Rendered by the same arm as kind::mixer but published by another function. The stereo
        // pair below splits the same way: stereoMixer goes with mixer, stereoQuadMixer with
        // quadMixer.
        case kind::quadMixer:           publishQuadMixerSlot (publisher); break;
        case kind::cvMixer:             publishCvMixerSlot (publisher); break;
        case kind::xyMixer:             publishScalarSlot (publisher); break;
        case kind::trioAg203:           publishScalarSlot (publisher); break;
        case kind::bk2107:              publishScalarSlot (publisher); break;
        case kind::krohnHite3550:       publishScalarSlot (publisher); break;
        case kind::vintageScope:        publishVintageScopeSlot (publisher); break;
        case kind::ahd:                 publishDahdSlot (publisher); break;
        case kind::simpleOscillator:    publishOscillatorSlot (publisher); break;
        case kind::bk1405:              publishScalarSlot (publisher); break;
        case kind::bk1024:              publishScalarSlot (publisher); break;
        case kind::hp3581a:             publishScalarSlot (publisher); break;
        case kind::slew:                publishHistorySlot (publisher); break;
        case kind::par124a:             publishScalarSlot (publisher); break;
        case kind::visualizer:          publishVisualizerSlot (publisher); break;
        case kind::resonator:           publishScalarSlot (publisher); break;
        // Shared with the chorus. The phaser, though prepared for its block by the same function
        // as the flanger, publishes a scalar slot instead.
        case kind::flanger:             publishSweepSlot (publisher); break;
        case kind::springReverb:        publishSpringReverbSlot (publisher); break;
        case kind::arpeggiator:         publishArpeggiatorSlot (publisher); break;
        // Percussion is special only in its choice of voice: a kick goes to percussionShownVoice
        // above, but to the standard publisher here.
        case kind::kick:                publishStandardSlot (publisher); break;
        case kind::snare:               publishStandardSlot (publisher); break;
        case kind::tinware:             publishStandardSlot (publisher); break;
        case kind::quantizer:           publishScalarSlot (publisher); break;
        case kind::clockUtility:        publishScalarSlot (publisher); break;
        case kind::logicComparator:     publishScalarSlot (publisher); break;
        case kind::sampleHold:          publishScalarSlot (publisher); break;
        case kind::sequentialSwitch:    publishScalarSlot (publisher); break;
        case kind::midiRange:           publishScalarSlot (publisher); break;
        case kind::randomNotes:         publishStandardSlot (publisher); break;
        case kind::midiTranspose:       publishScalarSlot (publisher); break;
        case kind::pinSequencer4030:    publishScalarSlot (publisher); break;
        case kind::geigerCounter:       publishScalarSlot (publisher); break;
        case kind::pads:                publishStandardSlot (publisher); break;
        case kind::stereoMixer:         publishMixerSlot (publisher); break;
        case kind::stereoQuadMixer:     publishQuadMixerSlot (publisher); break;
        case kind::audioInput:          publishStandardSlot (publisher); break;
        // The two host inputs share one render arm, told apart by a flag, but part here: only the
        // sidechain input has meters to publish, while the audio input takes the standard slot.
        case kind::sidechainInput:      publishSidechainInputSlot (publisher); break;
        case kind::clapper:             publishStandardSlot (publisher); break;
        case kind::host:                publishStandardSlot (publisher); break;
        case kind::diode:               publishDiodeSlot (publisher); break;
        case kind::bbdEcho:             publishScalarSlot (publisher); break;
        case kind::chorus:              publishSweepSlot (publisher); break;
        case kind::pads4:               publishStandardSlot (publisher); break;
        case kind::pads8:               publishStandardSlot (publisher); break;
        case kind::roomReverb:          publishScalarSlot (publisher); break;
        case kind::gateButtons:         publishStandardSlot (publisher); break;
        case kind::granularOscillator:  publishGranularOscillatorSlot (publisher); break;
        // Shares the block preparation of kind::oscillator but not its publisher.
        case kind::wavetableOscillator: publishStandardSlot (publisher); break;
        // Renders silence, yet its slot is still published, as is that of externalModule.
        case kind::text:                publishStandardSlot (publisher); break;
        case kind::multiOut:            publishMultiOutSlot (publisher); break;
        case kind::feedbackDelay:       publishScalarSlot (publisher); break;
        case kind::signalMath:          publishScalarSlot (publisher); break;
        case kind::rectifier:           publishScalarSlot (publisher); break;
        case kind::midiOut:             publishScalarSlot (publisher); break;
        case kind::frequencyShifter:    publishScalarSlot (publisher); break;
        case kind::pitchShifter:        publishScalarSlot (publisher); break;
        case kind::ladderFilter:        publishLadderFilterSlot (publisher); break;
        case kind::pitchRelay:          publishScalarHistorySlot (publisher); break;
        case kind::complexOscillator:   publishStandardSlot (publisher); break;
        case kind::wakeFilter:          publishWakeFilterSlot (publisher); break;
        case kind::wavetableFilter:     publishStandardSlot (publisher); break;
        case kind::passiveMixer:        publishMixerSlot (publisher); break;
        case kind::mpeControls:         publishMpeControlsSlot (publisher); break;
        case kind::externalModule:      publishStandardSlot (publisher); break;
        case kind::digitalDelay:        publishScalarSlot (publisher); break;
        case kind::allPassFilter:       publishScalarSlot (publisher); break;
        case kind::graphicEq:           publishScalarSlot (publisher); break;
        case kind::tilt:                publishStandardSlot (publisher); break;
        case kind::motion:              publishStandardSlot (publisher); break;
        case kind::bouncePad:           publishStandardSlot (publisher); break;
        case kind::limiter:             publishScalarHistorySlot (publisher); break;
        case kind::granularFx:          publishGranularFxSlot (publisher); break;
        case kind::imager:              publishScalarSlot (publisher); break;
        case kind::parametricEq:        publishScalarSlot (publisher); break;
        case kind::brevo:               publishScalarSlot (publisher); break;
        // Publishes like the step and Euclidean sequencers, so a change to that function reaches
        // all three.
        case kind::patternBuilder:      publishSequencerSlot (publisher); break;
        case kind::snapshotSwitch:      publishStandardSlot (publisher); break;
        case kind::cvShaper:            publishStandardSlot (publisher); break;
        case kind::hallReverb:          publishScalarSlot (publisher); break;
        case kind::cassette:            publishScalarSlot (publisher); break;
        // Catches codes without a line, so an unknown kind still gets a standard slot, matching
        // the silence it renders. A new kind left out of the table compiles and lands here without
        // notice. The lines above that name the standard publisher give the same result as this
        // one.
        default:                        publishStandardSlot (publisher); break;
    }
    // clang-format on
}
} // namespace nodewharf
