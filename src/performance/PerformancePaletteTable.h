#pragma once

#include "document/PerformanceRecords.h"

#include <vector>

namespace nodewharf
{
/** One element kind the performance palette offers. */
struct PerformancePaletteRow
{
    PerformanceElementKind kind;
    const char* displayName;
    const char* section;
    /** Blank-separated words the search also finds the row by. */
    const char* keywords;
};

/** Any thread. The palette's rows in the order it lists them; sections appear in the order of their first
    row: "Panels", "Sides", "Meters", "Lights", "Text". The rubber side has no row. */
const std::vector<PerformancePaletteRow>& performancePaletteRows();
} // namespace nodewharf
