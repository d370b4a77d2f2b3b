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

/** The cassette picture. */
namespace cassettePicture
{
inline const juce::Colour holeColour { 0xff171c24 };
inline const juce::Colour chromeInk { 0xff8da8d1 };
inline const juce::Colour chromeText { 0xffc7c8cd };
inline const juce::Colour chromeShell { 0xff27292e };
inline const juce::Colour labelPaper { 0xffe2d7bd };
inline const juce::Colour chromePack { 0xff1d1b20 };
inline const juce::Colour chromeLines { 0xff998987 };
inline const juce::Colour chromeHub { 0xffc6cad1 };
inline const juce::Colour wornPaper { 0xffc2b9a2 };
inline const juce::Colour wornShell { 0xff454644 };
inline const juce::Colour ferricShell { 0xff3d3936 };
inline const juce::Colour wornInk { 0xff58594f };
inline const juce::Colour ferricInk { 0xff433d32 };
inline const juce::Colour wornBand { 0xff8f927e };
inline const juce::Colour ferricBand { 0xffcc995d };
inline const juce::Colour tapePack { 0xff393430 };
inline const juce::Colour hubBase { 0xffc4c0ae };
inline const juce::Colour stain { 0xff795538 };
inline const juce::Colour chromeRoller { 0xff29282c };
inline const juce::Colour chromeRollerEdge { 0xff555155 };
inline const juce::Colour chromeRollerHub { 0xff19191e };
inline const juce::Colour chromeTapeSheen { 0xff998987 };
inline const juce::Colour chromeWindowFill { 0xff101216 };
inline const juce::Colour chromeWindowTop { 0xff343842 };
inline const juce::Colour chromeWindowBottom { 0xff37363d };
inline const juce::Colour labelWindowFill { 0xff4c5352 };
inline const juce::Colour chromeHubRing { 0xffa4a8ae };
inline const juce::Colour chromePerforation { 0xffa0a4ad };
} // namespace cassettePicture

/** The choice segment painters. */
namespace choiceSegmentPainters
{
inline const juce::Colour geigerSyncAccent { 0xFF719FDF };
} // namespace choiceSegmentPainters

/** The control mixer faces. */
namespace controlMixerFaces
{
inline const juce::Colour firstChannel { 0xffe1bc87 };
inline const juce::Colour secondChannel { 0xff91cdbb };
inline const juce::Colour thirdChannel { 0xffa6b9e6 };
inline const juce::Colour fourthChannel { 0xffd8a5c6 };
} // namespace controlMixerFaces

/** The tape machine picture. */
namespace tapeMachinePicture
{
inline const juce::Colour dark { 0xFF22282A };
inline const juce::Colour tapeBrown { 0xFF49382F };
inline const juce::Colour steel { 0xFFB4B6AF };
inline const juce::Colour headLeft { 0xff7c7d78 };
inline const juce::Colour headRight { 0xff90918c };
inline const juce::Colour headShine { 0xffbfc1bb };
inline const juce::Colour headCoverTop { 0xffd5d0c4 };
inline const juce::Colour headCoverBottom { 0xff918e85 };
inline const juce::Colour headCoverShine { 0xffc2bfb4 };
inline const juce::Colour headCoverEdge { 0xffeee8da };
inline const juce::Colour packLayers { 0x24b79372 };
inline const juce::Colour tensionArm { 0xff747570 };
inline const juce::Colour tapeSheen { 0xffaa896c };
inline const juce::Colour guideCapLight { 0xffe5e0d4 };
inline const juce::Colour guideCapDark { 0xff97958e };
inline const juce::Colour guideCapShine { 0xffb8b5ae };
inline const juce::Colour guidePost { 0xff858681 };
inline const juce::Colour flangeLight { 0xffb8b4ac };
inline const juce::Colour flangeDark { 0xffa19d95 };
inline const juce::Colour flangeShine { 0xffdfdcd4 };
inline const juce::Colour flangeMid { 0xffb9b6ae };
inline const juce::Colour flangeSheen { 0xffd6d3ca };
inline const juce::Colour flangeRim { 0x8aebe7df };
inline const juce::Colour flangeShadow { 0x2122282a };
inline const juce::Colour hubRing { 0xff797a76 };
inline const juce::Colour hub { 0xff454644 };
inline const juce::Colour spindle { 0xff171b1c };
inline const juce::Colour spindleCap { 0xff92938e };
} // namespace tapeMachinePicture

/** The effect traces. */
namespace effectTraces
{
inline const juce::Colour secondSweep { 0xFF70C7CA };
} // namespace effectTraces

/** The effect faces. */
namespace effectFaces
{
/** The Diode's glow at full drive, its box and its unlit cells. */
inline const juce::Colour diodeHot { 0xFFFF3545 };
inline const juce::Colour diodeBox { 0xFF10141B };
inline const juce::Colour diodeCell { 0xFF2C303A };
} // namespace effectFaces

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
inline const juce::Colour firstHandle { 0xff72d2f0 };
inline const juce::Colour secondHandle { 0xffd4bd57 };
inline const juce::Colour thirdHandle { 0xffd77caa };
inline const juce::Colour lowPassLine { 0xff83cfc8 };
inline const juce::Colour bandPassLine { 0xffc1a8ec };
inline const juce::Colour highPassLine { 0xff88b9ec };
inline const juce::Colour leftLine { 0xff87ddd7 };
inline const juce::Colour rightLine { 0xfff0b588 };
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

/** The host input and output faces. */
namespace hostIoFaces
{
/** A peak at full scale or over it. */
inline const juce::Colour overload { 0xFFED9B88 };
} // namespace hostIoFaces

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

/** The note module faces. */
namespace noteFaces
{
inline const juce::Colour unlitVelocity { 0xFF36403C };
/** A note name on a lit cell. */
inline const juce::Colour litCellText { 0xFF15191F };
} // namespace noteFaces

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

/** The resonator picture. */
namespace resonatorPicture
{
inline const juce::Colour pipesBase { 0xff6eadd0 };
inline const juce::Colour plateBase { 0xffd4bd57 };
inline const juce::Colour glassBase { 0xff83c9d9 };
inline const juce::Colour woodBase { 0xffbd865a };
inline const juce::Colour stoneBase { 0xff9fa7ae };
inline const juce::Colour gongBase { 0xffc99c4c };
inline const juce::Colour springsBase { 0xffb7bec7 };
inline const juce::Colour membraneBase { 0xffc98573 };
inline const juce::Colour ceramicBase { 0xffd89b72 };
inline const juce::Colour pipeMouth { 0xc2111318 };
inline const juce::Colour woodGrain { 0x61472d1f };
inline const juce::Colour ceramicBand { 0xff6f3928 };
inline const juce::Colour ceramicMouth { 0xc7241a18 };
} // namespace resonatorPicture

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
inline const juce::Colour sideWallTop { 0xff285055 };
inline const juce::Colour sideWallBottom { 0xff193136 };
inline const juce::Colour frontWallTop { 0xff326168 };
inline const juce::Colour frontWallBottom { 0xff1b373e };
inline const juce::Colour floorTop { 0xff243f45 };
inline const juce::Colour floorBottom { 0xff2a4f4b };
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
