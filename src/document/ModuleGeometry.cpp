/*
 * Works out how large a module is drawn from its record, and from that its canvas rectangle, the
 * gap between two modules and whether group members still fit their group. Sizes build up in
 * layers: the stored size comes from kind, counts and options, a live plug-in editor may replace
 * it for a Host module, and the kind's drawing scale is applied last. The first two layers are
 * unscaled, so anything compared with canvas positions has to use the scaled size.
 */
#include "document/ModuleGeometry.h"

#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "document/GroupGeometry.h"
#include "document/RecordHelpers.h"
#include "hosting/HostedPlugin.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// The parts of a Host module's panel around the plug-in's editor.
constexpr float hostFrameWidth = 32.0f;
constexpr float hostFrameHeight = 197.0f;

constexpr float defaultBouncePadSize = 244.0f;
constexpr float externalModuleHeight = 192.0f;
constexpr float visualizerGraphOnlyHeight = 480.0f;

// Filled slots are laid out in rows of six, rounded up, with one row even when none is filled.
// Each further row adds 52, to the minimized height as well. With 7 slots in both mask and count,
// the base is 7 * 34 + 141 = 379 and the second row makes it 431; up to 3 slots the minimum of 268
// applies.
ModuleSize snapshotSwitchSize (const ModuleRecord& module)
{
    const int filled = juce::countNumberOfBits ((juce::uint64) module.snapshotSlotMask);
    const int rows = std::max ((filled + 5) / 6, 1);
    const float base =
        module.minimized ? (float) minimizedPanelHeight (module.kind)
                         : std::max ((float) std::max (module.snapshotSlotCount, 1) * 34.0f + 141.0f, 268.0f);
    return { 432.0f, base + 52.0f * (float) (rows - 1) };
}

// Needs a non-null `external`, which getModuleStoredSize checks first. Inputs and outputs share
// one width: 5 ports give 5 * 48 + 64 = 304, while 4 or fewer stay at 272.
ModuleSize externalModuleSize (const ModuleRecord& module)
{
    const auto& descriptor = module.external->descriptor;
    const auto ports = (float) (descriptor.inputs.size() + descriptor.outputs.size());
    return { std::max (ports * 48.0f + 64.0f, 272.0f),
             module.minimized ? (float) minimizedPanelHeight (module.kind) : externalModuleHeight };
}

ModuleSize startingSize (const ModuleRecord& module)
{
    // clang-format off
    switch (module.kind)
    {
        case kind::host:     return { module.hostWidth, module.hostHeight };
        case kind::text:     return { module.textWidth, module.textHeight };
        case kind::cvShaper: return { module.shaperWidth, module.shaperHeight };
        default:
        {
            const auto panel = getModulePanelSize (module.kind);
            return { (float) panel.width, (float) panel.height };
        }
    }
    // clang-format on
}

// The size of a Host module whose plug-in editor is open at `editor` pixels.
ModuleSize hostSizeForEditor (const ModuleRecord& module, const HostedEditorSize& editor)
{
    const auto w = (float) editor.width, h = (float) editor.height;
    const ModuleRecord defaults;

    // While the stored size still equals a fresh record's, the editor sets the size: its pixels
    // are divided by its scale factor and the frame is added. A 1000 x 600 editor at factor 2
    // gives 532 x 497, and the width is then raised to 704.
    if (editor.hasScaleFactor && module.hostWidth == defaults.hostWidth
        && module.hostHeight == defaults.hostHeight)
    {
        const auto s = editor.scaleFactor > 0.0f ? editor.scaleFactor : 1.0f;
        return { std::clamp (w / s + hostFrameWidth, hostSizeLimits.minWidth, hostSizeLimits.maxWidth),
                 std::clamp (h / s + hostFrameHeight, hostSizeLimits.minHeight, hostSizeLimits.maxHeight) };
    }

    // Fit the editor into the stored size, keeping its aspect ratio.
    const auto f =
        std::min ((module.hostHeight - hostFrameHeight) / h, (module.hostWidth - hostFrameWidth) / w);
    // With no scale factor reported, an 800 x 400 editor in the default 832 x 680 allows factors
    // 483 / 400 and 800 / 800; the smaller, 1, yields 832 x 597. Both editor dimensions must be
    // positive, as getModuleSize ensures.
    auto width = w * f + hostFrameWidth;
    auto height = h * f + hostFrameHeight;
    if (width < hostSizeLimits.minWidth)
        width = hostSizeLimits.minWidth;
    if (height < hostSizeLimits.minHeight)
        height = hostSizeLimits.minHeight;
    // The stored size has the last word, so raising to a minimum cannot make the panel larger than
    // what is stored.
    return { std::min (width, module.hostWidth), std::min (height, module.hostHeight) };
}
} // namespace

bool ModuleSizeLimits::contains (float width, float height) const
{
    return std::isfinite (width) && std::isfinite (height) && width >= minWidth && width <= maxWidth
           && height >= minHeight && height <= maxHeight;
}

ModuleSize getModuleStoredSize (const ModuleRecord& module)
{
    // These two cases return early because their helpers already handle the minimized height.
    if (module.kind == kind::snapshotSwitch)
        return snapshotSwitchSize (module);
    if (module.external != nullptr)
        return externalModuleSize (module);

    auto size = startingSize (module);
    const int inputs = module.getInputCount();

    if (module.kind == kind::visualizer && module.visualizerGraphOnly)
        size.height = visualizerGraphOnlyHeight;

    if (module.kind == kind::bouncePad)
    {
        // The pad grows the panel equally both ways: a pad of 300 adds 56 to width and height.
        size.width += module.padSize - defaultBouncePadSize;
        size.height += module.padSize - defaultBouncePadSize;
    }

    if (isMixerKind (module.kind) || module.kind == kind::cvMixer)
        size.width = (float) mixerPanelWidth (module.kind, inputs);
    else if (module.kind == kind::sequentialSwitch)
    {
        using namespace sequentialSwitchModule;
        size.width = (float) std::clamp (inputs, minInputs, maxInputs) * 48.0f + 320.0f;
    }
    else if (module.kind == kind::gateButtons)
        size.width = std::max ((float) module.buttons * 100.0f + 32.0f, 176.0f);
    else if (module.kind == kind::passiveMixer)
    {
        using namespace passiveMixerModule;
        size.width = (float) std::clamp (inputs, minInputs, maxInputs) * 48.0f + 176.0f;
    }

    // Comes after the kind-specific heights so that it overrides them; the width stays that of the
    // full panel.
    if (module.minimized)
        size.height = (float) minimizedPanelHeight (module.kind);
    return size;
}

ModuleSize getModuleSize (const ModuleRecord& module)
{
    if (module.kind != kind::host || module.hostedPlugin == nullptr)
        return getModuleStoredSize (module);

    const auto editor = module.hostedPlugin->getEditorSize();
    if (editor.width <= 0 || editor.height <= 0)
        return getModuleStoredSize (module);

    auto size = hostSizeForEditor (module, editor);
    // A minimized Host module keeps the width derived from its editor and takes only the height
    // from the stored size.
    if (module.minimized)
        size.height = getModuleStoredSize (module).height;
    return size;
}

ModuleSize getModuleScaledSize (const ModuleRecord& module)
{
    const auto size = getModuleSize (module);
    const auto scale = moduleScaleForKind (module.kind);
    return { size.width * scale, size.height * scale };
}

juce::Rectangle<float> getModuleRectangle (const ModuleRecord& module)
{
    const auto size = getModuleScaledSize (module);
    return { module.x, module.y, size.width, size.height };
}

float ModuleRecord::gapSquaredTo (const ModuleRecord& other) const
{
    const auto a = getModuleScaledSize (*this);
    const auto b = getModuleScaledSize (other);
    // At most one of the two differences is positive per axis, and overlap on an axis leaves 0.
    // Gaps of 30 across and 40 down give 2500, so compare the result with squared distances.
    const auto dx = std::max ({ 0.0f, other.x - (x + a.width), x - (other.x + b.width) });
    const auto dy = std::max ({ 0.0f, other.y - (y + a.height), y - (other.y + b.height) });
    return dx * dx + dy * dy;
}

juce::Rectangle<float> ModuleGroup::getContentArea() const
{
    const auto left = x + groupMargin;
    const auto top = y + groupMargin + (title.isNotEmpty() ? groupTitleBand : 0.0f);
    // The bottom ignores the title band, so a title takes its space from the content: with y 0,
    // height 200 and 24-unit margin and band, the area runs from 48 to 176.
    const auto bottom = y + groupMargin + std::max (height - 2.0f * groupMargin, 0.0f);
    return { left, top, std::max (width - 2.0f * groupMargin, 0.0f), std::max (bottom - top, 0.0f) };
}

bool Patch::hasModuleOutsideGroup() const
{
    for (auto& group : groups)
    {
        const auto area = group.getContentArea();
        for (auto id : group.members)
        {
            const auto* module = findModuleById (*this, id);
            if (module == nullptr)
                continue;

            // Uses the live size, so opening a plug-in editor can change the answer without any
            // edit to the patch.
            const auto size = getModuleScaledSize (*module);
            if (module->x < area.getX() - groupHoldTolerance || module->y < area.getY() - groupHoldTolerance
                || module->x + size.width > area.getRight() + groupHoldTolerance
                || module->y + size.height > area.getBottom() + groupHoldTolerance)
                return true;
        }
    }
    return false;
}
} // namespace nodewharf
