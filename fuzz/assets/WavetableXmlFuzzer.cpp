#include "ReaderFeeds.h"

#include <cstdlib>

// Fuzzes the reader of wavetables embedded in patch XML.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! nodewharf::test::feedWavetableXml (data, size))
        std::abort();
    return 0;
}
