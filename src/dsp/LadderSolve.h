#pragma once

namespace nodewharf
{
/** The ladder's saturation: arguments held to +-this. */
constexpr double ladderSaturationLimit = 5.0;
/** A second Newton iteration runs unless G m^2 falls below this after the first. */
constexpr double ladderConvergedBelow = 1e-6;

/** Audio thread. The ladder's Newton solve of one oversampled step (`solveLadder` in LadderFilter.cpp),
    bit for bit, with the four stages' saturations and the step's divisions on AVX2 lanes: the divider, not
    the dependent steps, bounds the scalar form. Call it only where `fastmath::processorHasAvx2` says so. */
double solveLadderAvx2 (double* stages, double x, double G, double k) noexcept;
} // namespace nodewharf
