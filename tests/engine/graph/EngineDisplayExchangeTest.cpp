/*
 * Drives the display data shared by the engine and its readers, first on one thread and then with
 * two threads racing. Frames and value reports are written between a begin and an end call, and a
 * reader learns from a returned bool whether its copy is whole. The visible module table runs the
 * other way, from the canvas to the engine, and is handed over once for each publication. The
 * racing tests write one number into many fields, so a copy that mixes two writes shows as a
 * mismatch.
 */
#include "engine/graph/EngineDisplayExchange.h"
#include "engine/graph/SequenceCounter.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace nodewharf;

namespace
{
using VisibleTable = std::array<VisibleModule, EngineDisplayExchange::slotCount>;
using ReportTable = std::array<ValueReport, EngineDisplayExchange::slotCount>;

// Stress runs end once the reader has this many whole copies, or after a bounded number of writes.
constexpr int wantedCopies = 300;
// The stress writers store the write number in floats as well as in integers. A float holds whole
// numbers exactly up to 16777216, so with at most 2000000 writes the readers can compare for
// equality.
constexpr int maximumWrites = 2000000;

// The engine writes once per block, with a block's rendering between writes. A writer that only yields can
// starve the reader on a loaded machine, so it also rests now and then, as a renderer does.
void restBetweenBlocks (int write)
{
    if (write % 64 == 0)
        std::this_thread::sleep_for (std::chrono::microseconds (50));
    else
        std::this_thread::yield();
}

juce::AudioBuffer<float> constantBlock (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, samples);
    return buffer;
}
} // namespace

TEST (EngineDisplayExchange, FrameReaderGetsNothingWhileAFrameIsWritten)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    int copies = 0;
    const auto copy = [&] { ++copies; };

    exchange->beginFrameWrite();
    // The callback must not run at all here: the open write is noticed before anything is copied,
    // so a reader that keeps its last frame in the same destination still has it whole.
    EXPECT_FALSE (readSequenced (exchange->frameSequence, copy));
    EXPECT_EQ (copies, 0) << "the previous copy stays untouched";

    exchange->endFrameWrite();
    EXPECT_TRUE (readSequenced (exchange->frameSequence, copy));
    EXPECT_EQ (copies, 1);
}

TEST (EngineDisplayExchange, ValueReports)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    exchange->beginValueReportWrite();
    // The fields in order are module id, pattern id, pattern version and values. Entry 1 has
    // module id 0, which marks it as empty, yet it carries pattern 6 and value 1.0, which a reader
    // must not pass on.
    exchange->valueReports[0] = { 10, 5, 2, { 0.25f } };
    exchange->valueReports[1] = { 0, 6, 3, { 1.0f } };
    exchange->valueReports[2] = { 11, 7, 4, { 0.5f } };

    auto destination = std::make_unique<ReportTable>();
    (*destination)[5].moduleId = 77;
    EXPECT_FALSE (exchange->readValueReports (*destination)) << "during a write both tries fail";
    EXPECT_EQ ((*destination)[5].moduleId, 77) << "and nothing is copied";

    exchange->endValueReportWrite();
    ASSERT_TRUE (exchange->readValueReports (*destination));
    EXPECT_EQ ((*destination)[0].moduleId, 10);
    EXPECT_EQ ((*destination)[0].values[0], 0.25f);
    EXPECT_EQ ((*destination)[1].patternId, 0u) << "an empty entry reads as zero";
    EXPECT_EQ ((*destination)[1].values[0], 0.0f);
    EXPECT_EQ ((*destination)[2].patternVersion, 4u);
    EXPECT_EQ ((*destination)[5].moduleId, 0);
}

TEST (EngineDisplayExchange, VisibleModulesAreCopiedOncePerPublication)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    VisibleTable published {}, engineCopy {};
    // The reader owns lastSequence and passes it in on each call. It is updated when a publication
    // is copied, which is how the next call can tell that nothing new has come.
    int32_t lastSequence = 0;
    EXPECT_FALSE (exchange->copyVisibleModules (engineCopy, lastSequence)) << "nothing published yet";

    published[0] = { 4, 1, 0x8000000000000001ull };
    exchange->writeVisibleModules (published);
    ASSERT_TRUE (exchange->copyVisibleModules (engineCopy, lastSequence));
    EXPECT_EQ (engineCopy, published);
    EXPECT_FALSE (exchange->copyVisibleModules (engineCopy, lastSequence)) << "the same publication again";

    // This write changes no entry. The copy after endSequenceWrite still succeeds, because a
    // publication is recognised by its sequence and not by its contents.
    beginSequenceWrite (exchange->visibleSequence);
    EXPECT_FALSE (exchange->copyVisibleModules (engineCopy, lastSequence)) << "a write in progress";
    endSequenceWrite (exchange->visibleSequence);
    EXPECT_TRUE (exchange->copyVisibleModules (engineCopy, lastSequence));
}

TEST (EngineDisplayExchange, TransitionWord)
{
    struct Case
    {
        const char* what;
        uint64_t identity;
        int first, second;
        float progress;
        uint64_t word;
    };
    // Bits 0 to 15 hold the progress, 16 to 22 the first index plus 1, 23 to 28 the second index,
    // and the identity starts at bit 29. Adding 1 lets a first index of -1 become 0, so slot 62 is
    // stored as 63, while the second slot 63 is stored as it is. Progress 0 to 1 maps to 1 to
    // 65535, with half way at 1 + 32767 = 32768, so a published word differs from the 0 that
    // clearTransition leaves.
    const Case cases[] = {
        { "finished morph", 0, 0, 0, 1.0f, 0x10000 | 65535 },
        { "just started", 0, 0, 0, 0.0f, 0x10000 | 1 },
        { "half way, rounded down", 0, 0, 0, 0.5f, 0x10000 | 32768 },
        { "from no snapshot", 0, -1, 0, 1.0f, 65535 },
        { "from slot 62 to slot 63", 0, 62, 63, 0.0f, (63ull << 16) | (63ull << 23) | 1 },
        { "identity above the indexes", 5, -1, 0, 0.0f, (5ull << 29) | 1 },
        { "progress past 1 stays in its field", 0, -1, 0, 1.25f, 65535 },
        { "NaN progress", 0, -1, 0, std::numeric_limits<float>::quiet_NaN(), 1 },
    };

    auto exchange = std::make_unique<EngineDisplayExchange>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        exchange->publishTransition (c.identity, c.first, c.second, c.progress);
        EXPECT_EQ (exchange->transitionWord.load(), c.word);
    }

    exchange->clearTransition();
    EXPECT_EQ (exchange->transitionWord.load(), 0u);
}

TEST (EngineDisplayExchange, OutputMetersFollowTheBlockLevels)
{
    const double rate = 48000.0;
    const double dt = 480.0 / rate;
    auto exchange = std::make_unique<EngineDisplayExchange>();
    exchange->metersEnabled = true;

    auto loud = constantBlock (2, 480, 0.5f);
    exchange->updateOutputMeters (loud, rate);
    EXPECT_TRUE (exchange->metersActive.load());
    // The smoothing runs on the mean square, and the root is taken afterwards. One block lasts 480
    // / 48000 = 0.01 s, so from 0 towards 0.25 it covers 1 - exp (-0.01 / 0.018), about 0.426, of
    // the way: 0.1066, whose root is about 0.326. The peak has no attack and jumps to 0.5.
    EXPECT_NEAR (exchange->rms[0].load(), std::sqrt (0.25 * (1.0 - std::exp (-dt / 0.018))), 1e-6)
        << "a rising level uses the 18 ms attack";
    EXPECT_FLOAT_EQ (exchange->peak[1].load(), 0.5f);

    // Starting both meters at 1 makes the value after one silent block the decay factor itself.
    // The RMS decays in its squared form, so the root of exp (-0.1), about 0.951, is expected; the
    // peak decays directly, to about 0.946.
    exchange->rms[0] = 1.0f;
    exchange->peak[0] = 1.0f;
    auto silent = constantBlock (2, 480, 0.3f);
    silent.clear();
    exchange->updateOutputMeters (silent, rate);
    EXPECT_NEAR (exchange->rms[0].load(), std::sqrt (std::exp (-dt / 0.1)), 1e-6) << "100 ms release";
    EXPECT_NEAR (exchange->peak[0].load(), std::exp (-dt / 0.18), 1e-6) << "180 ms peak fall";

    exchange->metersEnabled = false;
    exchange->updateOutputMeters (loud, rate);
    EXPECT_FALSE (exchange->metersActive.load());
    EXPECT_EQ (exchange->rms[0].load(), 0.0f) << "meters switched off are zeroed once";
    EXPECT_EQ (exchange->peak[1].load(), 0.0f);
}

TEST (EngineDisplayExchange, OutputMeterEdges)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    exchange->metersEnabled = true;

    auto mono = constantBlock (1, 64, -0.25f);
    exchange->updateOutputMeters (mono, 44100.0);
    EXPECT_FLOAT_EQ (exchange->peak[1].load(), 0.25f) << "a mono output feeds both meters";

    auto hot = constantBlock (2, 64, 9.0f);
    exchange->updateOutputMeters (hot, 44100.0);
    EXPECT_FLOAT_EQ (exchange->peak[0].load(), 4.0f) << "levels are limited to 4";

    // A block length divided by these rates gives infinity, a negative time or NaN. Each update
    // starts from the value before it, so one non-finite result would stay in the meters.
    for (const auto rate : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE (rate);
        exchange->updateOutputMeters (hot, rate);
        EXPECT_TRUE (std::isfinite (exchange->rms[0].load()));
        EXPECT_TRUE (std::isfinite (exchange->peak[0].load()));
    }

    // The updates above left the meters active. Resetting clears that flag first, so the check
    // after the empty block shows that zero samples do not set it again.
    exchange->resetOutputMeters();
    juce::AudioBuffer<float> empty (2, 0);
    exchange->updateOutputMeters (empty, 44100.0);
    EXPECT_FALSE (exchange->metersActive.load()) << "an empty block changes nothing";
}

TEST (EngineDisplayExchange, ModWheelChangesAreCounted)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    // The first 0.5 counts as a change, the repeated one does not, and the return to 0 is the
    // second change. The counter thus reveals a movement even when the wheel is back where it
    // started.
    exchange->storeModWheel (0.5f);
    exchange->storeModWheel (0.5f);
    exchange->storeModWheel (0.0f);
    EXPECT_EQ (exchange->modWheel.load(), 0.0f);
    EXPECT_EQ (exchange->modWheelChanges.load(), 2);
}

TEST (EngineDisplayExchange, CompensationStatusIsCopiedWhole)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    CompensationStatus status;
    status.latency = 512;
    status.state = 2;
    status.feedbackModuleIds[0] = 7;
    status.feedbackModuleIds[127] = 9;
    exchange->storeCompensationStatus (status);

    const auto copy = exchange->copyCompensationStatus();
    EXPECT_EQ (copy.latency, 512);
    EXPECT_EQ (copy.state, 2);
    EXPECT_EQ (copy.feedbackModuleIds[0], 7);
    EXPECT_EQ (copy.feedbackModuleIds[127], 9);
}

TEST (EngineDisplayExchange, FrameReaderNeverSeesATornSlot)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    // The reader raises copies, which ends the renderer's loop, and the renderer sets writerDone,
    // which ends the reader's loop. If the reader falls short, the write limit still lets both
    // threads finish, and the check of copies at the end then fails.
    std::atomic<bool> writerDone { false };
    std::atomic<int> copies { 0 };

    // Each frame writes its number into fields spread over the slot; a copy that mixes frames shows. The
    // renderer yields between frames, as it renders between them, until the reader has enough copies.
    std::thread renderer (
        [&]
        {
            for (int f = 1; f <= maximumWrites && copies < wantedCopies; ++f)
            {
                exchange->beginFrameWrite();
                auto& slot = exchange->slots[3];
                slot.moduleId = f;
                slot.instanceToken = uint64_t (f);
                std::fill (std::begin (slot.traces), std::end (slot.traces), float (f));
                slot.busRms[17] = float (f);
                exchange->sampleRate = double (f);
                exchange->endFrameWrite();
                restBetweenBlocks (f);
            }
            writerDone = true;
        });

    auto copy = std::make_unique<DisplaySlot>();
    int bad = 0;
    while (! writerDone)
    {
        double rate = 0.0;
        const auto whole = readSequenced (exchange->frameSequence,
                                          [&]
                                          {
                                              const auto& slot = exchange->slots[3];
                                              copy->moduleId = slot.moduleId;
                                              copy->instanceToken = slot.instanceToken;
                                              std::copy (std::begin (slot.traces), std::end (slot.traces),
                                                         std::begin (copy->traces));
                                              copy->busRms[17] = slot.busRms[17];
                                              rate = exchange->sampleRate;
                                          });
        // A rejected copy may hold fields of two frames and is not examined. Module id 0 means
        // that the read succeeded before the first frame, since frames are numbered from 1.
        if (! whole || copy->moduleId == 0)
            continue;

        ++copies;
        const auto f = float (copy->moduleId);
        bad += copy->instanceToken != uint64_t (copy->moduleId) || copy->busRms[17] != f;
        bad += rate != double (f);
        for (auto v : copy->traces)
            bad += v != f;
    }
    renderer.join();

    EXPECT_EQ (bad, 0);
    EXPECT_GE (copies.load(), wantedCopies);
}

TEST (EngineDisplayExchange, RendererNeverSeesATornVisibleModuleTable)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    constexpr int publications = 20000;
    std::atomic<bool> canvasDone { false };

    std::thread canvas (
        [&]
        {
            auto table = std::make_unique<VisibleTable>();
            for (int p = 1; p <= publications; ++p)
            {
                for (auto& entry : *table)
                    entry = { p, p, uint64_t (p) };
                exchange->writeVisibleModules (*table);
            }
            canvasDone = true;
        });

    auto engineCopy = std::make_unique<VisibleTable>();
    int32_t lastSequence = 0;
    int bad = 0, last = 0;
    for (bool finished = false; ! finished;)
    {
        // The flag is read before the copy. If it was already set, the last publication was
        // complete before this attempt, so the loop takes it now or has it already. Reading the
        // flag after the copy could end the loop with a publication still waiting.
        finished = canvasDone;
        if (! exchange->copyVisibleModules (*engineCopy, lastSequence))
            continue;

        const auto p = (*engineCopy)[0].moduleId;
        // A successful copy must bring a newer publication than the one before. Numbers may be
        // skipped, as the canvas does not wait for the reader, but an equal or smaller one counts
        // as bad.
        bad += p <= last;
        last = p;
        for (const auto& entry : *engineCopy)
            bad += ! (entry == VisibleModule { p, p, uint64_t (p) });
    }
    canvas.join();

    EXPECT_EQ (bad, 0);
    EXPECT_EQ (last, publications) << "the last publication arrives";
}

TEST (EngineDisplayExchange, ProcessorNeverSeesTornValueReports)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    std::atomic<bool> rendererDone { false };
    std::atomic<int> copies { 0 };

    std::thread renderer (
        [&]
        {
            for (int w = 1; w <= maximumWrites && copies < wantedCopies; ++w)
            {
                exchange->beginValueReportWrite();
                // Every entry gets the same w within one write, so the reader can take entry 0 as
                // the reference for the whole table.
                for (int i = 0; i < EngineDisplayExchange::slotCount; ++i)
                {
                    auto& report = exchange->valueReports[i];
                    report.moduleId = w;
                    report.patternVersion = uint64_t (w);
                    std::fill (std::begin (report.values), std::end (report.values), float (w));
                }
                exchange->endValueReportWrite();
                restBetweenBlocks (w);
            }
            rendererDone = true;
        });

    auto reports = std::make_unique<ReportTable>();
    int bad = 0;
    while (! rendererDone)
    {
        if (! exchange->readValueReports (*reports) || (*reports)[0].moduleId == 0)
            continue;

        ++copies;
        const auto w = (*reports)[0].moduleId;
        for (const auto& report : *reports)
        {
            bad += report.moduleId != w || report.patternVersion != uint64_t (w);
            for (auto v : report.values)
                bad += v != float (w);
        }
    }
    renderer.join();

    EXPECT_EQ (bad, 0);
    EXPECT_GE (copies.load(), wantedCopies);
}

TEST (EngineDisplayExchange, AudioThreadOperationsAllocateNothing)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    exchange->metersEnabled = true;
    // A table of empty entries still counts as a publication, so the copy below has something to
    // take and its copying path is run.
    exchange->writeVisibleModules ({});
    auto block = constantBlock (2, 512, 0.1f);
    auto engineCopy = std::make_unique<VisibleTable>();
    int32_t lastSequence = 0;

    test::AllocationCounter allocations;
    EXPECT_TRUE (exchange->copyVisibleModules (*engineCopy, lastSequence));
    exchange->beginFrameWrite();
    exchange->slots[0].moduleId = 1;
    exchange->endFrameWrite();
    exchange->beginValueReportWrite();
    exchange->endValueReportWrite();
    exchange->publishTransition (1, 0, 1, 0.5f);
    exchange->clearTransition();
    exchange->storeModWheel (0.3f);
    exchange->updateOutputMeters (block, 96000.0);
    exchange->resetOutputMeters();
    EXPECT_EQ (allocations.count(), 0u);
}
