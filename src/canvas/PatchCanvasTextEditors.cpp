/*
 * Keeps one text editor per Text module, in a map keyed by module id, and places each over its
 * module's notes field. syncTextModuleEditors first drops stale editors, then creates missing
 * ones, and last hands each shown editor its screen area and the part of it that no higher module
 * covers. The lookup at the end only reads the map.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/TextModuleEditor.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"

namespace nodewharf
{
namespace
{
/** The notes field on a Text module's page, from its current size. */
juce::Rectangle<float> notesFieldBounds (const ModuleRecord& module)
{
    const auto size = getModuleSize (module);
    // A module of 200 by 100 gets a field at (12, 43) of 176 by 37. Below a height of 63 the field
    // has no height left.
    return { 12.0f, std::min (size.height - 20.0f, 43.0f), std::max (size.width - 24.0f, 0.0f),
             std::max (size.height - 63.0f, 0.0f) };
}

/** The covering modules' rounded corners, in module units. */
constexpr float coverCornerUnits = 8.0f;
} // namespace

juce::RectangleList<int> PatchCanvas::editorVisibleRegion (const Patch& patch, int moduleIndex,
                                                           juce::Rectangle<int> screenArea,
                                                           const ViewTransform& view, float zoom)
{
    juce::RectangleList<int> region;
    if (screenArea.getWidth() <= 0 || screenArea.getHeight() <= 0)
        return region;
    const auto own = screenArea.withZeroOrigin().toFloat();
    region.add (screenArea.withZeroOrigin());
    const auto origin = screenArea.getPosition().toFloat();
    // Later modules in the list lie above earlier ones, so only those after moduleIndex can cover
    // it; an index of -1 tests them all.
    for (auto j = (size_t) std::max (moduleIndex + 1, 0); j < patch.modules.size(); ++j)
    {
        const auto& above = patch.modules[j];
        const auto box = view.canvasToScreen (getModuleRectangle (above)) - origin;
        if (box.getWidth() <= 0.0f || box.getHeight() <= 0.0f || ! box.intersects (own))
            continue;
        const auto corner = coverCornerUnits * moduleScaleForKind (above.kind) * zoom;
        // The two pieces form a cross that leaves the corner squares visible, where the covering
        // module is rounded. A box of 100 by 60 with corner 8 gives pieces of 84 by 60 and 100 by
        // 44.
        for (const auto& piece : { box.reduced (corner, 0.0f), box.reduced (0.0f, corner) })
            if (! piece.isEmpty())
                region.subtract (piece.getSmallestIntegerContainer());
    }
    return region;
}

void PatchCanvas::syncTextModuleEditors()
{
    const auto generation = document.getGeneration();
    for (auto it = textModuleEditors.begin(); it != textModuleEditors.end();)
    {
        const auto* module = findModuleById (state.patch, it->first);
        // An id alone doesn't prove it is the same module: the generation and the instance token
        // must match too, or the editor is replaced below.
        const auto stale = module == nullptr || module->kind != kind::text
                           || it->second->getGeneration() != generation
                           || it->second->getInstanceToken() != module->instanceToken;
        it = stale ? textModuleEditors.erase (it) : std::next (it);
    }

    const auto view = getView();
    for (size_t i = 0; i < state.patch.modules.size(); ++i)
    {
        const auto& module = state.patch.modules[i];
        if (module.kind != kind::text)
            continue;
        auto& editor = textModuleEditors[module.id];
        if (editor == nullptr)
        {
            editor = std::make_unique<TextModuleEditor> (*this, module.id, generation, module.instanceToken);
            // Behind the radar, the tooltip and the picker.
            addChildComponent (*editor, 0);
        }
        // A minimized module keeps its editor, merely hidden and not updated.
        editor->setVisible (! module.minimized);
        if (module.minimized)
            continue;
        const auto area = view.canvasToScreen (notesFieldBounds (module) * moduleScaleForKind (module.kind)
                                               + juce::Point (module.x, module.y))
                              .getSmallestIntegerContainer();
        editor->update (module, state.zoom, area,
                        editorVisibleRegion (state.patch, (int) i, area, view, state.zoom));
    }
}

// The map keeps ownership: the pointer dies when a sync erases the editor. Null if the module has
// none.
PatchCanvas::TextModuleEditor* PatchCanvas::getTextModuleEditor (int32_t moduleId) const
{
    const auto found = textModuleEditors.find (moduleId);
    return found != textModuleEditors.end() ? found->second.get() : nullptr;
}
} // namespace nodewharf
