/*
 * Decides which input sockets the canvas shows and drops cables by the same rule, so that no cable
 * is drawn to a socket that is not there. The filter changes the state it is given; the canvas
 * gets it applied to a copy, which leaves the document's cables alone.
 */
#include "canvas/HiddenInputs.h"

#include "document/PatchDocument.h"
#include "faces/HostFace.h"
#include "faces/KindFace.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// Host inputs 0 to 3 (audio) and 6 to 13 (CV) always show; 4, 5 and 14 upwards are the plug-in's extra
// inputs.
constexpr int firstHostExtraInputs = 4, lastHostExtraInputs = 5, firstHostLateExtraInput = 14;

bool hostInputShown (const ModuleRecord& module, int port)
{
    // Port 5 is extra, port 6 is not, port 14 is again.
    const auto extra =
        (port >= firstHostExtraInputs && port <= lastHostExtraInputs) || port >= firstHostLateExtraInput;
    return ! extra || hostOffersExtraInputs (module);
}
} // namespace

bool isSocketShownOnCanvas (const ModuleRecord& module, int port, bool isOutput)
{
    if (isOutput)
        return true;
    // A face with a rule of its own decides alone; the Host rule is asked only without one.
    if (const auto shown = faceOf (module.kind).isInputShown)
        return shown (module, port);
    if (module.kind == kind::host)
        return hostInputShown (module, port);
    return true;
}

void removeCablesIntoHiddenInputs (DocumentState& state)
{
    // The pointers into the module list stay valid because only cables are erased below.
    std::map<int32_t, const ModuleRecord*> hiding;
    for (const auto& module : state.patch.modules)
        if (faceOf (module.kind).isInputShown != nullptr || module.kind == kind::host)
            hiding[module.id] = &module;
    if (hiding.empty())
        return;

    auto& cables = state.patch.cables;
    cables.erase (std::remove_if (cables.begin(), cables.end(),
                                  [&] (const CableRecord& cable)
                                  {
                                      // A cable to a module outside the map is kept.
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
