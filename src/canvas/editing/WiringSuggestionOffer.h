#pragma once

#include "document/Patch.h"

#include <vector>

namespace nodewharf
{
/** One module as the wiring suggestions see it: what moves or resizes it, or bypasses it, changes the offer.
    Floats compare exactly. */
struct SuggestionLayoutEntry
{
    uint8_t bypassed = 0;
    float width = 0.0f, height = 0.0f, x = 0.0f, y = 0.0f;
    int32_t kind = 0, id = 0;

    bool operator== (const SuggestionLayoutEntry& o) const
    {
        return bypassed == o.bypassed && width == o.width && height == o.height && x == o.x && y == o.y
               && kind == o.kind && id == o.id;
    }
};

/** Any thread; allocates. One entry per module of `patch`, in patch order, with its scaled size. */
std::vector<SuggestionLayoutEntry> makeSuggestionLayoutKey (const Patch& patch);

/** The mod-wheel hint's states. */
namespace modWheelHint
{
constexpr int32_t none = 0, waitingForNotes = 1, shown = 2, dismissed = 3;
} // namespace modWheelHint

/** What the canvas offers through its suggestion cards: the starter patch on an empty patch, else the cables
    `suggestWiring` proposes; the layout, cables and generation it was worked out for, so that it is worked
    out again only when they change; and the mod-wheel hint's state. Message thread. */
struct WiringSuggestionOffer
{
    /** The document's starter patch, made once. */
    Patch starterPatch;
    bool isStarter = false;
    std::vector<CableRecord> suggestedCables;
    bool previewOn = false;
    bool dismissed = false;
    std::vector<SuggestionLayoutEntry> layoutKey;
    /** The copy's cables when the key was taken; empty with an empty key. */
    std::vector<CableRecord> cableKey;
    int64_t generation = 0;
    int32_t modWheelHintState = modWheelHint::waitingForNotes;
    /** The engine's note counter when the hint last looked. */
    int32_t lastNoteCounter = 0;

    /** Something to offer: the starter patch or at least one cable. */
    bool hasOffer() const noexcept { return isStarter || ! suggestedCables.empty(); }
};
} // namespace nodewharf
