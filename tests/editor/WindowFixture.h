#pragma once

#include "editor/NodewharfAudioProcessorEditor.h"
#include "engine/processor/NodewharfAudioProcessor.h"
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

/** A processor and, once `open` is called, its editor. */
class WindowFixture : public ::testing::Test
{
protected:
    // A label style chosen before: the first-run prompt would otherwise cover every window that stays up.
    WindowFixture() { processor->setPatchLabelsMode (1); }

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

    /** The component with `id` anywhere below `parent`. */
    static juce::Component* findById (juce::Component& parent, const juce::String& id)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getComponentID() == id)
                return child;
            if (auto* found = findById (*child, id))
                return found;
        }
        return nullptr;
    }

    juce::Button& button (const juce::String& id)
    {
        auto* found = dynamic_cast<juce::Button*> (findById (window(), id));
        if (found == nullptr)
            throw std::runtime_error (("no button " + id).toStdString());
        return *found;
    }

    std::unique_ptr<NodewharfAudioProcessor> processor = std::make_unique<NodewharfAudioProcessor>();
    std::unique_ptr<NodewharfAudioProcessorEditor> editor;
};
} // namespace nodewharf::test
