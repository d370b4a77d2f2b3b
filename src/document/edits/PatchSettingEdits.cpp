/*
 * Reads and changes settings that belong to the patch as a whole or to the document around it.
 * Each PatchDocument method here holds the lock for its whole body. Voices, tuning and run
 * switches change through edit, while the view and the preset path are written straight into the
 * state.
 */
#include "assets/ScalaTuning.h"
#include "catalogue/KindTraits.h"
#include "document/MacroSync.h"
#include "document/PatchDocument.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int32_t noClockedModule = 0, allClockedStopped = 1, someClockedRunning = 2;
} // namespace

// Returns at the first running module, so the stopped answer needs a look at all modules. Two
// stopped clocked modules give 1, and one of them running gives 2.
int32_t Patch::getTempoSyncUsage() const
{
    int32_t usage = noClockedModule;
    for (auto& module : modules)
    {
        const int run = runControlIndex (module.kind);
        if (run < 0)
            continue;
        if (module.values[(size_t) run] > 0.5f)
            return someClockedRunning;
        usage = allClockedStopped;
    }
    return usage;
}

void PatchDocument::setVoices (int32_t voices)
{
    const juce::ScopedLock sl (lock);
    if (voices < 1 || voices > maxVoices || voices == state.patch.voices)
        return;

    edit ([voices] (DocumentState& s) { s.patch.voices = voices; }, 1, 0);
}

// Returns the error text and leaves the state alone when no table can be built. The table only
// tests the settings here and is dropped afterwards. An empty string also comes back when the
// settings were already in place.
juce::String PatchDocument::setTuning (TuningSettings settings)
{
    const juce::ScopedLock sl (lock);
    TuningTable table;
    if (auto error = buildTuningTable (settings, fillTwelveTetTable (table)); error.isNotEmpty())
        return error;

    if (settings != state.patch.tuning)
        edit ([settings = std::move (settings)] (DocumentState& s) { s.patch.tuning = settings; }, 1, 0);
    return {};
}

void PatchDocument::toggleClockedModulesRunning()
{
    const juce::ScopedLock sl (lock);
    const auto usage = state.patch.getTempoSyncUsage();
    if (usage == noClockedModule)
        return;

    // One running module is enough to stop them all. Run values 1, 0, 1 give target 0, and the
    // second module is skipped because it is already there.
    const float target = usage == someClockedRunning ? 0.0f : 1.0f;
    edit (
        [target] (DocumentState& s)
        {
            for (auto& module : s.patch.modules)
            {
                const int run = runControlIndex (module.kind);
                if (run < 0 || module.values[(size_t) run] == target)
                    continue;
                // Copied before the write, because the macro sync is given the old values as well
                // as the changed module.
                const auto previous = module.values;
                module.values[(size_t) run] = target;
                syncMacrosFromModule (s.patch, module, previous);
            }
        },
        1, 0);
}

void PatchDocument::setView (float panX, float panY, float zoom, bool notify)
{
    const juce::ScopedLock sl (lock);
    if (! std::isfinite (panX) || ! std::isfinite (panY) || ! std::isfinite (zoom)
        || (state.panX == panX && state.panY == panY && state.zoom == zoom))
        return;

    // The view is no part of the patch: no history, no engine notification, the generation stays.
    state.panX = panX;
    state.panY = panY;
    state.zoom = zoom;
    ++viewChangeCounter;
    // The notify flag governs only the callback; the change message goes out for each accepted
    // view.
    if (notify && changeCallback)
        changeCallback();
    sendChangeMessage();
}

juce::String PatchDocument::getPresetPath() const
{
    const juce::ScopedLock sl (lock);
    return state.presetPath;
}

void PatchDocument::setPresetPath (const juce::String& path)
{
    const juce::ScopedLock sl (lock);
    state.presetPath = path;
}

// The file at this path now holds the current state, so undo, redo and transaction states with the
// same path can no longer claim to match it. Without this, undoing after a save would bring back
// an outdated match flag. States with another path keep theirs.
void PatchDocument::setSavedPresetPath (const juce::String& path)
{
    const juce::ScopedLock sl (lock);
    state.presetPath = path;
    state.matchesPresetFile = true;
    for (auto* history : { &undoList, &redoList })
        for (auto& entry : *history)
            if (entry.state.presetPath == path)
                entry.state.matchesPresetFile = false;
    if (transactionStart && transactionStart->presetPath == path)
        transactionStart->matchesPresetFile = false;
}

bool PatchDocument::matchesPresetFile() const
{
    const juce::ScopedLock sl (lock);
    return state.matchesPresetFile;
}

int64_t PatchDocument::getViewChangeCount() const
{
    const juce::ScopedLock sl (lock);
    return viewChangeCounter;
}
} // namespace nodewharf
