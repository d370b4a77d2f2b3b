/*
 * Loads a CLAP bundle and drives its first plug-in through the plain C interface. The constructor
 * gets as far as the factory; after that, `createPlugin`, `activate` and `process` are called in
 * that order. The plug-in calls back through function pointers that find this object by
 * `host_data` and note its requests in the public fields. Timers, descriptors and callbacks noted
 * there are served by `runOnce`, which `pump`, `pumpPending` and `pumpUntil` repeat, so nothing
 * the plug-in posts to the main thread runs until a test turns the loop.
 */
#include "plugin/clap/ClapTestHost.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>

namespace nodewharf::test
{
using namespace clap;

namespace
{
// Copies the struct byte by byte, so the event outlives the local it was built from. This suits
// flat structs only: a pointer inside would be copied as it is, not what it points to.
template <typename Struct>
ClapTestHost::Event bytesOf (const Struct& event)
{
    const auto* data = reinterpret_cast<const uint8_t*> (&event);
    return { data, data + sizeof (event) };
}

// `size` has to be that of the whole event struct, not of this header, because a reader sees only
// the header and learns from it how many bytes follow.
clap_event_header headerOf (uint32_t size, uint32_t time, uint16_t type)
{
    return { size, time, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
}

struct MemoryStream
{
    // Saving appends here and leaves `position` alone; loading reads from `position` onwards.
    std::vector<uint8_t> bytes;
    size_t position = 0;
};
} // namespace

// Each failure sets `loadError` and leaves the later pointers null, so `descriptor` and
// `createPlugin` return null instead of calling into a library that did not load.
ClapTestHost::ClapTestHost (const std::string& bundlePath)
    : mainThread (std::this_thread::get_id())
{
    host.clap_version = CLAP_VERSION;
    // The plug-in receives the address of `host` and every callback comes back through
    // `host_data`, so this object must stay where it was built. A copy's `host` would still lead
    // to the first object.
    host.host_data = this;
    host.name = "Nodewharf test host";
    host.vendor = "Quillsound";
    host.url = "";
    host.version = "1";
    host.get_extension = getExtension;
    host.request_restart = [] (const clap_host* h) { ++of (h).restartRequests; };
    host.request_process = [] (const clap_host*) {};
    host.request_callback = [] (const clap_host* h) { of (h).callbackRequested = true; };

    // RTLD_NOW makes a missing symbol fail here with a message rather than at some later call;
    // RTLD_LOCAL keeps the bundle's symbols from satisfying those of other libraries.
    library = dlopen (bundlePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        loadError = dlerror();
        return;
    }
    entry = static_cast<const clap_plugin_entry*> (dlsym (library, "clap_entry"));
    // The version is checked before `init` because the rest of the struct can be relied on only
    // when the versions are compatible.
    if (entry == nullptr || ! clapVersionIsCompatible (entry->clap_version)
        || ! entry->init (bundlePath.c_str()))
    {
        loadError = "no usable clap_entry";
        // Cleared so that the destructor does not pair `deinit` with an `init` that never
        // succeeded. The library stays open until then.
        entry = nullptr;
        return;
    }
    factory = static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr)
        loadError = "no plug-in factory";
}

ClapTestHost::~ClapTestHost()
{
    // The order matters: the plug-in's code and the entry's both live in the library, so the
    // instance goes first, then the entry, and the unloading comes last.
    destroyPlugin();
    if (entry != nullptr)
        entry->deinit();
    if (library != nullptr)
        dlclose (library);
}

ClapTestHost& ClapTestHost::of (const clap_host* h)
{
    return *static_cast<ClapTestHost*> (h->host_data);
}

const clap_plugin_descriptor* ClapTestHost::descriptor() const
{
    return factory != nullptr && factory->get_plugin_count (factory) > 0
               ? factory->get_plugin_descriptor (factory, 0)
               : nullptr;
}

const clap_plugin* ClapTestHost::createPlugin()
{
    const auto* desc = descriptor();
    // A second call while a plug-in exists returns null, not the existing one; `plugin` gives
    // that.
    if (desc == nullptr || instance != nullptr)
        return nullptr;
    instance = factory->create_plugin (factory, &host, desc->id);
    // `destroyPlugin` also resets `instance`, so a failed `init` makes this return null.
    if (instance != nullptr && ! instance->init (instance))
        destroyPlugin();
    return instance;
}

void ClapTestHost::destroyPlugin()
{
    if (instance == nullptr)
        return;
    // CLAP wants a plug-in inactive before it is destroyed. For one that was never activated this
    // does nothing.
    deactivate();
    instance->destroy (instance);
    instance = nullptr;
    // These registrations belonged to the instance just destroyed; left in place, the loop would
    // go on polling its descriptors and waking for its timers.
    fds.clear();
    timers.clear();
}

bool ClapTestHost::activate (double sampleRate, uint32_t maxFrames)
{
    // The block size may vary from 1 to `maxFrames` frames.
    active = instance != nullptr && instance->activate (instance, sampleRate, 1, maxFrames);
    return active && instance->start_processing (instance);
}

void ClapTestHost::deactivate()
{
    if (! active)
        return;
    instance->stop_processing (instance);
    instance->deactivate (instance);
    active = false;
}

// The tables are static, so the pointers handed out stay valid for as long as the plug-in may keep
// them. All hosts share them, and therefore each callback finds its own object through the
// `clap_host` argument.
const void* ClapTestHost::getExtension (const clap_host*, const char* extensionId)
{
    // Outside `process`, `audioThread` is a default id, which matches no running thread. During a
    // `process` called from the main thread both checks answer true.
    static const clap_host_thread_check threadCheck {
        [] (const clap_host* h) { return std::this_thread::get_id() == of (h).mainThread; },
        [] (const clap_host* h) { return std::this_thread::get_id() == of (h).audioThread; },
    };
    static const clap_host_log log {
        [] (const clap_host* h, int32_t, const char* message) { of (h).logged.emplace_back (message); },
    };
    static const clap_host_params params {
        [] (const clap_host* h, uint32_t flags) { of (h).parameterRescans.push_back (flags); },
        [] (const clap_host*, clap_id, uint32_t) {},
        [] (const clap_host* h) { ++of (h).flushRequests; },
    };
    static const clap_host_state state { [] (const clap_host* h) { ++of (h).dirtyMarks; } };
    static const clap_host_latency latency { [] (const clap_host* h) { ++of (h).latencyChanges; } };
    static const clap_host_gui gui {
        [] (const clap_host*) {},
        [] (const clap_host* h, uint32_t width, uint32_t height)
        {
            of (h).resizeRequests.emplace_back (width, height);
            return true;
        },
        [] (const clap_host*) { return true; },
        [] (const clap_host*) { return true; },
        [] (const clap_host*, bool) {},
    };
    static const clap_host_timer_support timerSupport {
        [] (const clap_host* h, uint32_t period, clap_id* id)
        {
            auto& self = of (h);
            *id = self.nextTimerId++;
            // The first call is due one full period after registration. Ids only count upwards, so
            // a removed timer's id is never given to a new one and a stale id in `runOnce` cannot
            // hit the wrong timer.
            self.timers[*id] = { period,
                                 std::chrono::steady_clock::now() + std::chrono::milliseconds (period) };
            return true;
        },
        [] (const clap_host* h, clap_id id) { return of (h).timers.erase (id) == 1; },
    };
    // `emplace` does not overwrite: registering a descriptor twice returns false and keeps the
    // first flags. Changing them is left to the second function, which refuses a descriptor it
    // does not know.
    static const clap_host_posix_fd_support fdSupport {
        [] (const clap_host* h, int fd, uint32_t flags) { return of (h).fds.emplace (fd, flags).second; },
        [] (const clap_host* h, int fd, uint32_t flags)
        {
            auto found = of (h).fds.find (fd);
            if (found == of (h).fds.end())
                return false;
            found->second = flags;
            return true;
        },
        [] (const clap_host* h, int fd) { return of (h).fds.erase (fd) == 1; },
    };
    const std::pair<const char*, const void*> extensions[] = {
        { CLAP_EXT_THREAD_CHECK, &threadCheck },
        { CLAP_EXT_LOG, &log },
        { CLAP_EXT_PARAMS, &params },
        { CLAP_EXT_STATE, &state },
        { CLAP_EXT_LATENCY, &latency },
        { CLAP_EXT_GUI, &gui },
        { CLAP_EXT_TIMER_SUPPORT, &timerSupport },
        { CLAP_EXT_POSIX_FD_SUPPORT, &fdSupport },
    };
    // Compared by content, since the plug-in's copy of an identifier has a different address from
    // ours.
    for (const auto& [name, extension] : extensions)
        if (std::strcmp (extensionId, name) == 0)
            return extension;
    return nullptr;
}

int32_t ClapTestHost::process (std::vector<std::vector<std::vector<float>>>& inputs,
                               std::vector<std::vector<std::vector<float>>>& outputs,
                               const std::vector<Event>& events, std::vector<Event>& sent, uint32_t frames,
                               const clap_event_transport* transport)
{
    // One list of channel pointers per port: a stereo port becomes one list of two, passed on with
    // a channel count of 2. The samples themselves are not copied, so the plug-in writes straight
    // into `outputs`.
    std::vector<std::vector<float*>> inputPointers, outputPointers;
    std::vector<clap_audio_buffer> inputBuffers, outputBuffers;
    for (auto* direction : { &inputs, &outputs })
    {
        auto& pointers = direction == &inputs ? inputPointers : outputPointers;
        for (auto& port : *direction)
        {
            pointers.emplace_back();
            for (auto& channel : port)
                pointers.back().push_back (channel.data());
        }
    }
    // A separate pass, because a pointer list may move its storage while channels are added; its
    // address is taken only once it is complete.
    for (auto& pointers : inputPointers)
        inputBuffers.push_back ({ pointers.data(), nullptr, (uint32_t) pointers.size(), 0, 0 });
    for (auto& pointers : outputPointers)
        outputBuffers.push_back ({ pointers.data(), nullptr, (uint32_t) pointers.size(), 0, 0 });

    struct Lists
    {
        const std::vector<Event>* in;
        std::vector<Event>* out;
    } lists { &events, &sent };
    const clap_input_events in {
        &lists,
        [] (const clap_input_events* list) { return (uint32_t) static_cast<Lists*> (list->ctx)->in->size(); },
        [] (const clap_input_events* list, uint32_t index)
        {
            return reinterpret_cast<const clap_event_header*> (
                static_cast<Lists*> (list->ctx)->in->at (index).data());
        },
    };
    const clap_output_events out {
        &lists,
        [] (const clap_output_events* list, const clap_event_header* event)
        {
            // The header is just the front of a larger struct, so `size` bytes are copied, not
            // `sizeof` the header. They are added to `sent`, which keeps events from earlier
            // blocks unless the caller clears it.
            const auto* data = reinterpret_cast<const uint8_t*> (event);
            static_cast<Lists*> (list->ctx)->out->emplace_back (data, data + event->size);
            return true;
        },
    };

    // A steady time of -1 tells the plug-in that none is available.
    const clap_process block { -1,
                               frames,
                               transport,
                               inputBuffers.data(),
                               outputBuffers.data(),
                               (uint32_t) inputBuffers.size(),
                               (uint32_t) outputBuffers.size(),
                               &in,
                               &out };
    // Set for the length of the call only, so that the plug-in's thread checks answer correctly
    // inside it and no thread counts as the audio thread afterwards.
    audioThread = std::this_thread::get_id();
    const auto status = instance->process (instance, &block);
    audioThread = {};
    return status;
}

bool ClapTestHost::runOnce (std::chrono::steady_clock::time_point wakeUp)
{
    const auto* fdExtension = extension<clap_plugin_posix_fd_support> (CLAP_EXT_POSIX_FD_SUPPORT);
    const auto* timerExtension = extension<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT);
    bool ran = false;
    if (callbackRequested && instance != nullptr)
    {
        // Cleared before the call, so that a request made from within `on_main_thread` is kept for
        // the next round.
        callbackRequested = false;
        instance->on_main_thread (instance);
        ran = true;
    }
    auto now = std::chrono::steady_clock::now();
    for (auto& [id, timer] : timers)
        wakeUp = std::min (wakeUp, timer.due);
    // A copy of the registrations, because `on_fd` may add or remove descriptors while the results
    // are being walked.
    std::vector<pollfd> polled;
    for (const auto& [fd, flags] : fds)
        polled.push_back ({ fd,
                            (short) (((flags & CLAP_POSIX_FD_READ) != 0 ? POLLIN : 0)
                                     | ((flags & CLAP_POSIX_FD_WRITE) != 0 ? POLLOUT : 0)),
                            0 });
    // A past deadline would give a negative number, which `poll` takes as waiting for ever, hence
    // the floor of 0. Fractions are cut off: a timer due in 2.4 ms gives a wait of 2 ms, and the
    // caller's next round picks it up.
    const auto wait =
        ran ? 0
            : std::max<int64_t> (
                0, std::chrono::duration_cast<std::chrono::milliseconds> (wakeUp - now).count());
    ::poll (polled.data(), polled.size(), (int) wait);
    // A descriptor removed by an earlier `on_fd` in this round is skipped by the lookup in `fds`.
    for (const auto& ready : polled)
        if (ready.revents != 0 && fdExtension != nullptr && fds.count (ready.fd) != 0)
        {
            fdExtension->on_fd (
                instance, ready.fd,
                ((ready.revents & POLLIN) != 0 ? CLAP_POSIX_FD_READ : 0u)
                    | ((ready.revents & POLLOUT) != 0 ? CLAP_POSIX_FD_WRITE : 0u)
                    | ((ready.revents & (POLLERR | POLLHUP)) != 0 ? CLAP_POSIX_FD_ERROR : 0u));
            ran = true;
        }
    now = std::chrono::steady_clock::now();
    // Ids are gathered first, since `on_timer` may register or remove timers and so invalidate a
    // walk over the map.
    std::vector<clap_id> due;
    for (auto& [id, timer] : timers)
        if (timer.due <= now)
        {
            due.push_back (id);
            // Counted from now, not from the missed time, so a late loop does not catch up: a 10
            // ms timer served 35 ms late fires once, then again 10 ms later.
            timer.due = now + std::chrono::milliseconds (timer.period);
        }
    for (const auto id : due)
        if (timerExtension != nullptr && timers.count (id) != 0)
        {
            timerExtension->on_timer (instance, id);
            ++timerCalls;
            ran = true;
        }
    return ran;
}

void ClapTestHost::pump (std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // At least one round runs, even for a duration of zero.
    do
        runOnce (end);
    while (std::chrono::steady_clock::now() < end);
}

void ClapTestHost::pumpPending()
{
    // What the plug-in posts while it runs is run too; the bound only ends a plug-in that never stops posting.
    for (int round = 0; round < 100000 && runOnce (std::chrono::steady_clock::now()); ++round)
    {
    }
}

bool ClapTestHost::timerRoundsPass (int rounds)
{
    // Calls of all timers are counted together, so with two timers running three calls can pass
    // within two periods.
    const auto before = timerCalls;
    return pumpUntil ([&] { return timerCalls >= before + rounds; });
}

bool ClapTestHost::pumpUntil (const std::function<bool()>& done, std::chrono::milliseconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (! done())
    {
        // `done` is asked once more at the bound, as the last slice may have fulfilled it.
        if (std::chrono::steady_clock::now() >= end)
            return done();
        // Short slices keep the condition checked about every 5 ms instead of after the whole
        // bound.
        pump (std::chrono::milliseconds (5));
    }
    return true;
}

std::vector<uint8_t> ClapTestHost::saveState()
{
    const auto* state = extension<clap_plugin_state> (CLAP_EXT_STATE);
    MemoryStream stream;
    const clap_ostream out {
        &stream,
        [] (const clap_ostream* s, const void* buffer, uint64_t size)
        {
            auto& memory = *static_cast<MemoryStream*> (s->ctx);
            // At most 1000 bytes at a time, so that the plug-in must loop.
            const auto taken = std::min<uint64_t> (size, 1000);
            const auto* data = static_cast<const uint8_t*> (buffer);
            memory.bytes.insert (memory.bytes.end(), data, data + taken);
            // A write of 2500 bytes is taken as 1000, 1000 and 500, provided the plug-in goes on
            // from the count returned.
            return (int64_t) taken;
        },
    };
    // No state extension and a failed save both give an empty result.
    if (state == nullptr || ! state->save (instance, &out))
        return {};
    return stream.bytes;
}

bool ClapTestHost::loadState (const std::vector<uint8_t>& bytes)
{
    const auto* state = extension<clap_plugin_state> (CLAP_EXT_STATE);
    MemoryStream stream { bytes, 0 };
    const clap_istream in {
        &stream,
        [] (const clap_istream* s, void* buffer, uint64_t size)
        {
            auto& memory = *static_cast<MemoryStream*> (s->ctx);
            // Hands out short reads, so the plug-in has to loop here as well: 2000 bytes arrive as
            // 777, 777 and 446, and then 0 marks the end.
            const auto taken = std::min<uint64_t> ({ size, 777, memory.bytes.size() - memory.position });
            if (taken > 0) // an empty state has no bytes to copy from
                std::memcpy (buffer, memory.bytes.data() + memory.position, taken);
            memory.position += taken;
            return (int64_t) taken;
        },
    };
    return state != nullptr && state->load (instance, &in);
}

ClapTestHost::Event ClapTestHost::noteOn (uint32_t time, int channel, int key, double velocity)
{
    // A note id of -1 means none is given; the port is 0.
    clap_event_note note { headerOf (sizeof (clap_event_note), time, CLAP_EVENT_NOTE_ON),
                           -1,
                           0,
                           (int16_t) channel,
                           (int16_t) key,
                           velocity };
    return bytesOf (note);
}

ClapTestHost::Event ClapTestHost::noteOff (uint32_t time, int channel, int key)
{
    clap_event_note note { headerOf (sizeof (clap_event_note), time, CLAP_EVENT_NOTE_OFF),
                           -1,
                           0,
                           (int16_t) channel,
                           (int16_t) key,
                           0.0 };
    return bytesOf (note);
}

ClapTestHost::Event ClapTestHost::parameterValue (uint32_t time, clap_id id, double value)
{
    clap_event_param_value event {};
    event.header = headerOf (sizeof (event), time, CLAP_EVENT_PARAM_VALUE);
    event.param_id = id;
    // In CLAP, -1 matches anything, so the value applies to the parameter as a whole and not to a
    // single note, key or channel.
    event.note_id = -1;
    event.port_index = event.channel = event.key = -1;
    event.value = value;
    return bytesOf (event);
}

ClapTestHost::Event ClapTestHost::midi (uint32_t time, uint8_t status, uint8_t data1, uint8_t data2)
{
    clap_event_midi event {};
    event.header = headerOf (sizeof (event), time, CLAP_EVENT_MIDI);
    event.data[0] = status;
    event.data[1] = data1;
    event.data[2] = data2;
    return bytesOf (event);
}
} // namespace nodewharf::test
