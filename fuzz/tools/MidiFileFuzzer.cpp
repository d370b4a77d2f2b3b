#include "ReaderFeeds.h"

#include <cstdlib>

// Fuzzes the offline renderer's reader of MIDI files and its hand-out of events to blocks.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! nodewharf::test::feedMidiFile (data, size))
        std::abort();
    return 0;
}
