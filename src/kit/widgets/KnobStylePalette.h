#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace nodewharf::ui
{
/** The knob style chooser shown inside a popup menu: one preview button per knob style ("Knob styles"), the
    chosen style reported through a callback, after which every open menu closes. Message thread. */
class KnobStylePalette : public juce::PopupMenu::CustomComponent
{
public:
    /** One style's button (a tooltip client through `juce::Button`): the knob at half value and the style's
        name. */
    class Preview : public juce::Button
    {
    public:
        Preview (const juce::String& name, int style, juce::Colour accent, bool bipolar);

        const int style;
        const juce::Colour accent;
        const bool bipolar;

    protected:
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    KnobStylePalette (int selectedStyle, juce::Colour accent, bool bipolar,
                      std::function<void (int)> onStyleChosen);

    void getIdealSize (int& idealWidth, int& idealHeight) override;
    void resized() override;

    /** The previews in style order. */
    const std::vector<std::unique_ptr<Preview>>& getPreviews() const { return previews; }

private:
    std::vector<std::unique_ptr<Preview>> previews;
    std::function<void (int)> onStyleChosen;
};
} // namespace nodewharf::ui
