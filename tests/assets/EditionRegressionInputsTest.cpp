#include "ReaderFeeds.h"
#include "RegressionReplay.h"

using namespace nodewharf;

// The kept inputs of the patch and processor-state reader, which is compiled once per edition.
TEST (EditionRegressionInputs, EveryKeptPatchAndStateReadsCleanly)
{
    EXPECT_GT (test::replayKeptInputs ({ { "patch-state", test::feedPatchState } }), 0);
}
