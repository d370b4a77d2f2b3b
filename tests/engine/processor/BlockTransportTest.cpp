/*
 * Checks how makeRenderTransport turns the answer of a JUCE play head into the transport that a
 * block is rendered with. A fake play head returns whatever position a test stored in it, so the
 * cases can range from a full host position to an empty one or no play head at all. They separate
 * a host that is followed from a transport that runs by itself, and show when the standalone tempo
 * steps in.
 */
#include "engine/processor/BlockTransport.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
namespace
{
struct FakePlayHead : juce::AudioPlayHead
{
    // Left unset, this stands for a play head that has no position to give, which differs from a
    // position whose fields are all unset.
    juce::Optional<PositionInfo> position;
    juce::Optional<PositionInfo> getPosition() const override { return position; }
};
} // namespace

TEST (BlockTransport, FollowsTheHostsPlayHead)
{
    FakePlayHead head;
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (128.0);
    info.setIsPlaying (false);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 6, 8 });
    info.setPpqPosition (16.5);
    info.setTimeInSamples (48000);
    info.setTimeInSeconds (1.0);
    head.position = info;

    // The arguments after the play head are the standalone flag, the standalone tempo and the
    // offline flag.
    const auto transport = makeRenderTransport (&head, false, 0.0, true);
    EXPECT_EQ (transport.bpm, 128.0);
    EXPECT_TRUE (transport.followHost);
    EXPECT_FALSE (transport.isPlaying);
    // Bars are measured in quarter notes: 6/8 gives 6 * 4 / 8 = 3.
    EXPECT_EQ (transport.beatsPerBar, 3.0);
    EXPECT_EQ (transport.numerator, 6);
    EXPECT_EQ (transport.denominator, 8);
    EXPECT_TRUE (transport.ppqValid);
    EXPECT_EQ (transport.ppqPosition, 16.5);
    // The first host value is the time in samples, the second the time in seconds.
    EXPECT_EQ (transport.hostValues[0], 48000.0);
    EXPECT_EQ (transport.hostValues[1], 1.0);
    EXPECT_TRUE (transport.offline);
}

TEST (BlockTransport, PlaysOnItsOwnWithoutAUsableHostTransport)
{
    using PositionInfo = juce::AudioPlayHead::PositionInfo;
    FakePlayHead silentDevice;
    silentDevice.position = PositionInfo();
    PositionInfo zeroSignature;
    zeroSignature.setTimeSignature (juce::AudioPlayHead::TimeSignature { 0, 4 });
    FakePlayHead badSignature;
    badSignature.position = zeroSignature;

    struct Case
    {
        const char* what;
        const juce::AudioPlayHead* head;
        bool standalone;
        double standaloneTempo;
        double bpm;
        bool followHost;
    };
    // An empty position is treated in two ways. The standalone program ignores it and runs at its
    // own 140, while a plug-in still follows its host and passes on a tempo of 0. An unusable
    // signature such as 0/4 leaves the default of 4/4.
    const Case cases[] = {
        { "no play head", nullptr, false, 0.0, 0.0, false },
        { "the standalone tempo without a device transport", nullptr, true, 140.0, 140.0, false },
        { "a standalone device that gives no tempo or position", &silentDevice, true, 140.0, 140.0, false },
        { "a host that gives an empty position", &silentDevice, false, 0.0, 0.0, true },
        { "a time signature of 0/4 is not taken", &badSignature, false, 0.0, 0.0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto transport = makeRenderTransport (c.head, c.standalone, c.standaloneTempo, false);
        EXPECT_EQ (transport.bpm, c.bpm);
        EXPECT_EQ (transport.followHost, c.followHost);
        // A transport that follows nobody plays at all times; a followed host that does not report
        // playing counts as stopped.
        EXPECT_EQ (transport.isPlaying, ! c.followHost);
        EXPECT_EQ (transport.beatsPerBar, 4.0);
        EXPECT_EQ (transport.numerator, 4);
        EXPECT_FALSE (transport.ppqValid);
    }
}

TEST (BlockTransport, TheStandaloneTakesOnlyAValidDeviceTempo)
{
    using PositionInfo = juce::AudioPlayHead::PositionInfo;
    PositionInfo info;
    // A negative tempo next to a usable position, to show that the two fields are judged
    // separately.
    info.setBpm (-5.0);
    info.setPpqPosition (2.0);
    FakePlayHead head;
    head.position = info;

    // The refused -5 is replaced by the standalone tempo, but the position alone is enough for the
    // device to be followed, unlike the empty one in the test above.
    const auto standalone = makeRenderTransport (&head, true, 140.0, false);
    EXPECT_EQ (standalone.bpm, 140.0);
    EXPECT_TRUE (standalone.followHost) << "a position is still followed";

    const auto plugin = makeRenderTransport (&head, false, 0.0, false);
    EXPECT_EQ (plugin.bpm, -5.0) << "the renderer falls back to the patch tempo itself";
}
} // namespace nodewharf::test
