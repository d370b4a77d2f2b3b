#include "canvas/HiddenInputs.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "document/PatchDocument.h"
#include "faces/HostFace.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// Host inputs 0 to 3 (audio) and 6 to 13 (CV) always show; 4, 5 and 14 upwards are the plug-in's extra
// inputs.
constexpr int firstHostExtraInputs = 4, lastHostExtraInputs = 5, firstHostLateExtraInput = 14;

bool snapshotTriggerShown (const ModuleRecord& module, int port)
{
    using namespace snapshotSwitchModule;
    if (port == select)
        return true;
    if (port < 0 || port >= inputCount)
        return false;
    const auto slot = triggerSlot (port);
    return ((module.snapshotSlotMask >> slot) & 1u) != 0;
}

bool hostInputShown (const ModuleRecord& module, int port)
{
    const auto extra =
        (port >= firstHostExtraInputs && port <= lastHostExtraInputs) || port >= firstHostLateExtraInput;
    return ! extra || hostOffersExtraInputs (module);
}
} // namespace

bool isSocketShownOnCanvas (const ModuleRecord& module, int port, bool isOutput)
{
    if (isOutput)
        return true;
    if (module.kind == kind::snapshotSwitch)
        return snapshotTriggerShown (module, port);
    if (module.kind == kind::host)
        return hostInputShown (module, port);
    return true;
}

void removeCablesIntoHiddenInputs (DocumentState& state)
{
    std::map<int32_t, const ModuleRecord*> hiding;
    for (const auto& module : state.patch.modules)
        if (module.kind == kind::snapshotSwitch || module.kind == kind::host)
            hiding[module.id] = &module;
    if (hiding.empty())
        return;

    auto& cables = state.patch.cables;
    cables.erase (std::remove_if (cables.begin(), cables.end(),
                                  [&] (const CableRecord& cable)
                                  {
                                      const auto found = hiding.find (cable.to.moduleId);
                                      return found != hiding.end()
                                             && ! isSocketShownOnCanvas (*found->second, cable.to.port,
                                                                         false);
                                  }),
                  cables.end());
}

DocumentState copyDocumentStateForCanvas (const PatchDocument& document)
{
    auto state = document.copyState();
    removeCablesIntoHiddenInputs (state);
    return state;
}
} // namespace nodewharf
