/*
 * Builds the catalogue descriptor of the sixteen-tap echo: its identity, sockets, parameters and
 * face marks. The one exported function wraps the private builder's result in a vector. Parameters
 * are appended in stages, and a parameter's place in the finished list is the slot that
 * tapEchoModule names, so the stages must keep their order.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/TapEchoIndexes.h"

#include <iterator>

namespace nodewharf
{
namespace
{
ModuleDescriptor makeTapEcho()
{
    // A new module sounds taps 1, 4, 7, 9 and 13.
    static constexpr float tapLevels[] = { 0.8f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.35f, 0.0f,
                                           0.6f, 0.0f, 0.0f, 0.0f, 0.3f, 0.0f, 0.0f,  0.0f };
    // Must equal tapCount, 16: the enum relies on it to put sync at 8 + 16 = 24 and the first pan
    // flip at 26.
    constexpr int taps = (int) std::size (tapLevels);

    ModuleDescriptor d;
    d.kind = kind::tapEcho;
    d.id = "tap-echo";
    d.name = "Tap Echo";
    d.category = "Effects";
    d.description =
        "Sixteen-tap stereo echo with Gizmet Taps' per-tap L/R ping-pong routing and pendulum repeats.";
    d.label = "TAPS";
    d.colour = 0xFFD8B578;
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("TIME", tapEchoModule::time),
                 spec::control ("TAIL", tapEchoModule::tail) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    d.parameters = {
        spec::value ("time", "Time", "s", 0.02f, 4.0f, 0.375f, true),
        spec::value ("tail", "Tail", "%", 0.0f, 1.0f, 0.3f),
        spec::value ("tone", "Tone", "%", 0.0f, 1.0f, 0.68f),
        spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.36f),
        spec::stepped ("length", "Taps", {}, 1.0f, (float) taps, (float) taps),
        spec::choice ("routing", "Routing", 1.0f, { "Stereo", "Ping Pong" }),
        spec::choice ("repeat", "Repeat", 0.0f, { "Forward", "Pendulum" }),
        spec::value ("level", "Level", "dB", -24.0f, 6.0f, -3.0f),
    };

    // Tap k lands in slot 7 + k: tap 1 takes level 0.8 in slot 8, tap 16 takes slot 23. Ids count
    // from 1, tapParam from 0.
    for (int k = 1; k <= taps; ++k)
    {
        const juce::String number (k);
        d.parameters.push_back (
            spec::value ("tap" + number, "Tap " + number, "%", 0.0f, 1.0f, tapLevels[k - 1]));
    }

    d.parameters.push_back (makeSyncParameterSpec (false));
    d.parameters.push_back (makeDivisionParameterSpec (9, "Time"));

    // The flips form a run of their own after sync and division, from slot 26 for tap 1 to slot 41
    // for tap 16.
    for (int k = 1; k <= taps; ++k)
    {
        const juce::String number (k);
        d.parameters.push_back (
            spec::choice ("panFlip" + number, "Tap " + number + " Pan Flip", 0.0f, { "Normal", "Flip" }));
    }
    markParameters (d, parameterFace::noCaption, { tapEchoModule::routing, tapEchoModule::repeat });
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeTapEchoEntries()
{
    return { makeTapEcho() };
}
} // namespace nodewharf
