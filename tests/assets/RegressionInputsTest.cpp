#include "ReaderFeeds.h"
#include "RegressionReplay.h"

using namespace nodewharf;

// Inputs that once crashed, hung or broke a reader's promises, kept one folder per reader. Each must now
// give a clean result; the fuzz targets (scripts/run-fuzzers.sh) add to them. The patch and state reader's
// inputs need an edition: EditionRegressionInputsTest replays them.
TEST (RegressionInputs, EveryKeptInputReadsCleanly)
{
    const auto replayed = test::replayKeptInputs ({
        { "wavetable-file", test::feedWavetableFile },
        { "wavetable-xml", test::feedWavetableXml },
        { "tuning", test::feedTuning },
        { "sample-file", test::feedSampleFile },
        { "midi-file", test::feedMidiFile },
        { "settings-file", test::feedSettingsFile },
    });
    EXPECT_GT (replayed, 0);
}
