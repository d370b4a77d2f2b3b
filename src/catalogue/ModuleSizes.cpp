/*
 * Works out how large a module's panel is from its kind alone. Body sizes come from one switch,
 * except that the mixers and the CV mixer take their width from `mixerPanelWidth`; a second switch
 * holds the height that a kind's header adds. `getModulePanelSize` adds the two, and
 * `scaledModuleSize` multiplies that sum by the kind's drawing scale, so the header is scaled
 * together with the body. `getDefaultPanelHeight` leaves this path and adds a fixed 26 instead. No
 * state is kept here between calls.
 */
#include "catalogue/ModuleSizes.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/CatalogueEntries.h"

namespace nodewharf
{
using namespace kind;

// Gives the size before the header allowance; for the outer panel go through `getModulePanelSize`.
// Kinds of equal size share one return, so changing a number resizes the whole group: to resize
// phaser alone, first take its label out of the 384 x 480 group.
PanelSize getModuleBodySize (Kind k)
{
    // Has to come before the switch: mixer and cvMixer have no case there and would end up with
    // the default 272 x 304. Only the kind is known here, so the width is asked for a count of 2,
    // which is also the default `inputCount` of `findModuleDescriptor`. Advanced mixers are 440
    // high, the others 312.
    if (isMixerKind (k) || k == cvMixer)
        return { mixerPanelWidth (k, 2), isAdvancedMixerKind (k) ? 440 : 312 };

    // clang-format off
    switch (k)
    {
        case midi:                return { 272, 432 };
        case oscillator:          return { 304, 496 };
        case filter:
        case ahd:
        case simpleOscillator:
        case logicComparator:
        case sampleHold:
        case ladderFilter:        return { 384, 368 };
        case vca:
        case noise:
        case slew:                return { 272, 368 };
        case adsr:
        case random:
        case sequentialSwitch:    return { 512, 368 };
        case lfo:                 return { 416, 368 };
        case echo:                return { 464, 592 };
        // The only case in this switch whose size another function supplies. The 35 that
        // `headerAllowance` holds for output still comes on top of it.
        case output:              return audioOutputBodySize();
        case stepSequencer:       return { 432, 512 };
        case euclidean:           return { 504, 656 };
        case samplePlayer:        return { 448, 416 };
        case quadPeakFilter:
        case combResonator:
        case waveshaper:
        case phaser:
        case decimator:
        case diffuser:
        case ringModulator:
        case envelopeFollower:
        case ironFilter:
        case flanger:             return { 384, 480 };
        case tapEcho:             return { 512, 512 };
        case advancedLfo:         return { 560, 400 };
        case slopePair:
        case quantizer:           return { 512, 560 };
        case xyMixer:
        case midiRange:           return { 512, 608 };
        case trioAg203:
        case resonator:           return { 384, 576 };
        case bk2107:              return { 512, 624 };
        case krohnHite3550:       return { 640, 336 };
        case vintageScope:        return { 448, 576 };
        case bk1405:              return { 576, 336 };
        case bk1024:              return { 512, 640 };
        case hp3581a:             return { 800, 600 };
        case par124a:             return { 800, 528 };
        case visualizer:          return { 640, 744 };
        case springReverb:        return { 416, 552 };
        case arpeggiator:         return { 512, 592 };
        case kick:
        case snare:
        case tinware:
        case clapper:             return { 448, 496 };
        case clockUtility:        return { 512, 496 };
        case randomNotes:         return { 512, 736 };
        case pinSequencer4030:    return { 944, 560 };
        case geigerCounter:       return { 576, 732 };
        case pads:                return { 512, 724 };
        case host:                return { 832, 654 };
        case diode:               return { 384, 304 };
        case bbdEcho:             return { 384, 448 };
        case chorus:              return { 384, 432 };
        case pads4:               return { 272, 488 };
        case pads8:               return { 512, 488 };
        case roomReverb:          return { 440, 584 };
        case gateButtons:         return { 432, 264 };
        case granularOscillator:  return { 480, 648 };
        case wavetableOscillator:
        case wavetableFilter:     return { 448, 480 };
        case text:                return { 384, 198 };
        case multiOut:            return { 768, 336 };
        case feedbackDelay:       return { 320, 304 };
        case signalMath:          return { 352, 304 };
        case rectifier:
        case midiOut:             return { 272, 288 };
        case frequencyShifter:    return { 416, 352 };
        case pitchShifter:        return { 592, 352 };
        case pitchRelay:
        case wakeFilter:          return { 464, 480 };
        case complexOscillator:   return { 624, 748 };
        case passiveMixer:        return { 272, 160 };
        case mpeControls:         return { 512, 304 };
        case externalModule:      return { 272, 166 };
        case digitalDelay:        return { 384, 307 };
        case allPassFilter:       return { 320, 368 };
        case graphicEq:           return { 768, 512 };
        case tilt:                return { 352, 516 };
        case motion:              return { 384, 644 };
        case bouncePad:           return { 272, 504 };
        case limiter:
        case brevo:               return { 384, 384 };
        case granularFx:          return { 512, 528 };
        case imager:              return { 272, 256 };
        case parametricEq:        return { 1104, 600 };
        case patternBuilder:      return { 592, 536 };
        case snapshotSwitch:      return { 432, 242 };
        case cvShaper:            return { 400, 496 };
        case hallReverb:          return { 504, 494 };
        case cassette:            return { 520, 526 };
        // A kind without a case lands here silently, since this default accepts any code. A new
        // kind with another body size needs its own case above, and one in `headerAllowance` too
        // if its header does not add 26.
        default:                  return { 272, 304 };
    }
    // clang-format on
}

namespace
{
// Height that `getModulePanelSize` adds to a kind's body; the width has no such allowance. A kind
// can be listed here without a case in the body switch: audioInput has the default body height of
// 304 and gets 35 here, so its panel is 339 high. Look at both switches when a kind changes.
int headerAllowance (Kind k)
{
    // clang-format off
    switch (k)
    {
        // The only negative allowance: the visualizer's panel is lower than its body, 744 - 2 =
        // 742. Code using this function must not take the result for zero or more.
        case visualizer:          return -2;
        case brevo:               return 10;
        case imager:              return 16;
        case quadMixer:
        case stereoQuadMixer:
        case diode:               return 18;
        case mixer:
        case cvMixer:
        case stereoMixer:         return 20;
        case randomNotes:         return 22;
        case oscillator:
        case kick:
        case snare:
        case tinware:
        case clockUtility:
        case midiRange:
        case clapper:
        case complexOscillator:   return 24;
        case quantizer:
        case signalMath:          return 28;
        case par124a:
        case pinSequencer4030:
        case geigerCounter:
        case bouncePad:
        case granularFx:          return 30;
        case hp3581a:
        case digitalDelay:
        case limiter:
        case parametricEq:        return 32;
        case echo:
        case tapEcho:
        case springReverb:
        case roomReverb:          return 34;
        case output:
        case audioInput:
        case sidechainInput:
        case feedbackDelay:
        case mpeControls:         return 35;
        case motion:              return 36;
        case samplePlayer:
        case tilt:                return 38;
        case quadPeakFilter:
        case combResonator:
        case waveshaper:
        case phaser:
        case advancedLfo:
        case decimator:
        case diffuser:
        case ringModulator:
        case envelopeFollower:
        case ironFilter:
        case flanger:
        case pitchRelay:
        case wakeFilter:          return 40;
        case xyMixer:
        case bbdEcho:
        case frequencyShifter:
        case pitchShifter:        return 42;
        case random:
        case krohnHite3550:
        case bk1024:
        case midiTranspose:
        case granularOscillator:
        case wavetableOscillator:
        case midiOut:
        case wavetableFilter:     return 44;
        // The same number stands as a literal in `getDefaultPanelHeight`, so changing one leaves
        // the other as it was. hallReverb, for example, has no case and comes here: 494 + 26 =
        // 520.
        default:                  return 26;
    }
    // clang-format on
}
} // namespace

// Changes only the height of its own copy of the body size. For echo, 464 x 592 with an allowance
// of 34 becomes 464 x 626.
PanelSize getModulePanelSize (Kind k)
{
    auto size = getModuleBodySize (k);
    size.height += headerAllowance (k);
    return size;
}

// Agrees with the height from `getModulePanelSize` only where the kind's allowance is 26. For echo
// it gives 592 + 26 = 618 while the panel is 626 high, so one cannot stand in for the other.
int getDefaultPanelHeight (Kind k)
{
    return getModuleBodySize (k).height + 26;
}

// Both sides are multiplied by one factor, which keeps the panel's proportions, and the products
// are not rounded to whole units. With a factor of 0.5, a panel of 272 x 330 would become 136 x
// 165.
ScaledPanelSize scaledModuleSize (Kind k)
{
    const auto size = getModulePanelSize (k);
    const auto scale = moduleScaleForKind (k);
    return { (float) size.width * scale, (float) size.height * scale };
}
} // namespace nodewharf
