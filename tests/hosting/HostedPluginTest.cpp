/*
 * Takes hosted plug-ins through loading, state restore and capture, parameter edits, audio blocks,
 * latency and deletion, with test instances that record what reaches them. A runtime acquires the
 * plug-in and requests a load, the message loop publishes the instance, and the last release takes
 * it away. The tests themselves run on the message thread, so posted work stands still until they
 * pump messages. Helper threads stand in for the audio thread or for other callers, and one of
 * them can keep an instance's callback lock taken. After each fixture test the lab must have seen
 * no deletion off the message thread.
 */
#include "document/ModuleRecord.h"
#include "hosting/HostedPlugin.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
const juce::String loadedStatus ("VST3 | Nodewharf Tests");

juce::String encoded (const char* text)
{
    // JUCE's text form is the byte count, a dot and then six bits to a character, so "abc" becomes
    // "3." and four characters. strlen leaves the terminating zero out of the state.
    return juce::MemoryBlock (text, std::strlen (text)).toBase64Encoding();
}

/** Holds an instance's callback lock on a thread of its own while it lives, as the message thread does
    while it applies deferred edits or reads a VST2 state. */
class BusyInstance
{
public:
    explicit BusyInstance (juce::AudioPluginInstance& instance)
        : holder (
            [this, &instance]
            {
                // The lock is re-entrant, so taking it on the test's own thread would not keep
                // that thread's processBlock out; it needs another holder.
                const juce::ScopedLock lock (instance.getCallbackLock());
                locked.set_value();
                released.get_future().wait();
            })
    {
        // Waits until the lock is really held, so that whatever the test calls next finds it
        // taken.
        locked.get_future().wait();
    }

    ~BusyInstance()
    {
        // The signal has to come before the join, because the thread ends only once it has been
        // released.
        released.set_value();
        holder.join();
    }

private:
    // Declared before the thread, which uses both promises as soon as it starts.
    std::promise<void> locked, released;
    std::thread holder;
};

/** Runs `call` on a thread of its own and waits for it. */
template <typename Call>
void onAnotherThread (Call&& call)
{
    // The join keeps the caller's captured references valid. It also blocks the message thread, so
    // nothing posted to it can run before the call has returned.
    std::thread (std::forward<Call> (call)).join();
}

class HostedPluginTest : public ::testing::Test
{
protected:
    /** A loaded plug-in of `spec` listed under `identifier`. */
    std::shared_ptr<HostedPlugin> loaded (const juce::String& identifier, TestPluginSpec spec = {},
                                          const juce::String& stateText = {},
                                          std::map<juce::String, float> values = {})
    {
        // The plug-in comes back with one runtime hold taken by the load: one release unloads it,
        // unless the test acquired it again.
        auto plugin = std::make_shared<HostedPlugin> (plugins.list (identifier, std::move (spec)), stateText,
                                                      std::move (values));
        EXPECT_TRUE (loadForRuntime (*plugin)) << plugin->getStatusText();
        return plugin;
    }

    // Refers to the instance made last. A test with several plug-ins takes its reference right
    // after each load, before the next one moves the meaning on.
    TestPluginInstance& instance() { return *plugins.lab().latest(); }

    /** Two channels of `value` on the left and `value` + 0.5 on the right, `samples` long. */
    static juce::AudioBuffer<float> signal (float value, int samples = 64, int channels = 2)
    {
        // Each further channel lies 0.5 higher: four channels from 0.1 hold 0.1, 0.6, 1.1 and 1.6,
        // so a mix or a swapped channel shows in the value.
        juce::AudioBuffer<float> io (channels, samples);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (io.getWritePointer (c), value + 0.5f * (float) c, samples);
        return io;
    }

    void TearDown() override { EXPECT_EQ (plugins.lab().deletedOffMessageThread(), 0); }

    TestPluginScope plugins;
    juce::MidiBuffer midi;
};
} // namespace

TEST_F (HostedPluginTest, TheStatusFollowsTheLoad)
{
    const auto plugin = std::make_shared<HostedPlugin> (plugins.list ("effect"));
    EXPECT_EQ (plugin->getStatusText(), "Waiting to load...");
    plugin->acquireForRuntime();
    plugin->requestPluginLoad (48000.0, false);
    // The request has only posted the load; no message has been pumped yet, so the instance cannot
    // be there.
    EXPECT_EQ (plugin->getStatusText(), "Loading plugin...");
    EXPECT_FALSE (plugin->isInstancePublished()) << "loading waits for the message thread";

    pumpMessagesUntil ([&] { return plugin->isInstancePublished(); });
    EXPECT_EQ (plugin->getStatusText(), loadedStatus);
    EXPECT_EQ (instance().preparedRate.load(), 48000.0);

    plugin->releaseFromRuntime();
    EXPECT_FALSE (plugin->isInstancePublished());
    EXPECT_EQ (plugin->getStatusText(), "Waiting to load...");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return plugins.lab().instances().empty(); }))
        << "released on the message thread, and gone once the message loop moved on";
}

TEST_F (HostedPluginTest, ALoadThatFailsSaysWhyAndKeepsTheRecord)
{
    struct FailCase
    {
        const char* what;
        bool listed;
        TestPluginSpec spec;
        const char* status;
    };
    TestPluginSpec unknown, broken, silent, wide;
    unknown.uniqueId = 9999;
    broken.creationError = "The file is damaged";
    silent.mainOutputs = 0;
    // One more than the 128 channels that are accepted.
    wide.mainInputs = 129;
    const FailCase cases[] = {
        { "not in the library", false, unknown,
          "The plugin is not in the plugin library. Scan for it to load it." },
        { "the format's own error", true, broken, "The file is damaged" },
        { "no output bus", true, silent, "The plugin has no audio output bus." },
        { "too many channels", true, wide, "This plugin exposes more than 128 audio channels." },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto identifier = "failing" + juce::String (n++);
        const auto description =
            c.listed ? plugins.list (identifier, c.spec) : plugins.unlisted (identifier, c.spec);
        // State and values are given at construction, so the checks below can tell that a failed
        // load neither clears nor replaces them.
        const auto plugin = std::make_shared<HostedPlugin> (
            description, encoded ("kept"), std::map<juce::String, float> { { "gain", 0.5f } });
        EXPECT_FALSE (loadForRuntime (*plugin));
        EXPECT_EQ (plugin->getStatusText(), c.status);
        EXPECT_EQ (plugin->getSavedState().stateText, encoded ("kept"));
        EXPECT_EQ (plugin->getSavedState().parameterValues.at ("gain"), 0.5f);
        // Passes at once where the load failed before an instance existed.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return plugins.lab().instances().empty(); }))
            << "a refused instance is deleted";
    }
}

TEST_F (HostedPluginTest, TheListedEntryIsLoadedFromItsOwnFile)
{
    // A patch from elsewhere names another file for the same plug-in: the library's file is the one loaded.
    auto listed = plugins.list ("/usr/lib/vst3/Real.vst3");
    auto named = listed;
    // Only the path differs, so the library's entry has to be found by the rest of the
    // description.
    named.fileOrIdentifier = "/tmp/Planted.vst3";
    const auto plugin = std::make_shared<HostedPlugin> (named);
    ASSERT_TRUE (loadForRuntime (*plugin));
    EXPECT_EQ (instance().spec.uniqueId, listed.uniqueId);
    EXPECT_EQ (plugin->getDescription().fileOrIdentifier, "/tmp/Planted.vst3") << "the record stays as read";

    // With another format no entry matches, although the path and the id are those of a listed
    // plug-in.
    auto otherFormat = listed;
    otherFormat.pluginFormatName = "VST";
    const auto refused = std::make_shared<HostedPlugin> (otherFormat);
    EXPECT_FALSE (loadForRuntime (*refused));
}

TEST_F (HostedPluginTest, TheSavedStateAndValuesReachTheInstanceAndComeBackCaptured)
{
    TestPluginSpec spec;
    spec.parameters = { { "gain", "Gain" }, { "mix", "Mix" } };
    // Only "mix" has a saved value; "gain" has to keep the 0 it was created with.
    const auto plugin = loaded ("effect", spec, encoded ("restored"), { { "mix", 0.75f } });
    EXPECT_EQ (instance().restoredState.toString(), "restored");
    EXPECT_EQ (instance().parameterValue (1), 0.75f);
    EXPECT_EQ (instance().parameterValue (0), 0.0f);

    // Changes the instance behind the plug-in's back, so only a fresh reading can return this
    // text.
    instance().state = juce::MemoryBlock ("changed", 7);
    const auto saved = plugin->getSavedState();
    EXPECT_EQ (saved.stateText, encoded ("changed")) << "captured afresh on the message thread";
    EXPECT_TRUE (saved.parameterValues.empty()) << "a capture holds the values";

    const auto copy = plugin->cloneForDocument();
    EXPECT_NE (copy, plugin);
    EXPECT_FALSE (copy->isInstancePublished());
    // The copy has no instance to ask, so this state comes from what the cloning handed over.
    EXPECT_EQ (copy->getSavedState().stateText, encoded ("changed"));
    EXPECT_TRUE (copy->getDescription().isDuplicateOf (plugin->getDescription()));
}

TEST_F (HostedPluginTest, AMalformedStateIsRefusedBeforeThePluginSeesIt)
{
    const auto valid = encoded ("abc");
    // A valid text for three bytes has exactly four characters after the dot. The cases are one
    // character too many, one too few, a foreign character inside, a count that is not a plain
    // number, no count, and a huge count with four characters behind it.
    const juce::String refused[] = {
        valid + "A", valid.dropLastCharacters (1),
        "3.AB=C",    "x3.ABCD",
        ".ABCD",     "268435456." + valid.fromFirstOccurrenceOf (".", false, false),
    };
    int n = 0;
    for (const auto& text : refused)
    {
        SCOPED_TRACE (text);
        const auto plugin =
            std::make_shared<HostedPlugin> (plugins.list ("effect" + juce::String (n++)), text);
        EXPECT_FALSE (loadForRuntime (*plugin));
        EXPECT_EQ (plugin->getStatusText(), "The saved plugin state is invalid.");
        EXPECT_EQ (plugin->getSavedState().stateText, text) << "kept for a later attempt";
        // `n` was already raised when the plug-in was listed, so it equals the rounds so far, with
        // one creation for each.
        EXPECT_EQ (plugins.lab().createdCount(), n) << "the instance was made";
        EXPECT_TRUE (pumpMessagesUntil ([&] { return plugins.lab().instances().empty(); }))
            << "and dropped unrestored";
    }
}

TEST_F (HostedPluginTest, TwoRuntimesShareOneInstancePreparedAgainOnlyWhenAsked)
{
    const auto plugin = loaded ("effect");
    // The second hold; `loaded` took the first. The same rate without force then neither creates
    // nor prepares anything.
    plugin->acquireForRuntime();
    plugin->requestPluginLoad (48000.0, false);
    EXPECT_EQ (plugins.lab().createdCount(), 1);
    EXPECT_EQ (instance().prepareCount.load(), 1);

    struct Request
    {
        double rate;
        bool force;
        int prepares;
    };
    // `prepares` is a running total. The known rate leaves it at 1, force raises it to 2, and a
    // new rate raises it to 3 without force. With the instance already published each request
    // takes effect before it returns.
    for (const auto& r :
         { Request { 48000.0, false, 1 }, Request { 48000.0, true, 2 }, Request { 96000.0, false, 3 } })
    {
        plugin->requestPluginLoad (r.rate, r.force);
        EXPECT_EQ (instance().prepareCount.load(), r.prepares);
        EXPECT_EQ (instance().preparedRate.load(), r.rate);
        EXPECT_TRUE (plugin->isInstancePublished());
    }

    plugin->releaseFromRuntime();
    EXPECT_TRUE (plugin->isInstancePublished()) << "the other runtime still plays it";
    plugin->releaseFromRuntime();
    EXPECT_FALSE (plugin->isInstancePublished());
    EXPECT_EQ (plugins.lab().createdCount(), 1);
}

TEST_F (HostedPluginTest, ARequestDuringALoadOnlyChangesTheRate)
{
    const auto plugin = std::make_shared<HostedPlugin> (plugins.list ("effect"));
    plugin->acquireForRuntime();
    plugin->requestPluginLoad (44100.0, false);
    // Arrives before any message was pumped, so the load is still pending. It replaces the rate
    // but starts no second load, and its force flag adds no second preparation.
    plugin->requestPluginLoad (96000.0, true);
    pumpMessagesUntil ([&] { return plugin->isInstancePublished(); });
    EXPECT_EQ (plugins.lab().createdCount(), 1);
    EXPECT_EQ (instance().preparedRate.load(), 96000.0);
    EXPECT_EQ (instance().prepareCount.load(), 1);
}

TEST_F (HostedPluginTest, TheLastReleaseFromAnotherThreadCapturesOnTheMessageThread)
{
    // Both formats are run because their states follow different thread rules: a VST2 state may be
    // read on any thread, a VST3 state only on the message thread.
    for (const auto* format : { "VST3", "VST" })
    {
        SCOPED_TRACE (format);
        TestPluginSpec spec;
        spec.formatName = format;
        const auto plugin = loaded ("released " + juce::String (format), spec);
        instance().state = juce::MemoryBlock ("at release", 10);

        // The thread has ended before messages are pumped, so what follows shows the release still
        // waiting.
        onAnotherThread ([&] { plugin->releaseFromRuntime(); });
        EXPECT_TRUE (plugin->isInstancePublished()) << "the release waits for the message thread";
        pumpMessagesUntil ([&] { return plugins.lab().instances().empty(); });
        EXPECT_FALSE (plugin->isInstancePublished());
        EXPECT_TRUE (plugins.lab().instances().empty());
        // No instance is left to ask, so the state must have been captured before the deletion.
        EXPECT_EQ (plugin->getSavedState().stateText, encoded ("at release"));
    }
}

TEST_F (HostedPluginTest, ALoadEndingAfterTheLastReleaseDeletesItsInstance)
{
    TestPluginSpec spec;
    // Creation then stays open until finishCreations is called, which lets the test release the
    // plug-in in between.
    spec.asyncCreation = true;
    const auto plugin = std::make_shared<HostedPlugin> (plugins.list ("slow", spec));
    plugin->acquireForRuntime();
    plugin->requestPluginLoad (48000.0, false);
    pumpMessages(); // the load job, which asks for the instance asynchronously
    EXPECT_EQ (plugins.lab().createdCount(), 0);

    plugin->releaseFromRuntime();
    // The format still delivers the instance although nobody holds the plug-in any more; it must
    // be dropped without ever being published.
    plugins.lab().finishCreations();
    EXPECT_EQ (plugins.lab().createdCount(), 1);
    EXPECT_FALSE (plugin->isInstancePublished());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return plugins.lab().instances().empty(); }));

    // A later runtime loads it afresh.
    plugin->acquireForRuntime();
    plugin->requestPluginLoad (48000.0, false);
    // The load job has to run first, or finishCreations would find no creation to finish.
    pumpMessages();
    plugins.lab().finishCreations();
    EXPECT_TRUE (plugin->isInstancePublished());
}

TEST_F (HostedPluginTest, TheOfflineWaitLoadsOnTheMessageThreadAndTimesOutElsewhere)
{
    const auto inline_ = std::make_shared<HostedPlugin> (plugins.list ("inline"));
    inline_->acquireForRuntime();
    inline_->requestPluginLoad (48000.0, false);
    // On the message thread a plain wait would block the very loop that is to run the load, so the
    // load is done inside the call.
    inline_->waitForLoadOffline();
    EXPECT_TRUE (inline_->isInstancePublished()) << "loaded without the message loop";

    const auto waited = std::make_shared<HostedPlugin> (plugins.list ("waited"));
    waited->acquireForRuntime();
    waited->requestPluginLoad (48000.0, false);
    // The message thread sits in the join and cannot load, so the 20 milliseconds have to run out.
    onAnotherThread ([&] { waited->waitForLoadOffline (std::chrono::milliseconds (20)); });
    EXPECT_EQ (waited->getStatusText(), "Plugin loading timed out during offline rendering.");

    // wait_for blocks the message thread as well, so the load cannot end meanwhile; the call can
    // return only by giving up.
    auto again = std::async (std::launch::async, [&] { waited->waitForLoadOffline(); });
    EXPECT_EQ (again.wait_for (std::chrono::seconds (20)), std::future_status::ready)
        << "a timed-out load is not waited for again";

    // A load that ends after the timeout is still taken, and its status replaces the timeout
    // message.
    pumpMessagesUntil ([&] { return waited->isInstancePublished(); });
    EXPECT_EQ (waited->getStatusText(), loadedStatus);
}

TEST_F (HostedPluginTest, TheParameterListMarksWhatCvCanDrive)
{
    TestPluginSpec spec;
    spec.parameters = {
        { "gain", "Gain" },
        { "twice", "First" },
        { "meter", "Level", 0, false, true, true },
        { "fixed", "Fixed", 0, false, false },
        { "twice", "Second" },
        { "unnamed", "" },
    };
    const auto plugin = loaded ("effect", spec);
    const auto list = plugin->getParameterList();
    // An assertion that ends the test, because the loop below indexes `expected` by the list's
    // size.
    ASSERT_EQ (list.size(), 6u);

    struct Expected
    {
        const char* id;
        const char* name;
        bool assignable;
    };
    // An assignment names its parameter by id, so neither holder of the shared id "twice" can be
    // driven. An empty name is replaced by the position counted from one: index 5 becomes
    // "Parameter 6".
    const Expected expected[] = {
        { "gain", "Gain", true },    { "twice", "First", false },  { "meter", "Level", false },
        { "fixed", "Fixed", false }, { "twice", "Second", false }, { "unnamed", "Parameter 6", true },
    };
    for (size_t i = 0; i < list.size(); ++i)
    {
        SCOPED_TRACE (expected[i].id);
        EXPECT_EQ (list[i].id, expected[i].id);
        EXPECT_EQ (list[i].name, expected[i].name);
        EXPECT_EQ (list[i].assignable, expected[i].assignable);
        EXPECT_EQ (plugin->isParameterAssignable (expected[i].id), expected[i].assignable);
    }

    plugin->releaseFromRuntime();
    // The list is read from the instance, so nothing remains of it after the release.
    EXPECT_TRUE (plugin->getParameterList().empty());
    EXPECT_FALSE (plugin->isParameterAssignable ("gain"));
}

TEST_F (HostedPluginTest, BlocksOutsideOneToSixtyFourAndUnloadedPluginsAreSilent)
{
    const auto unloaded = std::make_shared<HostedPlugin> (plugins.list ("unloaded"));
    const auto plugin = loaded ("effect");
    // 0 and 65 are the first lengths outside the accepted range on either side.
    for (const auto& [what, target, samples] :
         { std::tuple { "no instance", unloaded.get(), 64 }, std::tuple { "0 samples", plugin.get(), 0 },
           std::tuple { "65 samples", plugin.get(), 65 } })
    {
        SCOPED_TRACE (what);
        auto io = signal (0.25f, samples);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
        // True goes with cleared audio and emptied MIDI. A busy instance differs: it answers false
        // and leaves the MIDI alone.
        EXPECT_TRUE (target->processBlock (io, midi, nullptr, false, nullptr));
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (io.getMagnitude (c, 0, samples), 0.0f);
        EXPECT_TRUE (midi.isEmpty());
    }
    EXPECT_EQ (instance().processCount.load(), 0);
}

TEST_F (HostedPluginTest, ABusyInstancePassesAnEffectsInputAndSilencesAnInstrument)
{
    TestPluginSpec instrumentSpec;
    instrumentSpec.instrument = true;
    instrumentSpec.uniqueId = 7002;
    const auto effect = loaded ("effect");
    auto& effectInstance = instance();
    const auto instrument = loaded ("instrument", instrumentSpec);
    auto& instrumentInstance = instance();

    for (const auto& [what, plugin, target, dry] :
         { std::tuple { "effect", effect.get(), &effectInstance, true },
           std::tuple { "instrument", instrument.get(), &instrumentInstance, false } })
    {
        SCOPED_TRACE (what);
        auto io = signal (0.25f);
        // The buffer belongs to the fixture and still holds what the round before left, which
        // would spoil the count of one event.
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);
        {
            // The inner scope frees the lock before the offline call below. Inside it that call
            // would wait for a holder that only this thread can release.
            const BusyInstance busy (*target);
            EXPECT_FALSE (plugin->processBlock (io, midi, nullptr, false, nullptr));
        }
        // 0.25 and 0.75 are the untouched input of the left and right channel.
        EXPECT_EQ (io.getSample (0, 10), dry ? 0.25f : 0.0f);
        EXPECT_EQ (io.getSample (1, 10), dry ? 0.75f : 0.0f);
        EXPECT_EQ (midi.getNumEvents(), 1) << "the MIDI stays for the caller to carry";
        EXPECT_EQ (target->processCount.load(), 0);

        EXPECT_TRUE (plugin->processBlock (io, midi, nullptr, true, nullptr)) << "offline waits for the lock";
        EXPECT_EQ (target->processCount.load(), 1);
        EXPECT_TRUE (target->nonRealtimeSeen);
    }
}

TEST_F (HostedPluginTest, MonoAndSidechainBusesGetTheirChannels)
{
    TestPluginSpec mono;
    mono.mainInputs = mono.mainOutputs = 1;
    const auto monoPlugin = loaded ("mono", mono);
    auto io = signal (0.2f);
    ASSERT_TRUE (monoPlugin->processBlock (io, midi, nullptr, false, nullptr));
    // The input is 0.2 on the left and 0.7 on the right, and their mean is 0.45.
    EXPECT_FLOAT_EQ (instance().firstInputs.back()[0], 0.45f) << "(L + R) / 2";
    EXPECT_FLOAT_EQ (io.getSample (0, 5), 0.45f);
    EXPECT_FLOAT_EQ (io.getSample (1, 5), 0.45f) << "a mono output is heard on both sides";

    TestPluginSpec keyed;
    keyed.uniqueId = 7003;
    keyed.sidechainInputs = 1;
    const auto keyedPlugin = loaded ("keyed", keyed);
    ASSERT_TRUE (instance().getBus (true, 1)->isEnabled()) << "preparation enables the sidechain";
    // Channels 0 and 1 are the main input with 0.1 and 0.6; channels 2 and 3 are the sidechain
    // with 1.1 and 1.6, whose mean is 1.35.
    auto withSidechain = signal (0.1f, 64, 4);
    ASSERT_TRUE (keyedPlugin->processBlock (withSidechain, midi, nullptr, false, nullptr));
    EXPECT_FLOAT_EQ (instance().firstInputs.back()[0], 0.1f);
    EXPECT_FLOAT_EQ (instance().firstInputs.back()[1], (1.1f + 1.6f) * 0.5f)
        << "a mono sidechain gets the mean";
    EXPECT_FLOAT_EQ (withSidechain.getSample (2, 0), 1.1f) << "the sidechain channels keep their input";
}

TEST_F (HostedPluginTest, CvEditsMapQuantiseAndSkip)
{
    TestPluginSpec spec;
    // Five steps lie at 0, 0.25, 0.5, 0.75 and 1, so a value is multiplied by 4, rounded and
    // divided by 4 again.
    spec.parameters = { { "level", "Level" },
                        { "steps", "Steps", 5 },
                        { "toggle", "Toggle", 0, true },
                        { "idle", "Idle", 0, false, true, false, 0.3f } };
    const auto plugin = loaded ("effect", spec);
    // Each assignment holds a slot and whether it is bipolar, which maps -1..1 to 0..1 by (v + 1)
    // / 2. The id "unknown" shares slot 0 and must be passed over without disturbing "level".
    const std::map<juce::String, HostCvAssignment> assignments {
        { "level", { 0, true } }, { "steps", { 1, false } },   { "toggle", { 2, false } },
        { "idle", { 3, false } }, { "unknown", { 0, false } },
    };

    struct EditCase
    {
        const char* what;
        std::array<float, 4> values;
        std::array<float, 3> expected;
    };
    // 0.62 * 4 = 2.48 rounds to step 2, or 0.5, while 0.63 * 4 = 2.52 rounds to step 3, or 0.75.
    // The order matters, since all rows use one instance: the row that is not finite expects the
    // 0.5 and 0.75 left by the row before it.
    const EditCase cases[] = {
        { "bipolar -1, step 0.1, toggle 0.4", { -1.0f, 0.1f, 0.4f, 0.9f }, { 0.0f, 0.0f, 0.0f } },
        { "bipolar 0, step 0.4, toggle 0.6", { 0.0f, 0.4f, 0.6f, 0.9f }, { 0.5f, 0.5f, 1.0f } },
        { "bipolar 1, step 0.62", { 1.0f, 0.62f, 0.0f, 0.9f }, { 1.0f, 0.5f, 0.0f } },
        { "beyond the range is held", { 3.0f, 7.0f, -2.0f, 0.9f }, { 1.0f, 1.0f, 0.0f } },
        { "step 0.63 rounds up", { 0.0f, 0.63f, 0.0f, 0.9f }, { 0.5f, 0.75f, 0.0f } },
        { "not finite is ignored", { std::nanf (""), INFINITY, 0.0f, 0.9f }, { 0.5f, 0.75f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostCvEdits edits;
        edits.assignments = &assignments;
        // Bits 0 to 2 are set. Slot 3 still has 0.9 in its value, so "idle" staying at 0.3 shows
        // that the mask decides.
        edits.activeSlots = 0b0111; // slot 3 carries nothing
        std::copy (c.values.begin(), c.values.end(), edits.values.begin());
        auto io = signal (0.0f);
        ASSERT_TRUE (plugin->processBlock (io, midi, nullptr, false, &edits));
        for (int p = 0; p < 3; ++p)
            EXPECT_FLOAT_EQ (instance().parameterValue (p), c.expected[(size_t) p]) << p;
        EXPECT_FLOAT_EQ (instance().parameterValue (3), 0.3f);
    }
}

TEST_F (HostedPluginTest, Vst2CvEditsWaitForTheMessageThreadExceptOffline)
{
    TestPluginSpec spec;
    spec.formatName = "VST";
    spec.parameters = { { "level", "Level" } };
    const auto plugin = loaded ("legacy", spec);
    const std::map<juce::String, HostCvAssignment> assignments { { "level", { 0, false } } };
    HostCvEdits edits;
    edits.assignments = &assignments;
    edits.activeSlots = 1;
    edits.values[0] = 0.6f;

    auto io = signal (0.0f);
    // The block itself succeeds; only the edit is put off, as the unchanged value below shows.
    ASSERT_TRUE (plugin->processBlock (io, midi, nullptr, false, &edits));
    EXPECT_EQ (instance().parameterValue (0), 0.0f) << "left for the legacy timer";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return instance().parameterValue (0) == 0.6f; }));

    {
        // A busy instance keeps the value pending for the next tick.
        edits.values[0] = 0.2f;
        // Processed before the lock is taken, because a busy instance would turn the block away
        // and no edit would be left pending.
        ASSERT_TRUE (plugin->processBlock (io, midi, nullptr, false, &edits));
        const BusyInstance busy (instance());
        // The condition is never true, so the pump runs to its limit and gives the timer its
        // chance to try the lock.
        pumpMessagesUntil ([] { return false; }, 60);
        EXPECT_EQ (instance().parameterValue (0), 0.6f);
    }
    EXPECT_TRUE (pumpMessagesUntil ([&] { return instance().parameterValue (0) == 0.2f; }));

    edits.values[0] = 0.9f;
    // No messages are pumped after this block, so the value can only have been set during it.
    ASSERT_TRUE (plugin->processBlock (io, midi, nullptr, true, &edits));
    EXPECT_EQ (instance().parameterValue (0), 0.9f) << "offline within the block";
}

TEST_F (HostedPluginTest, APluginThatThrowsStopsForGood)
{
    const auto plugin = loaded ("effect");
    instance().throwInProcess = true;
    auto io = signal (0.25f);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
    // The exception does not reach the caller: the block counts as handled, with silence and no
    // MIDI left.
    EXPECT_TRUE (plugin->processBlock (io, midi, nullptr, false, nullptr));
    EXPECT_EQ (io.getMagnitude (0, 0, 64), 0.0f);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_FALSE (plugin->isInstancePublished());
    EXPECT_EQ (plugin->getStatusText(), "Plugin processing stopped. Reload the plugin to continue.");

    // The plug-in would work again from here on, so silence below means that it was not called.
    instance().throwInProcess = false;
    io = signal (0.25f);
    EXPECT_TRUE (plugin->processBlock (io, midi, nullptr, false, nullptr));
    EXPECT_EQ (io.getMagnitude (0, 0, 64), 0.0f) << "not called again";
    // The rate is the one already prepared and force is off, so no new preparation takes place,
    // and only that would lift the stop.
    plugin->requestPluginLoad (48000.0, false);
    EXPECT_FALSE (plugin->isInstancePublished()) << "an unchanged request does not revive it";

    const auto reset = loaded ("resetting");
    instance().throwInReset = true;
    // A throw during a reset stops the plug-in just as one during a block does.
    reset->resetInstance();
    EXPECT_EQ (reset->getStatusText(), "Plugin processing stopped. Reload the plugin to continue.");
    EXPECT_FALSE (reset->isInstancePublished());
    reset->requestPluginLoad (48000.0, true);
    EXPECT_TRUE (reset->isInstancePublished()) << "preparing again clears the stop";
}

TEST_F (HostedPluginTest, LatencyFollowsThePlugin)
{
    TestPluginSpec spec;
    spec.latency = 32;
    const auto plugin = loaded ("effect", spec);
    EXPECT_EQ (plugin->getLatencySamples(), 32);

    // The instance takes on the new latency while it processes; the two blocks leave room for the
    // change to be noticed.
    instance().nextLatency = 100;
    auto io = signal (0.0f);
    plugin->processBlock (io, midi, nullptr, false, nullptr);
    plugin->processBlock (io, midi, nullptr, false, nullptr);
    EXPECT_EQ (plugin->getLatencySamples(), 100);

    // No block follows, so the value has to arrive through the listener call alone.
    instance().setLatencySamples (7); // tells its listeners
    EXPECT_EQ (plugin->getLatencySamples(), 7);
}

TEST_F (HostedPluginTest, AVst3StateSavedElsewhereCarriesTheValuesChangedSinceTheCapture)
{
    TestPluginSpec spec;
    spec.parameters = { { "gain", "Gain" }, { "mix", "Mix" } };
    const auto plugin = loaded ("effect", spec);
    // This first call captures on the message thread. The number of reads is noted after it, so
    // that any later read shows.
    const auto captured = plugin->getSavedState().stateText;
    const auto reads = instance().stateReads.load();

    instance().getParameters()[1]->setValueNotifyingHost (0.25f);
    SavedPluginState saved;
    // The message thread is blocked meanwhile, so no capture can slip in. The result is the old
    // state text plus the values changed since.
    onAnotherThread ([&] { saved = plugin->getSavedState(); });
    EXPECT_EQ (instance().stateReads.load(), reads) << "a VST3 state is read only on the message thread";
    EXPECT_EQ (saved.stateText, captured);
    // "gain" was not touched and is therefore missing, not listed with its old value.
    EXPECT_EQ (saved.parameterValues, (std::map<juce::String, float> { { "mix", 0.25f } }));
    EXPECT_FALSE (plugin->takeHostNotifyPending());

    // The refresh timer captures the changed state and then asks for the host to be told.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return instance().stateReads.load() > reads; }));
    EXPECT_TRUE (plugin->takeHostNotifyPending());
    // Taking the flag clears it, so one change is passed on once.
    EXPECT_FALSE (plugin->takeHostNotifyPending());
    onAnotherThread ([&] { saved = plugin->getSavedState(); });
    EXPECT_TRUE (saved.parameterValues.empty()) << "the capture holds the change now";
}

TEST_F (HostedPluginTest, AVst2StateIsCapturedOnAnyThread)
{
    TestPluginSpec spec;
    spec.formatName = "VST";
    const auto plugin = loaded ("legacy", spec);
    instance().state = juce::MemoryBlock ("elsewhere", 9);
    SavedPluginState saved;
    // The message thread is waiting in the join, so the new state can only have been read on the
    // calling thread.
    onAnotherThread ([&] { saved = plugin->getSavedState(); });
    EXPECT_EQ (saved.stateText, encoded ("elsewhere"));
}

TEST_F (HostedPluginTest, AnInstanceLeftByItsLastOwnerOnAnotherThreadIsDeletedOnTheMessageThread)
{
    auto plugin = loaded ("effect");
    // The pointer is moved into the closure, so resetting it there destroys the last owner on that
    // thread. The runtime hold was not released first, so the destruction alone has to hand the
    // instance to the message thread.
    onAnotherThread ([moved = std::move (plugin)]() mutable { moved.reset(); });
    EXPECT_EQ (plugins.lab().instances().size(), 1u) << "its deletion is posted";
    pumpMessagesUntil ([&] { return plugins.lab().instances().empty(); });
    EXPECT_TRUE (plugins.lab().instances().empty());
}
