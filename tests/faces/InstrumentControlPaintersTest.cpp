/*
 * Paints one instrument control at a time into a recording graphics context, then looks up what
 * was drawn by its text or entry kind and checks its colour, weight and place in the drawing
 * order. Every case goes through one helper, which builds a default module record, overrides some
 * values, optionally bypasses it and hands the control to the painter. The recording outlives the
 * paint call, so a test can query it repeatedly. Since texts are the search keys, a changed
 * caption shows up as a missing entry rather than as a wrong colour.
 */
#include "faces/InstrumentControlPainters.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/InstrumentPanelKit.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nodewharf
{
namespace
{
using Recorder = test::RecordingGraphicsContext;

// The colours are compared for exact equality. This ink and the value ink below differ only in
// their green byte, 0x36 against 0x39, so swapping them fails a test although they look alike.
const juce::Colour ink { 0xff303632 };
const juce::Colour litText { 0xfff4f1df };
const juce::Colour valueInk { 0xff303932 };

struct Painted
{
    // Held on the heap so that the recorder stays at one address when the struct is returned or
    // moved, which keeps entry pointers from text() usable.
    std::unique_ptr<Recorder> context = std::make_unique<Recorder> (1000, 800);

    // Null when no such text was recorded, so callers assert on it before reading the entry. The
    // entry belongs to the recorder: keep the Painted in a local for as long as the pointer is
    // read.
    const Recorder::Entry* text (const juce::String& s) const { return context->findText (s); }
};

// The pairs in `values` are parameter index and value, laid over the module's defaults. Indexes
// are not checked, so they must lie within the module's value array.
Painted paint (Kind k, int n, std::initializer_list<std::pair<int, float>> values = {}, bool bypassed = false,
               float frequency = 0.0f)
{
    auto module = makeModuleRecord (k, 1, {});
    for (const auto& [index, value] : values)
        module.values[(size_t) index] = value;
    module.bypassed = bypassed;
    Painted painted;
    juce::Graphics g (*painted.context);
    // The control's value is read back from the record after the overrides, so the module and the
    // separate value argument agree. A control that is not overridden is painted at its default.
    paintInstrumentControl (g, module, n, false, false, module.values[(size_t) n], frequency, false);
    return painted;
}
} // namespace

// Each control is painted twice, active and bypassed. The caption must be there both times, and
// bypassing may only halve its alpha.
TEST (InstrumentControls, CaptionsNameEachControlInUpperCase)
{
    struct Case
    {
        Kind kind;
        int n;
        const char* caption;
    };
    const Case cases[] = {
        { kind::bk1024, bk1024Module::increment, "FINE TUNE" },
        { kind::bk1024, bk1024Module::speed, "SPEED (dB/s)" },
        { kind::bk1405, bk1405Module::speed, "COMPR SPEED" },
        { kind::bk2107, bk2107Module::selectivity, "SELECTIVITY" },
        { kind::trioAg203, trioAg203Module::attenuator, "ATTENUATOR (dB)" },
        { kind::hp3581a, hp3581aModule::bandwidth, "BANDWIDTH" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        const auto painted = paint (c.kind, c.n);
        const auto* caption = painted.text (c.caption);
        // Stops here when the caption is missing, because the next lines read through the pointer;
        // the description then lists what was drawn instead.
        ASSERT_NE (caption, nullptr) << painted.context->describe();
        EXPECT_EQ (caption->colour, ink);
        EXPECT_TRUE (caption->font.isBold());
        const auto bypassed = paint (c.kind, c.n, {}, true);
        ASSERT_NE (bypassed.text (c.caption), nullptr);
        EXPECT_EQ (bypassed.text (c.caption)->colour, ink.withAlpha (0.5f));
    }
    // This control names its options on its own buttons, so it must not draw a caption as well.
    // The pointer is only compared with null, so painting into a temporary is enough.
    EXPECT_EQ (paint (kind::bk2107, bk2107Module::function).text ("FUNCTION"), nullptr);
}

// The order of the recorded entries shows what the half-opacity layer covers: the caption is drawn
// before the layer begins and the option word after it.
TEST (InstrumentControls, ABypassedToggleIsDrawnAtHalfOpacityUnderItsCaption)
{
    using namespace hp3581aModule;
    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "active");
        const auto painted = paint (kind::hp3581a, afc, { { afc, 1.0f } }, bypassed);
        const auto& entries = painted.context->entries();
        const auto layer = std::find_if (entries.begin(), entries.end(),
                                         [] (const auto& e) { return e.kind == Recorder::Kind::beginLayer; });
        // A layer must be present when bypassed and absent when active, so an active control drawn
        // through a needless layer fails too.
        ASSERT_EQ (layer != entries.end(), bypassed);
        const auto caption =
            std::find_if (entries.begin(), entries.end(), [] (const auto& e) { return e.text == "AFC"; });
        const auto word =
            std::find_if (entries.begin(), entries.end(), [] (const auto& e) { return e.text == "LOCK"; });
        ASSERT_NE (caption, entries.end());
        ASSERT_NE (word, entries.end());
        if (bypassed)
        {
            // The tolerance is for 8-bit alpha, which has no exact half: 128 / 255 is about 0.502.
            EXPECT_NEAR (layer->colour.getFloatAlpha(), 0.5f, 0.01f);
            // Entries are in drawing order, so a smaller iterator means drawn earlier. A caption
            // that already fades through its own colour would fade twice if it were drawn inside
            // the layer.
            EXPECT_LT (caption, layer);
            EXPECT_GT (word, layer);
        }
    }
}

TEST (InstrumentControls, HiddenControlsDrawNothing)
{
    // The casts give every pair the same type, which the braced list needs in order to be deduced.
    for (const auto& [k, n] : { std::pair { kind::krohnHite3550, (int) krohnHite3550Module::response },
                                std::pair { kind::vintageScope, (int) vintageScopeModule::coupling },
                                std::pair { kind::bk1405, (int) bk1405Module::stop } })
        EXPECT_TRUE (paint (k, n).context->markedArea().isEmpty()) << k << " " << n;
}

// Four styles of control show their selection in different ways. Running each with option 0 and
// then option 1 proves that the highlight moves with the value instead of staying on one label.
TEST (InstrumentControls, TheSelectedOptionIsLitOrAmber)
{
    for (const auto selected : { 0, 1 })
    {
        SCOPED_TRACE (selected);
        const auto buttons =
            paint (kind::bk2107, bk2107Module::function, { { bk2107Module::function, (float) selected } });
        ASSERT_NE (buttons.text ("ANALYSIS"), nullptr) << buttons.context->describe();
        EXPECT_EQ (buttons.text ("ANALYSIS")->colour, selected == 0 ? litText : ink);
        EXPECT_EQ (buttons.text ("REJECTION")->colour, selected == 1 ? litText : ink);

        const auto toggle =
            paint (kind::hp3581a, hp3581aModule::scale, { { hp3581aModule::scale, (float) selected } });
        // The word searched for follows the value: LOG at 0 in the plain value ink, LINEAR at 1 in
        // the lit colour.
        const auto* word = toggle.text (selected == 0 ? "LOG" : "LINEAR");
        ASSERT_NE (word, nullptr) << toggle.context->describe();
        EXPECT_EQ (word->colour, selected == 1 ? litText : valueInk);

        const auto lever = paint (kind::vintageScope, vintageScopeModule::mode,
                                  { { vintageScopeModule::mode, (float) selected } });
        ASSERT_NE (lever.text ("TIME"), nullptr);
        // The lever marks its choice by weight, not colour: exactly one of the two labels is bold.
        EXPECT_EQ (lever.text ("TIME")->font.isBold(), selected == 0);
        EXPECT_EQ (lever.text ("X-Y")->font.isBold(), selected == 1);

        const auto selector = paint (kind::krohnHite3550, krohnHite3550Module::function,
                                     { { krohnHite3550Module::function, (float) selected } });
        ASSERT_NE (selector.text ("LP"), nullptr);
        // The selector uses amber in its shade for an active module; the unselected label keeps
        // the plain ink.
        EXPECT_EQ (selector.text ("LP")->colour, selected == 0 ? instrumentAmber (false) : ink);
        EXPECT_EQ (selector.text ("HP")->colour, selected == 1 ? instrumentAmber (false) : ink);
    }
}

TEST (InstrumentControls, TheTrioShowsItsFrequencyAndItsNote)
{
    // 523.2512 Hz rounds to 523.25 and lies 12 * log2 (523.2512 / 440) = 3 semitones above A4,
    // which is C5 with an offset that rounds to 0 cents.
    const auto painted = paint (kind::trioAg203, trioAg203Module::dial, {}, false, 523.2512f);
    EXPECT_NE (painted.text ("523.25 Hz"), nullptr) << painted.context->describe();
    EXPECT_NE (painted.text ("C5 +0c"), nullptr) << painted.context->describe();
}
} // namespace nodewharf
