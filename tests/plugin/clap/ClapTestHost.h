#pragma once

#include "plugin/clap/interface/ClapExtensions.h"
#include "plugin/clap/interface/ClapGuiExtensions.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace nodewharf::test
{
/** A small CLAP host of our own, written from the same declarations as the wrapper: loads one bundle, creates its
    first plug-in and offers the host extensions the wrapper looks for (thread checks, log, parameters, state,
    latency, gui, timers and file descriptors), recording what the plug-in asks of them. `pump` is its run loop.
    The thread that creates it is the main thread; `process` marks the calling thread as the audio thread. */
class ClapTestHost
{
public:
    /** An event as the plug-in reads it: the bytes of one CLAP event struct. */
    using Event = std::vector<uint8_t>;

    explicit ClapTestHost (const std::string& bundlePath);
    /** Destroys the plug-in, ends the library and unloads it. */
    ~ClapTestHost();

    const std::string& error() const noexcept { return loadError; }
    const clap::clap_plugin_descriptor* descriptor() const;
    /** The factory's first plug-in, created and initialised. */
    const clap::clap_plugin* createPlugin();
    void destroyPlugin();
    const clap::clap_plugin* plugin() const noexcept { return instance; }

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return instance != nullptr ? static_cast<const Extension*> (instance->get_extension (instance, id))
                                   : nullptr;
    }

    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();

    /** One block: `inputs[port][channel]` and `outputs[port][channel]` sized by the caller, `events` in time
        order; what the plug-in sends back goes to `sent`. */
    int32_t process (std::vector<std::vector<std::vector<float>>>& inputs,
                     std::vector<std::vector<std::vector<float>>>& outputs, const std::vector<Event>& events,
                     std::vector<Event>& sent, uint32_t frames,
                     const clap::clap_event_transport* transport = nullptr);

    /** Runs the loop for `duration`: the registered file descriptors, the timers and the callbacks asked for. */
    void pump (std::chrono::milliseconds duration);

    /** Runs what is ready, and what that makes ready, until nothing is: a callback asked for, a descriptor
        with data (the plug-in's posted messages), a timer that is due. Waits for nothing. */
    void pumpPending();

    /** Runs the loop until the plug-in's timers fired `rounds` times: for what must not come, by when the
        plug-in's own timers would have brought it, however late a loaded machine runs them. False when they
        never fired. */
    bool timerRoundsPass (int rounds = 3);

    /** Runs the loop until `done` holds or `bound` passed; `done`'s last answer. The bound only ends a failing
        test: the plug-in's timers run far later on a loaded machine under the sanitizers. */
    bool pumpUntil (const std::function<bool()>& done,
                    std::chrono::milliseconds bound = std::chrono::seconds (20));

    std::vector<uint8_t> saveState();
    bool loadState (const std::vector<uint8_t>& bytes);

    static Event noteOn (uint32_t time, int channel, int key, double velocity);
    static Event noteOff (uint32_t time, int channel, int key);
    static Event parameterValue (uint32_t time, clap::clap_id id, double value);
    static Event midi (uint32_t time, uint8_t status, uint8_t data1, uint8_t data2);

    // What the plug-in asked of the host.
    std::vector<std::string> logged;
    std::vector<uint32_t> parameterRescans;
    int flushRequests = 0;
    int dirtyMarks = 0;
    int latencyChanges = 0;
    int restartRequests = 0;
    /** The plug-in's timer callbacks run so far. */
    int timerCalls = 0;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    std::map<int, uint32_t> fds;
    struct Timer
    {
        uint32_t period;
        std::chrono::steady_clock::time_point due;
    };
    std::map<clap::clap_id, Timer> timers;
    bool callbackRequested = false;

private:
    /** One round of the loop, waiting for a descriptor until `wakeUp` (or a due timer) when nothing else ran;
        whether anything ran. */
    bool runOnce (std::chrono::steady_clock::time_point wakeUp);

    static ClapTestHost& of (const clap::clap_host* host);
    static const void* getExtension (const clap::clap_host* host, const char* id);

    void* library = nullptr;
    const clap::clap_plugin_entry* entry = nullptr;
    const clap::clap_plugin_factory* factory = nullptr;
    const clap::clap_plugin* instance = nullptr;
    bool active = false;
    std::string loadError;
    clap::clap_host host {};
    std::thread::id mainThread;
    std::thread::id audioThread;
    clap::clap_id nextTimerId = 1;
};
} // namespace nodewharf::test
