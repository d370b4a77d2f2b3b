#pragma once

#include "document/ModuleRecord.h"
#include "faces/GrainPlot.h"
#include "faces/model/DisplaySnapshotReaders.h"

#include <functional>
#include <map>
#include <vector>

namespace nodewharf
{
/** The grains of the granular modules whose faces are on screen, kept by the canvas and read by its timer:
    one `GranularFaceState` per Granular Oscillator and Granular FX that is neither bypassed nor minimized
    and whose grain display is shown. A module whose display leaves the screen, or that goes, drops its
    entry. Message thread. */
class FaceGrains
{
public:
    /** The module's grain display is on screen. */
    using DisplayShown = std::function<bool (const ModuleRecord&)>;

    /** One timer tick. While `live` and `fresh` (a new publication arrived), each shown module's grains are
        read from its remembered slot first, then from every other slot until one holds them. */
    void update (const EngineDisplayExchange& exchange, const std::vector<ModuleRecord>& modules, bool live,
                 bool fresh, const DisplayShown& displayShown);

    /** The module's grains came from another slot or publication in the last tick. */
    bool changed (int32_t moduleId) const;

    /** The module's state, null while it has none. */
    GranularFaceState* stateOf (int32_t moduleId);

    /** Drops every entry (the canvas is no longer showing). */
    void clear();

    static bool hasGrains (Kind kind);

private:
    std::map<int32_t, GranularFaceState> states;
    std::vector<int32_t> changedModules, keptModules;
};
} // namespace nodewharf
