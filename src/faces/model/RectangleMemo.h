#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>

namespace nodewharf
{
/** The rectangles of a pure layout function under a dense key, each computed on its first ask and kept. A
    full repaint asks every control and socket rectangle of up to 128 modules, while the answers change only
    with the kind. Safe on any thread without a lock: an entry's four floats are published by its flag, and
    two threads that compute one entry at once store the same values. It starts empty in static storage,
    without any initialisation code, or value-initialised (`{}`); it never allocates. */
template <size_t Size>
class RectangleMemo
{
public:
    /** The kept rectangle of `key`, or `compute()` kept now; a key outside the memo is computed each time. */
    template <typename Compute>
    juce::Rectangle<float> get (size_t key, Compute&& compute)
    {
        if (key >= Size)
            return compute();

        auto& entry = entries[key];
        if (entry.ready.load (std::memory_order_acquire))
            return { entry.values[0].load (std::memory_order_relaxed),
                     entry.values[1].load (std::memory_order_relaxed),
                     entry.values[2].load (std::memory_order_relaxed),
                     entry.values[3].load (std::memory_order_relaxed) };

        const juce::Rectangle<float> r = compute();
        entry.values[0].store (r.getX(), std::memory_order_relaxed);
        entry.values[1].store (r.getY(), std::memory_order_relaxed);
        entry.values[2].store (r.getWidth(), std::memory_order_relaxed);
        entry.values[3].store (r.getHeight(), std::memory_order_relaxed);
        entry.ready.store (true, std::memory_order_release);
        return r;
    }

private:
    static_assert (std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

    struct Entry
    {
        std::array<std::atomic<float>, 4> values;
        std::atomic<bool> ready;
    };
    std::array<Entry, Size> entries;
};
} // namespace nodewharf
