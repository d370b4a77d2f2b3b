/*
 * Fills a ring with one module's signal between two steps of the sequence counter. `setSource`
 * leaves the counter odd and `publish` makes it even again, so the two must pair up, and
 * `clearSource` must run outside such a pair.
 */
#include "engine/graph/ScopeBuffer.h"

#include "engine/graph/SequenceCounter.h"

#include <algorithm>

namespace nodewharf
{
void ScopeBuffer::setSource (int32_t moduleId, const void* owner, uint64_t token) noexcept
{
    beginSequenceWrite (sequence);

    // Old samples stay in the array, but a count of 0 marks none of them as valid.
    if (moduleId != sourceModuleId || owner != sourceOwner || token != sourceToken)
        writeIndex = count = 0;

    sourceModuleId = moduleId;
    sourceOwner = owner;
    sourceToken = token;
    lastWriter = owner;
}

void ScopeBuffer::pushFromSource (float value, const void* writer) noexcept
{
    if (writer != lastWriter)
    {
        lastWriter = sourceOwner = writer;
        writeIndex = count = 0;
    }

    push (value);
}

void ScopeBuffer::push (float value) noexcept
{
    samples[writeIndex] = value;
    writeIndex = (writeIndex + 1) % capacity;
    count = std::min (count + 1, capacity);
}

void ScopeBuffer::publish() noexcept
{
    publishedWriteIndex = writeIndex;
    publishedCount = count;
    endSequenceWrite (sequence);
}

void ScopeBuffer::clearSource() noexcept
{
    // Returning early leaves the counter untouched, so a reader's copy in progress is still kept.
    if (sourceModuleId == 0)
        return;

    beginSequenceWrite (sequence);
    writeIndex = count = 0;
    sourceModuleId = 0;
    sourceOwner = nullptr;
    sourceToken = 0;
    lastWriter = nullptr;
    publish();
}

bool ScopeBuffer::hasSource (int32_t moduleId, std::optional<uint64_t> token) const noexcept
{
    return moduleId == sourceModuleId && (! token || *token == sourceToken);
}
} // namespace nodewharf
