#pragma once

#include "engine/graph/ControlMailbox.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <mutex>
#include <optional>

namespace nodewharf
{
/** One module trigger waiting for the audio thread: 16 bytes. */
struct TriggerEntry
{
    int32_t moduleId = 0;
    /** 0..255. */
    int32_t value = 0;
    /** Token of the module record that the trigger was addressed to. */
    uint64_t instanceToken = 0;

    bool operator== (const TriggerEntry& o) const
    {
        return moduleId == o.moduleId && value == o.value && instanceToken == o.instanceToken;
    }
};

/** The engine's lock-free channels from the message thread to the audio thread for live gestures that must
    not go through a document edit: the four single-entry mailboxes and the FIFO of module triggers.

    Every post runs on the message thread and holds the engine mutex for its whole duration, so each channel
    has one writer; the audio thread reads them without locking. A post addresses a module by id and, when a
    token is given, by the instance token the face showed: a post for a module that the engine's patch copy
    does not hold, or whose token no longer matches, is dropped silently. */
class EngineMailboxes
{
public:
    /** Triggers the FIFO can hold; the FIFO keeps one place free, so 31 wait at most. */
    static constexpr int triggerCapacity = 32;

    /** Called under the engine mutex: the instance token of the record with this id in the engine's patch
        copy, or nothing when there is no copy or no such record. */
    using RecordTokenLookup = std::function<std::optional<uint64_t> (int32_t moduleId)>;

    /** Message thread. `engineMutex` and the look-up must outlive the mailboxes. */
    EngineMailboxes (std::mutex& engineMutex, RecordTokenLookup findRecordToken);

    /** Message thread; locks the engine mutex. Writes the event to `mailbox` with the record's token. */
    void postControlEvent (ControlMailbox& mailbox, int32_t moduleId, uint32_t value,
                           std::optional<uint64_t> token);

    /** Message thread. Starts (true) or stops (false) a sample player: 1 or 0 to `playMailbox`. */
    void postByteValue (int32_t moduleId, bool play, std::optional<uint64_t> token);

    /** Message thread. Resets a clocked module on the first sample of the next block. */
    void postReset (int32_t moduleId, std::optional<uint64_t> token);

    /** Message thread. Seeks a sample player to `x` (fraction of the sample, clamped to 0..1) through
        `seekMailbox` as float bits; a NaN or infinite `x` is dropped. */
    void postUnitValue (int32_t moduleId, float x, std::optional<uint64_t> token);

    /** Message thread. Excites spring `code` (0..5) of a spring reverb with strength `x` (clamped to 0..1):
        posts code + 8 x round (x x 1000) to `exciteMailbox`. A code above 5 or a non-finite `x` is
        dropped. */
    void postCodedValue (int32_t moduleId, uint32_t code, float x, std::optional<uint64_t> token);

    /** Message thread; locks the engine mutex. Queues a trigger with the record's token; dropped when the
        FIFO is full. */
    void postModuleTrigger (int32_t moduleId, uint8_t value, std::optional<uint64_t> token);

    /** Audio thread, once per block with samples; never allocates or waits. Moves the queued triggers, oldest
        first, into `destination` and returns how many. */
    int readTriggers (std::array<TriggerEntry, triggerCapacity>& destination) noexcept;

    /** Message thread, while audio is stopped (the engine's prepare). Empties the four mailboxes by a write
        of zero payload words and drops every queued trigger. */
    void clear() noexcept;

    /** Sample player start (value 1) and stop (0). */
    ControlMailbox playMailbox;
    /** Reset of a clocked module (value 0). */
    ControlMailbox resetMailbox;
    /** Sample player position as float bits, 0..1. */
    ControlMailbox seekMailbox;
    /** Spring excitation: bits 0 to 2 the spring, the rest divided by 1000 the strength. */
    ControlMailbox exciteMailbox;

    /** Positions of the trigger ring; read by the audio thread. */
    juce::AbstractFifo triggerFifo { triggerCapacity };
    /** The trigger ring itself. */
    std::array<TriggerEntry, triggerCapacity> triggerEntries {};

private:
    std::mutex& mutex;
    RecordTokenLookup findRecordToken;

    /** Under the mutex: the token to store for a post, or nothing when the post must be dropped. */
    std::optional<uint64_t> addressedToken (int32_t moduleId, std::optional<uint64_t> token) const;

    JUCE_DECLARE_NON_COPYABLE (EngineMailboxes)
};
} // namespace nodewharf
