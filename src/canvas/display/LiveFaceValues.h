#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <array>

namespace nodewharf
{
// The live values some faces show, with their fallbacks while nothing is live. The module painters read them
// and the repaint regions compare them between two frames, so both agree on what is shown. `live` means the
// display data is live and the block belongs to the module. Pure; message thread.

/** The Audio Input's lit LED steps, 0 to 22: -60 dB and below light none, 0 dB all. */
int levelToLedSteps (float level);

/** The Complex Oscillator's three wave values: the live values of its inputs 3 to 5, else its parameters 1
    to 3. */
std::array<float, 3> complexOscillatorLiveValues (const ModuleRecord& module,
                                                  const ModuleDisplaySnapshot& block, bool live);
} // namespace nodewharf
