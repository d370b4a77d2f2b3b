/*
 * Keeps spectrum analysers for the modules whose faces currently show one, in two maps keyed by
 * module id: single analysers and input/output sets. `update` runs the whole cycle: it creates
 * missing entries, feeds them, notes which modules changed and drops the rest. The queries then
 * answer from the state that pass left behind.
 */
#include "faces/FaceAnalysers.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// Lends a pointer the map still owns, or null for an unknown id. It is good until `update` drops
// the entry.
template <typename Map>
typename Map::mapped_type::element_type* find (const Map& map, int32_t id)
{
    const auto found = map.find (id);
    return found != map.end() ? found->second.get() : nullptr;
}

/** Drops the entries of modules that no longer keep their analysis. */
template <typename Map>
void keepOnly (Map& map, const std::vector<int32_t>& kept)
{
    // `erase` returns the following iterator, so the loop must not advance again after a removal.
    // An empty list clears the map.
    for (auto it = map.begin(); it != map.end();)
        it = std::find (kept.begin(), kept.end(), it->first) == kept.end() ? map.erase (it) : std::next (it);
}
} // namespace

// Shares no kind with `hasSet`, so a module has an entry in one map at most.
bool FaceAnalysers::hasAnalyser (Kind k)
{
    return k == kind::filter || k == kind::quadPeakFilter || k == kind::combResonator || k == kind::ironFilter
           || k == kind::ladderFilter || k == kind::wakeFilter || k == kind::wavetableFilter;
}

bool FaceAnalysers::hasSet (Kind k)
{
    return k == kind::frequencyShifter || k == kind::pitchShifter || k == kind::graphicEq
           || k == kind::parametricEq || k == kind::brevo;
}

void FaceAnalysers::update (const EngineDisplayExchange& exchange, const std::vector<ModuleRecord>& modules,
                            double nowMs, bool live, const DisplayShown& displayShown)
{
    // `changed` therefore speaks for the latest pass alone.
    changedModules.clear();
    auto& kept = keptModules;
    kept.clear();
    const double rate = exchange.sampleRate.load (std::memory_order_relaxed);
    for (const auto& m : modules)
    {
        const bool withAnalyser = hasAnalyser (m.kind), withSet = hasSet (m.kind);
        // A module skipped here is missing from `kept`, so its analysis is destroyed at the end of
        // the pass and starts afresh when it shows again.
        if ((! withAnalyser && ! withSet) || m.bypassed || m.minimized
            || (m.kind == kind::graphicEq && m.eqSliders) || ! displayShown (m))
            continue;
        kept.push_back (m.id);
        bool changed = false;
        if (withAnalyser)
        {
            auto& a = analysers[m.id];
            if (a == nullptr)
                a = std::make_unique<SpectrumAnalyser>();
            // Like a set's, a level that moves below the floor asks for no repaint.
            const bool wasActive = a->active;
            // The state from before the update is needed too: an analyser that has just gone
            // inactive still reports a change, so its last trace can be cleared, while one that
            // was and stays inactive reports none.
            changed = a->update (exchange, m.id, rate, nowMs, live, nullptr, m.instanceToken)
                      && (wasActive || a->active);
        }
        else
        {
            auto& s = sets[m.id];
            if (s == nullptr)
                s = std::make_unique<AnalyserSet>();
            changed =
                updateAnalyserSet (*s, exchange, m.id, nowMs, live, m.instanceToken, m.kind == kind::brevo);
        }
        if (changed)
            changedModules.push_back (m.id);
    }
    // Has to wait until the loop has collected all ids, or entries still in use would be dropped.
    keepOnly (analysers, kept);
    keepOnly (sets, kept);
}

bool FaceAnalysers::changed (int32_t moduleId) const
{
    return std::find (changedModules.begin(), changedModules.end(), moduleId) != changedModules.end();
}

bool FaceAnalysers::anyActive() const
{
    return std::any_of (analysers.begin(), analysers.end(), [] (const auto& a) { return a.second->active; })
           || std::any_of (sets.begin(), sets.end(),
                           [] (const auto& s) { return anyAnalyserActive (*s.second); });
}

SpectrumAnalyser* FaceAnalysers::analyserOf (int32_t moduleId) const
{
    return find (analysers, moduleId);
}

AnalyserSet* FaceAnalysers::setOf (int32_t moduleId) const
{
    return find (sets, moduleId);
}
} // namespace nodewharf
