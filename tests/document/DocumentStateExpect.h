#pragma once

#include "document/DocumentState.h"
#include "hosting/HostedPlugin.h"
#include "support/FakeHostedPlugin.h"

#include "assets/Wavetable.h"
#include "catalogue/ExternalModuleTypes.h"

#include <gtest/gtest.h>

namespace nodewharf
{
// Field-by-field comparison of two document states, naming the first fields that differ. Shared assets and
// plug-ins compare by content, since a read makes new objects. Fields the file does not carry (instance
// tokens, step revisions, snapshot slot masks, sample data) are not compared.

inline void expectSameModule (const ModuleRecord& a, const ModuleRecord& b)
{
    SCOPED_TRACE ("module " + juce::String (a.id).toStdString());
    EXPECT_EQ (a.id, b.id);
    EXPECT_EQ (a.kind, b.kind);
    EXPECT_EQ (a.customLabel, b.customLabel);
    EXPECT_EQ (a.x, b.x);
    EXPECT_EQ (a.y, b.y);
    EXPECT_EQ (a.values, b.values);
    EXPECT_EQ (a.filteredPlayback, b.filteredPlayback);
    EXPECT_EQ (a.bypassed, b.bypassed);
    EXPECT_EQ (a.minimized, b.minimized);
    EXPECT_EQ (a.visualizerGraphOnly, b.visualizerGraphOnly);
    EXPECT_EQ (a.padNotesLocked, b.padNotesLocked);
    EXPECT_EQ (a.buttons, b.buttons);
    EXPECT_EQ (a.extraInputs, b.extraInputs);
    EXPECT_EQ (a.submixes, b.submixes);
    EXPECT_EQ (a.binaryModeCC, b.binaryModeCC);
    EXPECT_EQ (a.voiceMode, b.voiceMode);
    EXPECT_EQ (a.locked, b.locked);
    EXPECT_EQ (a.midiCC, b.midiCC);
    EXPECT_EQ (a.lfoPoints, b.lfoPoints);
    EXPECT_EQ (a.lfoLoopStart, b.lfoLoopStart);
    EXPECT_EQ (a.lfoLoopEnd, b.lfoLoopEnd);
    EXPECT_EQ (a.lfoPreset, b.lfoPreset);
    EXPECT_EQ (a.hostWidth, b.hostWidth);
    EXPECT_EQ (a.hostHeight, b.hostHeight);
    EXPECT_EQ (a.hostBufferSize, b.hostBufferSize);
    EXPECT_EQ (a.hostCvAssignments, b.hostCvAssignments);
    EXPECT_EQ (a.textWidth, b.textWidth);
    EXPECT_EQ (a.textHeight, b.textHeight);
    EXPECT_EQ (a.shaperWidth, b.shaperWidth);
    EXPECT_EQ (a.shaperHeight, b.shaperHeight);
    EXPECT_EQ (a.padSize, b.padSize);
    EXPECT_EQ (a.notes, b.notes);
    EXPECT_EQ (a.notesFontSize, b.notesFontSize);
    EXPECT_EQ (a.samplePath, b.samplePath);
    EXPECT_EQ (a.builtinWavetable, b.builtinWavetable);
    EXPECT_EQ (a.formants, b.formants);
    EXPECT_EQ (a.snapshotKey, b.snapshotKey);
    EXPECT_EQ (a.eqSliders, b.eqSliders);

    ASSERT_EQ (a.wavetable == nullptr, b.wavetable == nullptr);
    if (a.wavetable != nullptr)
    {
        EXPECT_EQ (a.wavetable->name, b.wavetable->name);
        EXPECT_EQ (a.wavetable->samples, b.wavetable->samples);
    }

    ASSERT_EQ (a.hostedPlugin == nullptr, b.hostedPlugin == nullptr);
    if (a.hostedPlugin != nullptr)
    {
        EXPECT_TRUE (a.hostedPlugin->getDescription().isDuplicateOf (b.hostedPlugin->getDescription()));
        const auto sa = a.hostedPlugin->getSavedState(), sb = b.hostedPlugin->getSavedState();
        EXPECT_EQ (sa.stateText, sb.stateText);
        EXPECT_EQ (sa.parameterValues, sb.parameterValues);
    }

    ASSERT_EQ (a.external == nullptr, b.external == nullptr);
    if (a.external != nullptr)
    {
        EXPECT_EQ (a.external->provider, b.external->provider);
        EXPECT_EQ (a.external->typeId, b.external->typeId);
        EXPECT_EQ (a.external->version, b.external->version);
        EXPECT_TRUE (a.external->descriptor == b.external->descriptor);
        EXPECT_EQ (a.external->parameterValues, b.external->parameterValues);
        EXPECT_TRUE (a.external->stateBlock == b.external->stateBlock);
    }
}

inline void expectSameAppearance (const PerformanceAppearance& a, const PerformanceAppearance& b)
{
    EXPECT_TRUE (a == b);
}

inline void expectSamePatch (const Patch& a, const Patch& b)
{
    EXPECT_TRUE (a.tuning == b.tuning);
    ASSERT_EQ (a.modules.size(), b.modules.size());
    for (size_t i = 0; i < a.modules.size(); ++i)
        expectSameModule (a.modules[i], b.modules[i]);
    EXPECT_EQ (a.cables, b.cables);

    ASSERT_EQ (a.groups.size(), b.groups.size());
    for (size_t i = 0; i < a.groups.size(); ++i)
    {
        const auto &ga = a.groups[i], &gb = b.groups[i];
        EXPECT_EQ (ga.id, gb.id);
        EXPECT_EQ (ga.members, gb.members);
        EXPECT_EQ (ga.x, gb.x);
        EXPECT_EQ (ga.y, gb.y);
        EXPECT_EQ (ga.width, gb.width);
        EXPECT_EQ (ga.height, gb.height);
        EXPECT_EQ (ga.title, gb.title);
        EXPECT_EQ (ga.colour, gb.colour);
    }

    for (size_t slot = 0; slot < a.macros.size(); ++slot)
    {
        SCOPED_TRACE ("macro " + std::to_string (slot));
        EXPECT_TRUE (a.macros[slot].targets == b.macros[slot].targets);
        EXPECT_EQ (a.macros[slot].value, b.macros[slot].value);
        EXPECT_EQ (a.macros[slot].name, b.macros[slot].name);
        EXPECT_EQ (a.macroPerformancePositions[slot].placed, b.macroPerformancePositions[slot].placed);
        EXPECT_EQ (a.macroPerformancePositions[slot].x, b.macroPerformancePositions[slot].x);
        EXPECT_EQ (a.macroPerformancePositions[slot].y, b.macroPerformancePositions[slot].y);
        expectSameAppearance (a.macroAppearances[slot], b.macroAppearances[slot]);
    }
    EXPECT_EQ (a.macroOrder, b.macroOrder);
    EXPECT_EQ (a.initialEmptyMacro, b.initialEmptyMacro);
    EXPECT_EQ (a.macroMidiCC, b.macroMidiCC);

    ASSERT_EQ (a.performanceElements.size(), b.performanceElements.size());
    for (size_t i = 0; i < a.performanceElements.size(); ++i)
    {
        const auto &ea = a.performanceElements[i], &eb = b.performanceElements[i];
        EXPECT_EQ (ea.id, eb.id);
        EXPECT_EQ (ea.kind, eb.kind);
        EXPECT_EQ (ea.x, eb.x);
        EXPECT_EQ (ea.y, eb.y);
        EXPECT_EQ (ea.width, eb.width);
        EXPECT_EQ (ea.height, eb.height);
        expectSameAppearance (ea.appearance, eb.appearance);
        EXPECT_EQ (ea.text, eb.text);
        EXPECT_EQ (ea.sourceModule, eb.sourceModule);
        EXPECT_EQ (ea.sourcePort, eb.sourcePort);
        EXPECT_EQ (ea.sourceRightPort, eb.sourceRightPort);
    }
    EXPECT_EQ (a.bpm, b.bpm);
    EXPECT_EQ (a.voices, b.voices);
    EXPECT_EQ (a.hostLatencyCompensation, b.hostLatencyCompensation);
}

inline void expectSameState (const DocumentState& a, const DocumentState& b)
{
    expectSamePatch (a.patch, b.patch);
    for (size_t slot = 0; slot < a.snapshots.size(); ++slot)
    {
        SCOPED_TRACE ("snapshot " + std::to_string (slot));
        ASSERT_EQ (a.snapshots[slot] == nullptr, b.snapshots[slot] == nullptr);
        if (a.snapshots[slot] != nullptr)
        {
            EXPECT_EQ (a.snapshots[slot]->moduleParameters, b.snapshots[slot]->moduleParameters);
            EXPECT_EQ (a.snapshots[slot]->macroPositions, b.snapshots[slot]->macroPositions);
        }
        EXPECT_EQ (a.snapshotNames[slot], b.snapshotNames[slot]);
    }
    EXPECT_EQ (a.currentSnapshot, b.currentSnapshot);
    EXPECT_EQ (a.panX, b.panX);
    EXPECT_EQ (a.panY, b.panY);
    EXPECT_EQ (a.zoom, b.zoom);
}

/** Installs a factory of fake plug-ins for the lifetime of the object. */
struct FakePluginFactoryScope
{
    FakePluginFactoryScope()
    {
        setHostedPluginFactory ([] (const juce::PluginDescription& d, const juce::String& state,
                                    const std::map<juce::String, float>& values)
                                { return std::make_shared<FakeHostedPlugin> (d, state, values); });
    }
    ~FakePluginFactoryScope() { setHostedPluginFactory ({}); }
};
} // namespace nodewharf
