/*
 * Negotiates bus layouts with a plug-in by offering candidates in order of preference until one is
 * accepted. The main output and sidechain searches each edit a copy of the current layout and hand
 * it to tryLayout, which does the asking and setting. Success is judged by the channel count the
 * plug-in ends up with for the main output, and by acceptance alone for the sidechain.
 */
#include "hosting/PluginBuses.h"

namespace nodewharf
{
namespace
{
bool tryLayout (juce::AudioPluginInstance& plugin, const juce::AudioProcessor::BusesLayout& layout)
{
    // The order matters: setBusesLayout changes the plug-in, so it runs last, after the bus counts
    // match and the layout is reported as supported.
    return layout.inputBuses.size() == plugin.getBusCount (true)
           && layout.outputBuses.size() == plugin.getBusCount (false)
           && plugin.checkBusesLayoutSupported (layout) && plugin.setBusesLayout (layout);
}

// What an attempt does to the inputs, as some plug-ins accept an output layout only with a
// matching input or none. `sameAsOutput` touches the first input bus, `disabled` all of them.
enum class InputTreatment
{
    unchanged,
    sameAsOutput,
    disabled
};

bool tryMainOutput (juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& candidate,
                    bool disableOtherOutputs, InputTreatment inputs)
{
    auto layout = plugin.getBusesLayout();
    if (layout.outputBuses.isEmpty())
        return false;
    layout.outputBuses.getReference (0) = candidate;
    if (disableOtherOutputs)
        for (int bus = 1; bus < layout.outputBuses.size(); ++bus)
            layout.outputBuses.getReference (bus) = juce::AudioChannelSet::disabled();

    switch (inputs)
    {
        case InputTreatment::unchanged:
            break;
        case InputTreatment::sameAsOutput:
            // With the input already equal, this would repeat the `unchanged` attempt.
            if (layout.inputBuses.isEmpty() || layout.inputBuses[0] == candidate)
                return false;
            layout.inputBuses.getReference (0) = candidate;
            break;
        case InputTreatment::disabled:
            for (auto& bus : layout.inputBuses)
                bus = juce::AudioChannelSet::disabled();
            break;
    }
    // The count is read back, so an accepted layout that left the bus with another width does not
    // pass.
    return tryLayout (plugin, layout) && plugin.getChannelCountOfBus (false, 0) == candidate.size();
}
} // namespace

juce::String checkPluginOutputBus (juce::AudioPluginInstance& plugin)
{
    if (plugin.getBusCount (false) == 0)
        return "The plugin has no audio output bus.";
    const auto channels = plugin.getChannelCountOfBus (false, 0);
    if (channels == 1 || channels == 2)
        return {};

    const auto* mainOutput = plugin.getBus (false, 0);
    const juce::AudioChannelSet candidates[] = { juce::AudioChannelSet::stereo(),
                                                 juce::AudioChannelSet::mono(),
                                                 mainOutput->getLastEnabledLayout() };
    for (const auto& candidate : candidates)
    {
        // A disabled layout has size 0 and would leave no output to hear.
        if (candidate.size() == 0)
            continue;
        // A wide bus that refused stereo and mono is kept when its last enabled layout is the
        // current one.
        if (mainOutput->getCurrentLayout() == candidate)
            return {};
        // Up to six attempts for each candidate; the other outputs are given up after all three
        // input treatments failed with them kept.
        for (const bool disableOtherOutputs : { false, true })
            for (const auto inputs :
                 { InputTreatment::unchanged, InputTreatment::sameAsOutput, InputTreatment::disabled })
                if (tryMainOutput (plugin, candidate, disableOtherOutputs, inputs))
                    return {};
    }
    // More than two channels also count as usable, since processBlock takes the first two.
    return plugin.getChannelCountOfBus (false, 0) > 0
               ? juce::String()
               : juce::String ("The plugin has no usable main audio output.");
}

void enableSidechainBus (juce::AudioPluginInstance& plugin)
{
    // The count is tested first because bus 1 exists only from two input buses on.
    if (plugin.getBusCount (true) < 2 || plugin.getBus (true, 1)->isEnabled())
        return;
    const juce::AudioChannelSet candidates[] = { plugin.getBus (true, 1)->getLastEnabledLayout(),
                                                 juce::AudioChannelSet::stereo(),
                                                 juce::AudioChannelSet::mono() };
    for (const auto& candidate : candidates)
    {
        if (candidate.size() == 0)
            continue;
        // Read afresh for each candidate, with just bus 1 altered. If all are refused the caller
        // is not told, and processBlock tests whether the bus is enabled before feeding it.
        auto layout = plugin.getBusesLayout();
        layout.inputBuses.getReference (1) = candidate;
        if (tryLayout (plugin, layout))
            return;
    }
}
} // namespace nodewharf
