/*
 * Lays out two wheels and a keyboard and passes their events on to the owner's callbacks. Wheel
 * movement goes out as integers through onWheelMoved, and the engine's wheel positions come back
 * through the atomics in the display exchange whenever syncWheelsFromState is called. That return
 * path uses followValue, so it never triggers onWheelMoved.
 */
#include "editor/widgets/PerformanceBar.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float pitchWheelRange = 16383.0f, modWheelRange = 127.0f;

/** Some pointer with a button down is over `component`. */
bool isHeld (juce::Component& component)
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == &component)
            return true;
    return false;
}

/** Rounds halves to even, so the centre 0.5 of the pitch wheel gives 8192. */
int roundHalfToEven (float value)
{
    return (int) std::nearbyint (value);
}
} // namespace

PerformanceBar::PerformanceBar (juce::MidiKeyboardState& keyboardState,
                                EngineDisplayExchange& displayExchange)
    : exchange (displayExchange)
    , keyboard (keyboardState)
{
    setComponentID ("performanceBar");
    addAndMakeVisible (keyboard);
    keyboard.setComponentID ("fennickKeyboard");
    // Looks up the bar's own callback at each press, so the owner may set or replace it after
    // construction.
    keyboard.onNotePressed = [this] (int note)
    {
        if (onNotePressed)
            onNotePressed (note);
    };
    pitchWheel.setComponentID ("pitchWheel");
    modWheel.setComponentID ("modWheel");
    addAndMakeVisible (pitchWheel);
    addAndMakeVisible (modWheel);
    syncWheelsFromState();
    pitchWheel.onValueChange = [this] (float v)
    {
        if (onWheelMoved)
            onWheelMoved (pitchWheelIndex, roundHalfToEven (v * pitchWheelRange));
    };
    modWheel.onValueChange = [this] (float v)
    {
        if (onWheelMoved)
            onWheelMoved (modWheelIndex, roundHalfToEven (v * modWheelRange));
    };
}

PerformanceBar::~PerformanceBar() = default;

void PerformanceBar::syncWheelsFromState()
{
    // A wheel under the user's hand is left out, or an older engine position would pull it away
    // during the drag. The engine's pitch runs from -1 to 1, so its rest position 0 becomes 0.5
    // here.
    if (! isHeld (pitchWheel))
        pitchWheel.followValue ((exchange.pitchWheel.load (std::memory_order_relaxed) + 1.0f) * 0.5f);
    if (! isHeld (modWheel))
        modWheel.followValue (exchange.modWheel.load (std::memory_order_relaxed));
}

void PerformanceBar::resized()
{
    const auto w = getWidth(), h = getHeight();
    if (h <= 0)
        return;
    pitchWheel.setBounds (12, 4, 36, h - 13);
    modWheel.setBounds (48, 4, 36, h - 13);
    // The keyboard gets the bar's width less 104 px. With the 54 px it keeps beside its own keys,
    // the bar must be 1558 px wide before 60 keys appear.
    keyboard.setBounds (92, 0, w - 92 - 12, h - 5);
}

void PerformanceBar::visibilityChanged()
{
    if (! isVisible())
        keyboard.releaseHeldNote();
}

void PerformanceBar::paint (juce::Graphics& g)
{
    g.fillAll (ui::palette::performanceBarFill);
    if (getWidth() > 0)
    {
        g.setColour (ui::palette::tabFill);
        g.fillRect (0, 0, getWidth(), 1);
    }
}
} // namespace nodewharf
