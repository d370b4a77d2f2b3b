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

/** Audio thread. Evaluates one module voice over a record-by-record span by its kind `k`: `span` gets the
    kind's per-sample arm and its block arm (see `ModuleSpan`), or `noBlockArm`. A kind listed here has its
    per-sample arm inlined into the span's loop; every other kind hands `renderModuleKind`, chosen again on
    each sample. A block arm keeps every sample what the per-sample arm makes it.

    The kinds without a line take one sample at a time: the feedback delay, whose history the renderer
    writes at the end of each sample; the arpeggiator and a polyphonic pattern builder, whose voices share
    what the first fills (their records run in samplewise segments); MIDI Out, which declares its notes per
    sample; the snapshot switch and the Geiger counter, which take the face's and the mailboxes' posts as
    they come; and the kinds whose kernels have no block form yet (the DAHD, the simple, complex and
    wavetable oscillators, the tap echo and digital delay, the CV, XY and passive mixers, the sample and
    grain kinds, the pads, buttons and motion controllers, the host inputs, the multi-out and the Host),
    for which a block arm would save only the per-sample input reads and the choice of the kind. */
template <typename Span>
forcedinline void renderModuleKindSpan (Kind k, Span&& span) noexcept
{
    const auto noBlockArm = [] (ModuleSpan&) { return false; };
    // clang-format off
    switch (k)
    {
        case kind::midi:             span ([] (ModuleContext& c) { renderMidiIn (c); }, [] (ModuleSpan& s) { return renderMidiInSpan (s); }); break;
        case kind::oscillator:       span ([] (ModuleContext& c) { renderOscillator (c); }, [] (ModuleSpan& s) { return renderOscillatorSpan (s); }); break;
        case kind::filter:           span ([] (ModuleContext& c) { renderMultimodeFilter (c); }, [] (ModuleSpan& s) { return renderMultimodeFilterSpan (s); }); break;
        case kind::vca:              span ([] (ModuleContext& c) { renderVca (c); }, [] (ModuleSpan& s) { return renderVcaSpan (s); }); break;
        case kind::adsr:             span ([] (ModuleContext& c) { renderAdsr (c); }, [] (ModuleSpan& s) { return renderAdsrSpan (s); }); break;
        case kind::lfo:              span ([] (ModuleContext& c) { renderLfo (c); }, [] (ModuleSpan& s) { return renderLfoSpan (s); }); break;
        case kind::noise:            span ([] (ModuleContext& c) { renderNoise (c); }, [] (ModuleSpan& s) { return renderNoiseSpan (s); }); break;
        case kind::mixer:            span ([] (ModuleContext& c) { renderMixer (c); }, [] (ModuleSpan& s) { return renderMixerSpan (s); }); break;
        case kind::echo:             span ([] (ModuleContext& c) { renderTapeEcho (c); }, [] (ModuleSpan& s) { return renderTapeEchoSpan (s); }); break;
        case kind::output:           span ([] (ModuleContext& c) { renderOutput (c); }, [] (ModuleSpan& s) { return renderOutputSpan (s); }); break;
        case kind::stepSequencer:    span ([] (ModuleContext& c) { renderStepSequencer (c); }, [] (ModuleSpan& s) { return renderStepSequencerSpan (s); }); break;
        case kind::euclidean:        span ([] (ModuleContext& c) { renderEuclidean (c); }, [] (ModuleSpan& s) { return renderEuclideanSpan (s); }); break;
        case kind::quadPeakFilter:   span ([] (ModuleContext& c) { renderQuadPeakFilter (c); }, [] (ModuleSpan& s) { return renderQuadPeakFilterSpan (s); }); break;
        case kind::combResonator:    span ([] (ModuleContext& c) { renderCombResonator (c); }, [] (ModuleSpan& s) { return renderCombResonatorSpan (s); }); break;
        case kind::waveshaper:       span ([] (ModuleContext& c) { renderWaveshaper (c); }, [] (ModuleSpan& s) { return renderWaveshaperSpan (s); }); break;
        case kind::phaser:           span ([] (ModuleContext& c) { renderPhaser (c); }, [] (ModuleSpan& s) { return renderPhaserSpan (s); }); break;
        case kind::random:           span ([] (ModuleContext& c) { renderRandom (c); }, [] (ModuleSpan& s) { return renderRandomSpan (s); }); break;
        case kind::advancedLfo:      span ([] (ModuleContext& c) { renderAdvancedLfo (c); }, [] (ModuleSpan& s) { return renderAdvancedLfoSpan (s); }); break;
        case kind::decimator:        span ([] (ModuleContext& c) { renderDecimator (c); }, [] (ModuleSpan& s) { return renderDecimatorSpan (s); }); break;
        case kind::diffuser:         span ([] (ModuleContext& c) { renderDiffuser (c); }, [] (ModuleSpan& s) { return renderDiffuserSpan (s); }); break;
        case kind::ringModulator:    span ([] (ModuleContext& c) { renderRingModulator (c); }, [] (ModuleSpan& s) { return renderRingModulatorSpan (s); }); break;
        case kind::envelopeFollower: span ([] (ModuleContext& c) { renderEnvelopeFollower (c); }, [] (ModuleSpan& s) { return renderEnvelopeFollowerSpan (s); }); break;
        case kind::slopePair:        span ([] (ModuleContext& c) { renderSlopePair (c); }, [] (ModuleSpan& s) { return renderSlopePairSpan (s); }); break;
        case kind::ironFilter:       span ([] (ModuleContext& c) { renderIronFilter (c); }, [] (ModuleSpan& s) { return renderIronFilterSpan (s); }); break;
        case kind::quadMixer:        span ([] (ModuleContext& c) { renderMixer (c); }, [] (ModuleSpan& s) { return renderMixerSpan (s); }); break;
        case kind::trioAg203:        span ([] (ModuleContext& c) { renderTrioGenerator (c); }, [] (ModuleSpan& s) { return renderTrioGeneratorSpan (s); }); break;
        case kind::bk2107:           span ([] (ModuleContext& c) { renderAnalyzer2107 (c); }, [] (ModuleSpan& s) { return renderAnalyzer2107Span (s); }); break;
        case kind::krohnHite3550:    span ([] (ModuleContext& c) { renderFilter3550 (c); }, [] (ModuleSpan& s) { return renderFilter3550Span (s); }); break;
        case kind::vintageScope:     span ([] (ModuleContext& c) { renderVintageScope (c); }, [] (ModuleSpan& s) { return renderVintageScopeSpan (s); }); break;
        case kind::bk1405:           span ([] (ModuleContext& c) { renderNoiseGenerator1405 (c); }, [] (ModuleSpan& s) { return renderNoiseGenerator1405Span (s); }); break;
        case kind::bk1024:           span ([] (ModuleContext& c) { renderSineRandom1024 (c); }, [] (ModuleSpan& s) { return renderSineRandom1024Span (s); }); break;
        case kind::hp3581a:          span ([] (ModuleContext& c) { renderWaveAnalyzer3581 (c); }, [] (ModuleSpan& s) { return renderWaveAnalyzer3581Span (s); }); break;
        case kind::slew:             span ([] (ModuleContext& c) { renderSlew (c); }, [] (ModuleSpan& s) { return renderSlewSpan (s); }); break;
        case kind::par124a:          span ([] (ModuleContext& c) { renderLockIn (c); }, [] (ModuleSpan& s) { return renderLockInSpan (s); }); break;
        case kind::visualizer:       span ([] (ModuleContext& c) { renderVisualizer (c); }, [] (ModuleSpan& s) { return renderVisualizerSpan (s); }); break;
        case kind::resonator:        span ([] (ModuleContext& c) { renderResonator (c); }, [] (ModuleSpan& s) { return renderResonatorSpan (s); }); break;
        case kind::flanger:          span ([] (ModuleContext& c) { renderFlanger (c); }, [] (ModuleSpan& s) { return renderFlangerSpan (s); }); break;
        case kind::springReverb:     span ([] (ModuleContext& c) { renderSpringReverb (c); }, [] (ModuleSpan& s) { return renderSpringReverbSpan (s); }); break;
        case kind::kick:             span ([] (ModuleContext& c) { renderPercussion (c); }, [] (ModuleSpan& s) { return renderPercussionSpan (s); }); break;
        case kind::snare:            span ([] (ModuleContext& c) { renderPercussion (c); }, [] (ModuleSpan& s) { return renderPercussionSpan (s); }); break;
        case kind::tinware:          span ([] (ModuleContext& c) { renderPercussion (c); }, [] (ModuleSpan& s) { return renderPercussionSpan (s); }); break;
        case kind::quantizer:        span ([] (ModuleContext& c) { renderQuantizer (c); }, [] (ModuleSpan& s) { return renderQuantizerSpan (s); }); break;
        case kind::clockUtility:     span ([] (ModuleContext& c) { renderClockUtility (c); }, [] (ModuleSpan& s) { return renderClockUtilitySpan (s); }); break;
        case kind::logicComparator:  span ([] (ModuleContext& c) { renderLogicComparator (c); }, [] (ModuleSpan& s) { return renderLogicComparatorSpan (s); }); break;
        case kind::sampleHold:       span ([] (ModuleContext& c) { renderSampleHold (c); }, [] (ModuleSpan& s) { return renderSampleHoldSpan (s); }); break;
        case kind::sequentialSwitch: span ([] (ModuleContext& c) { renderSequentialSwitch (c); }, [] (ModuleSpan& s) { return renderSequentialSwitchSpan (s); }); break;
        case kind::midiRange:        span ([] (ModuleContext& c) { renderMidiRange (c); }, [] (ModuleSpan& s) { return renderMidiRangeSpan (s); }); break;
        case kind::randomNotes:      span ([] (ModuleContext& c) { renderRandomNotes (c); }, [] (ModuleSpan& s) { return renderRandomNotesSpan (s); }); break;
        case kind::midiTranspose:    span ([] (ModuleContext& c) { renderMidiTranspose (c); }, [] (ModuleSpan& s) { return renderMidiTransposeSpan (s); }); break;
        case kind::pinSequencer4030: span ([] (ModuleContext& c) { renderPinSequencer (c); }, [] (ModuleSpan& s) { return renderPinSequencerSpan (s); }); break;
        case kind::stereoMixer:      span ([] (ModuleContext& c) { renderMixer (c); }, [] (ModuleSpan& s) { return renderMixerSpan (s); }); break;
        case kind::stereoQuadMixer:  span ([] (ModuleContext& c) { renderMixer (c); }, [] (ModuleSpan& s) { return renderMixerSpan (s); }); break;
        case kind::clapper:          span ([] (ModuleContext& c) { renderPercussion (c); }, [] (ModuleSpan& s) { return renderPercussionSpan (s); }); break;
        case kind::diode:            span ([] (ModuleContext& c) { renderDiode (c); }, [] (ModuleSpan& s) { return renderDiodeSpan (s); }); break;
        case kind::bbdEcho:          span ([] (ModuleContext& c) { renderBbdEcho (c); }, [] (ModuleSpan& s) { return renderBbdEchoSpan (s); }); break;
        case kind::chorus:           span ([] (ModuleContext& c) { renderChorus (c); }, [] (ModuleSpan& s) { return renderChorusSpan (s); }); break;
        case kind::roomReverb:       span ([] (ModuleContext& c) { renderRoomReverb (c); }, [] (ModuleSpan& s) { return renderRoomReverbSpan (s); }); break;
        case kind::signalMath:       span ([] (ModuleContext& c) { renderSignalMath (c); }, [] (ModuleSpan& s) { return renderSignalMathSpan (s); }); break;
        case kind::rectifier:        span ([] (ModuleContext& c) { renderRectifier (c); }, [] (ModuleSpan& s) { return renderRectifierSpan (s); }); break;
        case kind::frequencyShifter: span ([] (ModuleContext& c) { renderFrequencyShifter (c); }, [] (ModuleSpan& s) { return renderFrequencyShifterSpan (s); }); break;
        case kind::pitchShifter:     span ([] (ModuleContext& c) { renderPitchShifter (c); }, [] (ModuleSpan& s) { return renderPitchShifterSpan (s); }); break;
        case kind::ladderFilter:     span ([] (ModuleContext& c) { renderLadderFilter (c); }, [] (ModuleSpan& s) { return renderLadderFilterSpan (s); }); break;
        case kind::pitchRelay:       span ([] (ModuleContext& c) { renderPitchRelay (c); }, [] (ModuleSpan& s) { return renderPitchRelaySpan (s); }); break;
        case kind::wakeFilter:       span ([] (ModuleContext& c) { renderWakeFilter (c); }, [] (ModuleSpan& s) { return renderWakeFilterSpan (s); }); break;
        case kind::wavetableFilter:  span ([] (ModuleContext& c) { renderWavetableFilter (c); }, [] (ModuleSpan& s) { return renderWavetableFilterSpan (s); }); break;
        case kind::mpeControls:      span ([] (ModuleContext& c) { renderMpeControls (c); }, [] (ModuleSpan& s) { return renderMpeControlsSpan (s); }); break;
        case kind::allPassFilter:    span ([] (ModuleContext& c) { renderAllPassFilter (c); }, [] (ModuleSpan& s) { return renderAllPassFilterSpan (s); }); break;
        case kind::graphicEq:        span ([] (ModuleContext& c) { renderGraphicEq (c); }, [] (ModuleSpan& s) { return renderGraphicEqSpan (s); }); break;
        case kind::limiter:          span ([] (ModuleContext& c) { renderLimiter (c); }, [] (ModuleSpan& s) { return renderLimiterSpan (s); }); break;
        case kind::imager:           span ([] (ModuleContext& c) { renderBassMono (c); }, [] (ModuleSpan& s) { return renderBassMonoSpan (s); }); break;
        case kind::parametricEq:     span ([] (ModuleContext& c) { renderParametricEq (c); }, [] (ModuleSpan& s) { return renderParametricEqSpan (s); }); break;
        case kind::brevo:            span ([] (ModuleContext& c) { renderBrevo (c); }, [] (ModuleSpan& s) { return renderBrevoSpan (s); }); break;
        case kind::cvShaper:         span ([] (ModuleContext& c) { renderCvShaper (c); }, [] (ModuleSpan& s) { return renderCvShaperSpan (s); }); break;
        case kind::hallReverb:       span ([] (ModuleContext& c) { renderHallReverb (c); }, [] (ModuleSpan& s) { return renderHallReverbSpan (s); }); break;
        case kind::cassette:         span ([] (ModuleContext& c) { renderCassette (c); }, [] (ModuleSpan& s) { return renderCassetteSpan (s); }); break;
        default:                     span ([k] (ModuleContext& c) { renderModuleKind (k, c); }, noBlockArm); break;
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
