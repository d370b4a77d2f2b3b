/*
 * Translates between CLAP parameters and the processor's, in both directions. Values from the host
 * come in through flush and applyHostValue and go to the parameter and its listeners; changes made
 * in the plug-in arrive as listener calls, wait in a queue and leave through pushPluginChanges.
 * Stepped parameters are shown to the host as whole numbers and the others as 0 to 1, with toPlain
 * and toNormalised as the two conversions. Changes of latency, parameter information and state go
 * to the host from the main thread, and what it is told depends on whether the plug-in is active.
 */
#include "plugin/clap/ClapParameters.h"

#include <cmath>
#include <cstring>

namespace nodewharf::clap
{
namespace
{
/** Set while a host value goes to the parameter's listeners, so that it is not sent back to the host. */
thread_local bool applyingHostValue = false;

/** Beyond this a discrete parameter is shown as continuous, as hosts show such ranges anyway. */
constexpr int maxSteppedCount = 1 << 16;

void copyText (const juce::String& text, char* destination, size_t capacity)
{
    // With no room at all, even writing the terminator would overrun the buffer.
    if (capacity == 0)
        return;
    const auto written = text.copyToUTF8 (destination, capacity);
    if (written == 0)
        destination[0] = 0;
}
} // namespace

ClapParameters::ClapParameters (juce::AudioProcessor& owner, const ClapHostAccess& clapHost)
    : processor (owner)
    , host (clapHost)
{
    // From here on the processor's changes reach the listener methods below; the destructor ends
    // that.
    processor.addListener (this);
}

ClapParameters::~ClapParameters()
{
    processor.removeListener (this);
}

uint32_t ClapParameters::count() const noexcept
{
    // The extra one is the host bypass, which is not a processor parameter. With 10 parameters the
    // count is 11 and index 10 is the bypass.
    return (uint32_t) processor.getParameters().size() + 1;
}

juce::AudioProcessorParameter* ClapParameters::find (clap_id id) const
{
    const auto& parameters = processor.getParameters();
    // Ids are positions in the processor's list. They are unsigned, so a negative index cast to an
    // id becomes a huge number and also gives null.
    return id < (clap_id) parameters.size() ? parameters[(int) id] : nullptr;
}

bool ClapParameters::isStepped (const juce::AudioProcessorParameter& parameter) const
{
    const auto steps = parameter.getNumSteps();
    // The lower bound of 2 also keeps toNormalised from dividing by zero, as it divides by the
    // step count less one.
    return (parameter.isDiscrete() || parameter.isBoolean()) && steps >= 2 && steps <= maxSteppedCount;
}

double ClapParameters::toPlain (const juce::AudioProcessorParameter& parameter, float normalised) const
{
    if (! isStepped (parameter))
        return (double) normalised;
    // With 5 steps the plain range is 0 to 4, so a normalised 0.5 becomes 2.
    return std::round ((double) normalised * (parameter.getNumSteps() - 1));
}

float ClapParameters::toNormalised (const juce::AudioProcessorParameter& parameter, double plain) const
{
    // Not-a-number and infinity cannot be clamped sensibly, so the parameter's present value
    // stands in.
    if (! std::isfinite (plain))
        return parameter.getValue();
    if (! isStepped (parameter))
        return (float) juce::jlimit (0.0, 1.0, plain);
    const auto last = parameter.getNumSteps() - 1;
    // Rounds, then clamps, then scales: with 5 steps, 2.6 becomes 3 and then 0.75, while 9 is held
    // at 4 and gives 1.0.
    return (float) (juce::jlimit (0.0, (double) last, std::round (plain)) / last);
}

bool ClapParameters::getInfo (uint32_t index, clap_param_info& info)
{
    const auto& parameters = processor.getParameters();
    // An index equal to the size is let through, because that place is the bypass.
    if (index > (uint32_t) parameters.size())
        return false;

    // Fields not set below stay zero, among them the bypass's minimum and default.
    std::memset (&info, 0, sizeof (info));
    if (index == (uint32_t) parameters.size())
    {
        info.id = hostBypassId;
        info.flags = CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_BYPASS | CLAP_PARAM_IS_AUTOMATABLE;
        copyText ("Bypass", info.name, sizeof (info.name));
        info.max_value = 1.0;
        return true;
    }

    const auto& parameter = *parameters[(int) index];
    if (reportedSteps.size() < (size_t) parameters.size())
        reportedSteps.resize ((size_t) parameters.size(), 0);
    // Remembers what the host was told, with 0 for a continuous parameter, so that notifyHost can
    // tell when a range has changed.
    reportedSteps[index] = isStepped (parameter) ? parameter.getNumSteps() : 0;

    info.id = index;
    info.flags = (isStepped (parameter) ? CLAP_PARAM_IS_STEPPED : 0u)
                 | (parameter.isAutomatable() ? CLAP_PARAM_IS_AUTOMATABLE : 0u);
    // One byte of the name buffer is left for the terminator.
    copyText (parameter.getName ((int) CLAP_NAME_SIZE - 1), info.name, sizeof (info.name));
    info.min_value = 0.0;
    info.max_value = isStepped (parameter) ? (double) (parameter.getNumSteps() - 1) : 1.0;
    info.default_value = toPlain (parameter, parameter.getDefaultValue());
    return true;
}

bool ClapParameters::getValue (clap_id id, double& value) const
{
    if (id == hostBypassId)
    {
        // The bypass has no processor parameter behind it; its state lives in this flag alone.
        value = hostBypassed.load() ? 1.0 : 0.0;
        return true;
    }
    const auto* parameter = find (id);
    if (parameter == nullptr)
        return false;
    value = toPlain (*parameter, parameter->getValue());
    return true;
}

bool ClapParameters::valueToText (clap_id id, double value, char* text, uint32_t capacity) const
{
    if (text == nullptr || capacity == 0)
        return false;
    if (id == hostBypassId)
    {
        // Uses the same threshold of 0.5 as applyHostValue, so the text agrees with what the value
        // would do.
        copyText (value >= 0.5 ? "On" : "Off", text, capacity);
        return true;
    }
    const auto* parameter = find (id);
    if (parameter == nullptr)
        return false;
    // The processor's texts carry their units.
    copyText (parameter->getText (toNormalised (*parameter, value), (int) capacity - 1), text, capacity);
    return true;
}

bool ClapParameters::textToValue (clap_id id, const char* text, double& value) const
{
    if (text == nullptr)
        return false;
    const auto typed = juce::String::fromUTF8 (text).trim();
    if (id == hostBypassId)
    {
        // The two tests are joined before the choice is made: "ON" and "2" give 1.0, while "Off"
        // and unreadable text give 0.0.
        value = typed.equalsIgnoreCase ("on") || typed.getIntValue() != 0 ? 1.0 : 0.0;
        return true;
    }
    const auto* parameter = find (id);
    if (parameter == nullptr)
        return false;
    // For a stepped parameter this also rounds to a whole step.
    value = toPlain (*parameter, parameter->getValueForText (typed));
    return true;
}

void ClapParameters::applyHostValue (const clap_event_param_value& event)
{
    if (event.param_id == hostBypassId)
    {
        // Only the flag changes; the processor's parameters and their listeners are not involved.
        hostBypassed.store (event.value >= 0.5);
        return;
    }
    auto* parameter = find (event.param_id);
    if (parameter == nullptr)
        return;
    const auto normalised = toNormalised (*parameter, event.value);
    // setValue does not notify listeners, so they are told separately below.
    parameter->setValue (normalised);
    // This object is among the listeners told next, and the flag makes it drop the call. As the
    // flag is per thread, a change made on another thread at the same moment is still queued.
    const juce::ScopedValueSetter<bool> echo (applyingHostValue, true);
    parameter->sendValueChangedMessageToListeners (normalised);
}

void ClapParameters::flush (const clap_input_events* events, const clap_output_events* out)
{
    if (events != nullptr && events->size != nullptr && events->get != nullptr)
    {
        const auto size = events->size (events);
        for (uint32_t i = 0; i < size; ++i)
        {
            const auto* header = events->get (events, i);
            // Type numbers have meaning only within their event space, so the space is tested too.
            // The size test comes before the cast, which would otherwise read past a shorter
            // event.
            if (header != nullptr && header->space_id == CLAP_CORE_EVENT_SPACE_ID
                && header->type == CLAP_EVENT_PARAM_VALUE && header->size >= sizeof (clap_event_param_value))
                applyHostValue (*reinterpret_cast<const clap_event_param_value*> (header));
        }
    }
    // Comes after the host's events, so changes that listeners make in answer to them on this
    // thread can leave in the same call.
    if (out != nullptr)
        pushPluginChanges (*out);
}

void ClapParameters::queue (const PluginChange& change)
{
    {
        // The fifo allows one writer at a time, while changes can come from several threads. The
        // reading side does not take this lock.
        const juce::SpinLock::ScopedLockType writer (writerLock);
        const auto scope = fifo.write (1);
        // A full queue gives a block size of 0, and the change is dropped rather than waited for.
        // The write is completed when the scope ends, still under the lock.
        if (scope.blockSize1 == 1)
            changes[(size_t) scope.startIndex1] = change;
    }
    // Asked after the change is in the queue, so that the flush it leads to can find it. CLAP does
    // not allow the request on the audio thread.
    if (! host.isAudioThread())
        host.requestParameterFlush();
}

void ClapParameters::pushPluginChanges (const clap_output_events& out)
{
    if (out.try_push == nullptr)
        return;
    while (fifo.getNumReady() > 0)
    {
        int start = 0, size1 = 0, start2 = 0, size2 = 0;
        // This only looks at the oldest entry; its slot stays taken until finishedRead, so the
        // reference below remains valid.
        fifo.prepareToRead (1, start, size1, start2, size2);
        const auto& change = changes[(size_t) start];
        bool pushed = false;
        if (change.type == CLAP_EVENT_PARAM_VALUE)
        {
            clap_event_param_value event {};
            event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            event.param_id = change.id;
            // In CLAP, -1 matches everything: the value is for the whole parameter and not for one
            // note, port, channel or key.
            event.note_id = -1;
            event.port_index = event.channel = event.key = -1;
            event.value = change.value;
            pushed = out.try_push (&out, &event.header);
        }
        else
        {
            clap_event_param_gesture event {};
            event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, change.type, 0 };
            event.param_id = change.id;
            pushed = out.try_push (&out, &event.header);
        }
        // The entry stays in the queue and is the first one offered next time, so the order of
        // gestures and values holds.
        if (! pushed)
            return;
        fifo.finishedRead (1);
    }
}

void ClapParameters::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    // The host sent this value itself and must not get it back.
    if (applyingHostValue)
        return;
    if (const auto* parameter = find ((clap_id) index))
        queue ({ CLAP_EVENT_PARAM_VALUE, (clap_id) index, toPlain (*parameter, value) });
}

void ClapParameters::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    // Gestures share the queue with values, so a begin stays ahead of the changes that follow it.
    // The 0.0 is unused, as a gesture event carries no value.
    queue ({ CLAP_EVENT_PARAM_GESTURE_BEGIN, (clap_id) index, 0.0 });
}

void ClapParameters::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    queue ({ CLAP_EVENT_PARAM_GESTURE_END, (clap_id) index, 0.0 });
}

void ClapParameters::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // On the main thread the host can be told at once; otherwise the flags are stored first and a
    // main-thread callback is requested.
    if (host.isMainThread())
    {
        notifyHost (details);
        return;
    }
    deferredLatency.store (deferredLatency.load() || details.latencyChanged);
    deferredInfo.store (deferredInfo.load() || details.parameterInfoChanged);
    // A program change is folded into the state flag, since notifyHost treats both alike.
    deferredState.store (deferredState.load() || details.nonParameterStateChanged || details.programChanged);
    host.requestCallback();
}

void ClapParameters::deliverDeferredNotifications()
{
    // Each flag is read and cleared in one step. With none set, notifyHost tells the host nothing.
    notifyHost (ChangeDetails()
                    .withLatencyChanged (deferredLatency.exchange (false))
                    .withParameterInfoChanged (deferredInfo.exchange (false))
                    .withNonParameterStateChanged (deferredState.exchange (false)));
}

void ClapParameters::notifyHost (const ChangeDetails& details)
{
    if (details.latencyChanged)
    {
        // The latency may change only while deactivated; an active plug-in asks to be restarted.
        if (active)
            host.requestRestart();
        else
            host.latencyChanged();
    }
    if (details.parameterInfoChanged)
    {
        const auto& parameters = processor.getParameters();
        bool rangesChanged = false;
        // Compares each parameter with what getInfo last reported, as far as both lists reach. One
        // reported with 5 steps that now has 8 has gone from a range of 0 to 4 to one of 0 to 7.
        for (size_t i = 0; i < reportedSteps.size() && i < (size_t) parameters.size(); ++i)
            rangesChanged =
                rangesChanged
                || reportedSteps[i]
                       != (isStepped (*parameters[(int) i]) ? parameters[(int) i]->getNumSteps() : 0);
        // CLAP allows the full rescan only while deactivated. An active plug-in sends the lighter
        // one, and a changed range has to wait for the restart.
        if (! active)
            host.rescanParameters (CLAP_PARAM_RESCAN_ALL);
        else
        {
            host.rescanParameters (CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT
                                   | CLAP_PARAM_RESCAN_INFO);
            if (rangesChanged)
            {
                // Set before the request, so that it is already in place if the host deactivates
                // the plug-in during the call.
                rangesChangedWhileActive = true;
                host.requestRestart();
            }
        }
    }
    if (details.nonParameterStateChanged || details.programChanged)
        host.markStateDirty();
}

void ClapParameters::setActive (bool isActive)
{
    active = isActive;
    // Delivers the full rescan that was held back while active. The exchange clears the mark so it
    // is sent once, and activating leaves the mark untouched.
    if (! active && std::exchange (rangesChangedWhileActive, false))
        host.rescanParameters (CLAP_PARAM_RESCAN_ALL);
}
} // namespace nodewharf::clap
