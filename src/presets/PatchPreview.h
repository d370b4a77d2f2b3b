#pragma once

#include "document/Patch.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
// A small picture of a patch: each module as a block in its colour at its place on the canvas. The preset
// browser's rows show it; rendering needs no display and no fonts, so it runs on a worker thread.

/** Files above 512 MiB are not read for a preview. */
constexpr juce::int64 maximumPreviewedPresetBytes = 512 * 1024 * 1024;

/** Any thread; allocates. The preview of `patch` as a software image of 2 `size` pixels a side, drawn in
    `size` logical units; an invalid image for a patch without modules. */
juce::Image renderPatchPreview (const Patch& patch, int size);

/** Any thread; reads the file. The 60-unit preview of the preset file, or an invalid image when it is too
    large, does not parse or is not a patch. */
juce::Image loadPresetPreview (const juce::File& file);

/** Message thread. The dark rounded tile with its outline, and `image` stretched over it when valid. */
void paintPatchPreviewTile (juce::Graphics& g, juce::Rectangle<float> tile, const juce::Image& image);
} // namespace nodewharf::ui
