#pragma once

#include "engine/render/RenderRecords.h"
#include "hosting/HostedPlugin.h"

#include <array>
#include <bitset>
#include <optional>

namespace nodewharf
{
/** Most note voices a Host module reads from its PITCH and GATE inputs. */
constexpr int hostNoteVoices = 16;

/** The notes a Host module's PITCH (input 2) and GATE (input 3) carry at one sample. */
struct HostNoteInput
{
    /** Voices in use, at most 16. */
    int voiceCount = 0;
    /** Per voice: the pitch as a note number. */
    std::array<float, hostNoteVoices> pitch {};
    /** Per voice: the gate is above 0. */
    std::array<bool, hostNoteVoices> gate {};
    /** PITCH without GATE: the pitch's note, rounded and within 0..127, that every incoming note plays. */
    std::optional<int> mappedNote;
};

/** One sample out of a Host module: the plug-in's output one block after its input. */
struct HostFrame
{
    float left = 0.0f, right = 0.0f;
};

/** The engine side of one Host module: the engine evaluates it once per sample, but a plug-in processes
    blocks of 16, 32 or 64 samples (the module's "hostBufferSize"). Each sample the bridge stores the inputs
    into a block, turns the engine's MIDI and the PITCH and GATE inputs into the plug-in's MIDI and returns
    the output of the previous block; when the block is full it runs the plug-in. So the module delays by one
    block, which the engine's latency table adds to the plug-in's own latency. It is also the plug-in's play
    head.

    Made by the compile step with the module's processing state, carried with that state to later programs,
    used only by the audio thread. Nothing here allocates after construction. */
class HostedPluginAudio : public juce::AudioPlayHead
{
public:
    /** Message thread; allocates both MIDI buffers' room. `blockLength` 16, 32 or 64. */
    explicit HostedPluginAudio (int blockLength);

    /** Audio thread, when a new program takes the bridge over. Sets the length of the next block; the
        samples until it has taken full effect (the new length at a block boundary, else the rest of the
        current block plus the new length), or 0 when that length was set already. */
    int setBlockLength (int length) noexcept;

    /** Audio thread. The next sample completes a block (the CV inputs are read for it). */
    bool isLastSampleOfBlock() const noexcept;

    /** Audio thread, once per sample of a Host module with a plug-in. `gateMode`: the GATE input is
        patched. `midi` is the engine's block and `sampleIndex` this sample's place in it. `channelFilter`
        1..16 passes only that channel, 0 or less every one. `tempo` is the program's, used when the
        transport gives none. `notes` may be null; `edits` is given at the block's last sample only. */
    HostFrame processSample (HostedPlugin& plugin, float inLeft, float inRight, bool gateMode,
                             const juce::MidiBuffer& midi, int sampleIndex, int channelFilter,
                             const RenderTransport& transport, double sampleRate, double tempo,
                             const HostNoteInput* notes, float sidechainLeft, float sidechainRight,
                             const HostCvEdits* edits) noexcept;

    /** The plug-in, inside its block: the position of the block being processed. */
    juce::Optional<PositionInfo> getPosition() const override { return position; }

private:
    void beginBlock (const RenderTransport& transport, int sampleIndex, double sampleRate,
                     double tempo) noexcept;
    void recordHeldNotes (const juce::MidiMessageMetadata& event) noexcept;
    void sendGateNotes (const HostNoteInput* notes) noexcept;
    void forward (const juce::MidiMessageMetadata& event, bool gateMode, int channelFilter,
                  std::optional<int> mappedNote) noexcept;
    void forwardMapped (const uint8_t* data, int mappedNote) noexcept;
    void addMessage (const juce::MidiMessage& message) noexcept;
    void finishBlock (HostedPlugin& plugin, const RenderTransport& transport,
                      const HostCvEdits* edits) noexcept;

    PositionInfo position;
    juce::AudioBuffer<float> io;
    juce::MidiBuffer midiIn;
    juce::MidiBuffer midiCarry;
    int blockLength;
    int pendingBlockLength;
    int writePosition = 0;
    int outputLength = 0;
    /** Where forwarding goes on in the engine's block, and that block. */
    juce::MidiBufferIterator midiReadPosition;
    const juce::MidiBuffer* midiSource = nullptr;
    std::bitset<128> cvNotes;
    /** Per channel: 0-127 the output note + 1 each incoming note sounds, 128-255 how many hold each output
        note. */
    std::array<std::array<uint8_t, 256>, 16> noteMap {};
    /** Per channel and note: the velocity of a note held while no plug-in was ready. */
    std::array<std::array<uint8_t, 128>, 16> heldNotes {};
    int64_t samplePosition = 0;
    bool revoicePending = true;
    bool lastGateMode = false;
    bool lastMappingOn = false;
    int lastChannelFilter = -1;
};
} // namespace nodewharf
