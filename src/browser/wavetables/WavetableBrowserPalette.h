#pragma once

#include "kit/painting/EditorPalette.h"

/** The colours of the wavetable browser and its dialogs; the accent comes from the catalogue. */
namespace nodewharf::ui::wavetableBrowserPalette
{
inline const juce::Colour& text = palette::brightText;
inline const juce::Colour& mutedText = palette::dimText;
inline const juce::Colour& border = palette::outline;
inline const juce::Colour panelFill { 0xFF131820 };
inline const juce::Colour card { 0xFF1B2028 };
inline const juce::Colour& row = palette::controlBase;
inline const juce::Colour& darkText = palette::sidePanelBackground;
inline const juce::Colour& scrollThumb = palette::disabledText;
inline const juce::Colour& backdrop = palette::black;
/** The row colour moved 2/27 of the way to white: the import mode box while its list is open. */
inline const juce::Colour openBoxFill { 0xFF2D333A };
/** The border moved 21.875 % of the way to white: the bank dialog's outline. */
inline const juce::Colour dialogOutline { 0xFF606972 };
/** The shade over the browser behind the bank dialog. */
inline const juce::Colour dialogShade { 0xA8000000 };
} // namespace nodewharf::ui::wavetableBrowserPalette
