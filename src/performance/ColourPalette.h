#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace nodewharf::ui
{
/** A grid of named colour swatches, four to a row, placed as a custom item in a popup menu. A click on a
    swatch reports its index and closes every open menu. Message thread. */
class ColourPalette : public juce::PopupMenu::CustomComponent
{
public:
    /** One named colour; its name is its button name and tooltip. */
    class Swatch : public juce::Button
    {
    public:
        Swatch (const juce::String& name, juce::Colour colour);

        const juce::Colour colour;

    private:
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    };

    /** The swatch of `selectedIndex` starts ticked (none when it names no entry); `onChosen` gets the
        index of the swatch clicked. */
    ColourPalette (const std::vector<std::pair<juce::String, juce::Colour>>& entries, int selectedIndex,
                   std::function<void (int)> onChosen);

    void getIdealSize (int& idealWidth, int& idealHeight) override;
    void resized() override;

    std::vector<std::unique_ptr<juce::Button>> swatches;
};
} // namespace nodewharf::ui
