#include "ReaderFeeds.h"

#include <cstdlib>

// Fuzzes the reader of sample files through the audio formats.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! nodewharf::test::feedSampleFile (data, size))
        std::abort();
    return 0;
}
