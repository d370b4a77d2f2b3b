#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace torvel
{
/** Any thread. A buffered stream into an open file descriptor that keeps the errno of the first write that
    failed (a full disk's ENOSPC, a file too large's EFBIG) in `failure`, and writes nothing after it. What it
    holds goes out at `flush` and when it is destroyed; the descriptor stays open. */
class DescriptorStream final : public juce::OutputStream
{
public:
    DescriptorStream (int fileDescriptor, int& failure);
    ~DescriptorStream() override;

    void flush() override;
    bool setPosition (juce::int64 position) override;
    juce::int64 getPosition() override;
    bool write (const void* data, size_t size) override;

private:
    void writeOut (const char* data, size_t size);

    const int descriptor;
    int& failedWith;
    std::array<char, 65536> buffer;
    size_t used = 0;

    JUCE_DECLARE_NON_COPYABLE (DescriptorStream)
};
} // namespace torvel
