#pragma once

#include "plugin/clap/interface/ClapExtensions.h"
#include "plugin/clap/interface/ClapGuiExtensions.h"

namespace nodewharf::clap
{
/** The host of one plug-in instance and the extensions it offers, looked up once in `init`; any of them may be
    missing. The host may not be called back from the plug-in factory's create call, only from `init` on. */
struct ClapHostAccess
{
    explicit ClapHostAccess (const clap_host* clapHost) noexcept
        : host (clapHost)
    {
    }

    /** Main thread. Looks up every extension. */
    void lookUpExtensions();

    /** Any thread. The host's answer when it has the thread-check extension, else whether this is the thread
        that called `init`. */
    bool isMainThread() const;
    bool isAudioThread() const;

    /** Any thread. Tells the host through its log, when it has one, that it called `call` where it must not. */
    void reportMisuse (const char* call) const;

    /** Main thread. Each tells the host when it offers the extension. */
    void markStateDirty() const;
    void latencyChanged() const;
    void rescanParameters (uint32_t flags) const;
    void requestParameterFlush() const;
    void requestResize (uint32_t width, uint32_t height) const;
    /** Any thread. */
    void requestCallback() const;
    void requestRestart() const;

    const clap_host* const host;
    const clap_host_thread_check* threadCheck = nullptr;
    const clap_host_log* log = nullptr;
    const clap_host_params* params = nullptr;
    const clap_host_state* state = nullptr;
    const clap_host_latency* latency = nullptr;
    const clap_host_audio_ports* audioPorts = nullptr;
    const clap_host_gui* gui = nullptr;
    const clap_host_timer_support* timerSupport = nullptr;
    const clap_host_posix_fd_support* fdSupport = nullptr;

private:
    template <typename Extension>
    const Extension* find (const char* id) const;

    /** When the host cannot say which thread is its main thread: the thread of `init`. */
    const void* initThread = nullptr;
};
} // namespace nodewharf::clap
