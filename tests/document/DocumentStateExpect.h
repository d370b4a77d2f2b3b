#pragma once

#include "document/DocumentState.h"
#include "hosting/HostedPlugin.h"

#include "assets/Wavetable.h"
#include "catalogue/ExternalModuleTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace nodewharf
{
/** What a comparison of two document states covers. */
enum class StateComparison
{
    /** Every field; samples, wavetables, plug-ins, external states, snapshots and the wiring baseline must be
        the same objects, as they are in states that share memory (a refused edit, undo and redo). */
    exact,
    /** As `exact`, without instance tokens and step revisions, which the document renews when modules come
        back on undo or redo. */
    withoutRenewedIds,
    /** What a patch file carries: no instance tokens, step revisions, sample data or wiring baseline, and
        shared assets, plug-ins and snapshots by content, since a read makes new objects. */
    asStored,
};

/** Readable cables in failure messages. */
inline void PrintTo (const CableRecord& cable, std::ostream* os)
{
    *os << cable.from.moduleId << ":" << cable.from.port << " -> " << cable.to.moduleId << ":"
        << cable.to.port << (cable.feedback ? " feedback" : "");
}

namespace stateComparison
{
// Floats compare exactly, but two NaNs count as the same: a NaN that stays is no change.
inline bool sameValue (float a, float b)
{
    return a == b || (std::isnan (a) && std::isnan (b));
}

template <typename T>
bool sameValue (const T& a, const T& b)
{
    return a == b;
}

/** Empty when the two are the same; else the first differing index of an array and both values. */
template <typename T>
std::string differenceOf (const T& a, const T& b)
{
    if (sameValue (a, b))
        return {};
    return ": " + ::testing::PrintToString (a) + " vs " + ::testing::PrintToString (b);
}

template <typename T, size_t size>
std::string differenceOf (const std::array<T, size>& a, const std::array<T, size>& b)
{
    for (size_t i = 0; i < size; ++i)
        if (auto difference = differenceOf (a[i], b[i]); ! difference.empty())
            return "[" + std::to_string (i) + "]" + difference;
    return {};
}

/** Collects the fields in which two states differ, one line each. */
class Differences
{
public:
    explicit Differences (StateComparison c)
        : comparison (c)
    {
    }

    /** Notes `field` when the values differ, with both values. */
    template <typename T>
    void check (const std::string& field, const T& a, const T& b)
    {
        if (auto difference = differenceOf (a, b); ! difference.empty())
            lines.push_back (field + difference);
    }

    /** Notes `field` when `differ`, for records that print poorly. */
    void check (const std::string& field, bool differ)
    {
        if (differ)
            lines.push_back (field);
    }

    /** Notes `field` unless both name the same object. */
    template <typename T>
    void checkSameObject (const std::string& field, const std::shared_ptr<T>& a, const std::shared_ptr<T>& b)
    {
        if (a != b)
            lines.push_back (field
                             + (a == nullptr   ? ": none vs one"
                                : b == nullptr ? ": one vs none"
                                               : ": another object"));
    }

    /** Notes `field` when the shared objects differ: by identity, or by `sameContent` if stored. */
    template <typename T, typename SameContent>
    void checkShared (const std::string& field, const std::shared_ptr<T>& a, const std::shared_ptr<T>& b,
                      SameContent&& sameContent)
    {
        if (! comparesStored() || a == nullptr || b == nullptr)
            checkSameObject (field, a, b);
        else if (! sameContent (*a, *b))
            lines.push_back (field + ": other content");
    }

    /** The states are stored ones: `StateComparison::asStored`. */
    bool comparesStored() const { return comparison == StateComparison::asStored; }
    /** Instance tokens and step revisions count: `StateComparison::exact`. */
    bool comparesRenewedIds() const { return comparison == StateComparison::exact; }

    ::testing::AssertionResult result() const
    {
        if (lines.empty())
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "the states differ in";
        for (const auto& line : lines)
            failure << "\n  " << line;
        return failure;
    }

private:
    StateComparison comparison;
    std::vector<std::string> lines;
};

inline void compareModules (Differences& d, const ModuleRecord& a, const ModuleRecord& b)
{
    const auto field = [&a] (const char* name) { return "module " + std::to_string (a.id) + " " + name; };
    d.check (field ("id"), a.id, b.id);
    d.check (field ("kind"), a.kind, b.kind);
    d.check (field ("label"), a.customLabel, b.customLabel);
    d.check (field ("x"), a.x, b.x);
    d.check (field ("y"), a.y, b.y);
    d.check (field ("values"), a.values, b.values);
    d.check (field ("filtered playback"), a.filteredPlayback, b.filteredPlayback);
    d.check (field ("bypassed"), a.bypassed, b.bypassed);
    d.check (field ("minimized"), a.minimized, b.minimized);
    d.check (field ("graph only"), a.visualizerGraphOnly, b.visualizerGraphOnly);
    d.check (field ("pad notes locked"), a.padNotesLocked, b.padNotesLocked);
    d.check (field ("snapshot slot mask"), a.snapshotSlotMask, b.snapshotSlotMask);
    d.check (field ("snapshot slot count"), a.snapshotSlotCount, b.snapshotSlotCount);
    d.check (field ("buttons"), a.buttons, b.buttons);
    d.check (field ("extra inputs"), a.extraInputs, b.extraInputs);
    d.check (field ("submixes"), a.submixes, b.submixes);
    d.check (field ("binary mode CC"), a.binaryModeCC, b.binaryModeCC);
    d.check (field ("voice mode"), a.voiceMode, b.voiceMode);
    d.check (field ("locks"), a.locked, b.locked);
    d.check (field ("MIDI controllers"), a.midiCC, b.midiCC);
    d.check (field ("LFO points"), a.lfoPoints, b.lfoPoints);
    d.check (field ("LFO loop start"), a.lfoLoopStart, b.lfoLoopStart);
    d.check (field ("LFO loop end"), a.lfoLoopEnd, b.lfoLoopEnd);
    d.check (field ("LFO preset"), a.lfoPreset, b.lfoPreset);
    d.check (field ("host width"), a.hostWidth, b.hostWidth);
    d.check (field ("host height"), a.hostHeight, b.hostHeight);
    d.check (field ("host buffer size"), a.hostBufferSize, b.hostBufferSize);
    d.check (field ("host CV assignments"), a.hostCvAssignments != b.hostCvAssignments);
    d.check (field ("text width"), a.textWidth, b.textWidth);
    d.check (field ("text height"), a.textHeight, b.textHeight);
    d.check (field ("shaper width"), a.shaperWidth, b.shaperWidth);
    d.check (field ("shaper height"), a.shaperHeight, b.shaperHeight);
    d.check (field ("pad size"), a.padSize, b.padSize);
    d.check (field ("notes"), a.notes, b.notes);
    d.check (field ("notes font size"), a.notesFontSize, b.notesFontSize);
    d.check (field ("sample path"), a.samplePath, b.samplePath);
    d.check (field ("built-in wavetable"), a.builtinWavetable, b.builtinWavetable);
    d.check (field ("formants"), a.formants, b.formants);
    d.check (field ("snapshot key"), a.snapshotKey, b.snapshotKey);
    d.check (field ("EQ sliders"), a.eqSliders, b.eqSliders);
    if (d.comparesRenewedIds())
    {
        d.check (field ("instance token"), a.instanceToken, b.instanceToken);
        d.check (field ("step revision"), a.stepRevision, b.stepRevision);
    }

    if (! d.comparesStored())
        d.checkSameObject (field ("sample"), a.sample, b.sample);
    d.checkShared (field ("wavetable"), a.wavetable, b.wavetable,
                   [] (const Wavetable& x, const Wavetable& y)
                   { return x.name == y.name && x.samples == y.samples; });
    d.checkShared (field ("hosted plug-in"), a.hostedPlugin, b.hostedPlugin,
                   [] (HostedPlugin& x, HostedPlugin& y)
                   {
                       const auto sx = x.getSavedState(), sy = y.getSavedState();
                       return x.getDescription().isDuplicateOf (y.getDescription())
                              && sx.stateText == sy.stateText && sx.parameterValues == sy.parameterValues;
                   });
    d.checkShared (field ("external state"), a.external, b.external,
                   [] (const ExternalModuleState& x, const ExternalModuleState& y)
                   {
                       return x.provider == y.provider && x.typeId == y.typeId && x.version == y.version
                              && x.descriptor == y.descriptor && x.parameterValues == y.parameterValues
                              && x.stateBlock == y.stateBlock;
                   });
}

inline void compareGroups (Differences& d, const ModuleGroup& a, const ModuleGroup& b)
{
    const auto field = [&a] (const char* name) { return "group " + std::to_string (a.id) + " " + name; };
    d.check (field ("id"), a.id, b.id);
    d.check (field ("members"), a.members, b.members);
    d.check (field ("x"), a.x, b.x);
    d.check (field ("y"), a.y, b.y);
    d.check (field ("width"), a.width, b.width);
    d.check (field ("height"), a.height, b.height);
    d.check (field ("title"), a.title, b.title);
    d.check (field ("colour"), a.colour, b.colour);
}

inline void comparePerformanceElements (Differences& d, const PerformanceElement& a,
                                        const PerformanceElement& b)
{
    const auto field = [&a] (const char* name)
    { return "performance element " + std::to_string (a.id) + " " + name; };
    d.check (field ("id"), a.id, b.id);
    d.check (field ("kind"), a.kind, b.kind);
    d.check (field ("x"), a.x, b.x);
    d.check (field ("y"), a.y, b.y);
    d.check (field ("width"), a.width, b.width);
    d.check (field ("height"), a.height, b.height);
    d.check (field ("appearance"), a.appearance != b.appearance);
    d.check (field ("text"), a.text, b.text);
    d.check (field ("source module"), a.sourceModule, b.sourceModule);
    d.check (field ("source port"), a.sourcePort, b.sourcePort);
    d.check (field ("source right port"), a.sourceRightPort, b.sourceRightPort);
}

inline void comparePatches (Differences& d, const Patch& a, const Patch& b)
{
    d.check ("tuning", a.tuning != b.tuning);
    d.check ("module count", a.modules.size(), b.modules.size());
    for (size_t i = 0; i < std::min (a.modules.size(), b.modules.size()); ++i)
        compareModules (d, a.modules[i], b.modules[i]);
    d.check ("cables", a.cables, b.cables);

    d.check ("group count", a.groups.size(), b.groups.size());
    for (size_t i = 0; i < std::min (a.groups.size(), b.groups.size()); ++i)
        compareGroups (d, a.groups[i], b.groups[i]);

    for (size_t slot = 0; slot < a.macros.size(); ++slot)
    {
        const auto field = [slot] (const char* name)
        { return "macro " + std::to_string (slot) + " " + name; };
        const auto &x = a.macros[slot], &y = b.macros[slot];
        d.check (field ("targets"), x.targets != y.targets);
        d.check (field ("value"), x.value, y.value);
        d.check (field ("name"), x.name, y.name);
        const auto &p = a.macroPerformancePositions[slot], &q = b.macroPerformancePositions[slot];
        d.check (field ("performance x"), p.x, q.x);
        d.check (field ("performance y"), p.y, q.y);
        d.check (field ("placed"), p.placed, q.placed);
        d.check (field ("appearance"), a.macroAppearances[slot] != b.macroAppearances[slot]);
    }
    d.check ("macro order", a.macroOrder, b.macroOrder);
    d.check ("initial empty macro", a.initialEmptyMacro, b.initialEmptyMacro);
    d.check ("macro MIDI controllers", a.macroMidiCC, b.macroMidiCC);

    d.check ("performance element count", a.performanceElements.size(), b.performanceElements.size());
    for (size_t i = 0; i < std::min (a.performanceElements.size(), b.performanceElements.size()); ++i)
        comparePerformanceElements (d, a.performanceElements[i], b.performanceElements[i]);

    d.check ("tempo", a.bpm, b.bpm);
    d.check ("voices", a.voices, b.voices);
    d.check ("latency compensation", a.hostLatencyCompensation, b.hostLatencyCompensation);
}
} // namespace stateComparison

/** Success when the two module records are the same field for field, as far as `comparison` covers; else a
    failure naming every field that differs. */
inline ::testing::AssertionResult sameModule (const ModuleRecord& a, const ModuleRecord& b,
                                              StateComparison comparison = StateComparison::exact)
{
    stateComparison::Differences d (comparison);
    stateComparison::compareModules (d, a, b);
    return d.result();
}

/** Success when the two states are the same field for field, as far as `comparison` covers; else a failure
    naming every field that differs. Floats compare exactly, except that two NaNs are the same. */
inline ::testing::AssertionResult sameState (const DocumentState& a, const DocumentState& b,
                                             StateComparison comparison = StateComparison::exact)
{
    stateComparison::Differences d (comparison);
    stateComparison::comparePatches (d, a.patch, b.patch);

    for (size_t slot = 0; slot < a.snapshots.size(); ++slot)
    {
        d.checkShared ("snapshot " + std::to_string (slot), a.snapshots[slot], b.snapshots[slot],
                       [] (const SnapshotParameters& x, const SnapshotParameters& y) {
                           return x.moduleParameters == y.moduleParameters
                                  && x.macroPositions == y.macroPositions;
                       });
        d.check ("snapshot " + std::to_string (slot) + " name", a.snapshotNames[slot], b.snapshotNames[slot]);
    }
    d.check ("current snapshot", a.currentSnapshot, b.currentSnapshot);
    d.check ("pan x", a.panX, b.panX);
    d.check ("pan y", a.panY, b.panY);
    d.check ("zoom", a.zoom, b.zoom);
    if (! d.comparesStored())
        d.checkSameObject ("wiring baseline", a.wiringBaseline, b.wiringBaseline);
    return d.result();
}

/** Expects `sameState`. */
inline void expectSameState (const DocumentState& a, const DocumentState& b,
                             StateComparison comparison = StateComparison::exact)
{
    EXPECT_TRUE (sameState (a, b, comparison));
}

} // namespace nodewharf
