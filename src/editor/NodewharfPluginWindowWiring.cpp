/*
 * Gives the canvas its handlers, which turn user requests and gestures into calls on port or on
 * the window. Each handler is first stored in canvasCallbacks and then copied to the canvas, so
 * both hold the same behaviour. Because these are copies, replacing one in canvasCallbacks later
 * doesn't change the canvas.
 */
#include "editor/NodewharfPluginWindow.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Flag = EditorPort::UiFlag;

/** Springs of a spring reverb that a gesture can excite. */
constexpr int highestSpring = 5;
} // namespace

void NodewharfPluginWindow::wireCanvasRequests()
{
    auto& callbacks = canvasCallbacks;
    callbacks.onBeginMidiLearn = [this] (int32_t moduleId, int parameter)
    { port.getMidiControl().startLearn (moduleId, parameter); };
    callbacks.onCancelMidiLearn = [this] { port.getMidiControl().cancelLearn(); };
    callbacks.isMidiLearning = [this] (int32_t moduleId, int parameter)
    { return port.getMidiControl().isLearning (moduleId, parameter); };
    canvas.onBeginMidiLearn = callbacks.onBeginMidiLearn;
    canvas.onCancelMidiLearn = callbacks.onCancelMidiLearn;
    canvas.isMidiLearning = callbacks.isMidiLearning;

    callbacks.onShowMacroPanel = [this]
    {
        // Both flags are changed before the window is laid out and repainted, so that neither step
        // runs with a half-switched state.
        port.setUiFlag (Flag::snapshotsSelected, false);
        port.setUiFlag (Flag::macroPanelVisible, true);
        resized();
        repaint();
    };
    callbacks.onShowSnapshots = [this] { selectSideTab (true, true); };
    canvas.onShowSnapshots = callbacks.onShowSnapshots;
    callbacks.onUnlockCables = [this]
    {
        // The lock is written only when it is set, but the button is synced in either case.
        if (port.areCablesLocked())
            port.setCablesLocked (false);
        syncCableLockButton (true);
    };
    canvas.onUnlockCables = callbacks.onUnlockCables;

    callbacks.isMpeEnabled = [this] { return port.getMpeZoneSettings().enabled; };
    callbacks.onEnableMpe = [this]
    {
        // Changes one field in a copy of the settings, so the other zone settings are kept. The
        // result is read back from port instead of assumed, so the caller learns whether MPE is
        // really on.
        auto settings = port.getMpeZoneSettings();
        settings.enabled = true;
        port.setMpeZoneSettings (settings);
        return port.getMpeZoneSettings().enabled;
    };
    canvas.isMpeEnabled = callbacks.isMpeEnabled;
    canvas.onEnableMpe = callbacks.onEnableMpe;

    callbacks.onAskRemovalReconnect = [this] (std::function<void (bool)> answer)
    { askAutoPatchOnRemove (std::move (answer)); };
    canvas.onAskRemovalReconnect = callbacks.onAskRemovalReconnect;
    canvas.onShowMacroPanel = callbacks.onShowMacroPanel;
    callbacks.onAskFeedbackPlacement = [this] (std::function<void (ui::FeedbackDecision)> answer)
    { askFeedbackConnection (std::move (answer)); };
    canvas.onAskFeedbackPlacement = callbacks.onAskFeedbackPlacement;
}

// Most of these handlers pass a module id with a token, and numeric positions are checked here
// before they are posted.
void NodewharfPluginWindow::wireCanvasGestures()
{
    auto& callbacks = canvasCallbacks;
    callbacks.onModuleSwitch = [this] (int32_t moduleId, bool on, uint64_t token)
    { port.postByteValue (moduleId, on, token); };
    callbacks.onModuleValue = [this] (int32_t moduleId, float position, uint64_t token)
    {
        // jlimit lets NaN through, as every comparison with it is false, so non-finite values are
        // dropped first. Finite ones are clamped: 1.2 is posted as 1.
        if (std::isfinite (position))
            port.postUnitValue (moduleId, juce::jlimit (0.0f, 1.0f, position), token);
    };
    callbacks.onModuleSubValue = [this] (int32_t moduleId, int index, float position, uint64_t token)
    {
        // Indexes 0 to 5 pass. The lower check has to come before the cast, which would turn -1
        // into a huge unsigned number.
        if (index >= 0 && index <= highestSpring && std::isfinite (position))
            port.postCodedValue (moduleId, (uint32_t) index, juce::jlimit (0.0f, 1.0f, position), token);
    };
    callbacks.onDrumTrigger = [this] (int32_t moduleId, bool secondPad, uint64_t token)
    { port.postModuleTrigger (moduleId, secondPad ? 1 : 0, token); };
    callbacks.onModuleTrigger = [this] (int32_t moduleId, uint64_t token)
    { port.postReset (moduleId, token); };
    callbacks.onPadGate = [this] (int32_t moduleId, int pad, bool on, uint64_t token)
    { return port.setPadGate (moduleId, pad, on, token); };
    canvas.onPadGate = callbacks.onPadGate;
    // Notes from the performance bar go through the canvas, not directly to port.
    performanceBar.onNotePressed = [this] (int note) { canvas.noteFromKeyboard (note); };
    callbacks.onBouncePadGesture =
        [this] (int32_t moduleId, uint64_t token, const BouncePadGesture::Record& puck)
    { return port.postBouncePadGesture (moduleId, token, puck); };
    callbacks.onSnapshotRequest = [this] (int32_t moduleId, uint64_t token, int slot)
    {
        SnapshotSwitchSource request;
        request.moduleId = moduleId;
        request.instanceToken = token;
        // The document's generation is read when the request is made, not when the handler is
        // wired.
        port.applySnapshotRequest (slot, port.getDocument().getGeneration(), request);
    };
    canvas.onModuleSwitch = callbacks.onModuleSwitch;
    canvas.onModuleValue = callbacks.onModuleValue;
    canvas.onModuleSubValue = callbacks.onModuleSubValue;
    canvas.onDrumTrigger = callbacks.onDrumTrigger;
    canvas.onModuleTrigger = callbacks.onModuleTrigger;
    canvas.onBouncePadGesture = callbacks.onBouncePadGesture;
    canvas.onSnapshotRequest = callbacks.onSnapshotRequest;
}
} // namespace nodewharf
