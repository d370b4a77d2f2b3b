#pragma once

#include "plugin/clap/ClapHostAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

namespace nodewharf::clap
{
/** The processor's parameters as CLAP parameters, and what the host must learn of the processor's changes.
    Parameter `i` of the processor has id `i` (the processor keeps its order: "Bypass", then the 64 macros);
    a discrete parameter of n steps is stepped over 0..n-1, every other one runs over 0..1, its normalised
    value. As JUCE's VST3 wrapper does, a host bypass of id `hostBypassId` follows them: while it is on, the
    processor renders its bypassed block. Values the plug-in changes itself (an editor, a restored state) and
    gestures reach the host as output events of the next process or flush call. */
class ClapParameters : private juce::AudioProcessorListener
{
public:
    /** 'byps', the id JUCE's VST3 wrapper gives its host bypass. */
    static constexpr clap_id hostBypassId = 0x62797073;

    /** Main thread. */
    ClapParameters (juce::AudioProcessor& processor, const ClapHostAccess& host);
    ~ClapParameters() override;

    // The params extension.

    uint32_t count() const noexcept;
    bool getInfo (uint32_t index, clap_param_info& info);
    bool getValue (clap_id id, double& value) const;
    bool valueToText (clap_id id, double value, char* text, uint32_t capacity) const;
    bool textToValue (clap_id id, const char* text, double& value) const;

    /** Audio thread while processing, else main thread. Applies the host's parameter values among `events`
        and hands the plug-in's own changes to `out`. */
    void flush (const clap_input_events* events, const clap_output_events* out);
    /** The host's value of one parameter, from a process or flush call. */
    void applyHostValue (const clap_event_param_value& event);
    /** Hands the queued changes of the plug-in to the host; what does not fit waits for the next call. */
    void pushPluginChanges (const clap_output_events& out);

    bool isHostBypassed() const noexcept { return hostBypassed.load(); }

    /** Main thread, as the plug-in activates and deactivates. */
    void setActive (bool active);
    /** Main thread: what a change reported on another thread left for the host. */
    void deliverDeferredNotifications();

private:
    struct PluginChange
    {
        uint16_t type;
        clap_id id;
        double value;
    };

    juce::AudioProcessorParameter* find (clap_id id) const;
    bool isStepped (const juce::AudioProcessorParameter& parameter) const;
    double toPlain (const juce::AudioProcessorParameter& parameter, float normalised) const;
    float toNormalised (const juce::AudioProcessorParameter& parameter, double plain) const;
    void queue (const PluginChange& change);

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void notifyHost (const ChangeDetails& details);

    juce::AudioProcessor& processor;
    const ClapHostAccess& host;
    std::atomic<bool> hostBypassed { false };
    bool active = false;
    /** The step counts the host was given; a change of them needs a full rescan, so a restart while active. */
    std::vector<int> reportedSteps;
    bool rangesChangedWhileActive = false;

    static constexpr int queueCapacity = 1024;
    juce::AbstractFifo fifo { queueCapacity };
    std::array<PluginChange, queueCapacity> changes {};
    juce::SpinLock writerLock;

    std::atomic<bool> deferredLatency { false }, deferredInfo { false }, deferredState { false };
};
} // namespace nodewharf::clap
