/*
 * Changes modules of kind host: which plug-in they hold, which CV input drives which plug-in
 * parameter, and their buffer and panel sizes. The setters that call edit take the document lock,
 * test the request against the live state and return without an edit when it is invalid or would
 * change nothing. The lambda given to edit finds the module again by id, because it works on the
 * state it is handed. Two further methods gather change signals from the hosted plug-ins.
 */
#include "document/PatchDocument.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "document/ModuleGeometry.h"
#include "hosting/HostedPlugin.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int maxHostParameterIdLength = 1024;

// Another instance of the same plug-in keeps the CV assignments; anything else clears them.
bool isSamePlugin (const HostedPlugin* a, const HostedPlugin* b)
{
    // An empty side counts as different, so unloading a plug-in or filling an empty host clears
    // the assignments.
    if (a == nullptr || b == nullptr)
        return false;
    const auto& da = a->getDescription();
    const auto& db = b->getDescription();
    return da.pluginFormatName == db.pluginFormatName && da.isDuplicateOf (db);
}

} // namespace

// A null plugin empties the host. A token, when given, must match the module's, so a request meant
// for an earlier instance is dropped.
void PatchDocument::setHostedPlugin (int32_t moduleId, std::shared_ptr<HostedPlugin> plugin,
                                     std::optional<uint64_t> instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->kind != kind::host
        || (instanceToken.has_value() && *instanceToken != module->instanceToken)
        || module->hostedPlugin == plugin)
        return;

    // The undo history keeps its own references, so the previous plug-in comes back with an undo.
    edit (
        [moduleId, plugin] (DocumentState& s)
        {
            auto& host = *findModuleById (s.patch, moduleId);
            if (! isSamePlugin (host.hostedPlugin.get(), plugin.get()))
                host.hostCvAssignments.clear();
            // Has to follow the comparison above: once assigned, both sides would be the same
            // plug-in and stale assignments would survive.
            host.hostedPlugin = plugin;
        },
        1, 0);
}

// A value sets or replaces the assignment and nullopt removes it. The pointer must be the plug-in
// hosted now, so a request made before a swap does nothing.
void PatchDocument::setHostCvAssignment (int32_t moduleId, HostedPlugin* plugin,
                                         const juce::String& parameterId,
                                         std::optional<HostCvAssignment> assignment)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->kind != kind::host || plugin == nullptr
        || module->hostedPlugin.get() != plugin || parameterId.isEmpty()
        || parameterId.length() > maxHostParameterIdLength)
        return;

    const auto& assignments = module->hostCvAssignments;
    const auto current = assignments.find (parameterId);
    if (assignment.has_value())
    {
        // Only setting needs an assignable parameter; an existing assignment can be removed even
        // when the plug-in no longer offers it.
        if (assignment->input < 0 || assignment->input >= hostModule::cvCount
            || ! plugin->isParameterAssignable (parameterId)
            || (current != assignments.end() && current->second == *assignment))
            return;
    }
    else if (current == assignments.end())
    {
        return;
    }

    edit (
        [moduleId, parameterId, assignment] (DocumentState& s)
        {
            auto& map = findModuleById (s.patch, moduleId)->hostCvAssignments;
            if (assignment.has_value())
                map[parameterId] = *assignment;
            else
                map.erase (parameterId);
        },
        1, 0);
}

void PatchDocument::setHostBufferSize (int32_t moduleId, int size)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->kind != kind::host || (size != 16 && size != 32 && size != 64)
        || module->hostBufferSize == size)
        return;

    edit ([moduleId, size] (DocumentState& s) { findModuleById (s.patch, moduleId)->hostBufferSize = size; },
          1, 0);
}

bool PatchDocument::takeHostedPluginStateChanges()
{
    const juce::ScopedLock sl (lock);
    bool changed = false;
    // The call stands left of || so that it runs for each plug-in; with the flag first, the first
    // hit would skip the rest.
    for (const auto& module : state.patch.modules)
        if (module.kind == kind::host && module.hostedPlugin != nullptr)
            changed = module.hostedPlugin->takeHostNotifyPending() || changed;
    return changed;
}

// Plug-ins count their own state changes, so their counts are added to the document's view count.
uint64_t PatchDocument::getViewAndPluginChangeCount() const
{
    const juce::ScopedLock sl (lock);
    auto count = (uint64_t) getViewChangeCount();
    for (const auto& module : state.patch.modules)
        if (module.kind == kind::host && module.hostedPlugin != nullptr)
            count += module.hostedPlugin->getStateChangeCount();
    return count;
}

void PatchDocument::resizeHostModule (int32_t moduleId, float width, float height)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module != nullptr && module->kind == kind::host && std::isfinite (width) && std::isfinite (height))
        resizePanel (*module, hostSizeLimits, &ModuleRecord::hostWidth, &ModuleRecord::hostHeight, width,
                     height);
}
} // namespace nodewharf
