#pragma once

#include "framework/lookandfeel/TorvelPalette.h"

#include <juce_graphics/juce_graphics.h>

/** The colours every editor painter shares. */
namespace nodewharf::ui::palette
{
inline const juce::Colour text { 0xFFD2D2D2 };
inline const juce::Colour dimText { 0xFFA2AAB3 };
inline const juce::Colour accent { 0xFFF2CE7C };
inline const juce::Colour brightText { 0xFFECE8DF };
inline const juce::Colour toggleOn { 0xFF9ED39A };
/** The dismissing button beside an accent one (the help panel's Cancel). */
inline const juce::Colour cancelAction { 0xFFE8A7AA };
/** Lines, frames and grids of the dark panels, and the tabs' fill. */
inline const juce::Colour outline { 0xFF343F4B };
inline const juce::Colour& tabFill = outline;
inline const juce::Colour controlBase { 0xFF1D232B };
inline const juce::Colour sidePanelBackground { 0xFF15191F };
/** Disabled texts and marks, and the small scroll bars' thumbs. */
inline const juce::Colour disabledText { 0xFF6E7884 };
inline const juce::Colour& disabledCross = disabledText;
inline const juce::Colour white { 0xFFFFFFFF };
inline const juce::Colour black { 0xFF000000 };

// The canvas and the module faces.
/** A module whose type is unknown. */
inline const juce::Colour unknownModule { 0xFF808080 };
inline const juce::Colour panelBase { 0xFF20242B };
/** The faint rules and captions of a dark panel's socket band (an instrument's band takes its ink). */
inline const juce::Colour panelBandInk { 0xFFE0DCE3 };
/** The panels of the test equipment and of bypassed modules, and the instruments' header and ink. */
inline const juce::Colour lightModulePanel { 0xFFE0E2D5 };
inline const juce::Colour instrumentHeader { 0xFF465048 };
inline const juce::Colour instrumentInk { 0xFF303632 };
inline const juce::Colour bypassedModule { 0xFF707780 };
/** Cables and sockets by signal kind; the control colour also marks modulation. */
inline const juce::Colour audioSignal { 0xFFEFB082 };
inline const juce::Colour controlSignal { 0xFFBCA5EB };
inline const juce::Colour gateSignal { 0xFF8DD5BD };
inline const juce::Colour displayFill { 0xFF141A22 };
/** The dotted grid under the wave pictures. */
inline const juce::Colour displayGrid { 0xFF2C3745 };
inline const juce::Colour filterDisplayFill { 0xFF181A1F };
inline const juce::Colour textPage { 0xFF171C21 };
inline const juce::Colour textPageOutline { 0xFF535C58 };
inline const juce::Colour resizeMark { 0xFFE9A16B };
inline const juce::Colour sensorBackground { 0xFF151D24 };
inline const juce::Colour silhouetteEdge { 0xFFAABCB8 };
inline const juce::Colour silhouetteFace { 0xFF202A32 };
inline const juce::Colour markerCore { 0xFFFFF4DF };
inline const juce::Colour faceButtonFill { 0xFF151A20 };
inline const juce::Colour faceButtonOutline { 0xFF3B444E };
inline const juce::Colour litSymbol { 0xFF071014 };
inline const juce::Colour unlitSymbol { 0xFFA5AFB9 };
inline const juce::Colour socketRim { 0xFF101216 };
inline const juce::Colour socketRing { 0xFFD9DCD5 };
inline const juce::Colour socketHole { 0xFF090C10 };
inline const juce::Colour plugTip { 0xFFBFC5CE };
inline const juce::Colour feedbackBadge { 0xFF222426 };
inline const juce::Colour valueBubble { 0xE6101318 };
inline const juce::Colour previewShadow { 0x40000000 };
inline const juce::Colour radarBackground { 0xF5171A1F };
/** The Noise module's white, pink and brown. */
inline const juce::Colour pinkNoise { 0xFFE0A5BF };
inline const juce::Colour brownNoise { 0xFFBB8E68 };
/** The Pitch Relay's input, in its face and its icon. */
inline const juce::Colour relayInput { 0xFF91DFCF };
/** The Cassette's tapes: chrome, ferric and worn. */
inline const juce::Colour cassetteTapes[] { juce::Colour (0xFF8CC7C6), juce::Colour (0xFFE6AA73),
                                            juce::Colour (0xFFC6BDA8) };
/** The Parametric EQ's four bands. */
inline const juce::Colour eqBands[] { juce::Colour (0xFF90D1BD), juce::Colour (0xFFB0BDE7),
                                      juce::Colour (0xFFE6BD91), juce::Colour (0xFFDC9CB8) };
// The interface kit: value boxes, dialogs and their buttons.
inline const juce::Colour valueBoxFill { 0xD1111216 };
inline const juce::Colour gripMark { 0xD9D2D2D2 };
inline const juce::Colour modulationArc { 0x75BCA5EB };
inline const juce::Colour indicatorShadow { 0x7A000000 };
inline const juce::Colour indicatorBody { 0xFFCAB8EF };
inline const juce::Colour indicatorHighlight { 0xB8FFFFFF };
/** A row's delete button under the pointer, and the mark of a file that cannot be read. */
inline const juce::Colour deleteHover { 0x3DF08484 };
inline const juce::Colour unreadableMark { 0xFFF08484 };
/** A row's rename button under the pointer. */
inline const juce::Colour renameHover { 0x3DF2CE7C };
/** The selection behind typed text. */
inline const juce::Colour textSelection { 0x40F2CE7C };
inline const juce::Colour workspaceShadow { 0x94000000 };
/** A close button's hover and the dark preset browser's selection. */
inline const juce::Colour& hoverBlue = torvel::accentHighlightColour;
inline const juce::Colour& faintGlyph = torvel::panelDimTextColour;
inline const juce::Colour& brightGlyph = torvel::panelTextColour;
inline const juce::Colour& darkDialogOutline = torvel::dialogFrameColour;
/** The light dialogs: fill, lines and texts. */
inline const juce::Colour& lightHighlight = torvel::lightHighlight;
inline const juce::Colour lightDialogFill { 0xFAF5F5F2 };
inline const juce::Colour& lightOutline = torvel::lightOutline;
inline const juce::Colour lightSeparator { 0xFFC8CCC8 };
inline const juce::Colour lightTitle { 0xFF4A4A46 };
inline const juce::Colour& lightText = torvel::lightText;
inline const juce::Colour& lightCaption = torvel::lightCaption;
inline const juce::Colour& lightFocusOutline = torvel::lightFocusOutline;
inline const juce::Colour lightBackdrop { 0x47000000 };
inline const juce::Colour& lightPanelOutline = torvel::lightPanelOutline;
inline const juce::Colour lightButtonText { 0xFF343E48 };
/** A disabled light button's text and a focused one's outline. */
inline const juce::Colour lightButtonGrey { 0xFF646E78 };
inline const juce::Colour lightButtonDisabledFill { 0xFFE5E7E9 };
inline const juce::Colour lightPrimaryButtonFill { 0xFFF5F5F2 };
inline const juce::Colour lightButtonFill { 0xFFFCFCFB };
inline const juce::Colour lightButtonOutline { 0xFFC8CCD0 };

// The knob and fader styles.
inline const juce::Colour minimalKnobCap { 0xFF222831 };
inline const juce::Colour vintageKnobTop { 0xFF34383A };
inline const juce::Colour vintageKnobBottom { 0xFF090B0C };
inline const juce::Colour knurlTop { 0xFF303436 };
inline const juce::Colour knurlBottom { 0xFF151819 };
inline const juce::Colour knurlEdge { 0xFF080A0B };
inline const juce::Colour vintageKnobCapEdge { 0xFF080B0C };
inline const juce::Colour vintagePointer { 0xFFE7E9E5 };
inline const juce::Colour dialSkirtTop { 0xFFE2DFD4 };
inline const juce::Colour dialSkirtBottom { 0xFF777B7C };
inline const juce::Colour dialSkirtEdge { 0xFF252A2E };
inline const juce::Colour dialBodyTop { 0xFF454340 };
inline const juce::Colour dialBodyBottom { 0xFF151615 };
inline const juce::Colour dialCapTop { 0xFF4B4842 };
inline const juce::Colour dialCapBottom { 0xFF282724 };
inline const juce::Colour dialPointer { 0xFFEEE4C7 };
inline const juce::Colour ledKnobTop { 0xFF424A53 };
inline const juce::Colour ledKnobBottom { 0xFF0D1116 };
inline const juce::Colour ledKnobEdge { 0xFF080B0E };
inline const juce::Colour ledKnobCapTop { 0xFF242C34 };
inline const juce::Colour ledKnobCapBottom { 0xFF14191F };
inline const juce::Colour knobFaceRim { 0xB259616B };
inline const juce::Colour knobFaceTop { 0xFF353C44 };
inline const juce::Colour knobFaceBottom { 0xFF232930 };
/** The macro faders: the console panel, the slot and the thumbs. */
inline const juce::Colour faderConsoleTop { 0xFF353A3C };
inline const juce::Colour faderConsoleBottom { 0xFF202528 };
inline const juce::Colour faderConsoleTick { 0xFFBBB8A5 };
inline const juce::Colour faderSlot { 0xFF080D11 };
inline const juce::Colour faderConsoleThumbTop { 0xFFE0D8BE };
inline const juce::Colour faderConsoleThumbBottom { 0xFF9C937D };
inline const juce::Colour faderThumbTop { 0xFF626B73 };
inline const juce::Colour faderThumbBottom { 0xFF252D34 };
inline const juce::Colour faderConsoleThumbLine { 0xFF393B35 };

// The preset browser and save window.
/** The favourite star's gold, the same in both themes. */
inline const juce::Colour favouriteGold { 0xFFD49B28 };
/** The dark preset browser's panel and the MPE response card. */
inline const juce::Colour& darkCardFill = torvel::panelFill;
inline const juce::Colour presetDarkLine { 0x13FFFFFF };
inline const juce::Colour whiteVeil { 0x1CFFFFFF };
inline const juce::Colour presetDarkTitle { 0x9EFFFFFF };
inline const juce::Colour& presetDarkFocus = torvel::accentColour;
inline const juce::Colour presetDarkHeader { 0xFF202329 };
inline const juce::Colour presetDarkStripe { 0xA6202329 };
inline const juce::Colour& presetDarkBackdrop = torvel::panelBackdropColour;
inline const juce::Colour presetLightPanel { 0xFFF7F7F4 };
inline const juce::Colour presetLightLine { 0xFFD8D8D2 };
inline const juce::Colour presetLightBorder { 0xFFBDBDB7 };
inline const juce::Colour presetLightHeader { 0xFFEEEEEE };
inline const juce::Colour presetLightStripe { 0x8CEEEEEE };

// The performance panels.
inline const juce::Colour pickYellow { 0xFFFFD84A };
inline const juce::Colour targetRing { 0xFF71CFC8 };
inline const juce::Colour mpeBlue { 0xFF719EC2 };
inline const juce::Colour switchTrackHighlighted { 0xFF555961 };
inline const juce::Colour switchTrackOff { 0xFF393B40 };
inline const juce::Colour mpeCardOutline { 0xFF48494D };
inline const juce::Colour mpeTitle { 0xFFE0E0E2 };
inline const juce::Colour mpeHeader { 0xFF96979B };
inline const juce::Colour mpeCloseGlyph { 0xFFAAAAAF };
inline const juce::Colour macroValueText { 0xE0FFFFFF };
inline const juce::Colour sliderBlue { 0xFF6495ED };
/** A control waiting for MIDI learn shows the macro sliders' blue. */
inline const juce::Colour& learnBlue = sliderBlue;

// The editor window and its widgets.
inline const juce::Colour topBarFill { 0xFF242428 };
/** The rounded boxes behind the top bar's groups: their fill, their outline and the rim under it. */
inline const juce::Colour topBoxFill { 0xFF232323 };
inline const juce::Colour topBoxOutline { 0xFF0A0A0B };
inline const juce::Colour topBoxRim { 0xB2333535 };
inline const juce::Colour statusBox { 0xE61D232B };
inline const juce::Colour statusOutline { 0x66A2AAB3 };
inline const juce::Colour performanceBarFill { 0xFF18191D };
inline const juce::Colour iconButtonRest { 0xFF111216 };
inline const juce::Colour tempoHighlight { 0xFF50545B };
inline const juce::Colour keyDown { 0xFFFFA500 };
inline const juce::Colour whiteKey { 0xFFE2E1DE };
inline const juce::Colour keyEdge { 0xFF202225 };
/** The on-screen keyboard's octave buttons; the painter sets their alpha. */
inline const juce::Colour octaveButton { 0xFF202225 };
inline const juce::Colour wheelSlot { 0xFF0C0F13 };
inline const juce::Colour wheelTop { 0xFF14181D };
inline const juce::Colour wheelBottom { 0xFF111419 };
inline const juce::Colour wheelShadeUpper { 0xFF32383E };
inline const juce::Colour wheelShine { 0xFF596068 };
inline const juce::Colour wheelShadeLower { 0xFF343A41 };
inline const juce::Colour wheelEdge { 0xFF15191E };
/** The patch choice dialog. */
inline const juce::Colour choiceText { 0xFFEDEDED };
inline const juce::Colour choiceMutedText { 0xFFC8CACC };
inline const juce::Colour choiceAccent { 0xFFACCAE0 };
inline const juce::Colour choiceSocketHole { 0xFF16191C };
inline const juce::Colour choicePlugBand { 0xFF303438 };
inline const juce::Colour choiceEdge { 0xFF45494D };
inline const juce::Colour choiceIconFill { 0xFF323A41 };
inline const juce::Colour choiceDivider { 0xFF343638 };
inline const juce::Colour choiceOptionSelected { 0xFF2D343A };
inline const juce::Colour choiceOption { 0xFF26282A };
inline const juce::Colour choiceSelectedEdge { 0xFF6697BC };
inline const juce::Colour choiceButtonEdge { 0xFF55585B };
inline const juce::Colour choicePrimaryText { 0xFF161719 };
inline const juce::Colour choiceTickEdge { 0xFF696D71 };

/** Colours of the plug-in list and of the Host panels' list tables. */
namespace pluginList
{
inline const juce::Colour fieldBackground { 0xff1c1f26 };
inline const juce::Colour border { 0xff2f333d };
inline const juce::Colour secondaryText { 0xff9198a3 };
inline const juce::Colour accent { 0xffbca5eb };
inline const juce::Colour controlBackground { 0xff262a33 };
inline const juce::Colour primaryText { 0xfff2f2f0 };
inline const juce::Colour failed { 0xffff5c5c };
inline const juce::Colour found { 0xff54d18a };
inline const juce::Colour darkText { 0xff15171c };
inline const juce::Colour auBadge { 0xff9dc8f6 };
inline const juce::Colour vst3Badge { 0xff93dfad };
inline const juce::Colour vst2Badge { 0xffdbb0ef };
inline const juce::Colour instrumentBadge { 0xffb7d1ff };
inline const juce::Colour effectBadge { 0xfff0cc91 };
} // namespace pluginList

/** Colours of the Host panels' frame. */
namespace hostPanel
{
inline const juce::Colour backdrop { 0xc20b0e13 };
inline const juce::Colour cardFill { 0xff1b222c };
inline const juce::Colour cardOutline { 0xa6697185 };
inline const juce::Colour& title = brightText;
inline const juce::Colour& subtitle = dimText;
inline const juce::Colour shadow { black.withAlpha ((juce::uint8) 166) };
inline const juce::Colour buttonOutline { 0xff697185 };
inline const juce::Colour focusedOutline { 0xffbca5eb };
inline const juce::Colour& closeHover = hoverBlue;
inline const juce::Colour closeCross { juce::Colours::white.withAlpha ((juce::uint8) 122) };
inline const juce::Colour closeCrossDown { juce::Colours::white.withAlpha ((juce::uint8) 219) };
} // namespace hostPanel
} // namespace nodewharf::ui::palette
