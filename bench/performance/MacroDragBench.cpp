#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "performance/MacroControl.h"

#include <benchmark/benchmark.h>

namespace juce
{
// JUCE is built without modal loops; this is the step runDispatchLoopUntil would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nodewharf
{
namespace
{
constexpr int targetCount = 16;

void deliverMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

juce::MouseEvent knobEvent (juce::Component& knob, juce::Point<float> at, juce::Point<float> pressedAt,
                            bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), at,
        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &knob, &knob, now,
        pressedAt, now, 1, dragged);
}

/** One move of a macro knob drag on a playing processor, the macro driving the cutoff of 16 filters: the
    currency checks, the document edit inside the drag's transaction with every target written, the read-back
    into the host parameter and its listeners, and the change messages that follow. */
void dragMacroKnobOneStep (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    NodewharfAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    DocumentState shown;
    for (int i = 0; i < targetCount; ++i)
    {
        shown.patch.modules.push_back (
            makeModuleRecord (kind::filter, i + 1, { 400.0f * (float) i, 100.0f }));
        MacroTarget target;
        target.moduleId = i + 1;
        target.parameterIndex = multimodeFilterModule::cutoff;
        shown.patch.macros[0].targets.push_back (target);
    }
    processor.getDocument().replaceState (shown, true);
    deliverMessages();

    MacroControl control (processor, 0, nullptr);
    control.setBounds (0, 0, 240, 90);
    auto& knob = control.knob;
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDown (knobEvent (knob, centre, centre, false));

    float step = 0.0f;
    for (auto _ : state)
    {
        step = step >= 90.0f ? 1.0f : step + 1.0f;
        knob.mouseDrag (knobEvent (knob, centre.translated (0.0f, -step), centre, true));
        deliverMessages();
    }
    knob.mouseUp (knobEvent (knob, centre, centre, true));
    deliverMessages();
    processor.releaseResources();
}
BENCHMARK (dragMacroKnobOneStep)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
