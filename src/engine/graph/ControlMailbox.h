#pragma once

#include <atomic>
#include <cstdint>

namespace nodewharf
{
/** One live gesture as the audio thread obtains it from a mailbox. A `moduleId` of 0 means no event (module
    ids are never 0). */
struct ControlEvent
{
    int32_t moduleId = 0;
    int32_t value = 0;
    uint64_t instanceToken = 0;

    bool operator== (const ControlEvent& o) const
    {
        return moduleId == o.moduleId && value == o.value && instanceToken == o.instanceToken;
    }
    bool operator!= (const ControlEvent& o) const { return ! operator== (o); }
};

/** A single-entry mailbox from the message thread to the audio thread: a one-slot sequence lock. A reader
    gets the newest event once; events posted faster than it reads overwrite each other. */
struct ControlMailbox
{
    /** Module id in the upper 32 bits, the value in the lower 32 bits. */
    std::atomic<uint64_t> word { 0 };
    /** Instance token of the module record the event was addressed to. */
    std::atomic<uint64_t> instanceToken { 0 };
    /** Odd while a write is in progress; advances by 2 per write. */
    std::atomic<int32_t> sequence { 0 };
    /** Audio thread only: the sequence of the last event it consumed. */
    int32_t lastRead = 0;
};

/** Message thread, one writer at a time (the caller holds the engine mutex). Publishes one event. */
void writeMailbox (ControlMailbox& mailbox, int32_t moduleId, uint32_t value,
                   uint64_t instanceToken) noexcept;

/** Message thread, one writer at a time. Empties the mailbox by a write of zero payload words, so a reader
    that has not consumed the previous event sees none. */
void clearMailbox (ControlMailbox& mailbox) noexcept;

/** Audio thread; never waits. The newest event not yet consumed, or an empty one (`moduleId` 0) when there is
    none or a write is in progress; an event missed during a write is picked up by the next read. */
ControlEvent readMailbox (ControlMailbox& mailbox) noexcept;

/** Audio thread. True when the event is addressed to this module record: same module id and instance token.
    `Module` is any record with `moduleId` and `instanceToken`, the runtime module record in the renderer. */
template <typename Module>
bool matchesModule (const ControlEvent& event, const Module& module) noexcept
{
    return event.moduleId == module.moduleId && event.instanceToken == module.instanceToken;
}
} // namespace nodewharf
