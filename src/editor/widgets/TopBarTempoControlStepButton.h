#pragma once

#include "editor/widgets/TopBarTempoControl.h"

namespace nodewharf::ui
{
/** A minus or plus of the tempo field. Held down it repeats: first after 420 ms, then every 105 ms,
    speeding up to every 45 ms. It neither takes nor grabs the keyboard focus. Message thread. */
class TopBarTempoControl::StepButton : public juce::Button
{
public:
    /** `increases`: the plus, else the minus; they are named "Increase tempo" and "Decrease tempo". */
    explicit StepButton (bool increases);

    static constexpr int firstRepeatMs = 420, repeatMs = 105, fastestRepeatMs = 45;

    const bool increases;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};
} // namespace nodewharf::ui
