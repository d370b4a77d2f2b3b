/*
 * Wraps the host's C interface so that callers need not test for missing extensions. After
 * lookUpExtensions has run, each extension pointer is either null or the host's table, and a call
 * whose table or function is missing does nothing. The thread questions instead fall back on the
 * thread remembered from the lookup.
 */
#include "plugin/clap/ClapHostAccess.h"

#include <juce_core/juce_core.h>

namespace nodewharf::clap
{
// The cast is unchecked: the id must be the one that belongs to the requested type.
template <typename Extension>
const Extension* ClapHostAccess::find (const char* id) const
{
    return host->get_extension != nullptr ? static_cast<const Extension*> (host->get_extension (host, id))
                                          : nullptr;
}

void ClapHostAccess::lookUpExtensions()
{
    // Taken here because this runs in init, which CLAP calls on the main thread.
    initThread = juce::Thread::getCurrentThreadId();
    threadCheck = find<clap_host_thread_check> (CLAP_EXT_THREAD_CHECK);
    log = find<clap_host_log> (CLAP_EXT_LOG);
    params = find<clap_host_params> (CLAP_EXT_PARAMS);
    state = find<clap_host_state> (CLAP_EXT_STATE);
    latency = find<clap_host_latency> (CLAP_EXT_LATENCY);
    audioPorts = find<clap_host_audio_ports> (CLAP_EXT_AUDIO_PORTS);
    gui = find<clap_host_gui> (CLAP_EXT_GUI);
    timerSupport = find<clap_host_timer_support> (CLAP_EXT_TIMER_SUPPORT);
    fdSupport = find<clap_host_posix_fd_support> (CLAP_EXT_POSIX_FD_SUPPORT);
}

bool ClapHostAccess::isMainThread() const
{
    if (threadCheck != nullptr && threadCheck->is_main_thread != nullptr)
        return threadCheck->is_main_thread (host);
    return juce::Thread::getCurrentThreadId() == initThread;
}

bool ClapHostAccess::isAudioThread() const
{
    if (threadCheck != nullptr && threadCheck->is_audio_thread != nullptr)
        return threadCheck->is_audio_thread (host);
    // Without the extension every thread but the remembered one counts as an audio thread,
    // background threads included.
    return ! isMainThread();
}

void ClapHostAccess::reportMisuse (const char* call) const
{
    if (log != nullptr && log->log != nullptr)
        log->log (
            host, CLAP_LOG_HOST_MISBEHAVING,
            (juce::String (call) + " was called on a thread where it must not be; ignored").toRawUTF8());
}

void ClapHostAccess::markStateDirty() const
{
    if (state != nullptr && state->mark_dirty != nullptr)
        state->mark_dirty (host);
}

void ClapHostAccess::latencyChanged() const
{
    // CLAP permits this only while deactivated; ClapParameters::notifyHost makes that distinction.
    if (latency != nullptr && latency->changed != nullptr)
        latency->changed (host);
}

void ClapHostAccess::rescanParameters (uint32_t flags) const
{
    if (params != nullptr && params->rescan != nullptr)
        params->rescan (host, flags);
}

void ClapHostAccess::requestParameterFlush() const
{
    // CLAP forbids this on the audio thread, so ClapParameters::queue asks isAudioThread first.
    if (params != nullptr && params->request_flush != nullptr)
        params->request_flush (host);
}

void ClapHostAccess::requestResize (uint32_t width, uint32_t height) const
{
    if (gui != nullptr && gui->request_resize != nullptr)
        gui->request_resize (host, width, height);
}

void ClapHostAccess::requestCallback() const
{
    // This function belongs to the host structure itself, so it does not depend on the extension
    // lookup.
    if (host->request_callback != nullptr)
        host->request_callback (host);
}

void ClapHostAccess::requestRestart() const
{
    if (host->request_restart != nullptr)
        host->request_restart (host);
}
} // namespace nodewharf::clap
