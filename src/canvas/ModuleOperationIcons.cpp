/*
 * Maps a module's operation choice to an icon from a list made at the first request for that kind
 * of module and kept from then on.
 */
#include "canvas/ModuleOperationIcons.h"

#include "kit/painting/MenuIcons.h"

#include <memory>
#include <vector>

namespace nodewharf
{
namespace
{
using Icons = std::vector<std::unique_ptr<ui::MenuDrawable>>;

Icons makeIcons (int first, int last)
{
    Icons icons;
    // Needs the icon numbers to be consecutive, `last` included.
    for (int icon = first; icon <= last; ++icon)
        icons.push_back (ui::makeIconPath (icon));
    return icons;
}

const juce::Drawable* pick (const Icons& icons, int option)
{
    // Clamped before the cast, since a negative option would become a huge index.
    return icons[(size_t) juce::jlimit (0, (int) icons.size() - 1, option)].get();
}
} // namespace

const juce::Drawable* getModuleOperationIcon (Kind kind, int parameter, int option)
{
    if (parameter != 0)
        return nullptr;
    if (kind == kind::signalMath)
    {
        static const auto operations = makeIcons (ui::times, ui::greaterThan);
        return pick (operations, option);
    }
    if (kind == kind::logicComparator)
    {
        static const auto gates = makeIcons (ui::andGate, ui::xnorGate);
        return pick (gates, option);
    }
    return nullptr;
}
} // namespace nodewharf
