/*
 * Gives the pictogram painters one shared signature, so that a table can hold them as plain
 * function pointers and call the one a module kind asks for. The caller wraps its graphics context
 * and colour in an IconPen, and the descriptor and position in an IconSite, then hands both over
 * by const reference for a single call. Painters return nothing; their whole result is what they
 * draw into the pen's context. Some painters serve several kinds, so changing one picture can
 * change more than one module's tile.
 */
#pragma once

#include "browser/IconPen.h"
#include "catalogue/ModuleDescriptor.h"

// The pictogram painters of the module types, one per picture, which `drawTileIcon` chooses from its table
// of one line per kind (browser/IconTable.cpp). Message thread.

namespace nodewharf::ui
{
/** Where a pictogram is drawn: the icon box's corner and the module type it shows. A painter that draws in
    its own frame is moved to the box's corner and gets (0, 0) here. */
struct IconSite
{
    // A reference, so an IconSite must not outlive its descriptor; drawTileIcon builds one as a
    // temporary for each paint call. It has no default and comes first in the braces.
    const ModuleDescriptor& descriptor;
    // x and y follow the descriptor in aggregate order. `{ descriptor }` leaves both at zero for a
    // painter in its own frame, while `{ descriptor, 40.0f, 12.0f }` passes a corner.
    float x = 0.0f;
    float y = 0.0f;
};

using IconPainter = void (*) (const IconPen& p, const IconSite& at);

namespace icons
{
// The general pictograms (ModuleIcons.cpp), in their own 36-unit frame; the host module's at the tile's
// coordinates.
void midiIcon (const IconPen& p, const IconSite& at);
void midiOutIcon (const IconPen& p, const IconSite& at);
void filterIcon (const IconPen& p, const IconSite& at);
void padsIcon (const IconPen& p, const IconSite& at);
void pads4Icon (const IconPen& p, const IconSite& at);
void pads8Icon (const IconPen& p, const IconSite& at);
void pinSequencer4030Icon (const IconPen& p, const IconSite& at);
// Also the picture for kind::bk1024, which has no painter of its own.
void bk2107Icon (const IconPen& p, const IconSite& at);
// Shared by kind::output and kind::multiOut.
void outputIcon (const IconPen& p, const IconSite& at);
void vcaIcon (const IconPen& p, const IconSite& at);
// Draws three kinds: mixer, stereoMixer and passiveMixer. The quad, CV and XY mixers have separate
// painters.
void mixerIcon (const IconPen& p, const IconSite& at);
void samplePlayerIcon (const IconPen& p, const IconSite& at);
void quadPeakFilterIcon (const IconPen& p, const IconSite& at);
void combResonatorIcon (const IconPen& p, const IconSite& at);
void randomIcon (const IconPen& p, const IconSite& at);
void envelopeFollowerIcon (const IconPen& p, const IconSite& at);
void slopePairIcon (const IconPen& p, const IconSite& at);
void ironFilterIcon (const IconPen& p, const IconSite& at);
void quadMixerIcon (const IconPen& p, const IconSite& at);
void stereoQuadMixerIcon (const IconPen& p, const IconSite& at);
void cvMixerIcon (const IconPen& p, const IconSite& at);
void xyMixerIcon (const IconPen& p, const IconSite& at);
void trioAg203Icon (const IconPen& p, const IconSite& at);
void krohnHite3550Icon (const IconPen& p, const IconSite& at);
void vintageScopeIcon (const IconPen& p, const IconSite& at);
// Stands for hp3581a and par124a as well as bk1405, so a change here shows on all three.
void bk1405Icon (const IconPen& p, const IconSite& at);
void slewIcon (const IconPen& p, const IconSite& at);
void visualizerIcon (const IconPen& p, const IconSite& at);
void arpeggiatorIcon (const IconPen& p, const IconSite& at);
void kickIcon (const IconPen& p, const IconSite& at);
void snareIcon (const IconPen& p, const IconSite& at);
void tinwareIcon (const IconPen& p, const IconSite& at);
void quantizerIcon (const IconPen& p, const IconSite& at);
void clockUtilityIcon (const IconPen& p, const IconSite& at);
void logicComparatorIcon (const IconPen& p, const IconSite& at);
void sampleHoldIcon (const IconPen& p, const IconSite& at);
void sequentialSwitchIcon (const IconPen& p, const IconSite& at);
void midiRangeIcon (const IconPen& p, const IconSite& at);
void randomNotesIcon (const IconPen& p, const IconSite& at);
void midiTransposeIcon (const IconPen& p, const IconSite& at);
void geigerCounterIcon (const IconPen& p, const IconSite& at);
void sidechainInputIcon (const IconPen& p, const IconSite& at);
void clapperIcon (const IconPen& p, const IconSite& at);
// Shared with kind::snapshotSwitch.
void gateButtonsIcon (const IconPen& p, const IconSite& at);
// Shared with kind::granularFx, so the picture has to suit an effect as well as a sound source.
void granularOscillatorIcon (const IconPen& p, const IconSite& at);
// Shared with kind::wavetableFilter.
void wavetableOscillatorIcon (const IconPen& p, const IconSite& at);
void textIcon (const IconPen& p, const IconSite& at);
void feedbackDelayIcon (const IconPen& p, const IconSite& at);
void signalMathIcon (const IconPen& p, const IconSite& at);
void rectifierIcon (const IconPen& p, const IconSite& at);
void ladderFilterIcon (const IconPen& p, const IconSite& at);
void complexOscillatorIcon (const IconPen& p, const IconSite& at);
void wakeFilterIcon (const IconPen& p, const IconSite& at);
void tiltIcon (const IconPen& p, const IconSite& at);
void motionIcon (const IconPen& p, const IconSite& at);
void bouncePadIcon (const IconPen& p, const IconSite& at);
void cvShaperIcon (const IconPen& p, const IconSite& at);
// Serves audioInput and externalModule, and is the fallback when iconOf finds no line for a kind,
// so it has to suit any descriptor.
void plainIcon (const IconPen& p, const IconSite& at);
// The table marks this one IconFrame::tile, unlike the rest of its group. No translation is set up
// for it, so it has to add at.x and at.y itself.
void hostIcon (const IconPen& p, const IconSite& at);

// The effects' pictograms (EffectIcons.cpp), in their own frame.
void tapEchoIcon (const IconPen& p, const IconSite& at);
// Shared by bbdEcho and digitalDelay; tapEcho and feedbackDelay have their own painters.
void delayTapsIcon (const IconPen& p, const IconSite& at);
void waveshaperIcon (const IconPen& p, const IconSite& at);
void phaserIcon (const IconPen& p, const IconSite& at);
void decimatorIcon (const IconPen& p, const IconSite& at);
void diffuserIcon (const IconPen& p, const IconSite& at);
void ringModulatorIcon (const IconPen& p, const IconSite& at);
void resonatorIcon (const IconPen& p, const IconSite& at);
void flangerIcon (const IconPen& p, const IconSite& at);
void springReverbIcon (const IconPen& p, const IconSite& at);
void diodeIcon (const IconPen& p, const IconSite& at);
void chorusIcon (const IconPen& p, const IconSite& at);
void roomReverbIcon (const IconPen& p, const IconSite& at);
void frequencyShifterIcon (const IconPen& p, const IconSite& at);
void pitchShifterIcon (const IconPen& p, const IconSite& at);
void pitchRelayIcon (const IconPen& p, const IconSite& at);
void allPassFilterIcon (const IconPen& p, const IconSite& at);
// Shared with kind::parametricEq.
void graphicEqIcon (const IconPen& p, const IconSite& at);
void limiterIcon (const IconPen& p, const IconSite& at);
void imagerIcon (const IconPen& p, const IconSite& at);
void brevoIcon (const IconPen& p, const IconSite& at);
void hallReverbIcon (const IconPen& p, const IconSite& at);

// The miniatures of the live displays (TileIcons.cpp), at the tile's coordinates.
void simpleOscillatorIcon (const IconPen& p, const IconSite& at);
// Draws both oscillator and lfo; at.descriptor tells a painter which of the two it is drawing.
void oscillatorIcon (const IconPen& p, const IconSite& at);
void noiseIcon (const IconPen& p, const IconSite& at);
void advancedLfoIcon (const IconPen& p, const IconSite& at);
void stepSequencerIcon (const IconPen& p, const IconSite& at);
void patternBuilderIcon (const IconPen& p, const IconSite& at);
void euclideanIcon (const IconPen& p, const IconSite& at);
void ahdIcon (const IconPen& p, const IconSite& at);
void adsrIcon (const IconPen& p, const IconSite& at);
void echoIcon (const IconPen& p, const IconSite& at);
void cassetteIcon (const IconPen& p, const IconSite& at);
} // namespace icons
} // namespace nodewharf::ui
