#include "catalogue/ModuleDescriptor.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "dsp/Rounding.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/SocketLayout.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
// The canvas's pick radius around a jack's centre.
constexpr float socketPickRadius = 12.0f;

/** A full patch of 128 modules running through every kind in catalogue order, so that each kind's layout
    rules, the counted and freely sized ones included, take their share. */
Patch makeFullPatchOfEveryKind()
{
    Patch patch;
    for (int i = 0; i < maxModules; ++i)
        patch.modules.push_back (makeModuleRecord ((Kind) (i % (kind::last + 1)), i + 1, {}));
    return patch;
}

/** What the canvas asks of one module's face per frame: each visible control with its value box and
    caption, and each socket's jack centre and caption. `asked` counts the rectangles. */
float sumFaceRectangles (const ModuleRecord& module, int& asked)
{
    const auto& d = *getModuleDescriptor (module);
    const auto steps = roundedValue (module.values[1]);
    const auto channels = module.getInputCount();
    float sum = 0.0f;
    for (int n = 0; n < (int) d.parameters.size(); ++n)
    {
        if (! isControlVisible (module.kind, n))
            continue;
        sum += getControlBounds (module.kind, n, steps, module.buttons, channels).getX();
        sum += getControlValueBoxBounds (module.kind, n, steps, module.buttons, channels).getY();
        sum += getControlCaptionBounds (module.kind, n, steps, channels).getWidth();
        asked += 3;
    }
    for (const auto isOutput : { false, true })
        for (int port = 0; port < (int) (isOutput ? d.outputs.size() : d.inputs.size()); ++port)
        {
            sum += getSocketPosition (module, port, isOutput).x;
            sum += getSocketLabelBounds (module, port, isOutput).getY();
            asked += 2;
        }
    return sum;
}

/** Budget: under 100 us, a small part of a 60 Hz frame. */
void everyControlAndSocketOfAFullPatch (benchmark::State& state)
{
    const auto patch = makeFullPatchOfEveryKind();
    int asked = 0;
    for (auto _ : state)
    {
        asked = 0;
        float sum = 0.0f;
        for (const auto& module : patch.modules)
            sum += sumFaceRectangles (module, asked);
        benchmark::DoNotOptimize (sum);
    }
    state.counters["rectangles"] = (double) asked;
}
BENCHMARK (everyControlAndSocketOfAFullPatch)->Unit (benchmark::kMicrosecond);

/** The control or socket under a point, or -1: sockets first, then the controls, as a press asks. */
int hitTestFace (const ModuleRecord& module, juce::Point<float> point)
{
    const auto& d = *getModuleDescriptor (module);
    for (const auto isOutput : { false, true })
        for (int port = 0; port < (int) (isOutput ? d.outputs.size() : d.inputs.size()); ++port)
            if (getSocketPosition (module, port, isOutput).getDistanceSquaredFrom (point)
                < socketPickRadius * socketPickRadius)
                return 1000 + port;

    const auto steps = roundedValue (module.values[1]);
    const auto channels = module.getInputCount();
    for (int n = 0; n < (int) d.parameters.size(); ++n)
        if (isControlVisible (module.kind, n)
            && getControlBounds (module.kind, n, steps, module.buttons, channels).contains (point))
            return n;
    return -1;
}

/** Budget: under 1 us. A point that misses everything, so that every control and socket is tried: the
    Step Sequencer has the most parameters, the filter stands for an ordinary face. */
void onePointAgainstAFace (benchmark::State& state)
{
    const auto module = makeModuleRecord ((Kind) state.range (0), 1, {});
    const juce::Point<float> nowhere { -50.0f, -50.0f };
    if (hitTestFace (module, nowhere) != -1)
        state.SkipWithError ("the point hits the face");
    for (auto _ : state)
        benchmark::DoNotOptimize (hitTestFace (module, nowhere));
}
BENCHMARK (onePointAgainstAFace)
    ->Arg (kind::filter)
    ->Arg (kind::stepSequencer)
    ->Unit (benchmark::kNanosecond);
} // namespace
} // namespace nodewharf
