/*
 * Adapts the MTS-ESP client functions to the engine's table of tuning calls, passing the client as
 * an untyped pointer that `handle` casts back.
 */
#include "engine/midi/MtsEspTuning.h"

#include "assets/MtsEspClient.h"

namespace nodewharf
{
namespace
{
MtsEspClientHandle* handle (void* client) noexcept
{
    return static_cast<MtsEspClientHandle*> (client);
}

void* registerClient()
{
    return getMtsEspClientOps().registerClient();
}

void deregisterClient (void* client)
{
    getMtsEspClientOps().deregisterClient (handle (client));
}

bool hasMaster (void* client)
{
    return getMtsEspClientOps().hasMaster (handle (client));
}

bool shouldFilterNote (void* client, int note, int channel)
{
    // The client interface takes `char`; keys 0 to 127 fit it whether it is signed or not.
    return getMtsEspClientOps().shouldFilterNote (handle (client), (char) note, (char) channel);
}

double noteToFrequency (void* client, int note, int channel)
{
    return getMtsEspClientOps().noteToFrequency (handle (client), (char) note, (char) channel);
}
} // namespace

GraphEngine::TuningClientOps mtsEspTuningClientOps() noexcept
{
    // Matched by position, so the order must follow the members of `TuningClientOps`.
    return { registerClient, deregisterClient, hasMaster, shouldFilterNote, noteToFrequency };
}
} // namespace nodewharf
