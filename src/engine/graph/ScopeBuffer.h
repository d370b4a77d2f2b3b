#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace nodewharf
{
/** A ring of the newest 2048 samples of one module signal, written by the audio thread and read by the
    canvas. The writer opens a write with `setSource` at block start, pushes samples, and closes it with
    `publish` at block end; the counter is odd in between. A reader copies the ring and the published
    position only while the counter is even and keeps the copy only when it is unchanged afterwards
    (`readSequenced`). */
struct ScopeBuffer
{
    static constexpr int32_t capacity = 2048;

    /** Audio thread. Opens a write. When the module, owner or token differs from the stored source, the ring
        is emptied; then stores the source and takes `owner` as the last writer. */
    void setSource (int32_t moduleId, const void* owner, uint64_t token) noexcept;

    /** Audio thread, inside a write. A push from another writer than the last one empties the ring first and
        makes that writer the owner; then as `push`. */
    void pushFromSource (float value, const void* writer) noexcept;

    /** Audio thread, inside a write. Stores the sample and advances; `count` saturates at 2048. */
    void push (float value) noexcept;

    /** Audio thread. Publishes the write position and count and closes the write opened by `setSource`. */
    void publish() noexcept;

    /** Audio thread. Does nothing without a source; otherwise, in a write bracket of its own, empties the
        ring, forgets the source and publishes the empty ring. */
    void clearSource() noexcept;

    /** Audio thread. True when `moduleId` is the source and, when given, `token` is its instance token. */
    bool hasSource (int32_t moduleId, std::optional<uint64_t> token) const noexcept;

    /** Ring of the newest samples. */
    float samples[capacity] {};
    /** Odd while the writer changes the source or writes a block. */
    std::atomic<int32_t> sequence { 0 };
    /** Module whose signal this is; 0 for none. */
    int32_t sourceModuleId = 0;
    /** Write position as of the last publish. */
    int32_t publishedWriteIndex = 0;
    /** Valid samples as of the last publish, at most 2048. */
    int32_t publishedCount = 0;
    /** Identity of the writing source object. */
    const void* sourceOwner = nullptr;
    /** Instance token of the source module. */
    uint64_t sourceToken = 0;
    /** Audio thread only: the source object of the last push. */
    const void* lastWriter = nullptr;
    /** Audio thread only: next position, 0..2047. */
    int32_t writeIndex = 0;
    /** Audio thread only: valid samples, at most 2048. */
    int32_t count = 0;
};
} // namespace nodewharf
