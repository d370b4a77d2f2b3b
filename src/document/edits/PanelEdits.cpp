/*
 * Edits how modules are shown and labelled, along with a few switches such as bypass, filtered
 * playback and host latency compensation. Each public setter takes the lock, checks the request
 * against the current patch, and calls edit only if something would change. Text and shaper panels
 * share resizePanel, which relies on its callers for the lock and for finite sizes. The first
 * number after the lambda is 1 for changes the engine must see and 0 for those that concern only
 * the panel; the second is a merge key, used here only for typed notes.
 */
#include "document/PatchDocument.h"

#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/ModuleXml.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int minNotesFontSize = 10, maxNotesFontSize = 48;
// A request for 900 is stored as 772, and one for 100 as 196.
constexpr float minBouncePadSize = 196.0f, maxBouncePadSize = 772.0f;

// A resizable panel that is open; a minimized one keeps its size.
const ModuleRecord* findExpanded (const Patch& patch, int32_t moduleId, Kind kind)
{
    const auto* module = findModuleById (patch, moduleId);
    return module != nullptr && module->kind == kind && ! module->minimized ? module : nullptr;
}
} // namespace

void PatchDocument::setModuleMinimized (int32_t moduleId, bool minimized)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr)
        return;

    // The visualizer's small form is its graph alone, which the engine does not see.
    const bool visualizer = module->kind == kind::visualizer;
    // The decision is left to changesMinimizedForm instead of a plain comparison of the flag, and
    // applyMinimized carries the change out on the patch.
    if (! changesMinimizedForm (*module, minimized))
        return;

    edit ([moduleId, minimized] (DocumentState& s) { s.patch.applyMinimized (moduleId, minimized); },
          visualizer ? 0 : 1, 0);
}

void PatchDocument::setModuleBypassed (int32_t moduleId, bool bypassed)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    // Asking for the state the module already has leaves the document untouched.
    if (module == nullptr || module->bypassed == bypassed)
        return;

    edit (
        [moduleId, bypassed] (DocumentState& s)
        {
            for (auto& m : s.patch.modules)
                if (m.id == moduleId)
                    m.bypassed = bypassed;
        },
        1, 0);
}

// Renames a module, provided the request still belongs to the current document generation and to
// the same module instance. A label typed before either of them changed is dropped, not applied to
// whatever now has that id.
void PatchDocument::setModuleLabel (int32_t moduleId, const juce::String& label, int64_t requestGeneration,
                                    uint64_t instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    // Cleaned before the comparison, so text that differs from the stored label only in what the
    // cleaning removes makes no edit.
    const auto line = sanitiseSingleLine (label);
    if (module == nullptr || requestGeneration != generation.load() || module->instanceToken != instanceToken
        || module->customLabel == line)
        return;

    edit ([moduleId, line] (DocumentState& s) { findModuleById (s.patch, moduleId)->customLabel = line; }, 0,
          0);
}

void PatchDocument::setTextModuleNotes (int32_t moduleId, const juce::String& notes,
                                        int64_t requestGeneration, std::optional<uint64_t> instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    // Notes over the length limit are refused whole, not cut short. The token is optional: without
    // one, the generation, id and kind are the only checks that the request still fits.
    if (module == nullptr || requestGeneration != generation.load()
        || (instanceToken.has_value() && *instanceToken != module->instanceToken)
        || module->kind != kind::text || notes.length() > maxNotesLength || module->notes == notes)
        return;

    // Typing is one undo step per pause: the module id is the merge key.
    edit ([moduleId, notes] (DocumentState& s) { findModuleById (s.patch, moduleId)->notes = notes; }, 0,
          moduleId);
}

void PatchDocument::setNotesFontSize (int32_t moduleId, int size)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    // Clamped first, so the test below compares what would really be stored. Asking for 60 when
    // the size is already 48 is no change.
    size = std::clamp (size, minNotesFontSize, maxNotesFontSize);
    if (module == nullptr || module->kind != kind::text || module->notesFontSize == size)
        return;

    edit ([moduleId, size] (DocumentState& s) { findModuleById (s.patch, moduleId)->notesFontSize = size; },
          0, 0);
}

// Clamps and stores the size of a panel whose width and height are named by member pointers, so
// one body serves several kinds of module. The caller must hold the lock and pass finite numbers:
// a NaN would get through the clamp, differ from the stored size and be written.
void PatchDocument::resizePanel (const ModuleRecord& module, const ModuleSizeLimits& limits,
                                 float ModuleRecord::*widthField, float ModuleRecord::*heightField,
                                 float width, float height)
{
    width = juce::jlimit (limits.minWidth, limits.maxWidth, width);
    height = juce::jlimit (limits.minHeight, limits.maxHeight, height);
    if (width == module.*widthField && height == module.*heightField)
        return;

    edit (
        [moduleId = module.id, widthField, heightField, width, height] (DocumentState& s)
        {
            auto& resized = *findModuleById (s.patch, moduleId);
            resized.*widthField = width;
            resized.*heightField = height;
            // Runs after both fields are set, so the group is fitted to the new size and not the
            // old one. It belongs to the same edit as the resize.
            s.patch.fitGroupToModule (moduleId);
        },
        0, 0);
}

void PatchDocument::resizeTextModule (int32_t moduleId, float width, float height)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findExpanded (state.patch, moduleId, kind::text);
    // The finite test is made here because resizePanel does not repeat it. A minimized module
    // comes back as null and keeps its stored size.
    if (module != nullptr && std::isfinite (width) && std::isfinite (height))
        resizePanel (*module, textSizeLimits, &ModuleRecord::textWidth, &ModuleRecord::textHeight, width,
                     height);
}

void PatchDocument::resizeCvShaper (int32_t moduleId, float width, float height)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findExpanded (state.patch, moduleId, kind::cvShaper);
    // Follows the same path as the text panel, with the shaper's own limits and pair of size
    // fields.
    if (module != nullptr && std::isfinite (width) && std::isfinite (height))
        resizePanel (*module, cvShaperSizeLimits, &ModuleRecord::shaperWidth, &ModuleRecord::shaperHeight,
                     width, height);
}

// Stores a single size figure instead of a width and height, so it does its own clamping and group
// fitting and does not go through resizePanel.
void PatchDocument::setBouncePadSize (int32_t moduleId, float size)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findExpanded (state.patch, moduleId, kind::bouncePad);
    // Non-finite sizes are rejected before the clamp, which would pass a NaN on unchanged.
    if (module == nullptr || ! std::isfinite (size))
        return;

    size = juce::jlimit (minBouncePadSize, maxBouncePadSize, size);
    if (size == module->padSize)
        return;

    edit (
        [moduleId, size] (DocumentState& s)
        {
            findModuleById (s.patch, moduleId)->padSize = size;
            // The group is fitted only after the new pad size is in place.
            s.patch.fitGroupToModule (moduleId);
        },
        0, 0);
}

void PatchDocument::setFilteredPlayback (int32_t moduleId, bool on)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->kind != kind::samplePlayer || module->filteredPlayback == on)
        return;

    // Marked 1, unlike the pad note lock and the slider view below, which are marked 0.
    edit ([moduleId, on] (DocumentState& s) { findModuleById (s.patch, moduleId)->filteredPlayback = on; }, 1,
          0);
}

void PatchDocument::setPadNotesLocked (int32_t moduleId, bool locked)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    // Tests for a family of kinds through isPadsKind, where the neighbouring setters compare with
    // one kind.
    if (module == nullptr || ! isPadsKind (module->kind) || module->padNotesLocked == locked)
        return;

    edit ([moduleId, locked] (DocumentState& s)
          { findModuleById (s.patch, moduleId)->padNotesLocked = locked; },
          0, 0);
}

void PatchDocument::setGraphicEqSliders (int32_t moduleId, bool shown)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->kind != kind::graphicEq || module->eqSliders == shown)
        return;

    // The lookup is used without a null test because the check above has just found this module
    // under the same lock.
    edit ([moduleId, shown] (DocumentState& s) { findModuleById (s.patch, moduleId)->eqSliders = shown; }, 0,
          0);
}

// The setting belongs to the patch as a whole, so there is no module to find, and the comparison
// is the only check.
void PatchDocument::setHostLatencyCompensation (bool on)
{
    const juce::ScopedLock sl (lock);
    if (state.patch.hostLatencyCompensation == on)
        return;

    edit ([on] (DocumentState& s) { s.patch.hostLatencyCompensation = on; }, 1, 0);
}
} // namespace nodewharf
