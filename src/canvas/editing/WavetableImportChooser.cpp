/*
 * Builds the import chooser without launching it; the caller launches it and keeps it alive until
 * its callback.
 */
#include "canvas/editing/WavetableImportChooser.h"

namespace nodewharf
{
std::unique_ptr<juce::FileChooser> makeWavetableImportChooser (const juce::File& initialLocation)
{
    return std::make_unique<juce::FileChooser> ("Import a wavetable", initialLocation, "*.wav;*.wt");
}
} // namespace nodewharf
