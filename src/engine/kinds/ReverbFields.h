#pragma once

#include <array>

namespace nodewharf
{
/** What the rate set-up works out for the reverbs, kept in their records (`RuntimeModule::reverbs`). */
struct ReverbRecordFields
{
    /** Spring reverb: the sixteen settings of its core. */
    std::array<float, 16> springSettings {};
};
} // namespace nodewharf
