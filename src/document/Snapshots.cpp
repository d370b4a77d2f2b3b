#include "document/Snapshots.h"

#include "document/RecordHelpers.h"

#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
// Relative tolerance of a reproduced value: 2^-21, a few float steps.
constexpr float valueTolerance = 4.76837158e-7f;

bool isZeroKey (const SnapshotKey& key)
{
    return std::all_of (key.begin(), key.end(), [] (uint8_t b) { return b == 0; });
}

SnapshotKey makeSnapshotKey()
{
    const juce::Uuid uuid;
    SnapshotKey key;
    std::memcpy (key.data(), uuid.getRawData(), key.size());
    return key;
}

// Halving search from a, where error (x) * side > tolerance, towards b; gives the last point found on the far
// side. It stops when the midpoint can no longer be told apart from an end in single precision.
template <typename ErrorFn>
float findMacroPositionBoundary (float a, float b, float side, float tolerance, ErrorFn error)
{
    auto m = a + (b - a) * 0.5f;
    while (m != a && m != b)
    {
        if (error (m) * side > tolerance)
            a = m;
        else
            b = m;
        m = a + (b - a) * 0.5f;
    }
    return b;
}
} // namespace

bool Macro::isEffective (const DocumentState& state) const
{
    if (targets.empty())
        return false;
    if (targets.size() > 1)
        return true;

    const auto* module = findModuleById (state.patch, targets.front().moduleId);
    if (module == nullptr)
        return false;
    // A single full-range target follows its parameter anyway, so a snapshot need not keep its position.
    return ! macroTargetsResolvedCopy (*this, targets.front(), *module).isFullRange();
}

bool isSnapshotSlotFilled (const DocumentState& state, int slot)
{
    return slot >= 0 && slot < snapshotSlotCount && state.snapshots[(size_t) slot] != nullptr;
}

SnapshotParameters captureSnapshotParameters (DocumentState& state)
{
    SnapshotParameters captured;

    for (auto& module : state.patch.modules)
    {
        const auto& parameters = getModuleDescriptor (module)->parameters;
        if (parameters.empty() || module.kind == kind::snapshotSwitch)
            continue;

        if (isZeroKey (module.snapshotKey))
            module.snapshotKey = makeSnapshotKey();

        // Modules that share a key: the first in list order supplies the values.
        auto& values = captured.moduleParameters[module.snapshotKey];
        for (size_t i = 0; i < parameters.size() && i < module.values.size(); ++i)
            values.emplace (parameters[i].id, module.values[i]);
    }

    for (int slot = 0; slot < macroSlotCount; ++slot)
    {
        const auto& macro = state.patch.macros[(size_t) slot];
        if (macro.isEffective (state))
            captured.macroPositions[slot] = macro.value;
    }
    return captured;
}

std::optional<float> macroPositionFromSnapshot (const DocumentState& state,
                                                const SnapshotParameters& snapshot, int macroSlot)
{
    if (macroSlot < 0 || macroSlot >= macroSlotCount)
        return std::nullopt;

    const auto& macro = state.patch.macros[(size_t) macroSlot];
    if (! macro.isEffective (state))
        return std::nullopt;

    const auto stored = snapshot.macroPositions.find (macroSlot);
    const float b = stored != snapshot.macroPositions.end() ? stored->second : macro.value;
    float lo = 0.0f, hi = 1.0f;
    bool exact = true;

    for (const auto& target : macro.targets)
    {
        const auto* module = findModuleById (state.patch, target.moduleId);
        if (module == nullptr)
            return std::nullopt;

        const auto resolved = macroTargetsResolvedCopy (macro, target, *module);
        const int k = resolved.parameterIndex;
        const auto& parameters = getModuleDescriptor (*module)->parameters;
        if (k < 0 || (size_t) k >= parameters.size() || (size_t) k >= module->values.size())
            return std::nullopt;

        const auto values = snapshot.moduleParameters.find (module->snapshotKey);
        if (values == snapshot.moduleParameters.end()
            || values->second.count (parameters[(size_t) k].id) == 0)
            return std::nullopt;

        const float v = module->values[(size_t) k];
        const float tol = std::abs (v) * valueTolerance;
        const float d = resolved.hasReversedListOrder() ? -1.0f : 1.0f;
        const auto e = [&] (float x) { return (resolved.valueAt (*module, x) - v) * d; };

        if (exact)
            exact = std::abs (e (b)) <= tol;

        if (e (lo) > tol || e (hi) < -tol)
            return std::nullopt; // the target cannot reach v inside the window

        if (e (lo) < -tol)
        {
            lo = findMacroPositionBoundary (lo, hi, -1.0f, tol, e);
            if (e (lo) > tol)
                return std::nullopt; // the value jumps over the window
        }
        if (e (hi) > tol)
            hi = findMacroPositionBoundary (hi, lo, 1.0f, tol, e);
    }

    return exact ? b : lo + (hi - lo) * 0.5f;
}
} // namespace nodewharf
