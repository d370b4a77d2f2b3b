#pragma once

#include "assets/SampleData.h"
#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the modules that play audio files: the Sample Player's waveform with its trims, playhead and
// information line, or its drop zone while it has no sample; the "Load..." button and the overview that it
// shares with the Granular Oscillator. A sample's overview is its `peaks`, built once when it is decoded.
// Panel units; message thread.
namespace sampleFaces
{
extern const KindFace samplePlayer;
} // namespace sampleFaces

/** Any thread; allocates. The name a sample reference shows: the file name after the last "/" (or "\" of a
    relative path), and for a "sample-library:" reference without the library's 32-digit hexadecimal prefix
    and its dash. */
juce::String resolveSampleDisplayName (const juce::String& reference);

/** The folder path, 24 x 18 with rounded corners, built once. */
const juce::Path& buildFolderIconPath();

/** The folder icon fitted into `area`, stroked in `colour`. */
void paintFolderIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

/** The Sample Player's drop zone, shown while it has no sample. */
juce::Rectangle<float> getSampleDropZoneBounds();

/** The "Load..." button of a Sample Player or Granular Oscillator; nothing for a Sample Player without a
    sample (its drop zone shows instead). `pointer` in module units, (-1, -1) for none. */
void paintSampleLoadButton (juce::Graphics& g, const ModuleRecord& module, juce::Point<float> pointer);

/** The sample's 192-column overview about the middle of `area`. */
void paintSamplePeaks (juce::Graphics& g, juce::Rectangle<float> area, const SampleData& sample,
                       juce::Colour colour);

/** One 12 x 14 marker handle with its letter: "S" rounded on the right, or "E" (`isEnd`) on the left. */
void paintHalfRoundedBox (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, bool isEnd);

/** The Sample Player's display: the drop zone, the missing sample's note, or the waveform with its played
    region, playhead, markers and information line. */
void paintSamplePlayerFace (juce::Graphics& g, const ModuleRecord& module,
                            const ModuleDisplaySnapshot& snapshot, juce::Point<float> pointer);

/** What a press on a sample face's header takes: the drop zone or the load button, or the waveform of a
    missing sample (a press locates the file); empty for anything else, and for a bypassed or minimized
    module or another kind. */
juce::Rectangle<float> hitTestSampleHeader (const ModuleRecord& module, juce::Point<float> point);

/** The module has neither a sample path nor loaded data. */
bool hasNoSample (const ModuleRecord& module);

/** The module names a sample whose data is not loaded. */
bool isSampleMissing (const ModuleRecord& module);
} // namespace nodewharf
