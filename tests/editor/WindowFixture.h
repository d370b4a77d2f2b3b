#pragma once

#include "editor/NodewharfAudioProcessorEditor.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "framework/settings/GlobalSettings.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace nodewharf::test
{
/** Makes JUCE report a standalone program (an application factory is set) while it exists. */
struct AsStandalone
{
    AsStandalone()
    {
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    }
    ~AsStandalone() { juce::JUCEApplicationBase::createInstance = nullptr; }
};

/** Waits until `canvas` holds `document`'s modules and view: it takes a change at a later message. */
inline testing::AssertionResult canvasShowsDocument (PatchCanvas& canvas, PatchDocument& document)
{
    const auto same = [&]
    {
        const auto wanted = document.copyState();
        const auto& shown = canvas.getState();
        if (shown.panX != wanted.panX || shown.panY != wanted.panY || shown.zoom != wanted.zoom
            || shown.patch.modules.size() != wanted.patch.modules.size())
            return false;
        for (size_t i = 0; i < shown.patch.modules.size(); ++i)
        {
            const auto &a = shown.patch.modules[i], &b = wanted.patch.modules[i];
            if (a.id != b.id || a.kind != b.kind || a.x != b.x || a.y != b.y)
                return false;
        }
        return true;
    };
    if (pumpUntil (same))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the canvas shows " << canvas.getState().patch.modules.size() << " modules, the document holds "
           << document.copyState().patch.modules.size();
}

/** Waits until the first view is settled (the window drawn where JUCE places it, a pending first fit taken, the
    canvas showing the document's view, the screen still), then checks, by where they are on screen, that every
    module of the patch lies inside the canvas and clear of the floating navigation panel. */
inline void expectModulesClearOfNavigation (NodewharfPluginWindow& window)
{
    auto& canvas = window.getCanvas();
    auto* editor = window.findParentComponentOfClass<juce::AudioProcessorEditor>();
    ASSERT_NE (editor, nullptr);
    auto* processor = dynamic_cast<NodewharfAudioProcessor*> (editor->getAudioProcessor());
    ASSERT_NE (processor, nullptr);
    ASSERT_TRUE (placedAsDrawn (canvas));
    ASSERT_TRUE (pumpUntil ([&] { return ! processor->isZoomToFitPending(); })) << "the first fit never came";
    ASSERT_TRUE (canvasShowsDocument (canvas, processor->getDocument()));
    ASSERT_TRUE (screenSettles (canvas.getScreenBounds()));
    juce::Component* panel = nullptr;
    for (auto* child : window.getChildren())
        if (child->getComponentID() == "workspaceNavigation")
            panel = child;
    ASSERT_NE (panel, nullptr);
    // The visible panel, without its click-through margin.
    const auto visiblePanel =
        window.localAreaToGlobal (dynamic_cast<ui::WorkspacePanel&> (*panel).getVisibleBounds());
    const auto canvasArea = canvas.getScreenBounds().toFloat();
    const auto modules = canvas.getState().patch.modules;
    ASSERT_FALSE (modules.empty());
    for (const auto& module : modules)
    {
        SCOPED_TRACE (module.id);
        const auto onScreen = canvas.localAreaToGlobal (canvas.moduleScreenBounds (module.id));
        EXPECT_FALSE (onScreen.intersects (visiblePanel.toFloat()))
            << onScreen.toString() << " under the panel " << visiblePanel.toString();
        EXPECT_TRUE (canvasArea.contains (onScreen))
            << onScreen.toString() << " off " << canvasArea.toString();
    }
}

/** The component with `id` anywhere below `parent`. */
inline juce::Component* findComponentById (juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == id)
            return child;
        if (auto* found = findComponentById (*child, id))
            return found;
    }
    return nullptr;
}

/** A processor and, once `open` is called, its editor. */
class WindowFixture : public ::testing::Test
{
protected:
    // A label style chosen before: the first-run prompt would otherwise cover every window that stays up. The
    // tests set the views they need, so the default patch's first fit is not asked for.
    WindowFixture()
    {
        processor->setPatchLabelsMode (1);
        processor->clearZoomToFitPending();
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        pumpMessages();
    }

    NodewharfAudioProcessorEditor& open()
    {
        editor.reset (dynamic_cast<NodewharfAudioProcessorEditor*> (processor->createEditor()));
        return *editor;
    }

    NodewharfPluginWindow& window() { return *editor->getWindow(); }

    /** Replaces the document with `patch`, seen at pan (0, 0) and `zoom`, and lets the window take it up. */
    void showPatch (Patch patch, float zoom)
    {
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        state.zoom = zoom;
        processor->getDocument().replaceState (state, true);
        EXPECT_TRUE (canvasShowsDocument());
    }

    /** Waits until the canvas holds the document's modules and view. */
    testing::AssertionResult canvasShowsDocument()
    {
        return nodewharf::test::canvasShowsDocument (window().getCanvas(), processor->getDocument());
    }

    /** The component with `id` anywhere below `parent`. */
    static juce::Component* findById (juce::Component& parent, const juce::String& id)
    {
        return findComponentById (parent, id);
    }

    juce::Button& button (const juce::String& id)
    {
        auto* found = dynamic_cast<juce::Button*> (findById (window(), id));
        if (found == nullptr)
            throw std::runtime_error (("no button " + id).toStdString());
        return *found;
    }

    // Before the processor reads them: each test starts from a first start's settings, as under CTest, where
    // each test has a process of its own, so one that chose a cable picker or a zoom leaves it to no other.
    const bool settingsCleared = []
    {
        const torvel::GlobalSettings settings;
        return juce::File (settings.getSettingsFile()).deleteFile()
               && juce::File (settings.getMakerSettingsFile()).deleteFile();
    }();
    std::unique_ptr<NodewharfAudioProcessor> processor = std::make_unique<NodewharfAudioProcessor>();
    std::unique_ptr<NodewharfAudioProcessorEditor> editor;
};
} // namespace nodewharf::test
