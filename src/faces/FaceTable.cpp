/*
 * Maps a module kind to the constant that describes how its panel is laid out and painted. A
 * single switch hands out references to faces that are defined family by family in their own
 * sources, and a kind without a case gets one plain default face. Several kinds may share a face,
 * so the callbacks inside a shared face have to tell those kinds apart by the kind or the module
 * record they are handed. Nothing is built or copied per module.
 */
#include "faces/KindFace.h"

#include "faces/ControllerFaces.h"
#include "faces/DelayFaces.h"
#include "faces/EffectFaces.h"
#include "faces/EnvelopeFaces.h"
#include "faces/FilterFaces.h"
#include "faces/GrainPlot.h"
#include "faces/HostIoFaces.h"
#include "faces/MixerFaces.h"
#include "faces/ModulatorFaces.h"
#include "faces/NoteFaces.h"
#include "faces/PadFaces.h"
#include "faces/PercussionFaces.h"
#include "faces/ReverbFaces.h"
#include "faces/SampleFaces.h"
#include "faces/SequencerFaces.h"
#include "faces/SignalToolFaces.h"
#include "faces/SlewFaces.h"
#include "faces/TestEquipmentFaces.h"
#include "faces/VisualizerDisplay.h"
#include "faces/WaveFaces.h"
#include "faces/WavetableDisplays.h"

namespace nodewharf
{
// Returns a reference and never a copy, so kinds that share a face also yield the same address,
// and the result stays usable while the program runs. The faces are objects with static storage in
// other sources: a call made from the initialiser of another static object may reach a face whose
// fields are not filled yet.
const KindFace& faceOf (Kind k)
{
    // Built once, on the first call for whatever kind, and left with the default members of
    // KindFace. It has to be static because a reference to it leaves the function.
    static const KindFace generalFace;
    // clang-format off
    switch (k)
    {
        case kind::midi:           return noteFaces::midiIn;
        case kind::oscillator:     return waveFaces::oscillator;
        case kind::filter:         return filterFaces::filter;
        case kind::vca:            return mixerFaces::vca;
        case kind::adsr:           return envelopeFaces::adsr;
        case kind::lfo:            return waveFaces::lfo;
        case kind::noise:          return waveFaces::noise;
        case kind::mixer:          return mixerFaces::mixer;
        case kind::echo:           return delayFaces::echo;
        case kind::output:         return hostIoFaces::output;
        case kind::stepSequencer:  return sequencerFaces::stepSequencer;
        case kind::euclidean:      return sequencerFaces::euclidean;
        case kind::samplePlayer:   return sampleFaces::samplePlayer;
        case kind::quadPeakFilter: return filterFaces::quadPeakFilter;
        case kind::combResonator:  return filterFaces::combResonator;
        case kind::tapEcho:        return delayFaces::tapEcho;
        case kind::waveshaper:     return effectFaces::waveshaper;
        case kind::phaser:         return effectFaces::phaser;
        case kind::random:         return modulatorFaces::random;
        case kind::advancedLfo:    return modulatorFaces::advancedLfo;
        case kind::decimator:      return effectFaces::decimator;
        case kind::diffuser:       return reverbFaces::diffuser;
        case kind::ringModulator:  return effectFaces::ringModulator;
        case kind::envelopeFollower: return modulatorFaces::envelopeFollower;
        case kind::slopePair:      return slewFaces::slopePair;
        case kind::ironFilter:     return filterFaces::ironFilter;
        // Five kinds return this one mixer face: mixer, quadMixer, stereoMixer, stereoQuadMixer
        // and passiveMixer. A change to it reaches all five, while cvMixer and xyMixer have their
        // own.
        case kind::quadMixer:      return mixerFaces::mixer;
        case kind::cvMixer:        return mixerFaces::cvMixer;
        case kind::xyMixer:        return mixerFaces::xyMixer;
        // Eight kinds of test equipment share the instrument face, so whatever differs between
        // their panels has to come from the kind and not from the fields of the face.
        case kind::trioAg203:      return testEquipmentFaces::instrument;
        case kind::bk2107:         return testEquipmentFaces::instrument;
        case kind::krohnHite3550:  return testEquipmentFaces::instrument;
        case kind::vintageScope:   return testEquipmentFaces::instrument;
        case kind::ahd:            return envelopeFaces::ahd;
        case kind::simpleOscillator: return waveFaces::simpleOscillator;
        case kind::bk1405:         return testEquipmentFaces::instrument;
        case kind::bk1024:         return testEquipmentFaces::instrument;
        case kind::hp3581a:        return testEquipmentFaces::instrument;
        case kind::slew:           return slewFaces::slew;
        case kind::par124a:        return testEquipmentFaces::instrument;
        case kind::visualizer:     return visualizerFaces::visualizer;
        case kind::resonator:      return reverbFaces::resonator;
        case kind::flanger:        return effectFaces::flanger;
        case kind::springReverb:   return reverbFaces::springReverb;
        case kind::arpeggiator:    return noteFaces::arpeggiator;
        // Ten kinds share the utility face, among them signalMath and midiOut further down. Giving
        // one of them a display of its own means returning another face here, as rectifier and
        // snapshotSwitch do, and not editing the shared one.
        case kind::quantizer:      return signalToolFaces::utility;
        case kind::clockUtility:   return signalToolFaces::utility;
        case kind::logicComparator: return signalToolFaces::utility;
        case kind::sampleHold:     return signalToolFaces::utility;
        case kind::sequentialSwitch: return signalToolFaces::utility;
        case kind::midiRange:      return signalToolFaces::utility;
        case kind::randomNotes:    return signalToolFaces::utility;
        case kind::midiTranspose:  return signalToolFaces::utility;
        // The drum face serves kick, snare, tinware and clapper alike.
        case kind::kick:           return percussionFaces::drum;
        case kind::snare:          return percussionFaces::drum;
        case kind::tinware:        return percussionFaces::drum;
        // This kind and the geiger counter have separate faces, so edits to the shared instrument
        // face do not reach them.
        case kind::pinSequencer4030: return testEquipmentFaces::digitimer;
        case kind::geigerCounter:  return testEquipmentFaces::geigerCounter;
        case kind::pads:           return padFaces::pads;
        case kind::stereoMixer:    return mixerFaces::mixer;
        case kind::stereoQuadMixer: return mixerFaces::mixer;
        case kind::sidechainInput: return hostIoFaces::sidechainInput;
        case kind::clapper:        return percussionFaces::drum;
        case kind::diode:          return effectFaces::diode;
        case kind::chorus:         return effectFaces::chorus;
        // The pads face is the same object for pads, pads4 and pads8, so the number of pads cannot
        // be a fixed field of it.
        case kind::pads4:          return padFaces::pads;
        case kind::pads8:          return padFaces::pads;
        case kind::roomReverb:     return reverbFaces::roomReverb;
        case kind::signalMath:     return signalToolFaces::utility;
        case kind::rectifier:      return signalToolFaces::rectifier;
        case kind::midiOut:        return signalToolFaces::utility;
        case kind::gateButtons:    return padFaces::gateButtons;
        case kind::granularOscillator: return sampleFaces::granularOscillator;
        case kind::wavetableOscillator: return wavetableFaces::wavetableOscillator;
        case kind::multiOut:       return hostIoFaces::multiOut;
        case kind::frequencyShifter: return effectFaces::frequencyShifter;
        case kind::pitchShifter:   return effectFaces::pitchShifter;
        case kind::ladderFilter:   return filterFaces::ladderFilter;
        case kind::pitchRelay:     return delayFaces::pitchRelay;
        case kind::complexOscillator: return waveFaces::complexOscillator;
        case kind::wakeFilter:     return filterFaces::wakeFilter;
        case kind::wavetableFilter: return wavetableFaces::wavetableFilter;
        case kind::passiveMixer:   return mixerFaces::mixer;
        case kind::mpeControls:    return noteFaces::mpeControls;
        // This face belongs to the wave family and not to filterFaces, so a change to the filter
        // faces leaves this kind alone.
        case kind::allPassFilter:  return waveFaces::allPassFilter;
        case kind::graphicEq:      return filterFaces::graphicEq;
        case kind::tilt:           return controllerFaces::tilt;
        case kind::motion:         return controllerFaces::motion;
        case kind::bouncePad:      return controllerFaces::bouncePad;
        case kind::limiter:        return filterFaces::limiter;
        case kind::granularFx:     return delayFaces::granularFx;
        case kind::parametricEq:   return filterFaces::parametricEq;
        case kind::brevo:          return filterFaces::brevo;
        case kind::patternBuilder: return sequencerFaces::pattern;
        case kind::snapshotSwitch: return signalToolFaces::snapshotSwitch;
        case kind::cvShaper:       return modulatorFaces::cvShaper;
        case kind::hallReverb:     return reverbFaces::hallReverb;
        case kind::cassette:       return filterFaces::cassette;
        // A newly added kind without its own case lands here silently: it still gets a valid face,
        // only without any special display. The default also means that a compiler is unlikely to
        // warn about the missing case.
        default:                   return generalFace;
    }
    // clang-format on
}
} // namespace nodewharf
