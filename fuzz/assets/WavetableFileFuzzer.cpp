#include "ReaderFeeds.h"

#include <cstdlib>

// Fuzzes the reader of WAV and WT wavetable files.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! nodewharf::test::feedWavetableFile (data, size))
        std::abort();
    return 0;
}
