#pragma once

#include "engine/kinds/ControllerArms.h"
#include "engine/kinds/DelayArms.h"
#include "engine/kinds/DelayKinds.h"
#include "engine/kinds/DelaySpans.h"
#include "engine/kinds/DistortionArms.h"
#include "engine/kinds/DistortionKinds.h"
#include "engine/kinds/DistortionSpans.h"
#include "engine/kinds/FilterArms.h"
#include "engine/kinds/FilterSpans.h"
#include "engine/kinds/HostIoArms.h"
#include "engine/kinds/MixerArms.h"
#include "engine/kinds/MixerSpans.h"
#include "engine/kinds/ModulationEffectArms.h"
#include "engine/kinds/ModulationEffectKinds.h"
#include "engine/kinds/ModulationEffectSpans.h"
#include "engine/kinds/ModulatorArms.h"
#include "engine/kinds/ModulatorSpans.h"
#include "engine/kinds/NoteArms.h"
#include "engine/kinds/NoteSpans.h"
#include "engine/kinds/OscillatorArms.h"
#include "engine/kinds/PercussionArms.h"
#include "engine/kinds/PercussionSpans.h"
#include "engine/kinds/PitchArms.h"
#include "engine/kinds/PitchSpans.h"
#include "engine/kinds/ReverbArms.h"
#include "engine/kinds/ReverbSpans.h"
#include "engine/kinds/SampleArms.h"
#include "engine/kinds/SampleKinds.h"
#include "engine/kinds/SequencerArms.h"
#include "engine/kinds/SequencerSpans.h"
#include "engine/kinds/SignalToolArms.h"
#include "engine/kinds/SignalToolSpans.h"
#include "engine/kinds/SilenceArm.h"
#include "engine/kinds/SlotPublisher.h"
#include "engine/kinds/TestEquipmentArms.h"
#include "engine/kinds/TestEquipmentSpans.h"
#include "engine/kinds/ToneArms.h"
#include "engine/kinds/ToneSpans.h"

namespace nodewharf
{
/** Audio thread, block start, after the record's display request and metering. Prepares one module voice
    for the block by its kind `k` (the record's): one line per kind that has block work, in type-code order,
    each naming its family's preparation. */
forcedinline void prepareKindBlock (Kind k, RuntimeModule& module, BlockRenderPass& pass) noexcept
{
    // clang-format off
    switch (k)
    {
        case kind::oscillator:          prepareOscillatorBlock (module); break;
        case kind::noise:               prepareNoiseBlock (module, pass); break;
        case kind::stepSequencer:       prepareStepSequencerBlock (module, pass); break;
        case kind::euclidean:           prepareStepSequencerBlock (module, pass); break;
        case kind::samplePlayer:        prepareSamplePlayerBlock (module, pass); break;
        case kind::tapEcho:             prepareTapEchoBlock (module, pass); break;
        case kind::waveshaper:          prepareWaveshaperBlock (module); break;
        case kind::phaser:              prepareModulationEffectBlock (module); break;
        case kind::decimator:           restartHiddenLevelHistories (module, pass); break;
        case kind::ringModulator:       restartHiddenLevelHistories (module, pass); break;
        case kind::envelopeFollower:    restartHiddenLevelHistories (module, pass); break;
        case kind::simpleOscillator:    prepareOscillatorOutputs (module); break;
        case kind::visualizer:          prepareVisualizerBlock (module, pass.sampleRate); break;
        case kind::flanger:             prepareModulationEffectBlock (module); break;
        case kind::springReverb:        prepareSpringReverbBlock (module, pass); break;
        case kind::arpeggiator:         prepareArpeggiatorBlock (module, pass); break;
        case kind::randomNotes:         prepareRandomNotesBlock (module); break;
        case kind::diode:               prepareDiodeBlock (module, pass); break;
        case kind::roomReverb:          prepareRoomReverbBlock (module); break;
        case kind::wavetableOscillator: prepareOscillatorBlock (module); break;
        case kind::multiOut:            prepareMultiOutBlock (module, pass); break;
        case kind::pitchRelay:          restartHiddenLevelHistories (module, pass); break;
        case kind::complexOscillator:   prepareOscillatorOutputs (module); break;
        case kind::wavetableFilter:     pushWavetableFilterPosition (module); break;
        case kind::graphicEq:           pushGraphicEqSettings (module); break;
        case kind::tilt:                prepareMotionBlock (module, pass); break;
        case kind::motion:              prepareMotionBlock (module, pass); break;
        case kind::bouncePad:           prepareBouncePadBlock (module); break;
        case kind::limiter:             prepareLimiterBlock (module, pass); break;
        case kind::imager:              pushBassMonoSettings (module); break;
        case kind::parametricEq:        pushParametricEqSettings (module); break;
        case kind::brevo:               pushBrevoSettings (module); break;
        case kind::patternBuilder:      preparePatternBuilderBlock (module, pass); break;
        case kind::hallReverb:          prepareHallReverbBlock (module); break;
        default:                        break;
    }
    // clang-format on
}

/** Audio thread. Evaluates one module voice for one sample by its kind `k` (the record's): one line per
    kind, in type-code order, each naming the arm that renders it; a code above the last kind renders
    silence. */
forcedinline void renderModuleKind (Kind k, ModuleContext& context) noexcept
{
    // clang-format off
    switch (k)
    {
        case kind::midi:                renderMidiIn (context); break;
        case kind::oscillator:          renderOscillator (context); break;
        case kind::filter:              renderMultimodeFilter (context); break;
        case kind::vca:                 renderVca (context); break;
        case kind::adsr:                renderAdsr (context); break;
        case kind::lfo:                 renderLfo (context); break;
        case kind::noise:               renderNoise (context); break;
        case kind::mixer:               renderMixer (context); break;
        case kind::echo:                renderTapeEcho (context); break;
        case kind::output:              renderOutput (context); break;
        case kind::stepSequencer:       renderStepSequencer (context); break;
        case kind::euclidean:           renderEuclidean (context); break;
        case kind::samplePlayer:        renderSamplePlayer (context); break;
        case kind::quadPeakFilter:      renderQuadPeakFilter (context); break;
        case kind::combResonator:       renderCombResonator (context); break;
        case kind::tapEcho:             renderTapEcho (context); break;
        case kind::waveshaper:          renderWaveshaper (context); break;
        case kind::phaser:              renderPhaser (context); break;
        case kind::random:              renderRandom (context); break;
        case kind::advancedLfo:         renderAdvancedLfo (context); break;
        case kind::decimator:           renderDecimator (context); break;
        case kind::diffuser:            renderDiffuser (context); break;
        case kind::ringModulator:       renderRingModulator (context); break;
        case kind::envelopeFollower:    renderEnvelopeFollower (context); break;
        case kind::slopePair:           renderSlopePair (context); break;
        case kind::ironFilter:          renderIronFilter (context); break;
        case kind::quadMixer:           renderMixer (context); break;
        case kind::cvMixer:             renderCvMixer (context); break;
        case kind::xyMixer:             renderXyMixer (context); break;
        case kind::trioAg203:           renderTrioGenerator (context); break;
        case kind::bk2107:              renderAnalyzer2107 (context); break;
        case kind::krohnHite3550:       renderFilter3550 (context); break;
        case kind::vintageScope:        renderVintageScope (context); break;
        case kind::ahd:                 renderDahd (context); break;
        case kind::simpleOscillator:    renderSimpleOscillator (context); break;
        case kind::bk1405:              renderNoiseGenerator1405 (context); break;
        case kind::bk1024:              renderSineRandom1024 (context); break;
        case kind::hp3581a:             renderWaveAnalyzer3581 (context); break;
        case kind::slew:                renderSlew (context); break;
        case kind::par124a:             renderLockIn (context); break;
        case kind::visualizer:          renderVisualizer (context); break;
        case kind::resonator:           renderResonator (context); break;
        case kind::flanger:             renderFlanger (context); break;
        case kind::springReverb:        renderSpringReverb (context); break;
        case kind::arpeggiator:         renderArpeggiator (context); break;
        case kind::kick:                renderPercussion (context); break;
        case kind::snare:               renderPercussion (context); break;
        case kind::tinware:             renderPercussion (context); break;
        case kind::quantizer:           renderQuantizer (context); break;
        case kind::clockUtility:        renderClockUtility (context); break;
        case kind::logicComparator:     renderLogicComparator (context); break;
        case kind::sampleHold:          renderSampleHold (context); break;
        case kind::sequentialSwitch:    renderSequentialSwitch (context); break;
        case kind::midiRange:           renderMidiRange (context); break;
        case kind::randomNotes:         renderRandomNotes (context); break;
        case kind::midiTranspose:       renderMidiTranspose (context); break;
        case kind::pinSequencer4030:    renderPinSequencer (context); break;
        case kind::geigerCounter:       renderGeigerCounter (context); break;
        case kind::pads:                renderPads (context); break;
        case kind::stereoMixer:         renderMixer (context); break;
        case kind::stereoQuadMixer:     renderMixer (context); break;
        case kind::audioInput:          renderHostInput (context, false); break;
        case kind::sidechainInput:      renderHostInput (context, true); break;
        case kind::clapper:             renderPercussion (context); break;
        case kind::host:                renderHostModule (context); break;
        case kind::diode:               renderDiode (context); break;
        case kind::bbdEcho:             renderBbdEcho (context); break;
        case kind::chorus:              renderChorus (context); break;
        case kind::pads4:               renderPads (context); break;
        case kind::pads8:               renderPads (context); break;
        case kind::roomReverb:          renderRoomReverb (context); break;
        case kind::gateButtons:         renderGateButtons (context); break;
        case kind::granularOscillator:  renderGranularOscillator (context); break;
        case kind::wavetableOscillator: renderWavetableOscillator (context); break;
        case kind::text:                renderSilence (context); break;
        case kind::multiOut:            renderMultiOut (context); break;
        case kind::feedbackDelay:       renderFeedbackDelay (context); break;
        case kind::signalMath:          renderSignalMath (context); break;
        case kind::rectifier:           renderRectifier (context); break;
        case kind::midiOut:             renderMidiOut (context); break;
        case kind::frequencyShifter:    renderFrequencyShifter (context); break;
        case kind::pitchShifter:        renderPitchShifter (context); break;
        case kind::ladderFilter:        renderLadderFilter (context); break;
        case kind::pitchRelay:          renderPitchRelay (context); break;
        case kind::complexOscillator:   renderComplexOscillator (context); break;
        case kind::wakeFilter:          renderWakeFilter (context); break;
        case kind::wavetableFilter:     renderWavetableFilter (context); break;
        case kind::passiveMixer:        renderPassiveMixer (context); break;
        case kind::mpeControls:         renderMpeControls (context); break;
        case kind::externalModule:      renderSilence (context); break;
        case kind::digitalDelay:        renderDigitalDelay (context); break;
        case kind::allPassFilter:       renderAllPassFilter (context); break;
        case kind::graphicEq:           renderGraphicEq (context); break;
        case kind::tilt:                renderMotion (context); break;
        case kind::motion:              renderMotion (context); break;
        case kind::bouncePad:           renderBouncePad (context); break;
        case kind::limiter:             renderLimiter (context); break;
        case kind::granularFx:          renderGranularFx (context); break;
        case kind::imager:              renderBassMono (context); break;
        case kind::parametricEq:        renderParametricEq (context); break;
        case kind::brevo:               renderBrevo (context); break;
        case kind::patternBuilder:      renderPatternBuilder (context); break;
        case kind::snapshotSwitch:      renderSnapshotSwitch (context); break;
        case kind::cvShaper:            renderCvShaper (context); break;
        case kind::hallReverb:          renderHallReverb (context); break;
        case kind::cassette:            renderCassette (context); break;
        default:                        renderSilence (context); break;
    }
    // clang-format on
}

/** Audio thread. The block arm of a kind that `renderModuleKindSpan` does not inline, over one module voice's
    span (see `ModuleSpan`): one line per kind that has one, in type-code order; false for every other kind,
    whose per-sample arm then takes each sample. A function of its own, called once per span, so that the span
    loop that inlines every kind's per-sample arm stays small enough for the compiler to inline what those
    arms call. */
[[gnu::noinline]] inline bool renderKindSpan (Kind k, ModuleSpan& s) noexcept
{
    // clang-format off
    switch (k)
    {
        case kind::noise:            return renderNoiseSpan (s);
        case kind::mixer:            return renderMixerSpan (s);
        case kind::stepSequencer:    return renderStepSequencerSpan (s);
        case kind::euclidean:        return renderEuclideanSpan (s);
        case kind::quadPeakFilter:   return renderQuadPeakFilterSpan (s);
        case kind::combResonator:    return renderCombResonatorSpan (s);
        case kind::waveshaper:       return renderWaveshaperSpan (s);
        case kind::phaser:           return renderPhaserSpan (s);
        case kind::random:           return renderRandomSpan (s);
        case kind::advancedLfo:      return renderAdvancedLfoSpan (s);
        case kind::decimator:        return renderDecimatorSpan (s);
        case kind::diffuser:         return renderDiffuserSpan (s);
        case kind::ringModulator:    return renderRingModulatorSpan (s);
        case kind::envelopeFollower: return renderEnvelopeFollowerSpan (s);
        case kind::slopePair:        return renderSlopePairSpan (s);
        case kind::ironFilter:       return renderIronFilterSpan (s);
        case kind::quadMixer:        return renderMixerSpan (s);
        case kind::trioAg203:        return renderTrioGeneratorSpan (s);
        case kind::bk2107:           return renderAnalyzer2107Span (s);
        case kind::krohnHite3550:    return renderFilter3550Span (s);
        case kind::vintageScope:     return renderVintageScopeSpan (s);
        case kind::bk1405:           return renderNoiseGenerator1405Span (s);
        case kind::bk1024:           return renderSineRandom1024Span (s);
        case kind::hp3581a:          return renderWaveAnalyzer3581Span (s);
        case kind::slew:             return renderSlewSpan (s);
        case kind::par124a:          return renderLockInSpan (s);
        case kind::visualizer:       return renderVisualizerSpan (s);
        case kind::resonator:        return renderResonatorSpan (s);
        case kind::flanger:          return renderFlangerSpan (s);
        case kind::springReverb:     return renderSpringReverbSpan (s);
        case kind::kick:             return renderPercussionSpan (s);
        case kind::snare:            return renderPercussionSpan (s);
        case kind::tinware:          return renderPercussionSpan (s);
        case kind::quantizer:        return renderQuantizerSpan (s);
        case kind::clockUtility:     return renderClockUtilitySpan (s);
        case kind::logicComparator:  return renderLogicComparatorSpan (s);
        case kind::sampleHold:       return renderSampleHoldSpan (s);
        case kind::sequentialSwitch: return renderSequentialSwitchSpan (s);
        case kind::midiRange:        return renderMidiRangeSpan (s);
        case kind::randomNotes:      return renderRandomNotesSpan (s);
        case kind::midiTranspose:    return renderMidiTransposeSpan (s);
        case kind::pinSequencer4030: return renderPinSequencerSpan (s);
        case kind::stereoMixer:      return renderMixerSpan (s);
        case kind::stereoQuadMixer:  return renderMixerSpan (s);
        case kind::clapper:          return renderPercussionSpan (s);
        case kind::diode:            return renderDiodeSpan (s);
        case kind::bbdEcho:          return renderBbdEchoSpan (s);
        case kind::chorus:           return renderChorusSpan (s);
        case kind::roomReverb:       return renderRoomReverbSpan (s);
        case kind::signalMath:       return renderSignalMathSpan (s);
        case kind::rectifier:        return renderRectifierSpan (s);
        case kind::frequencyShifter: return renderFrequencyShifterSpan (s);
        case kind::pitchShifter:     return renderPitchShifterSpan (s);
        case kind::ladderFilter:     return renderLadderFilterSpan (s);
        case kind::pitchRelay:       return renderPitchRelaySpan (s);
        case kind::wakeFilter:       return renderWakeFilterSpan (s);
        case kind::wavetableFilter:  return renderWavetableFilterSpan (s);
        case kind::mpeControls:      return renderMpeControlsSpan (s);
        case kind::allPassFilter:    return renderAllPassFilterSpan (s);
        case kind::graphicEq:        return renderGraphicEqSpan (s);
        case kind::limiter:          return renderLimiterSpan (s);
        case kind::imager:           return renderBassMonoSpan (s);
        case kind::parametricEq:     return renderParametricEqSpan (s);
        case kind::brevo:            return renderBrevoSpan (s);
        case kind::cvShaper:         return renderCvShaperSpan (s);
        case kind::hallReverb:       return renderHallReverbSpan (s);
        case kind::cassette:         return renderCassetteSpan (s);
        default:                     return false;
    }
    // clang-format on
}

/** Audio thread. Evaluates one module voice over a record-by-record span by its kind `k`: `span` gets the
    kind's per-sample arm and its block arm (see `ModuleSpan`). A kind listed here (the default patch's) has
    both inlined into the span's code; every other kind hands `renderModuleKind`, chosen again on each sample,
    and `renderKindSpan`. A block arm keeps every sample what the per-sample arm makes it.

    The kinds without a block arm (neither here nor in `renderKindSpan`) take one sample at a time: the
    feedback delay, whose history the renderer writes at the end of each sample; the arpeggiator and a
    polyphonic pattern builder, whose voices share what the first fills (their records run in samplewise
    segments); MIDI Out, which declares its notes per sample; the snapshot switch and the Geiger counter,
    which take the face's and the mailboxes' posts as they come; and the kinds whose kernels have no block
    form yet (the DAHD, the simple, complex and wavetable oscillators, the tap echo and digital delay, the
    CV, XY and passive mixers, the sample and grain kinds, the pads, buttons and motion controllers, the
    host inputs, the multi-out and the Host), for which a block arm would save only the per-sample input
    reads and the choice of the kind. */
template <typename Span>
forcedinline void renderModuleKindSpan (Kind k, Span&& span) noexcept
{
    // clang-format off
    switch (k)
    {
        case kind::midi:       span ([] (ModuleContext& c) { renderMidiIn (c); }, [] (ModuleSpan& s) { return renderMidiInSpan (s); }); break;
        case kind::oscillator: span ([] (ModuleContext& c) { renderOscillator (c); }, [] (ModuleSpan& s) { return renderOscillatorSpan (s); }); break;
        case kind::filter:     span ([] (ModuleContext& c) { renderMultimodeFilter (c); }, [] (ModuleSpan& s) { return renderMultimodeFilterSpan (s); }); break;
        case kind::vca:        span ([] (ModuleContext& c) { renderVca (c); }, [] (ModuleSpan& s) { return renderVcaSpan (s); }); break;
        case kind::adsr:       span ([] (ModuleContext& c) { renderAdsr (c); }, [] (ModuleSpan& s) { return renderAdsrSpan (s); }); break;
        case kind::lfo:        span ([] (ModuleContext& c) { renderLfo (c); }, [] (ModuleSpan& s) { return renderLfoSpan (s); }); break;
        case kind::echo:       span ([] (ModuleContext& c) { renderTapeEcho (c); }, [] (ModuleSpan& s) { return renderTapeEchoSpan (s); }); break;
        case kind::output:     span ([] (ModuleContext& c) { renderOutput (c); }, [] (ModuleSpan& s) { return renderOutputSpan (s); }); break;
        default:               span ([k] (ModuleContext& c) { renderModuleKind (k, c); }, [k] (ModuleSpan& s) { return renderKindSpan (k, s); }); break;
    }
    // clang-format on
}

/** The kinds whose voices can run side by side in lanes over a span (`renderKindVoices`). */
constexpr bool hasVoiceLanes (Kind k) noexcept
{
    return k == kind::oscillator || k == kind::filter;
}

/** Audio thread. The sounding voices `voices[0 .. count - 1]` of `steps`, of one polyphonic module of kind
    `k`, side by side over a span, or false having changed nothing where they cannot go together. One line
    per kind with voice lanes, in type-code order. */
inline bool renderKindVoices (Kind k, BlockRenderPass& pass, const RenderStep* steps, const size_t* voices,
                              size_t count, int length) noexcept
{
    // clang-format off
    switch (k)
    {
        case kind::oscillator: return renderOscillatorVoices (pass, steps, voices, count, length);
        case kind::filter:     return renderMultimodeFilterVoices (pass, steps, voices, count, length);
        default:               return false;
    }
    // clang-format on
}
} // namespace nodewharf
