#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace nodewharf
{
/** One entry of a hosted plug-in's parameter index. */
struct HostedParameterSlot
{
    /** Position in the instance's parameter array; negative when the parameter cannot be assigned. */
    int index = -1;
    /** 2 for a boolean parameter, the step count of a discrete one, 0 for a continuous one. */
    int steps = 0;
};

/** What a hosted plug-in's editor last reported about its size. */
struct HostedEditorSize
{
    /** Natural editor size in pixels; 0 or less when no editor is open. */
    int width = 0, height = 0;
    /** The editor reported a scale factor together with its size. */
    bool hasScaleFactor = false;
    /** That factor; a value not above 0 counts as 1. */
    float scaleFactor = 1.0f;
};

/** The saved state of a hosted plug-in as the patch writer receives it. */
struct SavedPluginState
{
    /** The plug-in's state in JUCE's Base64 form; empty when it has none. */
    juce::String stateText;
    /** Hosted parameter id to normalised value 0..1. */
    std::map<juce::String, float> parameterValues;
};

/** One plug-in of another maker placed in a patch by a Host module. The document only shares, copies and
    compares the pointer, and reads what is declared here; loading, processing and the editor belong to the
    hosting code, which provides the implementation through `setHostedPluginFactory`. */
class HostedPlugin
{
public:
    virtual ~HostedPlugin() = default;

    /** Any thread. The mutex that guards the instance, its parameter index and the editor size. The
        document takes it after its own lock and holds it only for a look-up. */
    virtual std::mutex& getLoadMutex() = 0;

    /** Under the load mutex. The instance the audio thread may use, null until one is loaded and prepared. */
    virtual juce::AudioPluginInstance* getPublishedInstance() const = 0;

    /** Under the load mutex. Parameter id to slot; empty until an instance is loaded. */
    virtual const std::map<juce::String, HostedParameterSlot>& getParameterIndex() const = 0;

    /** Any thread. The plug-in as the patch names it; never changes. */
    virtual const juce::PluginDescription& getDescription() const = 0;

    /** Any thread. The size and scale factor the editor last reported. */
    virtual HostedEditorSize getEditorSize() const = 0;

    /** Any thread. The state text and parameter values to store: a fresh capture when the instance is live
        and its format allows it from the calling thread, else the last copy. */
    virtual SavedPluginState getSavedState() = 0;
};

/** Makes a new, not yet loaded hosted plug-in from a description, a saved state text and the saved
    parameter values (id to 0..1). */
using HostedPluginFactory = std::function<std::shared_ptr<HostedPlugin> (
    const juce::PluginDescription& description, const juce::String& stateText,
    const std::map<juce::String, float>& parameterValues)>;

/** Start-up, before any patch is read. Installs the maker of hosted plug-ins; an empty function removes it. */
void setHostedPluginFactory (HostedPluginFactory factory);

/** Any thread. A new hosted plug-in from the installed factory. With none installed, a record that never
    loads but keeps the description, state and parameter values, so that a patch read and saved again keeps
    its plug-in whole. */
std::shared_ptr<HostedPlugin> makeHostedPlugin (const juce::PluginDescription& description,
                                                const juce::String& stateText,
                                                const std::map<juce::String, float>& parameterValues);
} // namespace nodewharf
