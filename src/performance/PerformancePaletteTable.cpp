/*
 * Keeps the palette's fixed catalogue of element kinds and turns a kind into the name shown to the
 * user. One function hands out a constant table, built the first time it is asked for; the other
 * scans that same table from the top. The listed name and the looked-up name therefore come from
 * one row and cannot drift apart. A kind without a row needs a branch of its own in the lookup, or
 * its name comes back empty.
 */
#include "performance/PerformancePaletteTable.h"

#include "document/PerformanceElements.h"
#include "performance/PerformanceElementPainters.h"

namespace nodewharf
{
// The table is a function-local static, so C++ builds it once, on the first call, even when
// several threads arrive together, and later calls return the same vector. It is const and its
// texts are string literals, so callers may keep pointers to the rows. Row order is list order:
// moving one "Sides" row above the first "Panels" row would bring that whole section to the front.
// A new row's section must be spelled exactly like its neighbours' to join them.
const std::vector<PerformancePaletteRow>& performancePaletteRows()
{
    using namespace elementKind;
    // clang-format off
    static const std::vector<PerformancePaletteRow> rows {
        { panel,                   "Graphite panel",                "Panels", "dark rack screws" },
        { vintagePanel,            "Vintage cream",                 "Panels", "ivory retro console" },
        { brushedPanel,            "Brushed metal",                 "Panels", "aluminium silver studio" },
        { modernPanel,             "Modern slate",                  "Panels", "flat minimal dark" },
        { bakelitePanel,           "Bakelite panel",                "Panels", "vintage brown black retro" },
        { plainGraphitePanel,      "Plain graphite",                "Panels", "matte grey minimal screwless" },
        { plainIvoryPanel,         "Plain ivory",                   "Panels", "matte cream light minimal screwless" },
        { plainMetalPanel,         "Plain metal",                   "Panels", "brushed aluminium silver minimal screwless" },
        { plainBlackPanel,         "Plain black",                   "Panels", "matte dark minimal screwless" },
        { woodenSide,              "Walnut side",                   "Sides",  "wooden warm brown vintage" },
        { oakSide,                 "Oak side",                      "Sides",  "wooden golden light" },
        { mapleSide,               "Maple side",                    "Sides",  "wooden pale blonde" },
        { rosewoodSide,            "Rosewood side",                 "Sides",  "wooden red vintage" },
        { ebonySide,               "Ebony side",                    "Sides",  "wooden black dark" },
        { aluminiumSide,           "Aluminium side",                "Sides",  "silver brushed modern side" },
        { blackMetalSide,          "Black metal side",              "Sides",  "anodised modern side" },
        { monoVuMeter,             "Mono VU",                       "Meters", "analog needle vintage ivory rms mono" },
        { vuMeter,                 "Stereo VU",                     "Meters", "analog needle vintage ivory rms stereo" },
        { monoPpmMeter,            "Mono PPM",                      "Meters", "analog needle dark studio rms mono" },
        { stereoPpmMeter,          "Stereo PPM",                    "Meters", "analog needle dark studio rms stereo" },
        { monoDigitalMeter,        "Mono LED",                      "Meters", "digital horizontal segmented rms mono" },
        { stereoDigitalMeter,      "Stereo LED",                    "Meters", "digital horizontal segmented rms stereo" },
        { monoBarMeter,            "Mono level bar",                "Meters", "digital vertical continuous rms mono" },
        { stereoBarMeter,          "Stereo level bars",             "Meters", "digital vertical continuous rms stereo" },
        { monoStudioVuMeter,       "Mono studio VU",                "Meters", "analog needle backlit dark amber rms mono" },
        { stereoStudioVuMeter,     "Stereo studio VU",              "Meters", "analog needle backlit dark amber rms stereo" },
        { monoRoundVuMeter,        "Mono round VU",                 "Meters", "analog needle circular instrument rms mono" },
        { stereoRoundVuMeter,      "Stereo round VU",               "Meters", "analog needle circular instrument rms stereo" },
        { monoLcdMeter,            "Mono LCD",                      "Meters", "digital numeric green screen rms mono" },
        { stereoLcdMeter,          "Stereo LCD",                    "Meters", "digital numeric green screen rms stereo" },
        { monoDotMeter,            "Mono dot matrix",               "Meters", "digital dots amber rms mono" },
        { stereoDotMeter,          "Stereo dot matrix",             "Meters", "digital dots amber rms stereo" },
        { monoBenchMeter,          "Mono bench analog",             "Meters", "analog needle test equipment lab rms mono" },
        { stereoBenchMeter,        "Stereo bench analog",           "Meters", "analog needle test equipment lab rms stereo" },
        { monoBenchDigitalMeter,   "Mono bench digital",            "Meters", "digital seven segment test equipment lab rms mono" },
        { stereoBenchDigitalMeter, "Stereo bench digital",          "Meters", "digital seven segment test equipment lab rms stereo" },
        { roundLed,                "Round LED",                     "Lights", "signal activity green output indicator" },
        { rectangularLed,          "Rectangular LED",               "Lights", "signal activity amber output indicator" },
        { ledBar,                  "LED strip",                     "Lights", "signal activity cyan output light bar" },
        { pilotLamp,               "Pilot lamp",                    "Lights", "signal activity red output indicator jewel" },
        { label,                   "Label",                         "Text",   "caption title typography" },
        { backgroundLabel,         "Label with background",         "Text",   "caption title plate horizontal" },
        { verticalLabel,           "Vertical label",                "Text",   "caption title typography rotated" },
        { verticalBackgroundLabel, "Vertical label with background", "Text",  "caption title plate rotated" },
    };
    // clang-format on
    return rows;
}

namespace ui
{
// Finds the name by a linear scan, which is enough for 44 rows. monoVuMeter, for example, passes
// the 16 panel and side rows and returns "Mono VU" from the next one. The caller gets its own
// juce::String built from the row's text.
juce::String performanceElementDisplayName (PerformanceElementKind kind)
{
    // The rubber side can still be painted but is not in the table, so it is answered before the
    // scan; without this branch its name would be empty.
    if (kind == elementKind::rubberSide)
        return "Rubber side";
    // The first row with the kind wins. If a kind were given two rows, the table would hold both
    // but this lookup would return the upper name.
    for (const auto& row : performancePaletteRows())
        if (row.kind == kind)
            return row.displayName;
    // A kind with neither a row nor the branch above gives an empty string, not an error, so a
    // caller has to cope with a blank name.
    return {};
}
} // namespace ui
} // namespace nodewharf
