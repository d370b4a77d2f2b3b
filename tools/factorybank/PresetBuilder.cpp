/*
 * Assembles a preset's patch in memory and turns it into a document state. The builder owns one
 * patch; modules are addressed by the id they got when added, and a module, parameter or socket
 * that does not exist, or a value out of range, throws. The order of calls matters: values are set
 * before the macro that reads them, the note is made before the layout that puts it on top, and
 * the layout comes before finishing, because the view is fitted to the patch as it then stands.
 */
#include "factorybank/PresetBuilder.h"

#include "canvas/CanvasView.h"
#include "catalogue/ModuleCatalogue.h"
#include "document/DefaultPatches.h"
#include "document/LayoutPacking.h"
#include "document/RecordHelpers.h"
#include "editor/model/EditorSizeRules.h"
#include "editor/model/WindowLayout.h"
#include "engine/processor/EditorPort.h"

#include <stdexcept>

namespace nodewharf::factory
{
namespace
{
constexpr float gap = 32.0f;
constexpr float noteWidth = 560.0f, noteHeight = 150.0f;
constexpr int noteFontSize = 16;

// The index is compared as a signed int, so a negative one throws instead of wrapping to a huge
// unsigned index.
const ParameterSpec& parameterOf (const ModuleRecord& module, int parameter)
{
    const auto& parameters = getModuleDescriptor (module)->parameters;
    if (parameter < 0 || parameter >= (int) parameters.size())
        throw std::out_of_range ("no such parameter");
    return parameters[(size_t) parameter];
}
} // namespace

PresetBuilder::PresetBuilder (Patch start)
    : patch (std::move (start))
{
    // New ids start above the highest one in the given patch: with ids 3 and 7 the next is 8. They
    // never fall below 1, which leaves 0 free to mean that there is no note.
    for (const auto& record : patch.modules)
        nextId = std::max (nextId, record.id + 1);
}

int32_t PresetBuilder::add (Kind kind, std::initializer_list<std::pair<int, float>> values)
{
    if (findModuleDescriptor (kind) == nullptr)
        throw std::invalid_argument ("no such kind");
    const auto id = nextId++;
    patch.modules.push_back (makeModuleRecord (kind, id, {}));
    set (id, values);
    return id;
}

void PresetBuilder::set (int32_t id, std::initializer_list<std::pair<int, float>> values)
{
    auto& record = module (id);
    for (const auto& [parameter, value] : values)
    {
        const auto& spec = parameterOf (record, parameter);
        // The range test is negated as a whole so that NaN, which fails both comparisons, is
        // refused too. The bounds themselves are accepted.
        if (! (value >= spec.min && value <= spec.max))
            throw std::out_of_range (("value out of range: " + spec.id).toStdString());
        record.values[(size_t) parameter] = value;
    }
}

ModuleRecord& PresetBuilder::module (int32_t id)
{
    if (auto* found = findModuleById (patch, id))
        return *found;
    throw std::out_of_range ("no such module");
}

void PresetBuilder::cable (int32_t from, int output, int32_t to, int input)
{
    const auto* source = getModuleDescriptor (module (from));
    const auto* target = getModuleDescriptor (module (to));
    if (output < 0 || output >= (int) source->outputs.size() || input < 0
        || input >= (int) target->inputs.size())
        throw std::out_of_range ("no such socket");
    patch.cables.push_back (makeCable (from, output, to, input));
}

void PresetBuilder::macro (const juce::String& name, std::vector<MacroSweep> sweeps)
{
    // A negative slot means that none is free. An empty list of sweeps is refused here because the
    // first target is read below.
    const auto slot = findFirstEmptyMacroSlot (patch);
    if (slot < 0 || sweeps.empty())
        throw std::out_of_range ("no macro slot");

    auto& macro = patch.macros[(size_t) slot];
    macro.name = name;
    for (const auto& sweep : sweeps)
    {
        const auto& spec = parameterOf (module (sweep.module), sweep.parameter);
        MacroTarget target;
        target.moduleId = sweep.module;
        target.parameterIndex = sweep.parameter;
        // The ends are stored as 0 to 1 positions in the parameter's range, not in its own units.
        // A sweep may fall, with its start above its end.
        target.start = spec.convertTo0to1 (sweep.from);
        target.end = spec.convertTo0to1 (sweep.to);
        macro.targets.push_back (target);
    }

    // The macro starts where the patch's own value of its first target lies, so that loading changes nothing
    // of that target and the first turn moves every target smoothly.
    const auto& first = macro.targets.front();
    const auto& firstSpec = parameterOf (module (first.moduleId), first.parameterIndex);
    const auto at = firstSpec.convertTo0to1 (module (first.moduleId).values[(size_t) first.parameterIndex]);
    // Inverts the first sweep: from 0.2 to 0.6 with the parameter at 0.3 gives (0.3 - 0.2) / (0.6
    // - 0.2) = 0.25. A falling sweep works the same, as both signs cancel. A parameter outside the
    // sweep clamps to the nearer end, and the loop below then moves it there. Equal ends would
    // divide by zero, so they give 0.
    macro.value = first.end != first.start
                      ? juce::jlimit (0.0f, 1.0f, (at - first.start) / (first.end - first.start))
                      : 0.0f;
    for (const auto& target : macro.targets)
    {
        auto& record = module (target.moduleId);
        record.values[(size_t) target.parameterIndex] = target.valueAt (record, macro.value);
    }
}

void PresetBuilder::note (const juce::String& text)
{
    // Only the latest note is remembered: after a second call, the earlier one is placed only if
    // its id is in the rows given to arrange.
    noteId = add (kind::text);
    auto& record = module (noteId);
    record.notes = text;
    record.notesFontSize = noteFontSize;
    record.textWidth = noteWidth;
    record.textHeight = noteHeight;
}

void PresetBuilder::arrange (const std::vector<std::vector<int32_t>>& rows)
{
    auto all = rows;
    if (noteId != 0)
        all.insert (all.begin(), { noteId });

    float y = 0.0f;
    for (const auto& row : all)
    {
        float x = 0.0f, height = 0.0f;
        for (const auto id : row)
        {
            auto& record = module (id);
            record.x = x;
            record.y = y;
            // Only the size of the rectangle is used, to find where the next module starts and how
            // tall the row is.
            const auto area = layoutItemRect (record, true);
            x = snapToGrid16 ({ x + area.getWidth() + gap, 0.0f }).x;
            height = std::max (height, area.getHeight());
        }
        // The tallest module decides where the next row starts, so rows don't overlap. An empty
        // row still moves down by one gap.
        y = snapToGrid16 ({ 0.0f, y + height + gap }).y;
    }
}

DocumentState PresetBuilder::finish (int voices, float bpm)
{
    patch.voices = voices;
    patch.bpm = bpm;
    // Looked up last, since each macro added takes the slot that was free before.
    patch.initialEmptyMacro = findFirstEmptyMacroSlot (patch);

    DocumentState state;
    state.patch = patch;
    fitFirstStartView (state);
    return state;
}

void fitFirstStartView (DocumentState& state)
{
    // What F gives in the canvas of the standalone window at its first size, with the panels of a first start
    // (the module browser; the radar has no room of its own) and the navigation panel over the canvas's top.
    constexpr int firstStartPanels = EditorPort::moduleBrowserVisible | EditorPort::radarEnabled;
    const auto layout = ui::layoutWindow (ui::standaloneBaseWidth, ui::standaloneBaseHeight, firstStartPanels,
                                          ui::toolboxFactor (0));
    const auto reservedTop = layout.toolbox ? layout.toolbox->toolboxInsetHeight : 0;
    const auto view = fittedView (state.patch, (float) layout.canvas.getWidth(),
                                  (float) layout.canvas.getHeight(), (float) reservedTop);
    state.panX = view.panX;
    state.panY = view.panY;
    state.zoom = view.zoom;
}
} // namespace nodewharf::factory
