#pragma once

#include "catalogue/ModuleDescriptor.h"
#include "catalogue/entries/CountedIndexes.h"

#include <array>
#include <vector>

namespace nodewharf
{
// Small pure answers keyed by the module type code, shared by the document, the engine, the canvas and the
// faces so that each rule exists once. Any thread; constant time; none allocates.

bool isTiltOrMotionKind (Kind kind);
bool isMotionControllerKind (Kind kind);
bool isMidiSourceKind (Kind kind);
bool usesWavetableKind (Kind kind);
bool isAudioOutputKind (Kind kind);
bool usesSampleKind (Kind kind);
bool isPadsKind (Kind kind);
/** The modules modelled on vintage test instruments, in type-code order. */
inline constexpr std::array<Kind, 10> testEquipmentKinds {
    kind::trioAg203, kind::bk2107,  kind::krohnHite3550, kind::vintageScope,     kind::bk1405,
    kind::bk1024,    kind::hp3581a, kind::par124a,       kind::pinSequencer4030, kind::geigerCounter
};
bool isTestEquipmentKind (Kind kind);
/** The kinds whose voice mode stays as it is: the host inputs and outputs, the Host module, MIDI Out, the
    motion controllers, the Bounce Pad and the Snapshot Switch. */
bool hasFixedVoiceMode (Kind kind);
/** The kinds that add latency and whose menu offers the patch's latency compensation switch. */
bool hasLatencyCompensationSwitch (Kind kind);
bool isStereoMixerKind (Kind kind);
bool isAdvancedMixerKind (Kind kind);
bool isMixerKind (Kind kind);
/** The input count is set per module instance. */
bool hasVariableInputCount (Kind kind);
bool isStepSequencerKind (Kind kind);
bool isPatternSequencerKind (Kind kind);
bool isMixCvEffectKind (Kind kind);
bool isShifterKind (Kind kind);
bool isStereoEffectKind (Kind kind);
bool isFilterKind (Kind kind);
/** Inputs 0 and 1 of a Feedback Delay (the input is compared unsigned). */
bool isFeedbackDelayInput (Kind kind, int input);
/** The effects whose processing keeps a copy of the dry signal and a mix ramp. */
bool usesDryMix (Kind kind);

/** 16 for "pads", 4 for "pads-4", 8 for "pads-8", else 0. */
int padCountForKind (Kind kind);
/** The fixed part of the input count, added to a module's extra inputs for its descriptor: 4 for the
    sequential switch, else 2. */
int baseInputCount (Kind kind);
/** 16 for the sequential switch and the passive mixer, else 8. */
int maximumInputCount (Kind kind);
int controlIndexAfter (int a, int b);
/** Index of the Playback (Stop/Play) switch, -1 when the kind has none. */
int runControlIndex (Kind kind);
/** Index of the tempo-sync (Free/Sync) switch, -1 when the kind has none. */
int syncControlIndex (Kind kind);
/** Index of the Transport or Clock Source (Free/Host) switch, -1 when the kind has none. */
int hostPositionControlIndex (Kind kind);
/** Position of the first port with exactly this name, -1 when none. */
int indexOfNamedEntry (const std::vector<PortSpec>& ports, const juce::String& name);

/** Width of one mixer channel strip in canvas units. */
int mixerChannelWidth (Kind kind);
/** Width of a mixer panel with this many channels. */
int mixerPanelWidth (Kind kind, int channelCount);
/** Panel height of a minimized module. */
int minimizedPanelHeight (Kind kind);
/** Drawing scale of the module's panel: 1.08 for the test instruments, 0.92 for the Euclidean sequencer. */
float moduleScaleForKind (Kind kind);

/** 2 to the power of a four-way choice rounded to nearest even: 1, 2, 4 or 8 (1 below 0, 8 above 3). */
double choiceToPowerOfTwo (float choice);
/** A Feedback Delay's delay in samples from its first four values (time s, -, sample count, in-samples
    switch): at least one sample, at most two seconds. A sample rate that is not positive and finite counts
    as 0, and a NaN time or count as 0. */
double delayTimeInSamples (double sampleRate, const float* values);
/** A pitch in octaves relative to middle C as a MIDI note number, kept finite. */
float noteFromOctaves (float octaves);

/** Mixer channel layout of `kind` (`mixerChannelLayout` for its stereo and advanced flags); every caller
    passes `mixerGroupedChannels`. */
MixerChannelLayout mixerControlLayout (Kind kind, int channel, int groupedCount);

/** 12-bit pitch-class mask from MIDI Range's twelve key switches at values[offset + firstKey ..], inverted
    within 12 bits when the mask is not 0 and its Selected Notes switch (at offset + selection) is "Reject".
 */
uint32_t scaleMaskFromControls (const float* values, int offset);
} // namespace nodewharf
