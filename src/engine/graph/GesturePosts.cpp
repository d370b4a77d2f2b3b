#include "catalogue/entries/PadsMotionIndexes.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
namespace
{
bool isPadsKind (Kind k) noexcept
{
    return k == kind::pads || k == kind::pads4 || k == kind::pads8;
}

/** Caller holds the engine mutex. One voice's share of a pad or button post. */
bool setVoicePadGate (RuntimeModule& voice, int pad, bool pressed)
{
    if (isPadsKind (voice.kind))
    {
        // The record's own note: `values` moves on the audio thread while a snapshot morph runs.
        auto* ring = voice.processingState->controllers.padRing.get();
        return ring != nullptr
               && ring->setGate (pad, pressed, voice.targetValues[(size_t) padsLayout::noteParam (pad)]);
    }
    if (voice.kind == kind::gateButtons)
    {
        auto* button = voice.gateButtons[(size_t) pad].get();
        return button != nullptr && button->setGate (pressed);
    }
    return false;
}
} // namespace

bool GraphEngine::setPadGate (int32_t moduleId, int pad, bool pressed, std::optional<uint64_t> token)
{
    if (pad < 0 || pad >= PadEventRing::maximumPads)
        return false;

    const std::lock_guard lock (mutex);
    if (latestGraph == nullptr)
        return false;
    bool accepted = false;
    for (auto& voice : latestGraph->entries)
    {
        if (voice.moduleId != moduleId || (token && *token != voice.instanceToken) || voice.bypassed
            || voice.padCount <= pad || voice.processingState == nullptr)
            continue;
        // Every voice takes the post, so a later one is not skipped once one accepted.
        accepted = setVoicePadGate (voice, pad, pressed) || accepted;
    }
    return accepted;
}

bool GraphEngine::postBouncePadGesture (int32_t moduleId, uint64_t token,
                                        const BouncePadGesture::Record& gesture)
{
    const std::lock_guard lock (mutex);
    if (latestGraph == nullptr)
        return false;
    for (auto& voice : latestGraph->entries)
    {
        if (voice.moduleId != moduleId || voice.instanceToken != token || voice.processingState == nullptr)
            continue;
        if (auto* pad = voice.processingState->controllers.bouncePad.get())
        {
            pad->gesture.post (gesture);
            return true;
        }
    }
    return false;
}
} // namespace nodewharf
