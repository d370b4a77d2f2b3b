#pragma once

namespace nodewharf
{
/** An opaque tuning-source client handle. */
struct MtsEspClientHandle;

/** The five calls of an MTS-ESP client that the engine makes while a patch uses MTS-ESP tuning. Notes are
    MIDI keys 0..127; channels are 0..15, or -1 for no particular channel. Audio thread safe. */
struct MtsEspClientOps
{
    /** Registers a client; null when no tuning source can ever be reached. */
    MtsEspClientHandle* (*registerClient)();
    /** Releases a client from `registerClient`; null is allowed. */
    void (*deregisterClient) (MtsEspClientHandle*);
    /** True while a tuning source is connected. */
    bool (*hasMaster) (MtsEspClientHandle*);
    /** True when the source wants the key left silent. */
    bool (*shouldFilterNote) (MtsEspClientHandle*, char note, char channel);
    /** The source's frequency in Hz for the key. */
    double (*noteToFrequency) (MtsEspClientHandle*, char note, char channel);
};

/** Any thread. The client this build has. No MTS-ESP library exists on this system, so it registers no
    client and never reports a tuning source; a patch that chooses MTS-ESP then plays its own equal-tempered
    table. */
const MtsEspClientOps& getMtsEspClientOps() noexcept;
} // namespace nodewharf
