/*
 * Passes single events from one thread to another through a sequence counter: the writer brackets
 * its two stores, and the reader accepts them only if the counter was even, new to it and
 * unchanged across its loads.
 */
#include "engine/graph/ControlMailbox.h"

#include "engine/graph/SequenceCounter.h"

namespace nodewharf
{
void writeMailbox (ControlMailbox& mailbox, int32_t moduleId, uint32_t value, uint64_t instanceToken) noexcept
{
    // Module 5 with value 1 is packed as 0x500000001; the cast through uint32_t keeps a negative
    // id from sign-extending.
    beginSequenceWrite (mailbox.sequence);
    // Release stores: a reader whose acquire load sees either word also sees the odd count before it.
    mailbox.word.store ((uint64_t (uint32_t (moduleId)) << 32) | value, std::memory_order_release);
    mailbox.instanceToken.store (instanceToken, std::memory_order_release);
    endSequenceWrite (mailbox.sequence);
}

void clearMailbox (ControlMailbox& mailbox) noexcept
{
    writeMailbox (mailbox, 0, 0, 0);
}

ControlEvent readMailbox (ControlMailbox& mailbox) noexcept
{
    const auto before = beginSequenceRead (mailbox.sequence);
    if (isSequenceWriting (before) || before == mailbox.lastRead)
        return {};

    const auto word = mailbox.word.load (std::memory_order_acquire);
    const auto token = mailbox.instanceToken.load (std::memory_order_acquire);
    if (! endSequenceRead (mailbox.sequence, before))
        return {};

    // Advanced only after a whole read, so a read spoilt by a write is tried again at the next
    // call.
    mailbox.lastRead = before;
    return { int32_t (uint32_t (word >> 32)), int32_t (uint32_t (word)), token };
}
} // namespace nodewharf
