#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/CurveGeometry.h"
#include "faces/model/DisplaySnapshotReaders.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace nodewharf
{
/** The display data the painters read for one frame: slot k describes the module whose id is `moduleIds[k]`
    (0 for a free slot). */
struct DisplaySnapshotBuffer
{
    std::array<int32_t, EngineDisplayExchange::slotCount> moduleIds {};
    DisplaySnapshotBank slots {};
};

/** The snapshot of `module` in the buffer: the slot its id names when the slot's instance token is the
    record's, else the shared empty snapshot (a module re-created with the same id shows nothing until the
    engine reports data for it). */
const ModuleDisplaySnapshot& findModuleDisplayBlock (const DisplaySnapshotBuffer& buffer,
                                                     const ModuleRecord& module);

/** Per-tick retention factors: `target + (value - target) * k`, k being `rise` while the target lies above the
    value and `fall` otherwise. */
float smoothTowards (float value, float target, float rise, float fall);

/** True when the two levels differ and the larger is above 0.001. */
bool levelChanged (float a, float b);

/** The slot holds a module whose peaks or hold level are above 0.0001. */
bool isLevelActive (const ModuleDisplaySnapshot& slot);

/** The canvas timer's live-data step, headless: it takes in the engine's display exchange through its
    race-free readers into the back of two buffers, smooths the levels, eases the ADSR markers, decides what
    counts as live and swaps the buffers. The clock is injected (milliseconds), so every threshold can be
    tested. Message thread only; the buffers are allocated once by the constructor and a tick allocates only
    a marker record the first time an ADSR needs one. */
class DisplayUpdate
{
public:
    using Clock = std::function<double()>;

    /** What one tick found. */
    struct Tick
    {
        /** The render-quality throttle let the tick run. */
        bool ran = false;
        /** The exchange brought a new publication. */
        bool fresh = false;
        bool live = false, wasLive = false;
        bool transportRunning = true, wasTransportRunning = true;
        /** The sample rate differs from the last tick's. */
        bool rateChanged = false;
        /** Live, or some level of the previous frame still above 0.0001. */
        bool displayActive = false;
        /** Nothing is live, moving or changed: no face region needs a repaint. */
        bool idle = true;
        /** Modules whose ADSR marker moved this tick. */
        std::vector<int32_t> envelopeChanged;
    };

    explicit DisplayUpdate (Clock clock);

    /** 0, 1 or 2: quality 0 runs the full tick at most about 15 times a second. Resets the throttle. */
    void setRenderQuality (int quality);

    /** One tick against the exchange, for the modules of the canvas's copy of the patch. */
    Tick tick (const EngineDisplayExchange& exchange, const std::vector<ModuleRecord>& modules);

    /** The buffer painters read, and the previous frame's. */
    const DisplaySnapshotBuffer& front() const { return buffers[(size_t) frontIndex]; }
    const DisplaySnapshotBuffer& previous() const { return buffers[(size_t) (1 - frontIndex)]; }

    /** The eased ADSR marker position of a module, -1 for none. */
    float envelopeMarker (int32_t moduleId) const;

    bool isLive() const { return displayLive; }
    bool isTransportRunning() const { return transportRunning; }

    /** The engine's latency-compensation status as the last tick copied it. */
    const CompensationStatus& compensationStatus() const { return compensation; }

private:
    void takeIn (const EngineDisplayExchange& exchange, double t, Tick& result);
    void smoothLevels (const EngineDisplayExchange& exchange, const std::vector<ModuleRecord>& modules,
                       double dt, bool fresh, Tick& result);
    bool easeEnvelope (const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot, bool fresh,
                       double t);

    Clock clock;
    std::array<DisplaySnapshotBuffer, 2> buffers {};
    DisplaySnapshotBank lastGoodBank {};
    int frontIndex = 0;
    int32_t lastDisplaySequence = -1;
    double lastFreshDisplayTime = -1.0e9;
    double lastTickTime = 0.0;
    double lastFullTickTime = -1.0e9;
    double lastSampleRate = 0.0;
    int renderQuality = 1;
    bool displayLive = false;
    bool transportRunning = true;
    std::map<int32_t, PhaseTween> envelopeTweens;
    CompensationStatus compensation;
};
} // namespace nodewharf
