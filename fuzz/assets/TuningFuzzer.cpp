#include "ReaderFeeds.h"

#include <cstdlib>

// Fuzzes the reader of Scala scales and keyboard mappings.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! nodewharf::test::feedTuning (data, size))
        std::abort();
    return 0;
}
