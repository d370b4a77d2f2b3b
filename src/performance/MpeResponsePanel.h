#pragma once

#include "engine/processor/EditorPort.h"
#include "framework/widgets/PresetBrowserCloseButton.h"
#include "kit/widgets/FennickButton.h"
#include "performance/MpeEnableSwitch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace nodewharf::ui
{
/** The card over the editor window that switches MPE on or off and sets the five MPE sensitivities and the
    controllers that may replace strike and lift velocity. The sensitivities and controllers are the
    process-wide MPE response word: a change updates it at once (the audio thread reads it every block) and
    writes the settings store once per gesture, when a drag ends or a single change is made. Message thread. */
class MpeResponsePanel : public juce::Component, public juce::Timer
{
public:
    /** Draws the sliders' value boxes and their editors. */
    class SliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit SliderLookAndFeel (MpeResponsePanel& owner);

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawLabel (juce::Graphics&, juce::Label&) override;
        juce::Font getLabelFont (juce::Label&) override;

    private:
        MpeResponsePanel& panel;
    };

    static constexpr int dimensionCount = 5;
    static constexpr int timerMilliseconds = 66;
    static constexpr int cardHeight = 320;
    static constexpr int maximumCardWidth = 640;

    /** `onClose` runs when the close button is clicked, Escape is pressed or a press lands outside the card. */
    MpeResponsePanel (EditorPort& port, std::function<void()> onClose);
    ~MpeResponsePanel() override;

    /** Loads the switch, the source boxes and the sliders (except one being dragged or typed into) from the
        processor and the response word. */
    void refreshFromSettings();

    juce::Slider& getSlider (int dimension) noexcept { return sensitivitySliders[(size_t) dimension]; }
    /** 0 Strike, 1 Lift. */
    juce::ComboBox& getSourceBox (int which) noexcept { return sourceBoxes[(size_t) which]; }
    MpeEnableSwitch& getMpeSwitch() noexcept { return mpeSwitch; }
    FennickButton& getResetButton() noexcept { return resetButton; }
    torvel::PresetBrowserCloseButton& getCloseButton() noexcept { return closeButton; }
    juce::Rectangle<int> getCard() const noexcept { return card; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }
    /** The title's font under `lookAndFeel`. */
    static juce::Font makeTitleFont (juce::LookAndFeel& lookAndFeel);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void timerCallback() override;

private:
    void storeSensitivity (int dimension);
    void storeController (int which);
    void reset();
    void save();

    EditorPort& port;
    SliderLookAndFeel sliderLookAndFeel { *this };
    MpeEnableSwitch mpeSwitch;
    std::array<juce::Slider, dimensionCount> sensitivitySliders;
    std::array<juce::ComboBox, 2> sourceBoxes;
    FennickButton resetButton { "RESET" };
    torvel::PresetBrowserCloseButton closeButton;
    /** Bit i set while slider i is dragged: its changes are saved when the drag ends. */
    unsigned draggedSliders = 0;
    juce::Rectangle<int> card, titleArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MpeResponsePanel)
};
} // namespace nodewharf::ui
