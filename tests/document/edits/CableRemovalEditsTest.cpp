/*
 * Checks how cables leave a patch: by matching record, by socket, and by position in the cable
 * list. The fixture loads the same five-cable patch before each test, the removal runs inside
 * expectOneUndoStep or expectNoEdit, and the cables left are compared with the original list minus
 * some positions. Those positions follow the order of the connect calls in wiredPatch, so
 * reordering the calls changes what the tests expect.
 */
#include "document/EditChecks.h"

#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"

using namespace nodewharf;

namespace
{
constexpr int32_t oscillatorId = 1, filterId = 2, vcaId = 3, mixerId = 4;

// Positions 0, 1 and 3 leave the oscillator's output, 2 leaves the filter, and 4, from the VCA
// into the filter, is the only one with the feedback flag.
Patch wiredPatch()
{
    Patch patch;
    addModule (patch, kind::oscillator, oscillatorId);
    addModule (patch, kind::filter, filterId);
    addModule (patch, kind::vca, vcaId);
    addModule (patch, kind::mixer, mixerId);
    connect (patch, oscillatorId, oscillatorModule::out, filterId, multimodeFilterModule::left);
    connect (patch, oscillatorId, oscillatorModule::out, vcaId, vcaModule::left);
    connect (patch, filterId, multimodeFilterModule::leftOut, mixerId, mixerModule::channelInput (0));
    connect (patch, oscillatorId, oscillatorModule::out, mixerId, mixerModule::channelInput (1));
    connect (patch, vcaId, vcaModule::leftOut, filterId, multimodeFilterModule::freq, true);
    return patch;
}

class CableRemovalEdits : public EditTest
{
protected:
    void SetUp() override { load (wiredPatch()); }

    /** The fixture's cables without those at the given positions. */
    static std::vector<CableRecord> without (std::initializer_list<size_t> positions)
    {
        std::vector<CableRecord> kept;
        // Positions refer to the full list, so leaving out one cable does not shift the others.
        const auto all = wiredPatch().cables;
        for (size_t i = 0; i < all.size(); ++i)
            if (std::find (positions.begin(), positions.end(), i) == positions.end())
                kept.push_back (all[i]);
        return kept;
    }
};
} // namespace

TEST_F (CableRemovalEdits, ACableGoesOnlyWhenEveryFieldMatches)
{
    // Each altered record differs from a real cable in one field, so a match on sockets alone
    // would wrongly remove cable 2 or 4.
    const auto cables = wiredPatch().cables;
    auto asFeedback = cables[2];
    asFeedback.feedback = true;
    auto notFeedback = cables[4];
    notFeedback.feedback = false;
    auto otherPort = cables[0];
    otherPort.to.port = multimodeFilterModule::res;

    for (const auto& cable : { asFeedback, notFeedback, otherPort })
        expectNoEdit ([&] { document.removeCable (cable); });

    expectOneUndoStep ([&] { document.removeCable (cables[4]); });
    EXPECT_EQ (this->cables(), without ({ 4 }));
    expectOneUndoStep ([&] { document.removeCable (cables[1]); });
    EXPECT_EQ (this->cables(), without ({ 1, 4 }));
}

TEST_F (CableRemovalEdits, DisconnectingASocketRemovesAllItsCablesInOneStep)
{
    struct SocketCase
    {
        const char* what;
        SocketRef socket;
        std::vector<CableRecord> left;
    };
    const SocketCase cases[] = {
        { "an output with three cables",
          { oscillatorId, oscillatorModule::out, true },
          without ({ 0, 1, 3 }) },
        { "an input with one cable", { filterId, multimodeFilterModule::freq, false }, without ({ 4 }) },
        { "the input side of an output's cable",
          { mixerId, mixerModule::channelInput (1), false },
          without ({ 3 }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each disconnect changes the patch, so the next case needs the full set of cables again.
        load (wiredPatch());
        expectOneUndoStep ([&] { document.disconnectSocket (c.socket); });
        EXPECT_EQ (cables(), c.left);
    }

    load (wiredPatch());
    // The oscillator's output 0 as an input, an unused input, and a socket of a missing module.
    for (const auto& socket : { SocketRef { oscillatorId, 0, false },
                                SocketRef { vcaId, vcaModule::cv, false }, SocketRef { 99, 0, true } })
        expectNoEdit ([&] { document.disconnectSocket (socket); });
}

TEST_F (CableRemovalEdits, ACableIsRemovedByItsPosition)
{
    // Five cables make 0 to 4 the valid positions, and 5 the first one past the end.
    for (int index : { -1, 5, 1000, std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (index);
        expectNoEdit ([&] { document.removeCableAt (index); });
    }

    expectOneUndoStep ([&] { document.removeCableAt (0); });
    EXPECT_EQ (cables(), without ({ 0 }));
    // Removing cable 0 moved the rest down by one, so position 3 now holds the original cable 4.
    expectOneUndoStep ([&] { document.removeCableAt (3); });
    EXPECT_EQ (cables(), without ({ 0, 4 }));
}
