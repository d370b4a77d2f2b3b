/*
 * Checks how the document's edits treat the elements and macros of the performance view. The
 * fixture loads one small patch before each test; a test then runs edits on the shared document
 * inside expectOneUndoStep or expectNoEdit and reads the outcome back from a copy of the state.
 * Edits made in a row build on the state left by the last accepted one, so the order of the steps
 * matters. Invalid requests and requests that change nothing are treated alike: neither counts as
 * an edit.
 */
#include "document/EditChecks.h"

#include "document/PerformanceElements.h"

#include <limits>

using namespace nodewharf;

namespace
{
// Module ids. Performance elements are numbered separately, so element 1 and module 1 exist side
// by side in the same patch.
constexpr int32_t outputId = 1, midiId = 2, filterId = 3;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Inside the fixture this function is hidden by the member of the same name, which is why tests
// there write ::element to reach it.
PerformanceElement element (int32_t id, PerformanceElementKind kind)
{
    auto e = makePerformanceElement (id, kind);
    e.text = "Label";
    return e;
}

// Elements 1 (panel), 2 (label) and 4 (meter); an output, a MIDI input and a filter to meter.
Patch layoutPatch()
{
    Patch patch;
    addModule (patch, kind::output, outputId);
    addModule (patch, kind::midi, midiId);
    addModule (patch, kind::filter, filterId);
    // Id 3 stays unused on purpose: the gap serves as the smallest free id when adding, and as an
    // unknown id when removing or setting a text.
    patch.performanceElements = { element (1, elementKind::panel), element (2, elementKind::label),
                                  element (4, elementKind::monoVuMeter) };
    return patch;
}

class PerformanceLayoutEditsTest : public EditTest
{
protected:
    void SetUp() override { load (layoutPatch()); }

    std::vector<PerformanceElement> elements() const
    {
        // The vector is returned by value, so a result fetched before an edit does not follow it;
        // fetch again after each change.
        return document.copyState().patch.performanceElements;
    }

    PerformanceElement element (int32_t id) const
    {
        for (auto& e : elements())
            if (e.id == id)
                return e;
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded and the test goes on with a default element.
        ADD_FAILURE() << "no element " << id;
        return {};
    }
};
} // namespace

TEST_F (PerformanceLayoutEditsTest, AddingTakesTheSmallestFreeId)
{
    int32_t id = 0;
    expectOneUndoStep (
        [&] {
            id = document.addPerformanceElement (elementKind::stereoLcdMeter, { 40.0f, 60.0f });
        },
        0);
    EXPECT_EQ (id, 3);

    const auto added = element (3);
    // With 1, 2 and 4 taken the new id is 3, yet the element goes to the end: the list now reads
    // 1, 2, 4, 3. List order and id order are independent.
    EXPECT_EQ (elements().back().id, 3) << "appended";
    EXPECT_EQ (added.kind, elementKind::stereoLcdMeter);
    EXPECT_EQ (added.x, 40.0f);
    EXPECT_EQ (added.y, 60.0f);
    EXPECT_EQ ((PerformanceElementSize { added.width, added.height }),
               getPerformanceElementDefaultSize (elementKind::stereoLcdMeter));
    EXPECT_EQ (added.appearance, PerformanceAppearance {});
    EXPECT_EQ (added.text, "Label");
    // Module 0 with both ports at -1 means no source. MeterSources returns to module 0 when it
    // clears a meter.
    EXPECT_EQ (added.sourceModule, 0);
    EXPECT_EQ (added.sourcePort, -1);
    EXPECT_EQ (added.sourceRightPort, -1);

    // The first addition filled the gap, so ids 1 to 4 are in use and the next free one is 5.
    EXPECT_EQ (document.addPerformanceElement (elementKind::panel, {}), 5);
}

TEST_F (PerformanceLayoutEditsTest, AddingRefusals)
{
    struct Case
    {
        const char* what;
        PerformanceElementKind kind;
        juce::Point<float> position;
    };
    // A refused addition returns 0, so 0 can never serve as the id of an element. A NaN needs a
    // row of its own because it compares false with both limits and would slip through a check
    // such as y > 20000.
    const Case cases[] = {
        { "a kind past the last", elementKind::count, {} },
        { "a negative kind", -1, {} },
        { "x beyond 20000", elementKind::panel, { 20001.0f, 0.0f } },
        { "a NaN y", elementKind::panel, { 0.0f, notANumber } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { EXPECT_EQ (document.addPerformanceElement (c.kind, c.position), 0); });
    }

    auto full = layoutPatch();
    full.performanceElements.clear();
    // Ids 1 to maxPerformanceElements, both included, fill the patch exactly; the kind and
    // position used next are valid, so the count alone causes the refusal.
    for (int32_t id = 1; id <= maxPerformanceElements; ++id)
        full.performanceElements.push_back (::element (id, elementKind::panel));
    load (full);
    expectNoEdit ([&] { EXPECT_EQ (document.addPerformanceElement (elementKind::panel, {}), 0); });
}

TEST_F (PerformanceLayoutEditsTest, Removing)
{
    expectNoEdit ([&] { document.removePerformanceElement (3); });

    // An old file may repeat an id: every element with it goes.
    auto repeated = layoutPatch();
    repeated.performanceElements.push_back (::element (2, elementKind::panel));
    load (repeated);
    // The list is 1, 2, 4, 2 at this point. Erasing just the first match would leave three
    // elements instead of the two checked below.
    expectOneUndoStep ([&] { document.removePerformanceElement (2); }, 0);
    const auto left = elements();
    ASSERT_EQ (left.size(), 2u);
    EXPECT_EQ (left[0].id, 1);
    EXPECT_EQ (left[1].id, 4);
}

TEST_F (PerformanceLayoutEditsTest, Bounds)
{
    // The rows are built from the minimum size of the kind, so they stay on the right side of the
    // limit if that size changes.
    const auto minimum = getPerformanceElementMinimumSize (elementKind::monoVuMeter);
    struct Case
    {
        const char* what;
        juce::Rectangle<float> bounds;
        bool accepted;
    };
    const Case cases[] = {
        { "moved and sized", { 100.0f, 120.0f, minimum.width + 10.0f, minimum.height + 10.0f }, true },
        { "at the minimum size", { 0.0f, 0.0f, minimum.width, minimum.height }, true },
        { "narrower than the kind allows", { 0.0f, 0.0f, minimum.width - 1.0f, minimum.height }, false },
        { "wider than 2048", { 0.0f, 0.0f, 2049.0f, minimum.height }, false },
        { "beyond 20000", { -20001.0f, 0.0f, minimum.width, minimum.height }, false },
        { "a NaN x", { notANumber, 0.0f, minimum.width, minimum.height }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // An accepted row changes the element, so the patch is loaded again to keep the rows
        // independent of their order.
        load (layoutPatch());
        const auto set = [&] { document.setPerformanceElementBounds (4, c.bounds); };
        if (! c.accepted)
        {
            expectNoEdit (set);
            continue;
        }
        expectOneUndoStep (set, 0);
        const auto e = element (4);
        EXPECT_EQ (juce::Rectangle<float> (e.x, e.y, e.width, e.height), c.bounds);
        // The same bounds a second time are no change and must not add another undo step.
        expectNoEdit (set);
    }
    // These bounds would be plausible for an element, but no element has id 9.
    expectNoEdit ([&] { document.setPerformanceElementBounds (9, { 0.0f, 0.0f, 300.0f, 300.0f }); });
}

TEST_F (PerformanceLayoutEditsTest, LabelTexts)
{
    const auto longest = juce::String::repeatedString ("a", 256);
    // This edit also sets up the first refusal below, which repeats the text the label now has.
    expectOneUndoStep ([&] { document.setPerformanceElementText (2, longest); }, 0);
    EXPECT_EQ (element (2).text, longest);

    struct Case
    {
        const char* what;
        int32_t id;
        juce::String text;
    };
    // The length limit of 256 is inclusive. One character more is refused as a whole, so the label
    // keeps its previous text rather than a shortened one.
    const Case refusals[] = {
        { "the text it has", 2, longest },   { "257 characters, not cut but refused", 2, longest + "b" },
        { "a text on a panel", 1, "Panel" }, { "a text on a meter", 4, "Meter" },
        { "no such element", 3, "Gone" },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setPerformanceElementText (c.id, c.text); });
    }
}

TEST_F (PerformanceLayoutEditsTest, MeterSources)
{
    // The token identifies the instance of the module the caller has in mind. The current one is
    // accepted here, and the stale row below shows that another value is refused even though the
    // module id exists.
    const auto token = *document.getModuleToken (filterId);
    expectOneUndoStep ([&] { document.setPerformanceElementSource (4, filterId, 0, 1, token); }, 0);
    auto meter = element (4);
    EXPECT_EQ (meter.sourceModule, filterId);
    EXPECT_EQ (meter.sourcePort, 0);
    EXPECT_EQ (meter.sourceRightPort, 1);

    struct Case
    {
        const char* what;
        int32_t id, module, port, right;
        std::optional<uint64_t> token;
    };
    // The rows run against the source set above, filter ports 0 and 1, and rely on each refusal
    // leaving it in place. The stale token row asks for port 1 instead of 0, so it cannot be
    // refused merely for being the source already set.
    const Case refusals[] = {
        { "the source it has", 4, filterId, 0, 1, std::nullopt },
        { "a missing module", 4, 99, 0, -1, std::nullopt },
        { "an output that carries notes", 4, midiId, 0, -1, std::nullopt },
        { "a port past the outputs", 4, filterId, 2, -1, std::nullopt },
        { "a stale token", 4, filterId, 1, -1, token + 1 },
        { "a label", 2, filterId, 0, -1, std::nullopt },
        { "a whole module other than an output", 4, filterId, -1, -1, std::nullopt },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&]
                      { document.setPerformanceElementSource (c.id, c.module, c.port, c.right, c.token); });
    }

    // Port -1 selects the module as a whole. An output module accepts that, while the filter in
    // the last row above does not. The token is left out here, so it is not required.
    expectOneUndoStep ([&] { document.setPerformanceElementSource (4, outputId, -1, -1); }, 0);
    // Module 0 disconnects the meter, which is a change with an undo step of its own.
    expectOneUndoStep ([&] { document.setPerformanceElementSource (4, 0, -1, -1); }, 0);
    meter = element (4);
    EXPECT_EQ (meter.sourceModule, 0);
    EXPECT_EQ (meter.sourcePort, -1);
}

TEST_F (PerformanceLayoutEditsTest, Appearances)
{
    PerformanceAppearance styled;
    // 4 is accepted and 5 is refused below, so 4 is the highest knob style.
    styled.knobStyle = 4;
    styled.uiColour = 0xff336699;
    expectOneUndoStep ([&] { document.setPerformanceElementAppearance (1, styled); }, 0);
    EXPECT_EQ (element (1).appearance, styled);
    expectOneUndoStep ([&] { document.setMacroAppearance (3, styled); }, 0);
    EXPECT_EQ (document.copyState().patch.macroAppearances[3], styled);

    // Each of these differs from the default in one field, so a refusal can be traced to that
    // field.
    PerformanceAppearance knob5, fader2, negative;
    knob5.knobStyle = 5;
    fader2.faderStyle = 2;
    negative.boxStyle = -1;
    for (const auto& bad : { knob5, fader2, negative })
    {
        expectNoEdit ([&] { document.setPerformanceElementAppearance (1, bad); });
        expectNoEdit ([&] { document.setMacroAppearance (3, bad); });
    }
    expectNoEdit ([&] { document.setPerformanceElementAppearance (1, styled); });
    // The appearance is valid and was accepted for macro 3, so it is the index 64 that is refused.
    expectNoEdit ([&] { document.setMacroAppearance (64, styled); });
}

TEST_F (PerformanceLayoutEditsTest, MacroPlacement)
{
    // The limit of 20000 is inclusive on both sides.
    expectOneUndoStep ([&] { document.setMacroPerformancePosition (2, 20000.0f, -20000.0f); }, 0);
    // The last pair repeats the current position and is refused as no change. The first entry
    // spells out std::pair because the list type is deduced from it, and x and y are captured by
    // initialisers because C++17 does not let a lambda capture structured bindings directly.
    for (const auto& [x, y] : { std::pair { 20001.0f, 0.0f }, { 0.0f, notANumber }, { 20000.0f, -20000.0f } })
        expectNoEdit ([&, x = x, y = y] { document.setMacroPerformancePosition (2, x, y); });

    // Taken off the view, the control keeps its place for the next time.
    expectOneUndoStep ([&] { document.removeMacroFromPerformance (2); }, 0);
    const auto position = document.copyState().patch.macroPerformancePositions[2];
    EXPECT_FALSE (position.placed);
    EXPECT_EQ (position.x, 20000.0f);
    EXPECT_EQ (position.y, -20000.0f);
    expectNoEdit ([&] { document.removeMacroFromPerformance (2); });

    // Placing it again at the same point is a change: it was not placed.
    expectOneUndoStep ([&] { document.setMacroPerformancePosition (2, 20000.0f, -20000.0f); }, 0);
}
