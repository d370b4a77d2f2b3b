/*
 * Checks how control events and triggers travel from posting calls to the audio thread. A post is
 * checked against the module's current token, which comes from a lookup function; an unknown
 * module or a different token drops it. Control events go to one mailbox per kind, where a newer
 * event replaces an unread one and a read empties the mailbox, while module triggers wait in order
 * in a fifo. The fixture feeds the lookup from a map, so a test decides which modules exist. Two
 * further tests race a writer against a reader.
 */
#include "engine/graph/EngineMailboxes.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <thread>

using namespace nodewharf;

namespace
{
constexpr int32_t player = 12;
constexpr uint64_t playerToken = 0x1200;

/** Mailboxes over a patch copy that holds only the records the test puts into `records`. */
struct MailboxesTest : ::testing::Test
{
    // The mutex, the map and the flag are declared ahead of mailboxes because its constructor
    // receives the mutex and a lambda that reads the other two. Members are built in declaration
    // order and destroyed in reverse, so these outlive it.
    std::mutex engineMutex;
    std::map<int32_t, uint64_t> records { { player, playerToken } };
    bool hasPatchCopy = true;
    EngineMailboxes mailboxes { engineMutex,
                                [this] (int32_t id) -> std::optional<uint64_t>
                                {
                                    const auto found = records.find (id);
                                    if (! hasPatchCopy || found == records.end())
                                        return std::nullopt;
                                    return found->second;
                                } };
};

uint32_t bitsOf (float x)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}
} // namespace

TEST_F (MailboxesTest, DeliversTheNewestEventOnce)
{
    mailboxes.postByteValue (player, true, std::nullopt);
    mailboxes.postByteValue (player, false, std::nullopt);

    // Play is sent as 1 and stop as 0, so the 0 here is the second post; the first was replaced
    // unread. An empty mailbox reads as a default ControlEvent, whose module id is 0.
    EXPECT_EQ (readMailbox (mailboxes.playMailbox), (ControlEvent { player, 0, playerToken }));
    EXPECT_EQ (readMailbox (mailboxes.playMailbox), ControlEvent {});
    EXPECT_EQ (readMailbox (mailboxes.resetMailbox), ControlEvent {}) << "each mailbox is its own channel";
}

TEST_F (MailboxesTest, PostsReachOnlyTheModuleRecordTheyAddress)
{
    struct Case
    {
        const char* what;
        int32_t moduleId;
        std::optional<uint64_t> token;
        bool patchCopy, delivered;
    };
    const Case cases[] = {
        { "matching token", player, playerToken, true, true },
        { "no token: the record's token is sent", player, std::nullopt, true, true },
        { "stale token of a replaced module", player, playerToken + 1, true, false },
        { "module not in the patch", 99, std::nullopt, true, false },
        { "no patch compiled yet", player, std::nullopt, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        hasPatchCopy = c.patchCopy;
        mailboxes.postReset (c.moduleId, c.token);
        const auto expected = c.delivered ? ControlEvent { player, 0, playerToken } : ControlEvent {};
        // Reading takes the event out, so each case starts with an empty mailbox and a dropped
        // post cannot be mistaken for the event of the case before.
        EXPECT_EQ (readMailbox (mailboxes.resetMailbox), expected);
    }
}

TEST_F (MailboxesTest, EachPostEncodesItsValue)
{
    struct Case
    {
        const char* what;
        std::function<void (EngineMailboxes&)> post;
        ControlMailbox EngineMailboxes::*mailbox;
        std::optional<uint32_t> value;
    };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // A seek is clamped to 0..1 and sent as the bits of the float. An excite sends the clamped
    // strength in thousandths times 8, plus the spring: 0.25 on spring 2 is 250 * 8 + 2 = 2002,
    // 7.0 on spring 5 is 1000 * 8 + 5 = 8005, and 0.0126 rounds to 13. Finite values out of range
    // are clamped, but NaN, an infinite seek or spring 6 drops the post.
    const Case cases[] = {
        { "play", [] (auto& m) { m.postByteValue (player, true, {}); }, &EngineMailboxes::playMailbox, 1u },
        { "stop", [] (auto& m) { m.postByteValue (player, false, {}); }, &EngineMailboxes::playMailbox, 0u },
        { "reset", [] (auto& m) { m.postReset (player, {}); }, &EngineMailboxes::resetMailbox, 0u },
        { "seek", [] (auto& m) { m.postUnitValue (player, 0.25f, {}); }, &EngineMailboxes::seekMailbox,
          bitsOf (0.25f) },
        { "seek past the end", [] (auto& m) { m.postUnitValue (player, 1.5f, {}); },
          &EngineMailboxes::seekMailbox, bitsOf (1.0f) },
        { "seek before the start", [] (auto& m) { m.postUnitValue (player, -3.0f, {}); },
          &EngineMailboxes::seekMailbox, bitsOf (0.0f) },
        { "seek to NaN", [=] (auto& m) { m.postUnitValue (player, nan, {}); }, &EngineMailboxes::seekMailbox,
          std::nullopt },
        { "seek to infinity", [=] (auto& m) { m.postUnitValue (player, inf, {}); },
          &EngineMailboxes::seekMailbox, std::nullopt },
        { "excite spring 2 at a quarter", [] (auto& m) { m.postCodedValue (player, 2, 0.25f, {}); },
          &EngineMailboxes::exciteMailbox, 2002u },
        { "excite spring 5 beyond full strength", [] (auto& m) { m.postCodedValue (player, 5, 7.0f, {}); },
          &EngineMailboxes::exciteMailbox, 8005u },
        { "excite strength rounds to the nearest thousandth",
          [] (auto& m) { m.postCodedValue (player, 0, 0.0126f, {}); }, &EngineMailboxes::exciteMailbox,
          13u * 8u },
        { "excite spring 6", [] (auto& m) { m.postCodedValue (player, 6, 0.25f, {}); },
          &EngineMailboxes::exciteMailbox, std::nullopt },
        { "excite with NaN", [=] (auto& m) { m.postCodedValue (player, 1, nan, {}); },
          &EngineMailboxes::exciteMailbox, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.post (mailboxes);
        const auto event = readMailbox (mailboxes.*c.mailbox);
        if (c.value)
            EXPECT_EQ (event, (ControlEvent { player, int32_t (*c.value), playerToken }));
        else
            EXPECT_EQ (event, ControlEvent {});
    }
}

TEST_F (MailboxesTest, ClearEmptiesEveryChannel)
{
    mailboxes.postByteValue (player, true, {});
    mailboxes.postUnitValue (player, 0.5f, {});
    mailboxes.postModuleTrigger (player, 7, {});
    mailboxes.clear();

    for (auto* mailbox : { &mailboxes.playMailbox, &mailboxes.resetMailbox, &mailboxes.seekMailbox,
                           &mailboxes.exciteMailbox })
        EXPECT_EQ (readMailbox (*mailbox), ControlEvent {});

    std::array<TriggerEntry, EngineMailboxes::triggerCapacity> triggers;
    EXPECT_EQ (mailboxes.readTriggers (triggers), 0);
}

TEST_F (MailboxesTest, TriggersQueueInOrderUntilTheFifoIsFull)
{
    // Module 7 is added to the lookup and module 8 is not. Of the four posts, the second has token
    // 0x701 against the recorded 0x700 and the third addresses module 8, so the first and the last
    // remain, in their order.
    records[7] = 0x700;
    mailboxes.postModuleTrigger (7, 255, std::nullopt);
    mailboxes.postModuleTrigger (7, 1, uint64_t (0x701));
    mailboxes.postModuleTrigger (8, 1, std::nullopt);
    mailboxes.postModuleTrigger (player, 3, playerToken);

    std::array<TriggerEntry, EngineMailboxes::triggerCapacity> triggers;
    ASSERT_EQ (mailboxes.readTriggers (triggers), 2) << "stale token and unknown module dropped";
    EXPECT_EQ (triggers[0], (TriggerEntry { 7, 255, 0x700 }));
    EXPECT_EQ (triggers[1], (TriggerEntry { player, 3, playerToken }));
    EXPECT_EQ (mailboxes.readTriggers (triggers), 0) << "read once";

    // All 40 posts come before a read. The fifo holds one fewer than triggerCapacity and refuses
    // newcomers once it is full, unlike a mailbox, which gives up the older event.
    for (int i = 0; i < 40; ++i)
        mailboxes.postModuleTrigger (player, uint8_t (i), {});
    ASSERT_EQ (mailboxes.readTriggers (triggers), EngineMailboxes::triggerCapacity - 1);
    EXPECT_EQ (triggers[30].value, 30) << "the first ones kept, the rest dropped";
}

TEST_F (MailboxesTest, AudioThreadReadsAllocateNothing)
{
    mailboxes.postByteValue (player, true, {});
    mailboxes.postModuleTrigger (player, 1, {});
    std::array<TriggerEntry, EngineMailboxes::triggerCapacity> triggers;

    test::AllocationCounter allocations;
    EXPECT_EQ (readMailbox (mailboxes.playMailbox).moduleId, player);
    EXPECT_EQ (readMailbox (mailboxes.seekMailbox).moduleId, 0);
    EXPECT_EQ (mailboxes.readTriggers (triggers), 1);
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (ControlMailbox, MatchesTheModuleByIdAndToken)
{
    // A record type needs only these two member names to be matched, so a local struct is enough.
    // Both the id and the token must agree.
    struct Record
    {
        int32_t moduleId;
        uint64_t instanceToken;
    };
    const ControlEvent event { 4, 1, 40 };
    EXPECT_TRUE (matchesModule (event, Record { 4, 40 }));
    EXPECT_FALSE (matchesModule (event, Record { 4, 41 }));
    EXPECT_FALSE (matchesModule (event, Record { 5, 40 }));
}

TEST (ControlMailbox, ReaderNeverSeesATornEvent)
{
    ControlMailbox mailbox;
    constexpr int32_t writes = 200000;
    std::atomic<bool> writerDone { false };

    std::thread writer (
        [&]
        {
            for (int32_t i = 1; i <= writes; ++i)
                writeMailbox (mailbox, i, uint32_t (i) * 3, uint64_t (i) * 7);
            writerDone = true;
        });

    int32_t lastSeen = 0, torn = 0, backwards = 0;
    for (;;)
    {
        // The flag is read before the mailbox. An empty read after the writer has finished means
        // that no event is left, while an earlier one may only mean that the reader was faster. In
        // the other order, an event written between the two steps could be left behind.
        const bool finished = writerDone;
        const auto event = readMailbox (mailbox);
        if (event.moduleId != 0)
        {
            torn += event.value != event.moduleId * 3 || event.instanceToken != uint64_t (event.moduleId) * 7;
            backwards += event.moduleId <= lastSeen;
            lastSeen = event.moduleId;
        }
        if (lastSeen == writes || (finished && event.moduleId == 0))
            break;
    }
    writer.join();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (backwards, 0) << "each event once, newest first";
    EXPECT_EQ (lastSeen, writes) << "the last write is delivered";
}

TEST (EngineMailboxesFifo, ConsumerNeverSeesATornOrReorderedTrigger)
{
    std::mutex engineMutex;
    const auto tokenOf = [] (int32_t id) { return std::optional<uint64_t> (uint64_t (id) * 7); };
    EngineMailboxes mailboxes { engineMutex, tokenOf };
    constexpr int32_t posts = 20000;
    std::atomic<bool> producerDone { false };

    std::thread producer (
        [&]
        {
            for (int32_t id = 1; id <= posts; ++id)
                mailboxes.postModuleTrigger (id, uint8_t (id), std::nullopt);
            producerDone = true;
        });

    std::array<TriggerEntry, EngineMailboxes::triggerCapacity> triggers;
    int32_t lastId = 0, bad = 0, received = 0;
    for (bool finished = false; ! finished;)
    {
        // Reading the flag first gives one more drain after the last post. One is enough, because
        // the array is as large as the fifo's capacity.
        finished = producerDone;
        const auto count = mailboxes.readTriggers (triggers);
        for (int i = 0; i < count; ++i)
        {
            const auto& t = triggers[size_t (i)];
            // Posts made while the fifo is full are dropped, so ids must rise but need not follow
            // one another. The value is the low byte of the id: id 300 carries 44.
            bad += t.moduleId <= lastId || t.value != (t.moduleId & 0xFF)
                   || t.instanceToken != uint64_t (t.moduleId) * 7;
            lastId = t.moduleId;
        }
        received += count;
    }
    producer.join();

    EXPECT_EQ (bad, 0);
    EXPECT_GT (received, 0);
}
