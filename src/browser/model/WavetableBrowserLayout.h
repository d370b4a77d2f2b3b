#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
/** Where everything of the wavetable browser lies for a panel size, in panel pixels. */
struct WavetableBrowserLayout
{
    juce::Rectangle<int> card, title, wavetableColumn, previewColumn, previewArea, positionRow, bankColumn,
        bankHeader, wavetableHeader, footer, importLabel, statusLine;
    juce::Rectangle<int> iconSlot, closeButton, searchField, addBankButton, bankNameEditor, deleteButton,
        revealButton, bankList, wavetableList, positionControl, frameSizeBox, importButton, exportButton;
    bool narrow = false;
};

/** The layout for a panel of `width` by `height`. */
WavetableBrowserLayout layoutWavetableBrowser (int width, int height);
} // namespace nodewharf::ui
