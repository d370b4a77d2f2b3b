#pragma once

#include "engine/processor/EditorPort.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** The MPE on/off switch of the MPE response panel: a small track with a sliding knob; a click toggles it.
    Message thread. */
class MpeEnableSwitch : public juce::Button
{
public:
    MpeEnableSwitch();

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};

/** Message thread. Switches MPE on or off for `port`'s processor, keeping its zone layout and bend ranges. */
void setProcessorMpeEnabled (EditorPort& port, bool enabled);
} // namespace nodewharf::ui
