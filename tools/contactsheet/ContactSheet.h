#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf
{
// A contact sheet of every kind's face as placed: the panel with its title band, display area, controls,
// value boxes, captions and sockets outlined and labelled, and the painted bodies of the kinds that have one.
// The reference picture of the face geometry. Message thread.

/** Where one kind's panel lies on the sheet, in sheet pixels. */
struct ContactSheetCell
{
    ModuleRecord module;
    juce::Rectangle<float> panel;
};

/** A sample the kinds that play one are drawn with; none draws them empty. */
struct ContactSheetSample
{
    juce::String path;
    SampleDataPtr data;
};

/** The cells of every kind in kind order, flowed into rows `sheetWidth` pixels wide at `pixelsPerUnit`. */
std::vector<ContactSheetCell> layOutContactSheet (int sheetWidth, float pixelsPerUnit,
                                                  const ContactSheetSample& sample = {});

/** The whole sheet as one software image `sheetWidth` wide, in the given descriptive or hardware label
    style. */
juce::Image renderContactSheet (int sheetWidth, float pixelsPerUnit, int labelStyle,
                                const ContactSheetSample& sample = {});
} // namespace nodewharf
