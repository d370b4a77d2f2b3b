/*
 * Checks joining two sockets, moving a cable's end and closing a feedback loop. A join that would
 * close a loop makes no edit; it returns a text and fills a FeedbackConnectRequest, which a second
 * call completes as a feedback cable or through an inserted delay module. The patch may change
 * between the two calls, so the request records the generation, module tokens and target sources,
 * and is refused once it is stale. An empty text means that the join succeeded or had nothing to
 * do.
 */
#include "document/Connections.h"
#include "document/EditChecks.h"

namespace nodewharf
{
namespace
{
// These texts are compared in full, so rewording a message in the document means changing it here
// too.
const juce::String loopText = "This feedback loop needs a sample delay.";
const juce::String staleText = "The feedback path changed. Patch the cable again.";
const juce::String movedText = "The original connection changed while dragging.";
const juce::String noRoomText = "There is no room in this patch for a Feedback Delay and its cables.";
constexpr auto asCable = FeedbackDelayPlacement::feedbackCable;
constexpr auto asModule = FeedbackDelayPlacement::delayModule;

// clang-format off
SocketRef out (int32_t id, int32_t port) { return { id, port, true }; }
// The flag is part of a socket's identity: in (1, 0) and out (1, 0) share a port number but are
// different sockets.
SocketRef in (int32_t id, int32_t port) { return { id, port, false }; }
CableRecord cable (SocketRef from, SocketRef to, bool feedback = false) { return { from, to, feedback }; }
// clang-format on

/** A filter (1) at the origin feeding a VCA (2) at x 600, L to L. */
class ConnectionEdits : public EditTest
{
protected:
    // Tests extend this patch and load it again; edits to the document do not change it, so a
    // reload also restores the starting state.
    Patch patch;

    void SetUp() override
    {
        patch.modules = { makeModuleRecord (kind::filter, 1, { 0, 0 }),
                          makeModuleRecord (kind::vca, 2, { 600, 0 }) };
        connect (patch, 1, 0, 2, 0);
        load (patch);
    }

    // The sockets are taken by value because document.connect may swap its arguments in place.
    juce::String join (SocketRef a, SocketRef b, std::optional<CableRecord> moved = std::nullopt,
                       FeedbackConnectRequest* request = nullptr)
    {
        return document.connect (a, b, moved, request);
    }

    juce::String complete (const FeedbackConnectRequest& request, FeedbackDelayPlacement placement)
    {
        return document.connectWithFeedbackDelay (request, placement);
    }

    /** The request for the cable from the VCA's output back into the filter's input. */
    FeedbackConnectRequest closeLoop (int32_t vcaOutput, int32_t filterInput)
    {
        FeedbackConnectRequest request;
        const auto closing = [&] { return join (out (2, vcaOutput), in (1, filterInput), {}, &request); };
        // The filter already feeds the VCA, so the way back closes a loop. expectNoEdit hands on
        // the returned text, which lets one line check both the unchanged patch and the refusal.
        EXPECT_EQ (expectNoEdit (closing), loopText);
        return request;
    }
};

TEST_F (ConnectionEdits, ConnectSwapsTheSocketsToRunFromTheOutput)
{
    // The input comes first on purpose. Both sockets are named variables so that the exchange can
    // be read back after the call.
    auto a = in (2, 2), b = out (1, 1);
    EXPECT_EQ (expectOneUndoStep ([&] { return document.connect (a, b, std::nullopt, nullptr); }), "");
    EXPECT_EQ (a, out (1, 1));
    EXPECT_EQ (b, in (2, 2));
    EXPECT_EQ (cables().back(), cable (out (1, 1), in (2, 2)));
}

TEST_F (ConnectionEdits, ConnectRefusalsAndNoOps)
{
    // The swap test joins this same pair, so its sockets are valid and only its absence from the
    // patch causes the refusal.
    const auto notInPatch = cable (out (1, 1), in (2, 2));
    struct Case
    {
        const char* what;
        SocketRef a, b;
        std::optional<CableRecord> moved;
        juce::String text;
    };
    const Case cases[] = {
        { "already joined", out (1, 0), in (2, 0), {}, "" },
        { "two outputs", out (1, 0), out (2, 0), {}, "Connect an output to an input." },
        { "no such input", out (1, 0), in (2, 9), {}, "Connect an output to an input." },
        { "the moved cable is not in the patch", out (1, 0), in (2, 2), notInPatch, movedText },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (expectNoEdit ([&] { return join (c.a, c.b, c.moved); }), c.text);
    }
}

TEST_F (ConnectionEdits, MovingACableEnd)
{
    const auto existing = cable (out (1, 0), in (2, 0));
    EXPECT_EQ (expectNoEdit ([&] { return join (out (1, 0), in (2, 0), existing); }), "")
        << "dropped where it started";

    // Taking out the old cable and adding the new one must be a single undo step, and the exact
    // list shows that no copy of the old cable stays.
    EXPECT_EQ (expectOneUndoStep ([&] { return join (out (1, 0), in (2, 2), existing); }), "");
    EXPECT_EQ (cables(), (std::vector<CableRecord> { cable (out (1, 0), in (2, 2)) }));

    // Onto a pair that is already joined: the dragged cable goes, the other stays.
    patch.cables.push_back (cable (out (1, 0), in (2, 2)));
    // The moves above changed only the document, so the patch still has its L to L cable and now
    // loads with two cables.
    load (patch);
    EXPECT_EQ (join (out (1, 0), in (2, 2), existing), "");
    EXPECT_EQ (cables(), (std::vector<CableRecord> { cable (out (1, 0), in (2, 2)) }));

    // A feedback cable keeps its delay when its end moves.
    patch.cables = { cable (out (1, 0), in (2, 0), true) };
    load (patch);
    // The sockets carry no feedback flag, so the flag on the result can only come from the moved
    // cable.
    EXPECT_EQ (join (out (1, 0), in (2, 2), patch.cables[0]), "");
    EXPECT_EQ (cables(), (std::vector<CableRecord> { cable (out (1, 0), in (2, 2), true) }));
}

TEST_F (ConnectionEdits, ALoopIsRefusedWithARequest)
{
    patch.cables.push_back (cable (out (1, 1), in (2, 2)));
    load (patch);
    const auto request = closeLoop (0, 0);
    EXPECT_EQ (request.cable, cable (out (2, 0), in (1, 0)));
    EXPECT_FALSE (request.movedCable.has_value());
    EXPECT_TRUE (request.targetSources.empty());
    // The refused join must leave the generation as it was, or the request would be stale from the
    // start.
    EXPECT_EQ (request.generation, document.getGeneration());
    EXPECT_EQ (request.moduleTokens, (std::map<int32_t, uint64_t> { { 1, module (1).instanceToken },
                                                                    { 2, module (2).instanceToken } }));

    // The sources already feeding the input are part of the request.
    patch.modules.push_back (makeModuleRecord (kind::oscillator, 3, { 0, 800 }));
    connect (patch, 3, 0, 1, 0);
    load (patch);
    const auto withSource = closeLoop (0, 0);
    EXPECT_EQ (withSource.targetSources, (std::vector<SocketRef> { out (3, 0) }));
    // The two ends of the new cable and oscillator 3, which already feeds the target, make three
    // tokens.
    EXPECT_EQ (withSource.moduleTokens.size(), 3u);
}

TEST_F (ConnectionEdits, FeedbackCablePlacement)
{
    const auto request = closeLoop (0, 0);
    EXPECT_EQ (expectOneUndoStep ([&] { return complete (request, asCable); }), "");
    EXPECT_EQ (cables().back(), cable (out (2, 0), in (1, 0), true));
    // Only the flag on the cable marks the feedback here; no delay module is added.
    EXPECT_EQ (document.copyState().patch.modules.size(), 2u);
}

TEST_F (ConnectionEdits, FeedbackDelayModulePlacement)
{
    // Before a right-hand input the delay uses its R ports, before any other input its L ports.
    struct Case
    {
        const char* what;
        // delayPort serves as both the input and the output port of the delay, so the signal stays
        // on one side.
        int32_t vcaOutput, filterInput, delayPort;
    };
    const Case cases[] = {
        { "into L", 0, 0, 0 },
        { "into R", 1, 3, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The previous case inserted a module, so each case starts again from two and the delay
        // gets id 3.
        load (patch);
        const auto request = closeLoop (c.vcaOutput, c.filterInput);
        EXPECT_EQ (expectOneUndoStep ([&] { return complete (request, asModule); }), "");

        const auto delay = module (3);
        EXPECT_EQ (delay.kind, kind::feedbackDelay);
        // Centred under the 384 x 394 filter, 16 below it: x (384 - 320) / 2, y 410 snapped to 416.
        EXPECT_EQ (juce::Point<float> (delay.x, delay.y), juce::Point<float> (32.0f, 416.0f));
        const auto defaults = makeModuleRecord (kind::feedbackDelay, 3, {});
        for (size_t i = 0; i < defaults.values.size(); ++i)
        {
            SCOPED_TRACE (i);
            // Inserting the delay sets parameters 1 to 3. The others are compared with a freshly
            // made module, so a changed default needs no change here.
            const float expected = i == 1 ? 0.0f : i == 2 || i == 3 ? 1.0f : defaults.values[i];
            EXPECT_EQ (delay.values[i], expected) << "level 0, one sample, unit Samples; the rest default";
        }
        // None of these cables has the feedback flag, unlike the one made by the cable placement.
        EXPECT_EQ (cables(),
                   (std::vector<CableRecord> { cable (out (1, 0), in (2, 0)),
                                               cable (out (2, c.vcaOutput), in (3, c.delayPort)),
                                               cable (out (3, c.delayPort), in (1, c.filterInput)) }))
            << "the closing cable passes through the delay";
    }
}

TEST_F (ConnectionEdits, StaleRequestsAreRefused)
{
    const auto request = closeLoop (0, 0);

    // An empty edit and its undo leave the same modules and cables, so comparing those alone could
    // not show that the request is old.
    document.edit ([] (DocumentState&) {}, 1, 0);
    document.undo();
    EXPECT_EQ (expectNoEdit ([&] { return complete (request, asCable); }), staleText)
        << "made before an undo, even though the patch looks the same";

    load (patch);
    const auto another = closeLoop (0, 0);
    patch.modules.push_back (makeModuleRecord (kind::oscillator, 3, { 0, 800 }));
    // The request recorded no sources for the filter's input; this edit adds out (3, 0) to it.
    document.edit (
        [m = patch.modules.back()] (DocumentState& s)
        {
            s.patch.modules.push_back (m);
            s.patch.cables.push_back (cable (out (3, 0), in (1, 0)));
        },
        1, 0);
    EXPECT_EQ (complete (another, asModule), staleText) << "another cable into the same input";

    load (patch);
    auto replaced = closeLoop (0, 0);
    // Changing the recorded token stands in for a replaced module: id 2 still exists, but it no
    // longer counts as the same module.
    replaced.moduleTokens[2] += 1000;
    EXPECT_EQ (complete (replaced, asModule), staleText) << "a module replaced meanwhile";

    // A cable that no longer closes a loop.
    load (patch);
    const auto open = closeLoop (0, 0);
    // Without the forward cable, VCA to filter is no loop. The request is refused rather than
    // turned into a plain cable.
    document.edit ([] (DocumentState& s) { s.patch.cables.clear(); }, 1, 0);
    EXPECT_EQ (complete (open, asCable), staleText);
}

TEST_F (ConnectionEdits, NoRoomForTheDelayModule)
{
    // 127 VCAs in a chain with 255 cables, all running forward.
    Patch full;
    for (int32_t id = 1; id <= 127; ++id)
        full.modules.push_back (makeModuleRecord (kind::vca, id, { 400.0f * (float) id, 0 }));
    for (int32_t id = 1; id < 127; ++id)
    {
        // The 126 neighbouring pairs get two cables each, 252 in all. The next loop adds three
        // that skip a module, 1 to 3, 2 to 4 and 3 to 5, which makes 255.
        connect (full, id, 0, id + 1, 0);
        connect (full, id, 1, id + 1, 2);
    }
    for (int32_t id = 1; id <= 3; ++id)
        connect (full, id, 0, id + 2, 2);
    ASSERT_EQ (full.cables.size(), 255u);
    load (full);

    FeedbackConnectRequest request;
    ASSERT_EQ (join (out (127, 0), in (1, 0), {}, &request), loopText);
    // The delay would need a module and two cables, bringing the patch to 128 modules and 257
    // cables. The feedback cable needs no module and ends at 256 cables, which fits.
    EXPECT_EQ (expectNoEdit ([&] { return complete (request, asModule); }), noRoomText);
    // The refused attempt changed nothing, so the same request can still be completed the other
    // way.
    EXPECT_EQ (complete (request, asCable), "");
    EXPECT_EQ (cables().size(), 256u);
}

TEST (CableChanges, ApplyCableChangeAndSources)
{
    Patch patch;
    // The first two cables share an input and the first and third share an output, so the lookup
    // must match the whole target socket.
    patch.cables = { cable (out (1, 0), in (2, 0)), cable (out (3, 0), in (2, 0)),
                     cable (out (1, 0), in (4, 1)) };
    EXPECT_EQ (cableSourcesIntoSocket (patch, in (2, 0)),
               (std::vector<SocketRef> { out (1, 0), out (3, 0) }));
    EXPECT_TRUE (cableSourcesIntoSocket (patch, in (2, 1)).empty());

    auto moved = patch;
    // The moved cable leaves position 0 and its replacement goes to the end, rather than taking
    // over the old position.
    EXPECT_EQ (applyCableChange (moved, cable (out (1, 0), in (5, 0)), patch.cables[0]), "");
    const std::vector<CableRecord> expected { patch.cables[1], patch.cables[2],
                                              cable (out (1, 0), in (5, 0)) };
    EXPECT_EQ (moved.cables, expected) << "the others keep their order";

    auto same = patch;
    EXPECT_EQ (applyCableChange (same, cable (out (1, 0), in (2, 0), true), std::nullopt), "");
    EXPECT_EQ (same.cables, patch.cables) << "the sockets are joined already, whatever the feedback flag";
}
} // namespace
} // namespace nodewharf
