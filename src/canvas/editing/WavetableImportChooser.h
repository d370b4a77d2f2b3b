#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nodewharf
{
/** Message thread. The open-file chooser of a wavetable import: "Import a wavetable", WAV and WT files,
    starting at `initialLocation`. */
std::unique_ptr<juce::FileChooser> makeWavetableImportChooser (const juce::File& initialLocation);
} // namespace nodewharf
