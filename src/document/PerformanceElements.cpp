/*
 * Holds one table with the stored name, smallest size and starting size of each performance
 * element kind, and answers every lookup from it or from the numbering of the kinds. The kind
 * value is the row index, so the table and the constants in `elementKind` must keep the same
 * order. Patches carry the name, which is turned back into a kind by searching the rows.
 */
#include "document/PerformanceElements.h"

namespace nodewharf
{
namespace
{
// One row of the table. A row has no kind field: its position alone ties it to a kind, so a row
// inserted in the middle shifts the name and sizes of all later kinds.
struct KindRow
{
    const char* name;
    PerformanceElementSize minimum, standard;
};

// Sizes shared by several rows, as width then height. The panel pair also serves as the answer for
// a value that is no kind.
constexpr PerformanceElementSize panelMinimum { 64, 64 }, panelDefault { 320, 224 };
constexpr PerformanceElementSize sideMinimum { 16, 64 }, sideDefault { 32, 320 };
constexpr PerformanceElementSize labelMinimum { 48, 16 }, labelDefault { 160, 32 };
// The label sizes with width and height exchanged: 160 x 32 becomes 32 x 160.
constexpr PerformanceElementSize verticalLabelMinimum { 16, 48 }, verticalLabelDefault { 32, 160 };
constexpr PerformanceElementSize meterMinimum { 128, 80 };

// By kind value. Stored in patches by name; never change a name.
constexpr KindRow kindRows[elementKind::count] = {
    { "panel", panelMinimum, panelDefault },
    { "vu-meter", meterMinimum, { 416, 160 } },
    { "wooden-side", sideMinimum, sideDefault },
    { "label", labelMinimum, labelDefault },
    { "vintage-panel", panelMinimum, panelDefault },
    { "brushed-panel", panelMinimum, panelDefault },
    { "modern-panel", panelMinimum, panelDefault },
    { "bakelite-panel", panelMinimum, panelDefault },
    { "oak-side", sideMinimum, sideDefault },
    { "maple-side", sideMinimum, sideDefault },
    { "rosewood-side", sideMinimum, sideDefault },
    { "ebony-side", sideMinimum, sideDefault },
    { "aluminium-side", sideMinimum, sideDefault },
    { "black-metal-side", sideMinimum, sideDefault },
    { "rubber-side", sideMinimum, sideDefault },
    { "mono-vu-meter", meterMinimum, { 224, 160 } },
    { "mono-ppm-meter", meterMinimum, { 224, 160 } },
    { "stereo-ppm-meter", meterMinimum, { 416, 160 } },
    { "mono-digital-meter", meterMinimum, { 288, 80 } },
    { "stereo-digital-meter", meterMinimum, { 288, 112 } },
    { "mono-bar-meter", { 96, 144 }, { 112, 256 } },
    { "stereo-bar-meter", { 128, 144 }, { 144, 256 } },
    { "background-label", labelMinimum, labelDefault },
    { "vertical-label", verticalLabelMinimum, verticalLabelDefault },
    { "vertical-background-label", verticalLabelMinimum, verticalLabelDefault },
    { "plain-graphite-panel", panelMinimum, panelDefault },
    { "plain-ivory-panel", panelMinimum, panelDefault },
    { "plain-metal-panel", panelMinimum, panelDefault },
    { "plain-black-panel", panelMinimum, panelDefault },
    { "round-led", { 24, 24 }, { 48, 48 } },
    { "rectangular-led", { 32, 16 }, { 64, 32 } },
    { "led-bar", { 48, 16 }, { 96, 24 } },
    { "pilot-lamp", { 32, 32 }, { 64, 64 } },
    { "mono-studio-vu-meter", meterMinimum, { 224, 160 } },
    { "stereo-studio-vu-meter", meterMinimum, { 416, 160 } },
    { "mono-round-vu-meter", { 128, 128 }, { 176, 176 } },
    { "stereo-round-vu-meter", { 256, 128 }, { 352, 176 } },
    { "mono-lcd-meter", { 192, 80 }, { 288, 96 } },
    { "stereo-lcd-meter", { 192, 112 }, { 288, 144 } },
    { "mono-dot-meter", { 192, 80 }, { 288, 96 } },
    { "stereo-dot-meter", { 192, 112 }, { 288, 144 } },
    { "mono-bench-meter", meterMinimum, { 224, 160 } },
    { "stereo-bench-meter", meterMinimum, { 416, 160 } },
    { "mono-bench-digital-meter", { 240, 80 }, { 288, 96 } },
    { "stereo-bench-digital-meter", { 240, 128 }, { 288, 144 } },
};
} // namespace

bool isPerformanceElementKind (PerformanceElementKind kind)
{
    // Guards the table index at both ends; the lookups by kind below call it before they touch a
    // row.
    return kind >= 0 && kind < elementKind::count;
}

juce::String performanceElementKindName (PerformanceElementKind kind)
{
    return isPerformanceElementKind (kind) ? juce::String (kindRows[kind].name) : juce::String();
}

std::optional<PerformanceElementKind> parsePerformanceElementKind (const juce::String& name)
{
    // A linear search over the rows. The names are distinct and none is empty, so a name from
    // `performanceElementKindName` finds its own kind again, while the empty text it gives for an
    // invalid value finds none.
    for (PerformanceElementKind kind = 0; kind < elementKind::count; ++kind)
        if (name == kindRows[kind].name)
            return kind;
    return std::nullopt;
}

PerformanceElementSize getPerformanceElementMinimumSize (PerformanceElementKind kind)
{
    return isPerformanceElementKind (kind) ? kindRows[kind].minimum : panelMinimum;
}

PerformanceElementSize getPerformanceElementDefaultSize (PerformanceElementKind kind)
{
    return isPerformanceElementKind (kind) ? kindRows[kind].standard : panelDefault;
}

bool showsModuleOutput (PerformanceElementKind kind)
{
    using namespace elementKind;
    // Relies on the numbering: 1, 15 to 21 and 29 to 44. The gap from 22 to 28 holds labels and
    // plain panels, so 28 gives false and 29 true. A new kind placed inside a range is taken in
    // without a change here; one added after 44 is not.
    return kind == vuMeter || (kind >= monoVuMeter && kind <= stereoBarMeter)
           || (kind >= roundLed && kind <= stereoBenchDigitalMeter);
}

bool isLabelElementKind (PerformanceElementKind kind)
{
    using namespace elementKind;
    // Kind 3 and the run 22 to 24, which includes `verticalLabel` at 23 though it isn't named
    // here.
    return kind == label || (kind >= backgroundLabel && kind <= verticalBackgroundLabel);
}
} // namespace nodewharf
