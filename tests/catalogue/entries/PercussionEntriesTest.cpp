#include "catalogue/entries/CatalogueEntries.h"

#include <gtest/gtest.h>

using namespace nodewharf;

// The kick's "sweep" shares its id with the scope's time base, which shows small values in microseconds;
// the kick's percent unit must win, or a short sweep would read as "500 us".
TEST (PercussionEntries, KickSweepReadsAsAPercentage)
{
    const auto entries = makePercussionEntries();
    const ParameterSpec* sweep = nullptr;
    for (auto& d : entries)
        if (d.kind == kind::kick)
            for (auto& p : d.parameters)
                if (p.id == "sweep")
                    sweep = &p;
    ASSERT_NE (sweep, nullptr);

    struct TextCase
    {
        const char* what;
        float value;
        const char* text;
    };
    const TextCase cases[] = {
        { "below a thousandth", 0.0005f, "0.05%" },
        { "default", 3.0f, "300%" },
        { "top of the range", 8.0f, "800%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (sweep->valueToText (c.value), c.text);
    }
}
