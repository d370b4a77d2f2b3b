#pragma once

#include "engine/processor/EditorPort.h"
#include "kit/model/RememberedChoices.h"

#include <cstdint>
#include <functional>

namespace nodewharf
{
/** What the canvas asks of the window: live gestures into the engine, MIDI learn, MPE, the side panel, the
    cable lock and the remembered-choice prompts. The window fills every member while it is built; the canvas
    takes each one over, under the same name, as the gesture or menu that calls it arrives. A gesture names
    its module by id and by the instance token its face showed, so a post for a module the engine no longer
    plays is dropped there. Message thread. */
struct CanvasCallbacks
{
    /** Arms MIDI learn for a parameter of a module. */
    std::function<void (int32_t moduleId, int parameterIndex)> onBeginMidiLearn;
    std::function<void()> onCancelMidiLearn;
    std::function<bool (int32_t moduleId, int parameterIndex)> isMidiLearning;

    /** Opens the side panel on the macros tab. */
    std::function<void()> onShowMacroPanel;
    /** Opens the side panel on the snapshots tab. */
    std::function<void()> onShowSnapshots;
    /** Unlocks the cables when they are locked; the lock button and the canvas follow. */
    std::function<void()> onUnlockCables;

    std::function<bool()> isMpeEnabled;
    /** Switches MPE on for this instance; answers whether it is on. */
    std::function<bool()> onEnableMpe;

    /** A sample player's preview starts (true) or stops. */
    std::function<void (int32_t moduleId, bool on, uint64_t token)> onModuleSwitch;
    /** A sample player's playhead moves to `position`, clamped to 0..1; a non-finite one is ignored. */
    std::function<void (int32_t moduleId, float position, uint64_t token)> onModuleValue;
    /** Spring `index` (0..5) of a spring reverb is excited with `position`, clamped to 0..1; another index or
        a non-finite position is ignored. */
    std::function<void (int32_t moduleId, int index, float position, uint64_t token)> onModuleSubValue;
    /** A drum pad hit, on the first pad or the second. */
    std::function<void (int32_t moduleId, bool secondPad, uint64_t token)> onDrumTrigger;
    /** Resets a clocked module. */
    std::function<void (int32_t moduleId, uint64_t token)> onModuleTrigger;
    /** Pad `pad` of a pads module, or button `pad` of a gate-buttons module, pressed (true) or released;
        answers whether the module took it. */
    std::function<bool (int32_t moduleId, int pad, bool on, uint64_t token)> onPadGate;
    /** A Bounce Pad's puck while it is dragged or let go: its position, velocity and whether it is held;
        answers whether a running bounce pad took it. */
    std::function<bool (int32_t moduleId, uint64_t token, const BouncePadGesture::Record& puck)>
        onBouncePadGesture;
    /** A Snapshot Switch's row asks to recall snapshot `slot` of the current patch. */
    std::function<void (int32_t moduleId, uint64_t token, int slot)> onSnapshotRequest;

    /** Whether to reconnect a removed module's neighbours, from the setting or the user. */
    std::function<void (std::function<void (bool reconnect)>)> onAskRemovalReconnect;
    /** What to do with a cable that would close a feedback loop, from the setting or the user. */
    std::function<void (std::function<void (ui::FeedbackDecision)>)> onAskFeedbackPlacement;
};
} // namespace nodewharf
