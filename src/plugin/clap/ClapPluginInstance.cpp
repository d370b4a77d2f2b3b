/*
 * Carries a plug-in instance from creation to destruction and connects CLAP's C function tables to
 * it. The host's calls arrive in the lambdas of `ClapCallbacks`, which find the instance through
 * `plugin_data`; those bound to the main thread pass through `onMain` first. `create` only builds
 * the object, `init` then brings up JUCE, the processor and its helpers, and `activate` prepares
 * the buffers that rendering needs. Until `init` has made a processor, `getExtension` hands out no
 * table, so the extension callbacks use the processor, parameters and view without testing them.
 */
#include "plugin/clap/ClapPluginInstance.h"

#include "engine/processor/NodewharfAudioProcessor.h"

#include <cmath>
#include <cstring>
#include <limits>

// Declared at global scope because JUCE plug-ins define it there; inside the namespace it would
// name a different function. The caller owns the processor it returns.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace nodewharf::clap
{
namespace
{
/** A state larger than this is not ours: loading refuses it rather than reading on. */
constexpr int64_t maxStateBytes = int64_t { 256 } << 20;
constexpr size_t stateChunkBytes = 64 * 1024;
} // namespace

/** The functions of the plug-in object and of its extensions, each calling its instance. */
struct ClapCallbacks
{
    static ClapPluginInstance& of (const clap_plugin* plugin) { return ClapPluginInstance::of (plugin); }

    /** Runs `call` when the host calls from the main thread, else reports the misuse and answers `refused`. */
    template <typename Result, typename Call>
    static Result onMain (const clap_plugin* plugin, const char* name, Result refused, Call&& call)
    {
        auto& self = of (plugin);
        if (! self.host.isMainThread())
        {
            self.host.reportMisuse (name);
            return refused;
        }
        return call (self);
    }

    static constexpr clap_plugin_audio_ports audioPorts {
        [] (const clap_plugin* p, bool isInput) { return of (p).audioPortCount (isInput); },
        [] (const clap_plugin* p, uint32_t index, bool isInput, clap_audio_port_info* info)
        { return info != nullptr && of (p).getAudioPort (index, isInput, *info); },
    };

    // Both callbacks check the same request rules, but the first only asks whether the layout
    // would be taken. It answers no while the plug-in is active, since the buffers are sized for
    // the current layout.
    static constexpr clap_plugin_configurable_audio_ports configurablePorts {
        [] (const clap_plugin* p, const clap_audio_port_configuration_request* requests, uint32_t count)
        {
            return onMain (p, "can_apply_configuration", false,
                           [&] (ClapPluginInstance& self)
                           { return ! self.active && self.requestedLayout (requests, count).has_value(); });
        },
        [] (const clap_plugin* p, const clap_audio_port_configuration_request* requests, uint32_t count)
        {
            return onMain (p, "apply_configuration", false,
                           [&] (ClapPluginInstance& self) { return self.applyLayout (requests, count); });
        },
    };

    static constexpr clap_plugin_note_ports notePorts {
        [] (const clap_plugin* p, bool isInput) { return of (p).notePortCount (isInput); },
        [] (const clap_plugin* p, uint32_t index, bool isInput, clap_note_port_info* info)
        { return info != nullptr && of (p).getNotePort (index, isInput, *info); },
    };

    // These callbacks skip `onMain` because `flush` may arrive on the audio thread while
    // processing. The null tests on `info` and `value` come first, since both are passed on as
    // references.
    static constexpr clap_plugin_params params {
        [] (const clap_plugin* p) { return of (p).parameters->count(); },
        [] (const clap_plugin* p, uint32_t index, clap_param_info* info)
        { return info != nullptr && of (p).parameters->getInfo (index, *info); },
        [] (const clap_plugin* p, clap_id id, double* value)
        { return value != nullptr && of (p).parameters->getValue (id, *value); },
        [] (const clap_plugin* p, clap_id id, double value, char* text, uint32_t capacity)
        { return of (p).parameters->valueToText (id, value, text, capacity); },
        [] (const clap_plugin* p, clap_id id, const char* text, double* value)
        { return value != nullptr && of (p).parameters->textToValue (id, text, *value); },
        [] (const clap_plugin* p, const clap_input_events* in, const clap_output_events* out)
        { of (p).parameters->flush (in, out); },
    };

    static constexpr clap_plugin_state state {
        [] (const clap_plugin* p, const clap_ostream* stream)
        {
            return onMain (p, "state.save", false,
                           [&] (ClapPluginInstance& self)
                           { return stream != nullptr && self.saveState (*stream); });
        },
        [] (const clap_plugin* p, const clap_istream* stream)
        {
            return onMain (p, "state.load", false,
                           [&] (ClapPluginInstance& self)
                           { return stream != nullptr && self.loadState (*stream); });
        },
    };

    // A negative latency would turn into a huge number in the unsigned result, so it is raised to
    // 0.
    static constexpr clap_plugin_latency latency {
        [] (const clap_plugin* p)
        { return (uint32_t) juce::jmax (0, of (p).processor->getLatencySamples()); },
    };

    static constexpr clap_plugin_tail tail { [] (const clap_plugin* p) { return of (p).tailSamples(); } };

    static constexpr clap_plugin_render render {
        [] (const clap_plugin*) { return false; },
        [] (const clap_plugin* p, int32_t mode)
        {
            return onMain (p, "render.set", false,
                           [&] (ClapPluginInstance& self)
                           {
                               // Only the offline mode switches the processor to non-realtime
                               // rendering; another value selects realtime, and a mode that is
                               // neither of the two known ones is answered with false.
                               self.processor->setNonRealtime (mode == CLAP_RENDER_OFFLINE);
                               return mode == CLAP_RENDER_OFFLINE || mode == CLAP_RENDER_REALTIME;
                           });
        },
    };

    // Passes a GUI call to the editor view, with the thread check of `onMain` in front. The view
    // is dereferenced untested because `init` creates it before it reports success. A refused call
    // answers false, as does a view that declines.
    template <typename Call>
    static bool onView (const clap_plugin* p, const char* name, Call&& call)
    {
        return onMain (p, name, false, [&] (ClapPluginInstance& self) { return call (*self.view); });
    }

    static constexpr clap_plugin_gui gui {
        [] (const clap_plugin* p, const char* api, bool floating)
        {
            return onView (p, "gui.is_api_supported",
                           [&] (ClapEditorView& v) { return v.isApiSupported (api, floating); });
        },
        [] (const clap_plugin*, const char** api, bool* floating)
        {
            // Both results are written or neither is, so a null pointer for one of them leaves the
            // other untouched.
            if (api == nullptr || floating == nullptr)
                return false;
            *api = CLAP_WINDOW_API_X11;
            *floating = false;
            return true;
        },
        [] (const clap_plugin* p, const char* api, bool floating)
        {
            // Without a host run loop JUCE's messages, and with them the editor's painting, would stand still.
            return onMain (p, "gui.create", false,
                           [&] (ClapPluginInstance& self)
                           { return (*self.eventLoop)->isDriven() && self.view->create (api, floating); });
        },
        [] (const clap_plugin* p)
        {
            onView (p, "gui.destroy",
                    [] (ClapEditorView& v)
                    {
                        v.destroy();
                        return true;
                    });
        },
        [] (const clap_plugin*, double) { return false; },
        [] (const clap_plugin* p, uint32_t* width, uint32_t* height)
        {
            return width != nullptr && height != nullptr
                   && onView (p, "gui.get_size",
                              [&] (ClapEditorView& v) { return v.getSize (*width, *height); });
        },
        [] (const clap_plugin* p)
        { return onView (p, "gui.can_resize", [] (ClapEditorView& v) { return v.canResize(); }); },
        [] (const clap_plugin* p, clap_gui_resize_hints* hints)
        {
            return hints != nullptr
                   && onView (p, "gui.get_resize_hints",
                              [&] (ClapEditorView& v) { return v.getResizeHints (*hints); });
        },
        [] (const clap_plugin* p, uint32_t* width, uint32_t* height)
        {
            return width != nullptr && height != nullptr
                   && onView (p, "gui.adjust_size",
                              [&] (ClapEditorView& v) { return v.adjustSize (*width, *height); });
        },
        [] (const clap_plugin* p, uint32_t width, uint32_t height)
        { return onView (p, "gui.set_size", [&] (ClapEditorView& v) { return v.setSize (width, height); }); },
        [] (const clap_plugin* p, const clap_window* window)
        {
            return window != nullptr
                   && onView (p, "gui.set_parent", [&] (ClapEditorView& v) { return v.setParent (*window); });
        },
        [] (const clap_plugin*, const clap_window*) { return false; },
        [] (const clap_plugin*, const char*) {},
        [] (const clap_plugin* p)
        { return onView (p, "gui.show", [] (ClapEditorView& v) { return v.show(); }); },
        [] (const clap_plugin* p)
        { return onView (p, "gui.hide", [] (ClapEditorView& v) { return v.hide(); }); },
    };

    // The timer's id is ignored: a tick of whichever timer serves the whole event loop, whereas
    // `fdSupport` below serves just the descriptor that became ready. The lambdas return true only
    // because `onMain` needs a result; the host gets none.
    static constexpr clap_plugin_timer_support timerSupport {
        [] (const clap_plugin* p, clap_id)
        {
            onMain (p, "on_timer", false,
                    [] (ClapPluginInstance& self)
                    {
                        (*self.eventLoop)->dispatchAll();
                        return true;
                    });
        },
    };

    static constexpr clap_plugin_posix_fd_support fdSupport {
        [] (const clap_plugin* p, int fd, uint32_t)
        {
            onMain (p, "on_fd", false,
                    [fd] (ClapPluginInstance& self)
                    {
                        (*self.eventLoop)->dispatchFd (fd);
                        return true;
                    });
        },
    };

    // Sets the function pointers of the plug-in object. The lambdas capture nothing, which is what
    // lets them convert to plain C function pointers, so the instance must be recovered from
    // `plugin_data` on each call.
    static void fill (clap_plugin& plugin)
    {
        plugin.init = [] (const clap_plugin* p) { return of (p).init(); };
        plugin.destroy = [] (const clap_plugin* p)
        {
            // Destruction on the wrong thread is reported but still carried out, unlike calls
            // through `onMain`: the host will not use the pointer again, so refusing would leak
            // the instance.
            if (! of (p).host.isMainThread())
                of (p).host.reportMisuse ("destroy");
            // `plugin` is a member of the instance, so the host's pointer dies with it.
            delete &of (p);
        };
        plugin.activate = [] (const clap_plugin* p, double rate, uint32_t minFrames, uint32_t maxFrames)
        {
            return onMain (p, "activate", false,
                           [&] (ClapPluginInstance& self)
                           { return self.activate (rate, minFrames, maxFrames); });
        };
        plugin.deactivate = [] (const clap_plugin* p)
        {
            onMain (p, "deactivate", false,
                    [] (ClapPluginInstance& self)
                    {
                        self.deactivate();
                        return true;
                    });
        };
        // Nothing is prepared here, as `activate` has done it all; processing may start exactly
        // when that has succeeded.
        plugin.start_processing = [] (const clap_plugin* p) { return of (p).active; };
        plugin.stop_processing = [] (const clap_plugin*) {};
        plugin.reset = [] (const clap_plugin* p) { of (p).reset(); };
        plugin.process = [] (const clap_plugin* p, const clap_process* process)
        { return process != nullptr ? of (p).process (*process) : CLAP_PROCESS_ERROR; };
        plugin.get_extension = [] (const clap_plugin* p, const char* id) { return of (p).getExtension (id); };
        plugin.on_main_thread = [] (const clap_plugin* p) { of (p).onMainThread(); };
    }
};

const clap_plugin* ClapPluginInstance::create (const clap_plugin_descriptor& descriptor,
                                               const clap_host* host)
{
    // The version is tested before anything is allocated, so a refused host leaves nothing to
    // free.
    if (host == nullptr || ! clapVersionIsCompatible (host->clap_version))
        return nullptr;
    // Ownership passes to the host as a pointer to the member `plugin`; the matching delete is in
    // the `destroy` callback.
    return &(new ClapPluginInstance (descriptor, host))->plugin;
}

// Keeps the descriptor's address, not a copy, so the descriptor must outlive the instance. No JUCE
// object is made here, because this may run on a thread other than the main one.
ClapPluginInstance::ClapPluginInstance (const clap_plugin_descriptor& descriptor, const clap_host* clapHost)
    : host (clapHost)
{
    plugin.desc = &descriptor;
    plugin.plugin_data = this;
    ClapCallbacks::fill (plugin);
}

// The order matters. The view and the parameters hold references to the processor, so they go
// before it, and the processor goes while `playHead`, whose address it was given, still exists.
// The event loop is shared through JUCE's `SharedResourcePointer`, so this host is detached before
// the reference is dropped. JUCE's runtime goes last because the objects above may still need it
// while they are destroyed. After a failed `init` some of these are null, which the resets accept.
ClapPluginInstance::~ClapPluginInstance()
{
    if (active)
        deactivate();
    view = nullptr;
    parameters = nullptr;
    processor = nullptr;
    if (eventLoop != nullptr)
        (*eventLoop)->detach (host);
    eventLoop = nullptr;
    juceRuntime = nullptr;
}

ClapPluginInstance& ClapPluginInstance::of (const clap_plugin* plugin)
{
    return *static_cast<ClapPluginInstance*> (plugin->plugin_data);
}

bool ClapPluginInstance::init()
{
    // A second call after a successful one is refused, as it would replace a processor that the
    // view and the parameters refer to.
    if (processor != nullptr)
        return false;
    // CLAP allows asking the host for extensions only from `init` onwards, so this cannot move to
    // the constructor.
    host.lookUpExtensions();
    if (! host.isMainThread())
    {
        host.reportMisuse ("init");
        return false;
    }

    juceRuntime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    // JUCE checks its message-thread rules against this thread, so it is set before the event
    // loop, the processor or an editor exists.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    eventLoop = std::make_unique<juce::SharedResourcePointer<ClapEventLoop>>();
    (*eventLoop)->attach (host);

    // JUCE has no wrapper type for CLAP. The value is set before the processor is built, so that
    // its constructor already sees it.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    processor.reset (dynamic_cast<NodewharfAudioProcessor*> (created.get()));
    // On failure `created` still owns the object and deletes it on return.
    if (processor == nullptr)
        return false;
    // Both pointers hold the same object at this point; without the release it would be deleted
    // twice.
    created.release();

    enableAllBuses();
    processor->setPlayHead (&playHead);
    parameters = std::make_unique<ClapParameters> (*processor, host);
    view = std::make_unique<ClapEditorView> (*processor, host);
    return true;
}

// Returns pointers to constant tables that all instances share and that live as long as the
// plug-in library is loaded. An unknown id gives null, which tells the host that the extension is
// not there.
const void* ClapPluginInstance::getExtension (const char* id) const
{
    if (id == nullptr || processor == nullptr)
        return nullptr;
    const std::pair<const char*, const void*> extensions[] = {
        { CLAP_EXT_AUDIO_PORTS, &ClapCallbacks::audioPorts },
        { CLAP_EXT_CONFIGURABLE_AUDIO_PORTS, &ClapCallbacks::configurablePorts },
        { CLAP_EXT_NOTE_PORTS, &ClapCallbacks::notePorts },
        { CLAP_EXT_PARAMS, &ClapCallbacks::params },
        { CLAP_EXT_STATE, &ClapCallbacks::state },
        { CLAP_EXT_LATENCY, &ClapCallbacks::latency },
        { CLAP_EXT_TAIL, &ClapCallbacks::tail },
        { CLAP_EXT_RENDER, &ClapCallbacks::render },
        { CLAP_EXT_GUI, &ClapCallbacks::gui },
        { CLAP_EXT_TIMER_SUPPORT, &ClapCallbacks::timerSupport },
        { CLAP_EXT_POSIX_FD_SUPPORT, &ClapCallbacks::fdSupport },
    };
    for (const auto& [name, extension] : extensions)
        if (std::strcmp (id, name) == 0)
            return extension;
    return nullptr;
}

bool ClapPluginInstance::activate (double rate, uint32_t, uint32_t frames)
{
    // The upper limit on `frames` keeps the casts to int below from overflowing. A second
    // activation without `deactivate` in between is refused.
    if (active || processor == nullptr || ! std::isfinite (rate) || rate <= 0.0 || frames == 0
        || frames > (uint32_t) std::numeric_limits<int>::max())
        return false;
    sampleRate = rate;
    maxFrames = frames;
    const auto channels =
        juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
    // Inputs and outputs share channels, so the wider direction decides: 2 in and 16 out need 16
    // channels, not 18. Allocating for the largest block here means `process` need not resize; the
    // last argument keeps memory that is already big enough.
    scratch.setSize (channels, (int) frames, false, false, true);
    midi.ensureSize (32 * 1024);
    processor->setRateAndBufferSizeDetails (rate, (int) frames);
    processor->prepareToPlay (rate, (int) frames);
    playHeadPosition = 0;
    // Drops the transport pointer of an earlier block, which belonged to the host, and restarts
    // the position at 0 with the new rate.
    playHead.setBlock (nullptr, 0, rate);
    active = true;
    parameters->setActive (true);
    return true;
}

void ClapPluginInstance::deactivate()
{
    // Makes a repeated call harmless, so `releaseResources` runs once for each activation.
    if (! active)
        return;
    active = false;
    processor->releaseResources();
    parameters->setActive (false);
}

void ClapPluginInstance::reset()
{
    if (processor != nullptr)
        processor->reset();
}

void ClapPluginInstance::onMainThread()
{
    if (parameters != nullptr && host.isMainThread())
        parameters->deliverDeferredNotifications();
}

bool ClapPluginInstance::saveState (const clap_ostream& stream)
{
    if (stream.write == nullptr)
        return false;
    juce::MemoryBlock bytes;
    processor->getStateInformation (bytes);
    auto* data = static_cast<const char*> (bytes.getData());
    // The host may take fewer bytes than offered, so the rest is offered again: of 100000 bytes
    // with 65536 taken, the next call offers 34464. A result of 0 counts as failure, since the
    // loop could otherwise spin for ever. An empty state writes nothing and succeeds.
    for (size_t written = 0; written < bytes.getSize();)
    {
        const auto result = stream.write (&stream, data + written, bytes.getSize() - written);
        if (result <= 0)
            return false;
        written += (size_t) result;
    }
    return true;
}

bool ClapPluginInstance::loadState (const clap_istream& stream)
{
    if (stream.read == nullptr)
        return false;
    juce::MemoryBlock bytes;
    std::vector<char> chunk (stateChunkBytes);
    // Reads until the host reports the end with 0; a negative result is an error, and the bytes
    // gathered so far are discarded without touching the processor.
    for (;;)
    {
        const auto result = stream.read (&stream, chunk.data(), chunk.size());
        if (result < 0)
            return false;
        if (result == 0)
            break;
        // Tested before appending, so the block never grows past the limit: 4096 full chunks of 64
        // KiB make exactly 256 MiB and pass, one more byte is refused. The limit also keeps the
        // size within int for `restoreState`.
        if ((int64_t) bytes.getSize() + result > maxStateBytes)
            return false;
        bytes.append (chunk.data(), (size_t) result);
    }
    // A state the processor refuses leaves the instance as it was; the host must hear that it did not load.
    return processor->restoreState (bytes.getData(), (int) bytes.getSize());
}

uint32_t ClapPluginInstance::tailSamples() const
{
    const auto seconds = processor->getTailLengthSeconds();
    // An endless tail is reported as the largest value, which CLAP reads as infinite.
    if (! std::isfinite (seconds))
        return UINT32_MAX;
    // Rounded up so that the last partial sample counts. Before the first activation no rate is
    // known and 48000 stands in: 2 s give 96000 samples.
    const auto samples = std::ceil (juce::jmax (0.0, seconds) * (sampleRate > 0.0 ? sampleRate : 48000.0));
    // Compared as double before the cast, because converting a value outside the range of uint32_t
    // is undefined.
    return samples >= (double) UINT32_MAX ? UINT32_MAX : (uint32_t) samples;
}
} // namespace nodewharf::clap
