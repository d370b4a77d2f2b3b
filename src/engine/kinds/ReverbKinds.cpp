#include "engine/kinds/ReverbKinds.h"

#include "catalogue/entries/ReverbIndexes.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
void updateSpringReverbForSampleRate (RuntimeModule& module, double, double) noexcept
{
    using namespace springReverbModule;
    const auto& v = module.values;
    const auto springLength = v[length];
    auto& s = module.reverbs.springSettings;
    s = {};
    s[0] = std::clamp (springLength, 8.0f, 40.0f) / 28.0f * 2.844697f;
    s[1] = std::clamp (0.2f * std::log2 (springLength / 28.0f) + 0.5f, 0.0f, 1.0f);
    s[2] = springLength / 28.0f;
    s[3] = v[springs];
    s[4] = v[dispersion];
    s[5] = v[damping];
    s[6] = 0.12f;
    s[7] = 0.7f;
    s[8] = v[mix];
    s[9] = 1.0f;
}
} // namespace nodewharf
