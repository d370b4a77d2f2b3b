/*
 * Fills the client's call table with functions that ignore their handle, so the null that
 * registering returns can be passed to every one of them.
 */
#include "assets/MtsEspClient.h"

#include <cmath>

namespace nodewharf
{
namespace
{
// clang-format off
MtsEspClientHandle* registerNoClient() { return nullptr; }
void deregisterNoClient (MtsEspClientHandle*) {}
bool noMaster (MtsEspClientHandle*) { return false; }
bool filterNoNote (MtsEspClientHandle*, char, char) { return false; }
// clang-format on

double equalTemperedFrequency (MtsEspClientHandle*, char note, char)
{
    // Key 69 gives 440 Hz; key 57, twelve lower, gives 440 * 2^-1 = 220.
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}
} // namespace

const MtsEspClientOps& getMtsEspClientOps() noexcept
{
    static const MtsEspClientOps ops { registerNoClient, deregisterNoClient, noMaster, filterNoNote,
                                       equalTemperedFrequency };
    return ops;
}
} // namespace nodewharf
