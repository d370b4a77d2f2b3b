/*
 * Checks gestures from the message thread and hands them to the audio thread. The typed post
 * methods encode their value into 32 bits and go through `postControlEvent`, which resolves the
 * module's token and writes the mailbox under one lock. Triggers take the same token check but are
 * queued, so several can wait where a mailbox would keep just the newest.
 */
#include "engine/graph/EngineMailboxes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nodewharf
{
EngineMailboxes::EngineMailboxes (std::mutex& engineMutex, RecordTokenLookup lookup)
    : mutex (engineMutex)
    , findRecordToken (std::move (lookup))
{
}

std::optional<uint64_t> EngineMailboxes::addressedToken (int32_t moduleId,
                                                         std::optional<uint64_t> token) const
{
    const auto recordToken = findRecordToken (moduleId);
    // Without a caller's token any existing record is accepted, and the record's own token is what
    // gets stored.
    if (! recordToken || (token && *token != *recordToken))
        return std::nullopt;

    return recordToken;
}

void EngineMailboxes::postControlEvent (ControlMailbox& mailbox, int32_t moduleId, uint32_t value,
                                        std::optional<uint64_t> token)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (const auto recordToken = addressedToken (moduleId, token))
        writeMailbox (mailbox, moduleId, value, *recordToken);
}

void EngineMailboxes::postByteValue (int32_t moduleId, bool play, std::optional<uint64_t> token)
{
    postControlEvent (playMailbox, moduleId, play ? 1u : 0u, token);
}

void EngineMailboxes::postReset (int32_t moduleId, std::optional<uint64_t> token)
{
    postControlEvent (resetMailbox, moduleId, 0, token);
}

void EngineMailboxes::postUnitValue (int32_t moduleId, float x, std::optional<uint64_t> token)
{
    if (! std::isfinite (x))
        return;

    const auto position = std::clamp (x, 0.0f, 1.0f);
    uint32_t bits = 0;
    std::memcpy (&bits, &position, sizeof (bits));
    postControlEvent (seekMailbox, moduleId, bits, token);
}

void EngineMailboxes::postCodedValue (int32_t moduleId, uint32_t code, float x, std::optional<uint64_t> token)
{
    if (code > 5 || ! std::isfinite (x))
        return;

    // nearbyint rounds ties to even in the default rounding mode.
    const auto strength = uint32_t (std::nearbyint (std::clamp (x, 0.0f, 1.0f) * 1000.0f));
    // The spring sits in the low 3 bits: spring 3 at strength 0.5 becomes 3 + 8 * 500 = 4003.
    postControlEvent (exciteMailbox, moduleId, code + 8 * strength, token);
}

void EngineMailboxes::postModuleTrigger (int32_t moduleId, uint8_t value, std::optional<uint64_t> token)
{
    const std::lock_guard<std::mutex> lock (mutex);

    const auto recordToken = addressedToken (moduleId, token);
    if (! recordToken)
        return;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    triggerFifo.prepareToWrite (1, start1, size1, start2, size2);
    if (size1 + size2 == 0)
        return;

    // The entry must be filled before `finishedWrite`, which is what makes it visible to the
    // reader. With one place requested, just one of the two ranges is non-empty.
    triggerEntries[size_t (size1 > 0 ? start1 : start2)] = { moduleId, value, *recordToken };
    triggerFifo.finishedWrite (size1 + size2);
}

int EngineMailboxes::readTriggers (std::array<TriggerEntry, triggerCapacity>& destination) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    triggerFifo.prepareToRead (triggerFifo.getNumReady(), start1, size1, start2, size2);

    // Queued entries may wrap round the end of the ring: four starting at 30 are copied as 30 and
    // 31, then 0 and 1, which keeps them oldest first.
    std::copy_n (triggerEntries.begin() + start1, size1, destination.begin());
    std::copy_n (triggerEntries.begin() + start2, size2, destination.begin() + size1);
    triggerFifo.finishedRead (size1 + size2);
    return size1 + size2;
}

void EngineMailboxes::clear() noexcept
{
    for (auto* mailbox : { &playMailbox, &resetMailbox, &seekMailbox, &exciteMailbox })
        clearMailbox (*mailbox);

    // Resetting moves both the read and the write position, so neither side may be using the FIFO
    // at this moment.
    triggerFifo.reset();
}
} // namespace nodewharf
