#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours only one family's faces use, one namespace per painter file. */
namespace nodewharf::ui::facePalette
{
/** The advanced lfo display. */
namespace advancedLfoDisplay
{
inline const juce::Colour drawingFill { 0xFF111318 };
inline const juce::Colour loopShade { 0xB8090A0D };
} // namespace advancedLfoDisplay

/** The choice segment painters. */
namespace choiceSegmentPainters
{
inline const juce::Colour geigerSyncAccent { 0xFF719FDF };
} // namespace choiceSegmentPainters

/** The delay faces. */
namespace delayFaces
{
inline const juce::Colour dark { 0xFF22282A };
inline const juce::Colour tapeBrown { 0xFF49382F };
inline const juce::Colour steel { 0xFFB4B6AF };
} // namespace delayFaces

/** The effect traces. */
namespace effectTraces
{
inline const juce::Colour secondSweep { 0xFF70C7CA };
} // namespace effectTraces

/** The eq displays. */
namespace eqDisplays
{
inline const juce::Colour inputColour { 0xFFA3AEC1 };
inline const juce::Colour outputColour { 0xFF6EA9FA };
inline const juce::Colour parametricFill { 0xFF101820 };
} // namespace eqDisplays

/** The filter response painters. */
namespace filterResponsePainters
{
inline const juce::Colour legendFill { 0xE0141A22 };
inline const juce::Colour liveLine { 0x3DD78A4A };
inline const juce::Colour fillTop { 0x4C55B7DD };
inline const juce::Colour fillBottom { 0x0455B7DD };
inline const juce::Colour glow { 0x2955B7DD };
inline const juce::Colour line { 0xF072D2F0 };
inline const juce::Colour handleShadow { 0xFF0C0E12 };
inline const juce::Colour cutoffMarker { 0x5283CFC8 };
} // namespace filterResponsePainters

/** The frequency grid. */
namespace frequencyGrid
{
inline const juce::Colour gridColour { 0xFF9CA9B2 };
} // namespace frequencyGrid

/** The grain plot. */
namespace grainPlot
{
inline const juce::Colour plotBackground { 0xFF10151C };
inline const juce::Colour leftGrain { 0xFFF7C58E };
inline const juce::Colour rightGrain { 0xFFA6C4FC };
} // namespace grainPlot

/** The graphic eq face. */
namespace graphicEqFace
{
inline const juce::Colour panel { 0xFF101820 };
inline const juce::Colour muted { 0xFFA8B4C3 };
} // namespace graphicEqFace

/** The limiter display. */
namespace limiterDisplay
{
inline const juce::Colour inputColour { 0xFF88CFC5 };
inline const juce::Colour reductionColour { 0xFFE6B781 };
} // namespace limiterDisplay

/** The mixer faces. */
namespace mixerFaces
{
inline const juce::Colour green { 0xFF91CDBB };
inline const juce::Colour orange { 0xFFEFB082 };
} // namespace mixerFaces

/** The percussion faces. */
namespace percussionFaces
{
inline const juce::Colour padTop { 0xFF29313A };
inline const juce::Colour padBottom { 0xFF1B222A };
} // namespace percussionFaces

/** The random face. */
namespace randomFace
{
inline const juce::Colour flowTrace { 0xFF8FDDC9 };
} // namespace randomFace

/** The relay grain faces. */
namespace relayGrainFaces
{
inline const juce::Colour relayGrid { 0xFF343346 };
inline const juce::Colour relayEcho { 0xFFD9B6FF };
inline const juce::Colour amber { 0xFFF0BD83 };
inline const juce::Colour blue { 0xFF9EC6EE };
} // namespace relayGrainFaces

/** The reverb faces. */
namespace reverbFaces
{
inline const juce::Colour anchorColour { 0xFF7B7975 };
inline const juce::Colour boltColour { 0xFF32383F };
inline const juce::Colour restingSpring { 0xFFBCB8B0 };
inline const juce::Colour dispersedSpring { 0xFFBB9267 };
} // namespace reverbFaces

/** The room reverb picture. */
namespace roomReverbPicture
{
inline const juce::Colour backBottom { 0xFF15272B };
inline const juce::Colour backTop { 0xFF111A22 };
} // namespace roomReverbPicture

/** The sequencer faces. */
namespace sequencerFaces
{
inline const juce::Colour ringBackground { 0xFF11171B };
inline const juce::Colour unlitRingDot { 0xFF172027 };
} // namespace sequencerFaces

/** The signal tool painters. */
namespace signalToolPainters
{
inline const juce::Colour offScaleKey { 0xFF53616E };
inline const juce::Colour darkKeyLabel { 0xFF202225 };
inline const juce::Colour lightKeyLabel { 0xFFE2E1DE };
} // namespace signalToolPainters

/** The slew faces. */
namespace slewFaces
{
inline const juce::Colour secondContour { 0xFF94CDD8 };
} // namespace slewFaces

/** The spectrum painters. */
namespace spectrumPainters
{
inline const juce::Colour curveFillTop { 0x52E6C78D };
inline const juce::Colour curveFillBottom { 0x0AE6C78D };
inline const juce::Colour curveLine { 0xA6E6C78D };
inline const juce::Colour inputTrace { 0xFFA2ADB9 };
inline const juce::Colour cKey { 0xFFC2CCE1 };
inline const juce::Colour whiteKey { 0xFF98A6B6 };
inline const juce::Colour blackKey { 0xFF27313D };
} // namespace spectrumPainters
} // namespace nodewharf::ui::facePalette
