/*
 * Puts wavetables and samples into modules of the patch and takes them out again. Each change
 * finds its module under the lock, returns early when there is nothing to do or the module does
 * not fit, and otherwise goes through `edit`. The two loaders read their file without holding the
 * lock, then hand the result to setModuleWavetable or setModuleSample with the instance token they
 * saw before reading. Those setters look the module up afresh and refuse when its id, kind or
 * token no longer fits.
 */
#include "assets/SampleReferences.h"
#include "assets/WavetableFiles.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/PatchDocument.h"

namespace nodewharf
{
namespace
{
// Both wavetable kinds keep their position at the same index.
constexpr int wavetablePosition = wavetableOscillatorModule::position;
// Stops the build if the two layouts drift apart; setModuleWavetable would otherwise write the
// middle position into some other parameter of the filter.
static_assert ((int) wavetableFilterModule::position == wavetablePosition);
constexpr float middlePosition = 0.5f;
// setBuiltinWavetable accepts indexes 0 to 17.
constexpr int32_t builtinWavetableCount = 18;

const char* const wavetableModuleGone = "The wavetable module is no longer available.";
const char* const sampleModuleChanged = "The sample module has changed.";
const char* const noSampleModule = "Select a module that can load audio files first.";
} // namespace

// True means the module holds the table, also when no edit was needed. False means a null table,
// or a module that is gone, replaced or of another kind.
bool PatchDocument::setModuleWavetable (int32_t moduleId, WavetablePtr table, uint64_t instanceToken,
                                        bool resetPosition)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->instanceToken != instanceToken || ! usesWavetableKind (module->kind)
        || table == nullptr)
        return false;

    // The same table still takes an edit when the position has to move: at position 0.2 with
    // `resetPosition` set, `moves` is true and the early return below is passed over.
    const bool moves = resetPosition && module->values[wavetablePosition] != middlePosition;
    if (table == module->wavetable && ! moves)
        return true;

    edit (
        [moduleId, table = std::move (table), resetPosition] (DocumentState& s)
        {
            auto* m = findModuleById (s.patch, moduleId);
            m->wavetable = table;
            if (resetPosition)
                m->values[wavetablePosition] = middlePosition;
        },
        1, 0);
    return true;
}

// Returns an empty string on success, else the message. Without `instanceToken` the module is
// matched by id and kind alone at first, but a replacement during the read is still refused.
juce::String PatchDocument::importWavetableIntoModule (int32_t moduleId, juce::InputStream& stream,
                                                       const juce::String& name,
                                                       std::optional<uint64_t> instanceToken)
{
    // Reading a file of up to 16 MiB must not hold up the engine's and the panels' access to the state.
    const auto before = copyState();
    // Points into the copy `before`, so it outlives any change to the live patch during the read;
    // its token is compared again at the end.
    const auto* module = findModuleById (before.patch, moduleId);
    if (module == nullptr || ! usesWavetableKind (module->kind)
        || (instanceToken.has_value() && *instanceToken != module->instanceToken))
        return wavetableModuleGone;

    WavetablePtr table;
    bool playFromMiddle = false;
    if (auto error = loadWavetableFile (stream, name, table, wavetableImportAuto, &playFromMiddle);
        error.isNotEmpty())
        return error;

    // The module is looked up again under the lock: removed, replaced or changed meanwhile means refused.
    if (! setModuleWavetable (moduleId, std::move (table), module->instanceToken, playFromMiddle))
        return wavetableModuleGone;
    return {};
}

// An imported table leaves `builtinWavetable` as it was. A module with index 3 and an imported
// table therefore still needs an edit when 3 is chosen, to drop the table; only without a table is
// the same index a no-op.
void PatchDocument::setBuiltinWavetable (int32_t moduleId, int32_t index)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! usesWavetableKind (module->kind) || index < 0 || index >= builtinWavetableCount
        || (module->wavetable == nullptr && module->builtinWavetable == index))
        return;

    edit (
        [moduleId, index] (DocumentState& s)
        {
            auto* m = findModuleById (s.patch, moduleId);
            m->builtinWavetable = index;
            m->wavetable = nullptr;
        },
        1, 0);
}

// A path without data, or data without a path, still counts as something to clear.
void PatchDocument::clearModuleSample (int32_t moduleId)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! usesSampleKind (module->kind)
        || (module->samplePath.isEmpty() && module->sample == nullptr))
        return;

    edit (
        [moduleId] (DocumentState& s)
        {
            auto* m = findModuleById (s.patch, moduleId);
            m->samplePath = {};
            m->sample = nullptr;
            // Both sample edits write 0 here, while the wavetable edits leave the token alone.
            m->instanceToken = 0;
        },
        1, 0);
}

juce::String PatchDocument::loadSampleIntoModule (int32_t moduleId, const juce::File& file,
                                                  std::optional<uint64_t> instanceToken)
{
    uint64_t seenToken = 0;
    {
        const juce::ScopedLock sl (lock);
        const auto* module = findModuleById (state.patch, moduleId);
        // Checked before the kind, so a caller that named an instance hears that it changed, while
        // one without a token is asked to select a module.
        if (instanceToken.has_value() && (module == nullptr || module->instanceToken != *instanceToken))
            return sampleModuleChanged;
        if (module == nullptr || ! usesSampleKind (module->kind))
            return noSampleModule;
        seenToken = module->instanceToken;
    }

    // Decoding can take seconds for a long file and must not hold up the engine and the panels, so the lock
    // is not held meanwhile and the module is found again afterwards by id, kind and token.
    SampleDataPtr sample;
    if (auto error = loadSampleFile (file, sample, true); error.isNotEmpty())
        return error;

    if (! setModuleSample (moduleId, file, std::move (sample), seenToken))
        return sampleModuleChanged;
    return {};
}

bool PatchDocument::setModuleSample (int32_t moduleId, const juce::File& file, SampleDataPtr sample,
                                     uint64_t instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->instanceToken != instanceToken || ! usesSampleKind (module->kind)
        || sample == nullptr)
        return false;

    // The audio arrives already decoded in `sample`; `file` only serves to make the reference
    // stored as the path.
    const auto reference = makeSampleReference (file, getSampleLibraryFolder());
    edit (
        [moduleId, reference, sample = std::move (sample)] (DocumentState& s)
        {
            for (auto& m : s.patch.modules)
            {
                if (m.id != moduleId)
                    continue;
                m.samplePath = reference;
                m.sample = sample;
                m.instanceToken = 0;
            }
        },
        1, 0);
    return true;
}
} // namespace nodewharf
