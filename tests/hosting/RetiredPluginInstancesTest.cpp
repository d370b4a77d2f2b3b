#include "hosting/RetiredPluginInstances.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// JUCE on Linux calls a round's ready file-descriptor callbacks from copies it made when the round began, and a
// VST3 plug-in's callbacks run on the run loop that goes with the last VST3 instance: an instance handed over
// inside a round must outlive that round.

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
/** A descriptor that stays ready: its callback runs once in every round of the message loop. */
class EveryRound
{
public:
    explicit EveryRound (std::function<void (int round)> callback)
        : onRound (std::move (callback))
    {
        if (::pipe2 (ends, O_CLOEXEC) != 0)
            throw std::runtime_error ("no pipe");
        [[maybe_unused]] const auto written = ::write (ends[1], "x", 1);
        juce::LinuxEventLoop::registerFdCallback (ends[0], [this] (int) { onRound (++rounds); });
    }

    ~EveryRound()
    {
        juce::LinuxEventLoop::unregisterFdCallback (ends[0]);
        ::close (ends[0]);
        ::close (ends[1]);
    }

private:
    std::function<void (int)> onRound;
    int ends[2] {};
    int rounds = 0;
};
} // namespace

TEST (RetiredPluginInstances, AVst3InstanceOutlivesTheRoundThatHandedItOver)
{
    struct Case
    {
        const char* format;
        bool waits;
    };
    for (const auto& c : { Case { "VST3", true }, Case { "VST", false } })
    {
        SCOPED_TRACE (c.format);
        TestPluginScope scope;
        TestPluginSpec spec;
        spec.formatName = c.format;
        auto instance = std::make_unique<TestPluginInstance> (spec, scope.lab().shared_from_this());
        int goneInRound = 0;
        {
            EveryRound rounds (
                [&] (int round)
                {
                    if (round == 1)
                        retirePluginInstance (std::move (instance));
                    if (goneInRound == 0 && scope.lab().instances().empty())
                        goneInRound = round;
                });
            ASSERT_TRUE (pumpMessagesUntil ([&] { return goneInRound > 0; })) << "the instance goes";
        }
        EXPECT_EQ (goneInRound > 1, c.waits) << goneInRound;
    }
}
