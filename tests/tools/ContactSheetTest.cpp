#include "contactsheet/ContactSheet.h"

#include "catalogue/ModuleDescriptor.h"
#include "document/RecordHelpers.h"
#include "faces/model/FaceValues.h"
#include "faces/model/SocketLayout.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// At one pixel per unit, so that a probe lands on a jack's ring and not between two of them.
constexpr int sheetWidth = 4800;
constexpr float pixelsPerUnit = 1.0f;

TEST (ContactSheet, HoldsEveryKindOnceInKindOrderWithoutOverlaps)
{
    const auto cells = layOutContactSheet (sheetWidth, pixelsPerUnit);
    ASSERT_EQ ((int) cells.size(), kind::last + 1);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (cells[i].module.kind, (Kind) i);
        EXPECT_LE (cells[i].panel.getRight(), (float) sheetWidth);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE (cells[i].panel.intersects (cells[j].panel)) << j;
    }
}

float brightnessAt (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y)).getBrightness();
}

// Each kind's first output jack lies where the socket geometry says, mapped through the cell's placement on
// the sheet: a dark core around its centre inside a brighter body.
TEST (ContactSheet, JacksAreDrawnAtTheirSocketPositions)
{
    const auto sheet = renderContactSheet (sheetWidth, pixelsPerUnit, labelStyle::descriptive);
    for (const auto& cell : layOutContactSheet (sheetWidth, pixelsPerUnit))
    {
        if (getModuleDescriptor (cell.module)->outputs.empty())
            continue;
        SCOPED_TRACE ((int) cell.module.kind);
        const auto centre =
            cell.panel.getPosition() + getSocketPosition (cell.module, 0, true) * pixelsPerUnit;
        // Beside the lit dot at the very centre, inside the dark core; then out in the jack's coloured body.
        const auto core = centre.translated (3.5f * pixelsPerUnit, 0.0f);
        const auto body = centre.translated (0.0f, 9.4f * pixelsPerUnit);
        EXPECT_LT (brightnessAt (sheet, core), 0.15f);
        EXPECT_GT (brightnessAt (sheet, body), brightnessAt (sheet, core) + 0.4f);
    }
}
} // namespace
} // namespace nodewharf
