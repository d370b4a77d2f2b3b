#pragma once

#include "plugin/clap/ClapEditorView.h"
#include "plugin/clap/ClapEventLoop.h"
#include "plugin/clap/ClapHostAccess.h"
#include "plugin/clap/ClapParameters.h"
#include "plugin/clap/ClapPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace nodewharf
{
class NodewharfAudioProcessor;
}

namespace nodewharf::clap
{
/** One CLAP plug-in instance around a `NodewharfAudioProcessor`: the `clap_plugin` the host holds and the
    extensions it asks for. The processor, JUCE's runtime and the message loop come in `init`, on the host's
    main thread, which becomes JUCE's message thread. Every port is on at its full width unless the host
    configures the ports otherwise, within the processor's layout rules. A call on a thread where CLAP does not
    allow it is refused and reported to the host's log. */
class ClapPluginInstance
{
public:
    /** Any thread (the factory's create call); the host is not called before `init`. */
    static const clap_plugin* create (const clap_plugin_descriptor& descriptor, const clap_host* host);

    /** The extension of `id` that the plug-in has, or null. */
    const void* getExtension (const char* id) const;

private:
    ClapPluginInstance (const clap_plugin_descriptor& descriptor, const clap_host* host);
    ~ClapPluginInstance();

    static ClapPluginInstance& of (const clap_plugin* plugin);
    friend struct ClapCallbacks;

    // Life and processing (ClapPluginInstance.cpp, ClapProcessing.cpp)

    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    void reset();
    int32_t process (const clap_process& process);
    void onMainThread();
    void readEvents (const clap_input_events& events, uint32_t frames);
    void readNoteEvent (const clap_event_header& header, int time);
    void readNoteExpression (const clap_event_note_expression& event, int time);
    void writeMidiOutput (const clap_output_events& out, uint32_t frames);

    // Ports (ClapAudioPorts.cpp)

    uint32_t audioPortCount (bool isInput) const;
    bool getAudioPort (uint32_t index, bool isInput, clap_audio_port_info& info) const;
    /** The layout the requests ask for, if the processor takes it. */
    std::optional<juce::AudioProcessor::BusesLayout> requestedLayout (
        const clap_audio_port_configuration_request* requests, uint32_t count) const;
    bool applyLayout (const clap_audio_port_configuration_request* requests, uint32_t count);
    uint32_t notePortCount (bool isInput) const;
    bool getNotePort (uint32_t index, bool isInput, clap_note_port_info& info) const;
    /** Every bus on at its widest layout. */
    void enableAllBuses();

    // State and timing

    bool saveState (const clap_ostream& stream);
    bool loadState (const clap_istream& stream);
    uint32_t tailSamples() const;

    clap_plugin plugin {};
    ClapHostAccess host;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceRuntime;
    std::unique_ptr<juce::SharedResourcePointer<ClapEventLoop>> eventLoop;
    std::unique_ptr<NodewharfAudioProcessor> processor;
    std::unique_ptr<ClapParameters> parameters;
    std::unique_ptr<ClapEditorView> view;
    ClapPlayHead playHead;

    bool active = false;
    double sampleRate = 0.0;
    uint32_t maxFrames = 0;
    /** Frames processed since activation, for a host without a transport. */
    int64_t playHeadPosition = 0;
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer midi;
};
} // namespace nodewharf::clap
