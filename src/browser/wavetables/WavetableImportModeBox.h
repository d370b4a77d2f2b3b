#pragma once

#include "browser/wavetables/WavetableBrowser.h"

namespace nodewharf::ui
{
/** The browser's choice of how an untagged WAV file is framed: a rounded box with a chevron. */
class WavetableBrowser::ImportModeBox : public juce::ComboBox
{
public:
    ImportModeBox()
        : juce::ComboBox (juce::String())
    {
    }

    void paint (juce::Graphics&) override;
    void resized() override;
};
} // namespace nodewharf::ui
