#pragma once

#include "DocumentTestHelpers.h"

#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace editChecks
{
inline bool same (float a, float b) { return a == b || (std::isnan (a) && std::isnan (b)); }
template <typename T>
bool same (const T& a, const T& b)
{
    return a == b;
}
template <size_t n>
bool same (const std::array<float, n>& a, const std::array<float, n>& b)
{
    for (size_t i = 0; i < n; ++i)
        if (! same (a[i], b[i]))
            return false;
    return true;
}

/** Collects the names of the fields that differ. */
struct Differences
{
    juce::StringArray names;

    template <typename T>
    void check (const juce::String& name, const T& a, const T& b)
    {
        if (! same (a, b))
            names.add (name);
    }
};

inline void compareModules (Differences& d, const juce::String& at, const ModuleRecord& a,
                            const ModuleRecord& b)
{
    d.check (at + "id", a.id, b.id);
    d.check (at + "kind", a.kind, b.kind);
    d.check (at + "customLabel", a.customLabel, b.customLabel);
    d.check (at + "x", a.x, b.x);
    d.check (at + "y", a.y, b.y);
    d.check (at + "values", a.values, b.values);
    d.check (at + "filteredPlayback", a.filteredPlayback, b.filteredPlayback);
    d.check (at + "bypassed", a.bypassed, b.bypassed);
    d.check (at + "minimized", a.minimized, b.minimized);
    d.check (at + "visualizerGraphOnly", a.visualizerGraphOnly, b.visualizerGraphOnly);
    d.check (at + "padNotesLocked", a.padNotesLocked, b.padNotesLocked);
    d.check (at + "snapshotSlotMask", a.snapshotSlotMask, b.snapshotSlotMask);
    d.check (at + "snapshotSlotCount", a.snapshotSlotCount, b.snapshotSlotCount);
    d.check (at + "buttons", a.buttons, b.buttons);
    d.check (at + "extraInputs", a.extraInputs, b.extraInputs);
    d.check (at + "submixes", a.submixes, b.submixes);
    d.check (at + "binaryModeCC", a.binaryModeCC, b.binaryModeCC);
    d.check (at + "voiceMode", a.voiceMode, b.voiceMode);
    d.check (at + "locked", a.locked, b.locked);
    d.check (at + "midiCC", a.midiCC, b.midiCC);
    d.check (at + "lfoPoints", a.lfoPoints, b.lfoPoints);
    d.check (at + "lfoLoopStart", a.lfoLoopStart, b.lfoLoopStart);
    d.check (at + "lfoLoopEnd", a.lfoLoopEnd, b.lfoLoopEnd);
    d.check (at + "lfoPreset", a.lfoPreset, b.lfoPreset);
    d.check (at + "hostWidth", a.hostWidth, b.hostWidth);
    d.check (at + "hostHeight", a.hostHeight, b.hostHeight);
    d.check (at + "hostedPlugin", a.hostedPlugin, b.hostedPlugin);
    d.check (at + "hostBufferSize", a.hostBufferSize, b.hostBufferSize);
    d.check (at + "hostCvAssignments", a.hostCvAssignments, b.hostCvAssignments);
    d.check (at + "textWidth", a.textWidth, b.textWidth);
    d.check (at + "textHeight", a.textHeight, b.textHeight);
    d.check (at + "shaperWidth", a.shaperWidth, b.shaperWidth);
    d.check (at + "shaperHeight", a.shaperHeight, b.shaperHeight);
    d.check (at + "padSize", a.padSize, b.padSize);
    d.check (at + "notes", a.notes, b.notes);
    d.check (at + "notesFontSize", a.notesFontSize, b.notesFontSize);
    d.check (at + "samplePath", a.samplePath, b.samplePath);
    d.check (at + "sample", a.sample, b.sample);
    d.check (at + "builtinWavetable", a.builtinWavetable, b.builtinWavetable);
    d.check (at + "wavetable", a.wavetable, b.wavetable);
    d.check (at + "formants", a.formants, b.formants);
    d.check (at + "snapshotKey", a.snapshotKey, b.snapshotKey);
    d.check (at + "external", a.external, b.external);
    d.check (at + "eqSliders", a.eqSliders, b.eqSliders);
}

inline bool sameGroup (const ModuleGroup& a, const ModuleGroup& b)
{
    return a.id == b.id && a.members == b.members && a.x == b.x && a.y == b.y && a.width == b.width
           && a.height == b.height && a.title == b.title && a.colour == b.colour;
}

inline bool sameElement (const PerformanceElement& a, const PerformanceElement& b)
{
    return a.id == b.id && a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width
           && a.height == b.height && a.appearance == b.appearance && a.text == b.text
           && a.sourceModule == b.sourceModule && a.sourcePort == b.sourcePort
           && a.sourceRightPort == b.sourceRightPort;
}

template <typename T, typename Equal>
bool sameList (const std::vector<T>& a, const std::vector<T>& b, Equal equal)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), equal);
}
} // namespace editChecks

/** Every field of the two states, except what the document derives again after each graph change: the
    instance tokens (a module restored by undo after it was replaced is a new instance) and the sequencers'
    step revisions; with `withTokens` the tokens count too. Names the fields that differ. */
inline ::testing::AssertionResult sameState (const DocumentState& a, const DocumentState& b,
                                             bool withTokens = false)
{
    using namespace editChecks;
    Differences d;
    const auto& p = a.patch;
    const auto& q = b.patch;

    d.check ("tuning", p.tuning, q.tuning);
    if (p.modules.size() != q.modules.size())
        d.names.add ("module count");
    else
        for (size_t i = 0; i < p.modules.size(); ++i)
        {
            const auto at = "module " + juce::String ((int) i) + ".";
            compareModules (d, at, p.modules[i], q.modules[i]);
            if (withTokens)
                d.check (at + "instanceToken", p.modules[i].instanceToken, q.modules[i].instanceToken);
        }
    d.check ("cables", p.cables, q.cables);
    if (! sameList (p.groups, q.groups, sameGroup))
        d.names.add ("groups");
    for (size_t slot = 0; slot < p.macros.size(); ++slot)
    {
        const auto at = "macro " + juce::String ((int) slot) + ".";
        d.check (at + "targets", p.macros[slot].targets, q.macros[slot].targets);
        d.check (at + "value", p.macros[slot].value, q.macros[slot].value);
        d.check (at + "name", p.macros[slot].name, q.macros[slot].name);
    }
    d.check ("macroOrder", p.macroOrder, q.macroOrder);
    d.check ("initialEmptyMacro", p.initialEmptyMacro, q.initialEmptyMacro);
    d.check ("macroMidiCC", p.macroMidiCC, q.macroMidiCC);
    for (size_t slot = 0; slot < p.macroPerformancePositions.size(); ++slot)
    {
        const auto& u = p.macroPerformancePositions[slot];
        const auto& v = q.macroPerformancePositions[slot];
        if (u.x != v.x || u.y != v.y || u.placed != v.placed)
            d.names.add ("macro performance position " + juce::String ((int) slot));
    }
    d.check ("macroAppearances", p.macroAppearances, q.macroAppearances);
    if (! sameList (p.performanceElements, q.performanceElements, sameElement))
        d.names.add ("performanceElements");
    d.check ("bpm", p.bpm, q.bpm);
    d.check ("voices", p.voices, q.voices);
    d.check ("hostLatencyCompensation", p.hostLatencyCompensation, q.hostLatencyCompensation);

    d.check ("snapshots", a.snapshots, b.snapshots);
    d.check ("snapshotNames", a.snapshotNames, b.snapshotNames);
    d.check ("currentSnapshot", a.currentSnapshot, b.currentSnapshot);
    d.check ("panX", a.panX, b.panX);
    d.check ("panY", a.panY, b.panY);
    d.check ("zoom", a.zoom, b.zoom);
    d.check ("wiringBaseline", a.wiringBaseline, b.wiringBaseline);

    if (d.names.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differ: " << d.names.joinIntoString (", ");
}

/** A document fixture with the history checks that every edit family shares. */
class EditTest : public DocumentTest
{
protected:
    /** Runs `change`, which must change the state and record exactly one undo step: undo brings back the
        state before it, redo the state after it. Leaves the document as the change left it. */
    void expectOneUndoStep (const std::function<void()>& change)
    {
        const bool hadHistory = document.canUndo();
        const auto before = document.copyState();
        change();
        const auto after = document.copyState();
        EXPECT_FALSE (sameState (before, after)) << "the edit changed nothing";

        ASSERT_TRUE (document.canUndo());
        document.undo();
        EXPECT_TRUE (sameState (document.copyState(), before)) << "after undo";
        EXPECT_EQ (document.canUndo(), hadHistory) << "more than one undo step";

        ASSERT_TRUE (document.canRedo());
        document.redo();
        EXPECT_TRUE (sameState (document.copyState(), after)) << "after redo";
    }

    /** Runs `change`, which must leave the document alone: the same state, tokens included, no undo step
        and no notification. */
    void expectNoEdit (const std::function<void()>& change)
    {
        const bool hadHistory = document.canUndo();
        const auto before = document.copyState();
        const auto revision = document.getStateRevision();
        change();
        EXPECT_TRUE (sameState (document.copyState(), before, true));
        EXPECT_EQ (document.getStateRevision(), revision) << "the document was told of a change";
        EXPECT_EQ (document.canUndo(), hadHistory);
    }

    std::vector<CableRecord> cables() const { return document.copyState().patch.cables; }
};
} // namespace nodewharf
