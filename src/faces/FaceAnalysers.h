#pragma once

#include "document/ModuleRecord.h"
#include "faces/SpectrumAnalyser.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace nodewharf
{
/** The analysers of the modules whose faces show a live spectrum, kept by the canvas and stepped by its
    timer: one analyser per filter with a response display, one set per shifter and equaliser. A module
    keeps its analysis only while it is neither bypassed nor minimized and its display is on screen (and,
    for the 10-Band EQ, shows its graph); otherwise it is dropped, so its face draws no spectrum. Message
    thread. */
class FaceAnalysers
{
public:
    /** The module's display is on screen (for a Brevo: with an audio input patched). */
    using DisplayShown = std::function<bool (const ModuleRecord&)>;

    /** One timer tick at `nowMs` for the canvas's modules; `live` is the canvas's display-live flag. */
    void update (const EngineDisplayExchange& exchange, const std::vector<ModuleRecord>& modules,
                 double nowMs, bool live, const DisplayShown& displayShown);

    /** The module's spectrum changed in the last tick: its display repaints. */
    bool changed (int32_t moduleId) const;

    /** Some analyser still shows a level, so the timer keeps ticking while the levels fall. */
    bool anyActive() const;

    /** The module's analyser or set, null while it has none. */
    SpectrumAnalyser* analyserOf (int32_t moduleId) const;
    AnalyserSet* setOf (int32_t moduleId) const;

    /** Kinds with one analyser of their own, and kinds with a set. */
    static bool hasAnalyser (Kind kind);
    static bool hasSet (Kind kind);

private:
    std::map<int32_t, std::unique_ptr<SpectrumAnalyser>> analysers;
    std::map<int32_t, std::unique_ptr<AnalyserSet>> sets;
    std::vector<int32_t> changedModules, keptModules;
};
} // namespace nodewharf
