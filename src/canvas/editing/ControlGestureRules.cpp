/*
 * Turns pointer positions and drags into slider travel, pad indexes, control classes and notes.
 * The functions keep no state of their own and answer from their arguments and the module tables.
 * The two frequency dial conversions undo each other through the same range factor, so a drag can
 * work in notes while the module stores a frequency.
 */
#include "canvas/editing/ControlGestureRules.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float knobTravelPixels = 220.0f, fineKnobTravelPixels = 1500.0f;
/** A gate button's pad: 88 square on a 100 pitch, in a panel at least 176 wide. */
constexpr float buttonPitch = 100.0f, buttonInset = 6.0f, buttonTop = 56.0f, buttonSide = 88.0f;
constexpr float minimumButtonsPanel = 176.0f, buttonsPanelMargin = 32.0f;
constexpr int middleCOctave = 4;

// The row is centred in its panel. One button needs 132 units but the panel stays 176 wide, so its
// cell starts at 38 and its pad at 44; two buttons make the panel 232 wide, with pads at 22 and
// 122.
juce::Rectangle<float> gateButtonPad (int button, int buttonCount)
{
    const auto b = (float) buttonCount;
    const auto left =
        (std::max (buttonPitch * b + buttonsPanelMargin, minimumButtonsPanel) - buttonPitch * b) / 2.0f;
    return { left + buttonPitch * (float) button + buttonInset, buttonTop, buttonSide, buttonSide };
}

double noteOfFrequency (double hertz)
{
    return 69.0 + 12.0 * std::log2 (hertz / 440.0);
}
} // namespace

float knobDragDelta (juce::Point<float> moved, bool fine)
{
    // Screen y grows downwards, hence the minus: 55 pixels straight up give 0.25, while equal
    // moves right and down cancel out.
    return (moved.x - moved.y) / (fine ? fineKnobTravelPixels : knobTravelPixels);
}

int hitTestPad (const ModuleRecord& module, juce::Point<float> local)
{
    const auto k = module.kind;
    if (k == kind::gateButtons)
    {
        // The 12 units between neighbouring pads belong to no button.
        for (int button = 0; button < module.buttons; ++button)
            if (containsHalfOpen (gateButtonPad (button, module.buttons), local))
                return button;
        return -1;
    }
    if (! isPadsKind (k))
        return -1;
    for (int pad = 0; pad < padCountForKind (k); ++pad)
        if (containsHalfOpen (getPadGridCellBounds (k, pad), local))
            return pad;
    return -1;
}

juce::String padAnnouncement (const ModuleRecord& module, int pad)
{
    // The pad number is also the index of its value, so `pad` must be a real hit; the -1 of a miss
    // must not get here.
    const auto value = module.values[(size_t) pad];
    if (module.kind == kind::gateButtons)
        return "Button " + juce::String (pad + 1) + " / "
               + getParameterSpec (module.kind, pad).valueToText (value);
    return "Pad " + juce::String (pad + 1) + " / " + midiNoteName ((int) std::lround (value));
}

juce::String midiNoteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, middleCOctave);
}

bool isSequencerStepNote (Kind k, int control)
{
    return (k == kind::stepSequencer || k == kind::euclidean) && stepIndexForParam (k, control) >= 0;
}

bool isStepSequencerGate (Kind k, int control)
{
    // The gate lookup takes no kind, so the kind has to be tested here.
    return k == kind::stepSequencer && gateIndexForParam (control) >= 0;
}

bool isTapEchoLevel (Kind k, int control)
{
    using namespace tapEchoModule;
    return k == kind::tapEcho && control >= firstTap && control < firstTap + tapCount;
}

bool isPatternStepBar (Kind k, int control)
{
    using namespace patternBuilderModule;
    return k == kind::patternBuilder && control >= firstStep && control < firstStep + stepCount;
}

double trioDialNote (const ModuleRecord& module)
{
    using namespace trioAg203Module;
    const auto factor = choiceToPowerOfTwo (module.values[range]);
    // The floor keeps the logarithm finite when the dial stands at zero.
    return noteOfFrequency (std::max ((double) module.values[dial] * factor, 1.0e-6));
}

float trioDialValue (const ModuleRecord& module, double note)
{
    using namespace trioAg203Module;
    const auto factor = choiceToPowerOfTwo (module.values[range]);
    // With a range factor of 2, note 69 gives 220, which the factor raises back to 440 Hz. The
    // result is not limited to the dial's range here.
    return (float) (440.0 * std::pow (2.0, (note - 69.0) / 12.0) / factor);
}
} // namespace nodewharf
