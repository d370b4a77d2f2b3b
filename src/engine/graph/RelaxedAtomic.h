#pragma once

#include <atomic>

namespace nodewharf
{
/** A value that one thread writes and another reads while it may change, as the fields behind a sequence
    counter are: every access is a relaxed atomic load or store, so a reader racing a writer gets some whole
    value instead of undefined behaviour, and the counter's fences decide whether the copy is kept. Reads
    and writes look like those of a plain value. Copying loads each field and stores it, so a struct of these
    copies field by field without a race. Lock-free for the types used (at most 8 bytes). */
template <typename T>
class RelaxedAtomic
{
public:
    static_assert (std::atomic<T>::is_always_lock_free, "sequence-guarded fields must be lock-free");

    RelaxedAtomic() noexcept = default;
    RelaxedAtomic (T initial) noexcept
        : value (initial)
    {
    }
    RelaxedAtomic (const RelaxedAtomic& other) noexcept
        : value (other.load())
    {
    }

    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept
    {
        store (other.load());
        return *this;
    }

    RelaxedAtomic& operator= (T newValue) noexcept
    {
        store (newValue);
        return *this;
    }

    operator T() const noexcept { return load(); }

    T load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (T newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }

private:
    std::atomic<T> value { T {} };
};
} // namespace nodewharf
