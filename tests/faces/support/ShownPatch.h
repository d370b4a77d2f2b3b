#pragma once

#include "canvas/display/DisplayUpdate.h"
#include "canvas/drawing/ModuleContents.h"
#include "engine/support/ArmRig.h"
#include "faces/ModulePaintState.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "support/RecordingGraphicsContext.h"

#include <functional>
#include <memory>

namespace nodewharf::test
{
/** A patch the engine plays into a display exchange, read back as the canvas reads it: every module's
    display shown, and a canvas tick after each block, so that a face gets the snapshot the canvas gives it. */
struct ShownPatch : ArmRig
{
    static constexpr int blockSamples = 512;

    EngineDisplayExchange& exchange = harness.withExchange();
    double now = 1000.0;
    DisplayUpdate update { [this] { return now; } };

    /** Renders `blocks` blocks, the events of `midi` at their sample counted from the first block. */
    void play (int blocks, const TimedMidi& midi = {})
    {
        for (int b = 0; b < blocks; ++b)
        {
            harness.midiIn.clear();
            for (const auto& [at, message] : midi)
                if (at >= rendered && at < rendered + blockSamples)
                    harness.midiIn.addEvent (message, at - rendered);
            harness.render (engine, blockSamples);
            rendered += blockSamples;
            now += 1000.0 * blockSamples / rate;
            update.tick (exchange, patch.patch.modules);
        }
    }

    /** The live block the canvas holds for module `id`. */
    const ModuleDisplaySnapshot& snapshot (int32_t id)
    {
        return findModuleDisplayBlock (update.front(), patch.module (id));
    }

    int rendered = 0;
};

/** The face body of `module` as the canvas paints it from `snapshot`, live or not, into a recorder; `adjust`
    sets what else the canvas knows (the pointer, MPE's state). */
inline std::unique_ptr<RecordingGraphicsContext> paintedFaceBody (
    const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot, bool live = true,
    const std::function<void (ModulePaintState&)>& adjust = {})
{
    auto state = makeModulePaintState (module);
    state.liveDisplay = live;
    state.snapshot = &snapshot;
    if (adjust)
        adjust (state);
    auto recorder = std::make_unique<RecordingGraphicsContext> (2000, 1200);
    juce::Graphics g (*recorder);
    paintModuleFaceBody (
        g, module, state,
        getDisplayBounds (module.kind, getSocketLayout (module).channelCount, module.buttons));
    return recorder;
}

/** A note-on or note-off message on channel 1. */
inline juce::MidiMessage noteOn (int note, int velocity = 100)
{
    return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity);
}

inline juce::MidiMessage noteOff (int note)
{
    return juce::MidiMessage::noteOff (1, note);
}
} // namespace nodewharf::test
