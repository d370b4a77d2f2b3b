/*
 * Names the fixed colours of the instrument faces and groups them by the painter that draws with
 * them. Each value is one 32-bit word read as alpha, red, green, blue, so a leading 0xff is opaque
 * and a smaller first byte lets the paint below show through. The constants are `inline`, so the
 * files that include this header share one object per colour. A painter opens its own group with a
 * using directive, as InstrumentPanelKit.cpp does with `panelKit`. Some names recur with different
 * values, such as `windowTop` in `panelKit` and `digitimer`, so opening two such groups in one
 * scope makes those names ambiguous.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the test equipment's faces, one namespace per painter file. */
namespace nodewharf::ui::instrumentPalette
{
/** The keys, toggles, lamps, slots and levers. */
namespace controlPainters
{
// Holds the same value as `dials::lightInk`, but the two are separate constants: a change here has
// to be repeated there if they are to stay alike.
inline const juce::Colour scopeInk { 0xffe6e0cd };
inline const juce::Colour valueInk { 0xff303932 };
inline const juce::Colour litText { 0xfff4f1df };
// In this group each Top colour is lighter than its Bottom partner in all three channels. Here
// green falls from 125 to 88. Exchanging the two names of a pair would turn the shading upside
// down.
inline const juce::Colour litTop { 0xff417d80 };
inline const juce::Colour litBottom { 0xff31585d };
inline const juce::Colour toggleTop { 0xff76a6a3 };
inline const juce::Colour toggleBottom { 0xff427775 };
inline const juce::Colour toggleEdge { 0xff315d59 };
inline const juce::Colour lampWell { 0xff202e2b };
inline const juce::Colour lampTop { 0xff83b8ba };
inline const juce::Colour lampBottom { 0xff4e8d92 };
inline const juce::Colour slotTop { 0xff879183 };
inline const juce::Colour slotBottom { 0xff485447 };
inline const juce::Colour slotWell { 0xff1c2521 };
inline const juce::Colour leverTop { 0xffe5e4d3 };
// Lies between `leverTop` and `leverBottom` in each channel (red runs 229, 184, 146). Put in place
// of the top colour, it keeps the light-to-dark direction and only lowers the contrast.
inline const juce::Colour leverPressed { 0xffb8b9aa };
inline const juce::Colour leverBottom { 0xff929687 };
inline const juce::Colour leverGrip { 0xff5a6257 };
} // namespace controlPainters

/** The dials and their scales. */
namespace dials
{
inline const juce::Colour trioInk { 0xff343b35 };
inline const juce::Colour logInk { 0xff4e5143 };
inline const juce::Colour filterInk { 0xff363b33 };
// The one pale ink of these four: its red is 230 against 52, 78 and 54 in the three above, so it
// suits a dark ground where they would be lost.
inline const juce::Colour lightInk { 0xffe6e0cd };
inline const juce::Colour steppedTicks { 0xff41473c };
inline const juce::Colour pointerInk { 0xffeae8d2 };
inline const juce::Colour hoverTeal { 0xff598780 };
// `geiger` has a darker constant of the same name, 0xff705582, so the group decides which violet a
// painter gets.
inline const juce::Colour modulationDot { 0xff907eb4 };
// The Trio generator's frequency dial.
inline const juce::Colour trioRim { 0xff555c56 };
inline const juce::Colour trioFaceLight { 0xffe6e8df };
inline const juce::Colour trioFaceDark { 0xffaeb5ac };
// Alpha 0xa6 is 166 of 255, about 65 percent. Laid over `trioFaceLight`, it lifts red only from
// 230 to about 238, so the face keeps its own shading.
inline const juce::Colour trioFaceSheen { 0xa6f2f2e9 };
// Half transparent, so the ring darkens with the face below it: over `trioFaceDark`, red 174 and
// the ring's 115 mix to about 144.
inline const juce::Colour trioScaleRing { 0x80737b71 };
inline const juce::Colour trioKnobRim { 0xff101511 };
inline const juce::Colour trioKnobLight { 0xff3e443c };
inline const juce::Colour trioKnobDark { 0xff111612 };
inline const juce::Colour trioCapLight { 0xff30362e };
inline const juce::Colour trioCapDark { 0xff181e18 };
// At 40 percent alpha the edge stays faint: over `trioCapDark`, red rises from 24 to about 54, not
// to the 100 written here.
inline const juce::Colour trioCapEdge { 0x66646c5e };
// Only 24 percent opaque, so whatever is drawn below it stays readable. It therefore has to be
// painted after the marks it covers, while the edge at 80 percent carries the outline.
inline const juce::Colour trioWindow { 0x3df5f4e8 };
inline const juce::Colour trioWindowEdge { 0xccf0f0e5 };
inline const juce::Colour trioHairline { 0xffc9362e };
// The logarithmic frequency dial.
inline const juce::Colour logRim { 0xff111612 };
inline const juce::Colour logBezelLight { 0xff41473d };
inline const juce::Colour logBezelDark { 0xff101510 };
// Alpha 0x99 is 60 percent, so this edge takes part of its tone from the bezel gradient and
// changes when those two colours do.
inline const juce::Colour logBezelEdge { 0x99747a68 };
inline const juce::Colour logFaceTop { 0xfffaf4db };
inline const juce::Colour logFaceBottom { 0xffd4ccb0 };
inline const juce::Colour logFaceEdge { 0xff8c9077 };
inline const juce::Colour logPlateLight { 0xffb9ceb9 };
inline const juce::Colour logPlateDark { 0xff8fa894 };
inline const juce::Colour logPlateEdge { 0xff788b78 };
inline const juce::Colour logPlateSheen { 0x80dfebd7 };
inline const juce::Colour logKnobLight { 0xff3d443a };
inline const juce::Colour logKnobDark { 0xff080d09 };
inline const juce::Colour logKnobEdge { 0xff0b100c };
// At 35 percent alpha, a flute over `logKnobDark` raises red from 8 to about 45. An opaque value
// would show as hard lines on the dark knob.
inline const juce::Colour logFlutes { 0x59737c67 };
inline const juce::Colour logCapLight { 0xff292f27 };
inline const juce::Colour logCapDark { 0xff141a14 };
inline const juce::Colour logCapEdge { 0x80525a49 };
inline const juce::Colour logWindow { 0x59f9f4da };
// Lets a fifth of the paint below show through, whereas `trioHairline` is opaque and hides the
// marks it crosses.
inline const juce::Colour logHairline { 0xcc7e7059 };
// The filter's frequency dial.
inline const juce::Colour filterRim { 0xff72796c };
inline const juce::Colour filterFaceLight { 0xffeeeee5 };
inline const juce::Colour filterFaceDark { 0xffb8bcb1 };
// Opaque, unlike `trioFaceSheen` and `logPlateSheen`, so it replaces what it covers. It works as a
// gradient stop but not as a veil over finished marks.
inline const juce::Colour filterFaceSheen { 0xfff7f6ed };
inline const juce::Colour filterFaceEdge { 0xff919888 };
inline const juce::Colour filterKnobRim { 0xff3f4537 };
inline const juce::Colour filterKnobLight { 0xff85886b };
inline const juce::Colour filterKnobDark { 0xff454b3a };
inline const juce::Colour filterKnurl { 0xff343b2d };
// Meant to mix at 55 percent: over `filterKnurl`, red goes from 52 to about 123. Where the two
// overlap, the opaque `filterKnurl` has to come first or it hides this one.
inline const juce::Colour filterKnurlLight { 0x8cb6b793 };
inline const juce::Colour filterSkirt { 0xffa7aa8b };
inline const juce::Colour filterSkirtEdge { 0xff424a37 };
inline const juce::Colour filterCapLight { 0xff777c60 };
inline const juce::Colour filterCapDark { 0xff5b634c };
inline const juce::Colour filterCapEdge { 0xff3d4634 };
// The lock-in amplifier's knobs; its phase knob is light, its time and level caps red.
inline const juce::Colour lockInPhaseBezelLight { 0xffe1e4e5 };
// The four bezel colours form two gradients. The Phase pair runs from red 225 to 126, the plain
// pair from 58 to 21. Both stops have to come from one pair, or a pale rim fades into near black.
inline const juce::Colour lockInBezelLight { 0xff3a3e48 };
inline const juce::Colour lockInPhaseBezelDark { 0xff7e8993 };
inline const juce::Colour lockInBezelDark { 0xff151922 };
inline const juce::Colour lockInBezelEdge { 0xff111720 };
// The dark one of the three Ticks colours, with red 52 against 213 and 217 in the next two, so
// they can't stand in for one another on the same ground.
inline const juce::Colour lockInPhaseTicks { 0xff343c44 };
inline const juce::Colour lockInLevelTicks { 0xffd5d9da };
inline const juce::Colour lockInTuningTicks { 0xffd9dce0 };
inline const juce::Colour lockInTuningNumbers { 0xffeef0ec };
inline const juce::Colour lockInTuningIndex { 0xff202934 };
inline const juce::Colour lockInKnobLight { 0xff363b43 };
inline const juce::Colour lockInKnobDark { 0xff10151c };
inline const juce::Colour lockInKnurlLight { 0xff545b65 };
inline const juce::Colour lockInKnurlDark { 0xff080e16 };
// The red and the plain cap sets alternate below, stop by stop. In both sets the edge is brighter
// than the light stop (red 239 over 213, and 62 over 44), which keeps the rim visible all round.
inline const juce::Colour lockInRedCapLight { 0xffd52f63 };
inline const juce::Colour lockInCapLight { 0xff2c323c };
inline const juce::Colour lockInRedCapDark { 0xff8c1240 };
inline const juce::Colour lockInCapDark { 0xff151b24 };
inline const juce::Colour lockInRedCapEdge { 0xffef5b83 };
inline const juce::Colour lockInCapEdge { 0xff3e4650 };
inline const juce::Colour lockInPointer { 0xffeeeee5 };
inline const juce::Colour lockInHover { 0xff4e787d };
// The Trio's attenuator lever.
inline const juce::Colour attenuatorLight { 0xff41453f };
inline const juce::Colour attenuatorDark { 0xff151a16 };
inline const juce::Colour attenuatorEdge { 0xff121713 };
inline const juce::Colour attenuatorRing { 0xff555a50 };
inline const juce::Colour attenuatorPointer { 0xffe4dfcc };
// The stepped knobs, metal or black.
inline const juce::Colour metalKnobLight { 0xffeeeedf };
// Metal and Stepped colours alternate as two choices for the same part. `metalKnurl` has no
// Stepped partner in this group, so code choosing between the sets has to treat it apart.
inline const juce::Colour steppedKnobLight { 0xff42463e };
inline const juce::Colour metalKnobDark { 0xff858d7e };
inline const juce::Colour steppedKnobDark { 0xff111712 };
inline const juce::Colour metalKnurl { 0xff686e60 };
inline const juce::Colour metalCapLight { 0xffb6bcad };
inline const juce::Colour steppedCapLight { 0xff30372c };
inline const juce::Colour metalCapDark { 0xff818b78 };
inline const juce::Colour steppedCapDark { 0xff10170f };
// The instrument knobs and the large one's scale.
inline const juce::Colour knobScaleRim { 0xff40443d };
inline const juce::Colour knobScaleTop { 0xfff2eedb };
inline const juce::Colour knobScaleBottom { 0xffc9c6b4 };
inline const juce::Colour knobBodyLight { 0xff505650 };
inline const juce::Colour knobBodyDark { 0xff141916 };
inline const juce::Colour knobCapLight { 0xffe1dfce };
inline const juce::Colour knobCapDark { 0xff929889 };
inline const juce::Colour knobCapEdge { 0xff4d554c };
// Dark enough to stand out on both cap colours: red 32 against 225 and 146. On `knobBodyDark`,
// whose red is 20, it would hardly show.
inline const juce::Colour knobPointerLine { 0xff202923 };
inline const juce::Colour knobScalePointer { 0xff9c4936 };
} // namespace dials

/** The live panels: lamps, meters and housings. */
namespace livePanels
{
inline const juce::Colour meterNeedle { 0xff8c4934 };
inline const juce::Colour lampBezel { 0xff7b8791 };
// Lit and dark lamps each have a full gradient. Going dark lowers the top's red from 240 to 128
// rather than to black, so an unlit lamp can still be found on the panel.
inline const juce::Colour lampLitTop { 0xfff04064 };
inline const juce::Colour lampLitBottom { 0xffa31438 };
inline const juce::Colour lampDarkTop { 0xff80334e };
inline const juce::Colour lampDarkBottom { 0xff4d2538 };
inline const juce::Colour housingTop { 0xff424550 };
inline const juce::Colour housingBottom { 0xff151b25 };
inline const juce::Colour housingEdge { 0xff6b737b };
inline const juce::Colour lockInFaceTop { 0xfff0e9da };
inline const juce::Colour lockInFaceBottom { 0xffd4c8b5 };
inline const juce::Colour lampGlow { 0x59ffbe54 };
inline const juce::Colour arcShadow { 0xffa6b1b7 };
inline const juce::Colour arcLight { 0xffe3e7e5 };
inline const juce::Colour lockInTicks { 0xff343643 };
inline const juce::Colour lockInCaption { 0xff45464b };
inline const juce::Colour lockInNeedle { 0xff23232a };
inline const juce::Colour hood { 0xff303039 };
inline const juce::Colour zeroScrew { 0xff55565d };
inline const juce::Colour zeroScrewRing { 0xff151923 };
inline const juce::Colour noiseFrame { 0xff4f554b };
inline const juce::Colour noiseWell { 0xff242a22 };
inline const juce::Colour noiseEdge { 0xff899081 };
inline const juce::Colour noiseWindow { 0xffd7d8c2 };
inline const juce::Colour noiseScale { 0xff515747 };
inline const juce::Colour noiseNeedle { 0xff554a38 };
inline const juce::Colour noiseShadow { 0xff92987f };
// `afcOn` and `afcOff` differ in brightness, while `afcLocked` and `afcUnlocked` differ in hue,
// green against red. The two readings stay distinct when shown together, which new values should
// preserve.
inline const juce::Colour afcOn { 0xffe9c889 };
inline const juce::Colour afcOff { 0xff655343 };
inline const juce::Colour afcLocked { 0xffa8d0a1 };
inline const juce::Colour afcUnlocked { 0xffe78363 };
inline const juce::Colour plateInk { 0xffe2e1cb };
inline const juce::Colour sweepTrack { 0xff9c9f90 };
inline const juce::Colour sweepFill { 0xffb07644 };
inline const juce::Colour tubeRim { 0xff171e18 };
inline const juce::Colour tubeLight { 0xffb3b6a0 };
inline const juce::Colour tubeDark { 0xff515c4c };
inline const juce::Colour tubeBezel { 0xff374236 };
inline const juce::Colour tubeBezelRing { 0xffa8af97 };
inline const juce::Colour tubeWell { 0xff0a1610 };
inline const juce::Colour screenLight { 0xff173d27 };
inline const juce::Colour screenDark { 0xff07170e };
inline const juce::Colour graticule { 0xff719574 };
// Opaque, whereas `digitimer::segmentGlow` has its transparency built in. A painter that wants a
// soft halo from this colour has to set the alpha itself.
inline const juce::Colour traceGlow { 0xff62ed74 };
inline const juce::Colour traceCore { 0xffc0ff9e };
inline const juce::Colour awaiting { 0xff6f986c };
inline const juce::Colour holdInk { 0xffe1c982 };
inline const juce::Colour analyzerFace { 0xfff2edd5 };
inline const juce::Colour analyzerEdge { 0xff747b61 };
inline const juce::Colour analyzerScale { 0xff454536 };
inline const juce::Colour analyzerNeedle { 0xff8f765a };
inline const juce::Colour analyzerPivot { 0xff4f5142 };
// The pair differs mostly in red, 240 lit against 101 dark. Green moves only from 90 to 75, so the
// dark state keeps a brown tone.
inline const juce::Colour overloadLit { 0xfff05a30 };
inline const juce::Colour overloadDark { 0xff654b38 };
inline const juce::Colour counterFill { 0xff221e1b };
inline const juce::Colour counterDigits { 0xffef573b };
inline const juce::Colour counterUnit { 0xffe4dec6 };
} // namespace livePanels

/** The shared panel parts: buttons and windows. */
namespace panelKit
{
inline const juce::Colour amber { 0xffb3480f };
inline const juce::Colour buttonTop { 0xfff6f2e3 };
inline const juce::Colour buttonBottom { 0xffe2dfcd };
inline const juce::Colour buttonHighlight { 0xff527e7b };
// At 75 percent alpha the resting outline takes on some of the button's own colour.
// `buttonHighlight` is opaque, and `paintInstrumentButton` also strokes it wider, so the change
// shows in weight as well as hue.
inline const juce::Colour buttonOutline { 0xbf7e897d };
inline const juce::Colour windowTop { 0xff39443e };
inline const juce::Colour windowBottom { 0xff29332f };
inline const juce::Colour windowEdge { 0xcc1f2a25 };
inline const juce::Colour lockInInk { 0xff202a33 };
// This is `lockInInk` at 72 percent alpha. The two share their red, green and blue, so a new ink
// needs the same change here.
inline const juce::Colour lockInDivider { 0xb8202a33 };
inline const juce::Colour lockInRail { 0xff596773 };
inline const juce::Colour lockInRailLight { 0xffc7cdd2 };
inline const juce::Colour lockInRailDark { 0xff87939f };
inline const juce::Colour lockInRailEdge { 0xffb8c1c9 };
inline const juce::Colour lockInSideRail { 0xff657480 };
inline const juce::Colour digitimerBevelLight { 0xffe5e3d8 };
inline const juce::Colour digitimerBevelDark { 0xff858b84 };
inline const juce::Colour digitimerRule { 0x66303632 };
inline const juce::Colour waveAnalyzerFrame { 0xff788177 };
// At 42 percent alpha it greys a panel without hiding its print: over `trioPanel`, red drops from
// 212 to about 173. A higher alpha would make a bypassed instrument's legends hard to read.
inline const juce::Colour bypassVeil { 0x6b777b77 };
// The Panel colours are starting points, not final pixels: `getInstrumentPanelBackground` shades
// each from lighter to darker and adds grain. They take effect through the table in
// `panelBaseColour`, so a new one has to be entered there too.
inline const juce::Colour trioPanel { 0xffd4cebc };
inline const juce::Colour bk2107Panel { 0xffa8c5b1 };
inline const juce::Colour krohnHitePanel { 0xffb4b7aa };
inline const juce::Colour scopePanel { 0xffb6b5a1 };
inline const juce::Colour bk1405Panel { 0xffaebaa7 };
inline const juce::Colour bk1024Panel { 0xffbbc7af };
inline const juce::Colour hp3581aPanel { 0xffdeddd0 };
inline const juce::Colour par124aPanel { 0xffa9b9c3 };
inline const juce::Colour pinSequencerPanel { 0xffc9c6b5 };
inline const juce::Colour geigerPanel { 0xffe8bd25 };
inline const juce::Colour trioScrew { 0xffc4cbc8 };
inline const juce::Colour bk2107Screw { 0xffadb1a5 };
inline const juce::Colour krohnHiteScrew { 0xff78858a };
inline const juce::Colour brassScrew { 0xffbcad88 };
inline const juce::Colour par124aScrew { 0xffaeb6c0 };
} // namespace panelKit

/** The Geiger counter. */
namespace geiger
{
inline const juce::Colour outerFrame { 0xff957314 };
inline const juce::Colour outerFrameLight { 0xffffdf63 };
inline const juce::Colour lowerFrame { 0xff97741c };
inline const juce::Colour lowerFrameLight { 0xfff8d34b };
// The plate's gradient runs through `panelKit::geigerPanel`: red goes from 247 to 214 with the
// panel's 232 between, and green and blue bracket it likewise. Changing one of the three alone
// makes plate and panel drift apart.
inline const juce::Colour plateTop { 0xfff7d44e };
inline const juce::Colour plateBottom { 0xffd6a91a };
// Dark, while `livePanels::plateInk` is pale. Taking the name from the wrong group still compiles
// and leaves the lettering close to its ground.
inline const juce::Colour plateInk { 0xff302d20 };
inline const juce::Colour screwRim { 0xff3d3b2d };
inline const juce::Colour screwLight { 0xffe4dcac };
inline const juce::Colour screwDark { 0xff8d896c };
inline const juce::Colour screwSlot { 0xff57543f };
inline const juce::Colour bezelLight { 0xff484741 };
inline const juce::Colour bezelDark { 0xff121511 };
inline const juce::Colour bezelRimShadow { 0xff111410 };
inline const juce::Colour bezelRimLight { 0xff6a6a5d };
inline const juce::Colour bezelWell { 0xff20231f };
inline const juce::Colour bezelWellEdge { 0xff77796b };
inline const juce::Colour faceWell { 0xff0f130f };
inline const juce::Colour faceWellEdge { 0xffa5a392 };
inline const juce::Colour faceLight { 0xfff1eee1 };
inline const juce::Colour faceDark { 0xffcfcdbe };
inline const juce::Colour faceEdge { 0xff7f8072 };
inline const juce::Colour scaleInk { 0xff34332e };
inline const juce::Colour checkInk { 0xffa26359 };
inline const juce::Colour housingLight { 0xff6c6857 };
inline const juce::Colour housingDark { 0xff393d32 };
inline const juce::Colour housingEdge { 0xffb0a483 };
inline const juce::Colour coreLight { 0xff9d8a64 };
inline const juce::Colour coreDark { 0xff68634d };
inline const juce::Colour coilFormer { 0xff4d4836 };
inline const juce::Colour coilLight { 0xffc39961 };
inline const juce::Colour coilDark { 0xff9c7045 };
inline const juce::Colour poleShoe { 0xff30352e };
inline const juce::Colour poleShoeEdge { 0xff7e8170 };
inline const juce::Colour movementScrew { 0xff8b8776 };
inline const juce::Colour movementScrewRing { 0xffc9c5b0 };
inline const juce::Colour movementScrewSlot { 0xff5a5b4e };
inline const juce::Colour multiplierInk { 0xff4d4b40 };
inline const juce::Colour lampBezel { 0xff857c57 };
inline const juce::Colour lampWell { 0xff292c22 };
// Opaque, while `livePanels::lampGlow` carries 35 percent alpha, so the two can't be exchanged
// without changing how the glow blends.
inline const juce::Colour lampGlow { 0xffe79b42 };
inline const juce::Colour needleInk { 0xff35352d };
inline const juce::Colour capRim { 0xff434739 };
inline const juce::Colour capCopper { 0xff956d46 };
inline const juce::Colour capCentre { 0xffbfaa7d };
inline const juce::Colour capSlot { 0xff575945 };
inline const juce::Colour switchTrack { 0xff34362b };
inline const juce::Colour styleThumb { 0xffd99077 };
inline const juce::Colour switchOn { 0xffedc748 };
inline const juce::Colour switchOff { 0xffa99c6b };
// Nearly as dark as `switchTrack` (red 39 against 52), so it reads only on a pale ground such as
// `styleThumb`. `otherChoice` is pale and reads on the track itself.
inline const juce::Colour currentChoice { 0xff27291e };
inline const juce::Colour otherChoice { 0xffe4d8ac };
inline const juce::Colour knobSkirt { 0xff6f5b23 };
inline const juce::Colour capTop { 0xff41443a };
inline const juce::Colour capBottom { 0xff171b17 };
// At 35 percent alpha the ridges follow the cap's gradient: red comes to about 85 over `capTop`
// and about 58 over `capBottom`.
inline const juce::Colour knurl { 0x597b7a5e };
inline const juce::Colour knobPointer { 0xffede0af };
inline const juce::Colour modulationDot { 0xff705582 };
inline const juce::Colour valueBoxFill { 0xfff2d570 };
inline const juce::Colour valueBoxEdge { 0xffa78a30 };
} // namespace geiger

/** The Digitimer. */
namespace digitimer
{
inline const juce::Colour bezelFill { 0xff777569 };
inline const juce::Colour bezelEdge { 0xffe2decc };
inline const juce::Colour windowTop { 0xff160b0d };
inline const juce::Colour windowBottom { 0xff340f16 };
// Alpha 0x24 is 14 percent, so strokes that overlap add up: over `windowTop`, one pass lifts red
// from 22 to about 55 and a second to about 83.
inline const juce::Colour segmentGlow { 0x24ff123e };
inline const juce::Colour segmentLit { 0xffff2854 };
// A little lighter than the window behind it, red 73 against 52 in `windowBottom`, so the unlit
// segments of a digit stay faintly visible.
inline const juce::Colour segmentDark { 0xff49131d };
inline const juce::Colour boardTop { 0xff191e19 };
inline const juce::Colour boardBottom { 0xff090d0b };
inline const juce::Colour boardEdge { 0xff898b77 };
inline const juce::Colour stepNumber { 0xffc1c3ad };
inline const juce::Colour beatRule { 0x2171836c };
// A 12 percent tint: over `boardTop`, green rises from 30 to about 53. Pins and holes under it
// keep their colours apart, which a stronger value would blur.
inline const juce::Colour playhead { 0x1f92dfa4 };
inline const juce::Colour pinRing { 0xff8c9484 };
// Equal to `boardBottom`, so near the board's lower edge a hole is told from the board by
// `pinRing` alone.
inline const juce::Colour pinHole { 0xff090d0b };
inline const juce::Colour pinInserted { 0xff48ad80 };
inline const juce::Colour pinHover { 0xffb5e8c2 };
inline const juce::Colour syncPressed { 0xff101713 };
inline const juce::Colour syncFill { 0xff28332b };
inline const juce::Colour syncHover { 0xffddd6ba };
inline const juce::Colour syncOnEdge { 0xff75b58b };
inline const juce::Colour syncOffEdge { 0xff858774 };
inline const juce::Colour syncOnNote { 0xff95e4b0 };
inline const juce::Colour syncOffNote { 0xff9b9d8c };
inline const juce::Colour brassLight { 0xffb6a474 };
inline const juce::Colour brassPale { 0xffd6c8a0 };
inline const juce::Colour brassHover { 0xff5d806c };
inline const juce::Colour brassEdge { 0xff8c805d };
inline const juce::Colour brassShine { 0xffe9ddbd };
inline const juce::Colour divisionWindow { 0xff171c17 };
inline const juce::Colour wheelInk { 0xfff1ecdc };
inline const juce::Colour axle { 0xff736544 };
inline const juce::Colour wheelDark { 0xff101312 };
inline const juce::Colour wheelLight { 0xff35372c };
inline const juce::Colour knobBody { 0xff252e27 };
inline const juce::Colour knobRingHover { 0xff719f80 };
inline const juce::Colour knobRing { 0xff56604f };
inline const juce::Colour knobPointer { 0xffeee8d4 };
inline const juce::Colour skirtFill { 0xff252a25 };
inline const juce::Colour skirtHover { 0xff899780 };
inline const juce::Colour skirtEdge { 0xff5d6559 };
inline const juce::Colour redCap { 0xffa73437 };
inline const juce::Colour redCapEdge { 0xffd17a70 };
inline const juce::Colour decayPointer { 0xfff5e8ca };
} // namespace digitimer
} // namespace nodewharf::ui::instrumentPalette
