/*
 * Turns MIDI channel messages into per-note events for a sink, following the MPE zone layout. A
 * message is first offered to the layout, which may change zones or bend ranges, and is then
 * routed by its channel's zone. Sounding notes live in a table by channel and key; when one ends
 * but the sink still sounds it, a copy moves to a bounded released list so that zone-wide changes
 * keep reaching its tail. A zone is named by its manager channel, so a message whose channel
 * equals the zone applies to the whole zone.
 */
#include "engine/midi/MidiVoiceTable.h"
#include "engine/midi/MidiControllers.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
using midiController::modulationWheel;
using midiController::sostenutoPedal;
using midiController::sustainPedal;
// The low parts are only stored; the high part triggers the update. A sender using both must
// therefore send the low part first.
constexpr int pressureMsb = 70;
constexpr int slideMsb = 74;
constexpr int pressureLsbCc = 102;
constexpr int slideLsbCc = 106;
using midiController::allNotesOff;
using midiController::allSoundOff;
using midiController::resetAllControllers;

/** Lift velocity of a note on with velocity 0, which carries none. */
constexpr float defaultLift = 64.0f / 127.0f;

// The halves are scaled separately so that 0 gives -1, 8192 gives exactly 0 and 16383 gives
// exactly 1.
float bipolarFrom14Bit (int v) noexcept
{
    return v > 8191 ? (float) (v - 8192) / 8191.0f : (float) v / 8192.0f - 1.0f;
}
} // namespace

// Drops the notes without telling a sink, unlike changeLayout. The id counter is not reset here,
// so later notes do not reuse ids from before.
void MidiVoiceTable::applyMpeLayout (uint64_t packedWord) noexcept
{
    layout = MpeZoneSettings::unpack (packedWord);
    channels.fill (MpeChannelState {});
    for (auto& row : notes)
        row.fill (MpeNote {});
    releasedNotes.fill (MpeNote {});
    releasedUsed = 0;
    rpnState = RpnState {};
}

int MidiVoiceTable::noteBendRange (int zone) const noexcept
{
    return zone == 1 ? layout.lowerNoteBend : layout.upperNoteBend;
}

int MidiVoiceTable::managerBendRange (int zone) const noexcept
{
    return zone == 1 ? layout.lowerManagerBend : layout.upperManagerBend;
}

// A value of 0.8 at sensitivity 50 becomes 0.4, and at 150 it is limited to 1.
float MidiVoiceTable::applySensitivity (float value, int sensitivity) const noexcept
{
    return sensitivity != 100 ? std::clamp (value * (float) sensitivity / 100.0f, 0.0f, 1.0f) : value;
}

// The glide, slide and press sensitivities go into the sent copy only. The stored note stays
// unscaled, so applyResponse can send it again under new settings.
void MidiVoiceTable::send (NoteEventType type, const MpeNote& n, MpeNoteSink& sink) const noexcept
{
    sink.routeNote (type, n.copyWithZoneBend (glideSensitivity, slideSensitivity, pressSensitivity,
                                              noteBendRange (n.zone)));
}

// Callers clear the sounding flag first, so the slot left in the note table is skipped from then
// on and the next note on can reuse it.
void MidiVoiceTable::retire (MpeNote& n, MpeNoteSink& sink) noexcept
{
    send (NoteEventType::ended, n, sink);
    if (! sink.isNoteStillSounding (n.id))
        return;

    // Only a full list is compacted, dropping emptied slots and notes the sink has finished. If
    // nothing can be dropped, the new tail is not stored and gets no further updates.
    if (releasedUsed == (uint64_t) releasedCapacity)
    {
        uint64_t kept = 0;
        for (uint64_t i = 0; i < releasedUsed; ++i)
            if (releasedNotes[i].id != 0 && sink.isNoteStillSounding (releasedNotes[i].id))
                releasedNotes[kept++] = releasedNotes[i];
        std::fill (releasedNotes.begin() + (ptrdiff_t) kept, releasedNotes.end(), MpeNote {});
        releasedUsed = kept;
    }
    if (releasedUsed < (uint64_t) releasedCapacity)
        releasedNotes[releasedUsed++] = n;
}

// Sustain is read from the zone's manager channel, while sostenuto is a mark on each note.
bool MidiVoiceTable::heldByPedal (const MpeNote& n) const noexcept
{
    return n.sostenutoHeld || channels[index (n.zone)].sustain;
}

void MidiVoiceTable::recomputePitch (MpeNote& n) noexcept
{
    auto zone = mpeMasterChannelFor (n.channel);
    // A channel outside the current zones reports 0, so the zone the note started in is used
    // instead.
    if (zone == 0)
        zone = n.zone;
    n.applyMasterBend (zone, channels[index (zone)].bend, managerBendRange (zone), noteBendRange (zone));
}

void MidiVoiceTable::recombine (MpeNote& n) noexcept
{
    n.addMasterTimbreAndPressure (channels[index (n.zone)]);
}

// With zone 1 covering channels 1 to 8, a message on channel 1 reaches all eight and one on
// channel 5 reaches channel 5 alone.
bool MidiVoiceTable::inMessageScope (int c, int messageChannel, int zone) const noexcept
{
    return mpeMasterChannelFor (c) == zone && (messageChannel == zone || c == messageChannel);
}

// Released notes are visited before the table, so a note that the visitor retires along the way is
// not visited a second time. The visitor may clear a note's sounding flag.
template <typename Visit>
void MidiVoiceTable::visitZone (int zone, int messageChannel, Visit&& visit) noexcept
{
    for (uint64_t i = 0; i < releasedUsed; ++i)
        if (auto& n = releasedNotes[i];
            n.id != 0 && n.zone == zone && (messageChannel == zone || n.channel == messageChannel))
            visit (n);

    for (int c = 1; c <= 16; ++c)
        if (inMessageScope (c, messageChannel, zone))
            for (auto& n : notes[index (c)])
                if (n.sounding)
                    visit (n);
}

template <typename Update>
void MidiVoiceTable::sweepZone (int zone, MpeNoteSink& sink, Update&& update) noexcept
{
    visitZone (zone, zone,
               [&] (MpeNote& n)
               {
                   update (n);
                   send (NoteEventType::changed, n, sink);
               });
}

MidiVoiceTable::Change MidiVoiceTable::handleMessage (const uint8_t* data, int size,
                                                      MpeNoteSink& sink) noexcept
{
    if (! layout.enabled || size < 1 || data[0] < 0x80 || data[0] >= 0xF0)
        return noChange;

    const int c = (data[0] & 15) + 1;
    const int type = data[0] & 0xF0;
    const int data1 = size > 1 ? data[1] & 0x7F : 0;
    const int data2 = size > 2 ? data[2] & 0x7F : 0;

    if (type == 0xB0 && size >= 3)
    {
        // The call below modifies the layout in place, and changeLayout needs the earlier one to
        // tell which channels moved.
        const auto old = layout;
        // This comes before the zone test, so a configuration message is read even on a channel
        // that belongs to no zone. Other controllers fall through to the normal handling.
        const auto result = layout.handleControlChange (rpnState, c, data1, data2);
        if (result == layoutChanged)
        {
            changeLayout (old, c, sink);
            return layoutChanged;
        }
        if (result == bendRangeChanged)
        {
            if (const auto zone = mpeMasterChannelFor (c); zone != 0)
                sweepZone (zone, sink, [this] (MpeNote& n) { recomputePitch (n); });
            return bendRangeChanged;
        }
    }

    const auto zone = mpeMasterChannelFor (c);
    if (zone == 0)
        return noChange;

    switch (type)
    {
        case 0x90:
            if (size < 3)
                break;
            if (data2 > 0)
                noteOn (c, zone, data1, data2, sink);
            else
                noteOff (c, data1, defaultLift, sink);
            break;
        case 0x80:
            if (size >= 3)
                noteOff (c, data1, (float) data2 / 127.0f, sink);
            break;
        case 0xE0:
            // The first data byte holds the low seven bits: 0 and 64 give 8192, the centre.
            if (size >= 3)
                pitchBend (c, zone, data1 | data2 << 7, sink);
            break;
        case 0xD0:
            if (size >= 2)
            {
                channel (c).pressure = (float) data1 / 127.0f;
                pressureOrSlide (c, zone, true, channel (c).pressure, sink);
            }
            break;
        case 0xA0:
            if (size >= 3)
                polyPressure (c, zone, data1, data2, sink);
            break;
        case 0xB0:
            if (size < 3)
                break;
            if (data1 == allSoundOff || data1 == allNotesOff)
                endNotes (c, zone, data1 == allSoundOff, sink);
            else
                controller (c, zone, data1, data2, sink);
            break;
        default:
            break;
    }
    return noChange;
}

// Clears the channels that belong to the message channel's zone before or after the change, and
// those whose zone differs. Their notes end with a kill rather than a release; notes on other
// channels continue.
void MidiVoiceTable::changeLayout (const MpeZoneSettings& old, int messageChannel, MpeNoteSink& sink) noexcept
{
    const auto affected = [&] (int c)
    {
        const auto before = old.mpeMasterChannelFor (c);
        const auto after = layout.mpeMasterChannelFor (c);
        return before == messageChannel || after == messageChannel || before != after;
    };

    for (int c = 1; c <= 16; ++c)
    {
        if (! affected (c))
            continue;
        channel (c) = MpeChannelState {};
        for (auto& n : notes[index (c)])
        {
            if (n.keyDown)
            {
                // The key release is sent before the kill, so the sink sees a held key go up
                // first.
                n.keyDown = false;
                send (NoteEventType::keyReleased, n, sink);
            }
            if (n.sounding)
                send (NoteEventType::killed, n, sink);
            n = MpeNote {};
        }
    }

    // The count stays: emptied slots are skipped until the next compaction.
    for (uint64_t i = 0; i < releasedUsed; ++i)
        if (auto& n = releasedNotes[i]; n.id != 0 && affected (n.channel))
        {
            send (NoteEventType::killed, n, sink);
            n = MpeNote {};
        }
}

void MidiVoiceTable::noteOn (int c, int zone, int key, int velocity, MpeNoteSink& sink) noexcept
{
    auto& n = note (c, key);
    if (n.sounding)
    {
        // A repeated key retires the earlier note first. Its tail must be copied to the released
        // list before the slot is overwritten below.
        if (n.keyDown)
        {
            n.keyDown = false;
            send (NoteEventType::keyReleased, n, sink);
        }
        n.sounding = false;
        n.sostenutoHeld = false;
        retire (n, sink);
    }

    n = MpeNote {};
    // The counter is raised before use because id 0 marks an empty slot in the released list.
    n.id = ++nextNoteId;
    n.zone = zone;
    n.channel = c;
    n.note = key;
    n.keyDown = true;
    n.sounding = true;

    const auto& state = channel (c);
    // A negative stored value means that none has arrived; otherwise the controller's value
    // replaces the note's own velocity.
    const bool strikeStored = strikeCc >= 0 && state.strikeValue >= 0.0f;
    n.strikeVelocity =
        applySensitivity (strikeStored ? state.strikeValue : (float) velocity / 127.0f, strikeSensitivity);

    // A note on the manager channel keeps its member values at 0, so the channel's expression is
    // not counted twice when the manager's values are combined in.
    if (c != zone)
    {
        n.memberBend = state.bend;
        n.memberPressure = state.pressure;
        n.memberSlide = state.slide;
    }

    // Timbre, pressure, modulation and pitch must be complete before the note on is sent, since
    // the sink receives a copy.
    recombine (n);
    n.zoneModulation = channel (zone).modulation;
    recomputePitch (n);
    send (NoteEventType::noteOn, n, sink);
}

void MidiVoiceTable::noteOff (int c, int key, float lift, MpeNoteSink& sink) noexcept
{
    auto& n = note (c, key);
    // A second note off, or one for a key not held, ends here and sends nothing.
    if (! n.keyDown)
        return;

    n.keyDown = false;
    const auto& state = channel (c);
    const bool liftStored = liftCc >= 0 && state.liftValue >= 0.0f;
    n.liftVelocity = applySensitivity (liftStored ? state.liftValue : lift, liftSensitivity);
    // The change carries the lift velocity to the sink before the key release that may use it. A
    // pedal can still keep the note sounding after both.
    send (NoteEventType::changed, n, sink);
    send (NoteEventType::keyReleased, n, sink);

    if (n.sounding && ! heldByPedal (n))
    {
        n.sounding = false;
        retire (n, sink);
    }
}

void MidiVoiceTable::pitchBend (int c, int zone, int value, MpeNoteSink& sink) noexcept
{
    channel (c).bend = bipolarFrom14Bit (value);

    if (c == zone)
    {
        sweepZone (zone, sink, [this] (MpeNote& n) { recomputePitch (n); });
        return;
    }

    // A member channel's bend moves held keys only, so a note kept by a pedal or a tail stays at
    // its last pitch when the channel is used again. A manager bend also moves those.
    for (auto& n : notes[index (c)])
        if (n.keyDown)
        {
            n.memberBend = channel (c).bend;
            recomputePitch (n);
            send (NoteEventType::changed, n, sink);
        }
}

// The value is stored in the notes, not in the channel, so later notes do not inherit it. On the
// manager channel it reaches that key on every channel of the zone.
void MidiVoiceTable::polyPressure (int c, int zone, int key, int value, MpeNoteSink& sink) noexcept
{
    for (int other = 1; other <= 16; ++other)
        if (inMessageScope (other, c, zone))
            if (auto& n = note (other, key); n.keyDown)
            {
                n.memberPressure = (float) value / 127.0f;
                recombine (n);
                send (NoteEventType::changed, n, sink);
            }
}

// All notes off releases the keys but leaves notes held by a pedal sounding. All sound off ignores
// the pedals, also kills released tails and resets the channels in scope.
void MidiVoiceTable::endNotes (int c, int zone, bool kill, MpeNoteSink& sink) noexcept
{
    const auto releaseKey = [&] (MpeNote& n)
    {
        if (! n.keyDown)
            return;
        n.keyDown = false;
        n.liftVelocity = applySensitivity (defaultLift, liftSensitivity);
        send (NoteEventType::changed, n, sink);
        send (NoteEventType::keyReleased, n, sink);
    };

    for (int other = 1; other <= 16; ++other)
        if (inMessageScope (other, c, zone))
            for (auto& n : notes[index (other)])
            {
                if (! n.sounding)
                    continue;
                releaseKey (n);
                if (kill)
                {
                    n.sounding = false;
                    n.sostenutoHeld = false;
                    send (NoteEventType::killed, n, sink);
                    n = MpeNote {};
                }
                else if (! heldByPedal (n))
                {
                    n.sounding = false;
                    retire (n, sink);
                }
            }

    if (! kill)
        return;

    for (uint64_t i = 0; i < releasedUsed; ++i)
        if (auto& n = releasedNotes[i]; n.id != 0 && n.zone == zone && (c == zone || n.channel == c))
        {
            releaseKey (n);
            n.sounding = false;
            n.sostenutoHeld = false;
            send (NoteEventType::killed, n, sink);
            n = MpeNote {};
        }

    // Last, the reset drops stored bends, pressures and pedals, so the next notes start from the
    // defaults.
    for (int other = 1; other <= 16; ++other)
        if (inMessageScope (other, c, zone))
            channel (other) = MpeChannelState {};
}

void MidiVoiceTable::controller (int c, int zone, int cc, int value, MpeNoteSink& sink) noexcept
{
    const auto unit = (float) value / 127.0f;
    const bool isStrike = strikeCc >= 0 && cc == strikeCc;
    const bool isLift = liftCc >= 0 && cc == liftCc;

    // An assigned strike or lift controller loses its usual meaning: with strikeCc 64, controller
    // 64 no longer works as the sustain pedal. The stored value affects later note ons or note
    // offs, not notes already struck or lifted.
    if (isStrike || isLift)
    {
        for (int other = 1; other <= 16; ++other)
            if (inMessageScope (other, c, zone))
            {
                if (isStrike)
                    channel (other).strikeValue = unit;
                if (isLift)
                    channel (other).liftValue = unit;
            }
        return;
    }

    switch (cc)
    {
        case modulationWheel:
            if (c == zone)
            {
                channel (zone).modulation = unit;
                sweepZone (zone, sink, [unit] (MpeNote& n) { n.zoneModulation = unit; });
            }
            break;
        case sustainPedal:
        case sostenutoPedal:
            if (c == zone)
                pedal (zone, cc, value >= 64, sink);
            break;
        case resetAllControllers:
            resetControllers (c, zone, sink);
            break;
        case pressureLsbCc:
            channel (c).pressureLsb = value;
            break;
        case slideLsbCc:
            channel (c).slideLsb = value;
            break;
        case pressureMsb:
        case slideMsb:
        {
            const auto lsb = cc == pressureMsb ? channel (c).pressureLsb : channel (c).slideLsb;
            // With a low part, 127 and 127 give 16383. Without one, the 7-bit value is stretched
            // so that 0, 64 and 127 give 0, 8192 and 16383, which keeps 64 at the exact centre of
            // slide.
            const int v =
                lsb >= 0 ? 128 * value + lsb : (value <= 64 ? value * 128 : 8192 + (value - 64) * 8191 / 63);
            if (cc == pressureMsb)
            {
                channel (c).pressure = (float) v / 16383.0f;
                pressureOrSlide (c, zone, true, channel (c).pressure, sink);
            }
            else
            {
                channel (c).slide = bipolarFrom14Bit (v);
                pressureOrSlide (c, zone, false, channel (c).slide, sink);
            }
            break;
        }
        default:
            break;
    }
}

void MidiVoiceTable::pedal (int zone, int cc, bool down, MpeNoteSink& sink) noexcept
{
    auto& state = cc == sustainPedal ? channel (zone).sustain : channel (zone).sostenuto;
    // A repeated pedal down must stop here, or sostenuto would also catch keys pressed since the
    // pedal first went down.
    if (state == down)
        return;
    state = down;

    visitZone (zone, zone,
               [&] (MpeNote& n)
               {
                   // Sostenuto marks only keys held at the moment it goes down; letting it up
                   // clears the mark.
                   if (cc == sostenutoPedal)
                       n.sostenutoHeld = down && n.keyDown;
                   // The new pedal state is already stored, so this test sees it. A note whose key
                   // is up ends unless the other pedal holds it.
                   if (n.sounding && ! n.keyDown && ! heldByPedal (n))
                   {
                       n.sounding = false;
                       retire (n, sink);
                   }
               });
}

void MidiVoiceTable::resetControllers (int c, int zone, MpeNoteSink& sink) noexcept
{
    // Channels are cleared before the notes, because the notes are recomputed from the channel
    // state below.
    for (int other = 1; other <= 16; ++other)
        if (inMessageScope (other, c, zone))
            channel (other) = MpeChannelState {};

    visitZone (zone, c,
               [&] (MpeNote& n)
               {
                   n.memberBend = 0.0f;
                   n.memberPressure = 0.0f;
                   n.memberSlide = 0.0f;
                   recombine (n);
                   n.zoneModulation = channel (zone).modulation;
                   if (c == zone)
                       n.sostenutoHeld = false;
                   recomputePitch (n);
                   send (NoteEventType::changed, n, sink);
                   // A reset on the manager channel has just cleared sustain and sostenuto, so
                   // notes held only by a pedal end here. A reset on a member channel leaves the
                   // manager's sustain in force.
                   if (n.sounding && ! n.keyDown && ! heldByPedal (n))
                   {
                       n.sounding = false;
                       retire (n, sink);
                   }
               });
}

void MidiVoiceTable::pressureOrSlide (int c, int zone, bool isPressure, float value,
                                      MpeNoteSink& sink) noexcept
{
    // The caller has already stored the value in the channel, so a zone-wide sweep only has to
    // recombine. On a member channel the value goes to held keys only.
    if (c == zone)
    {
        sweepZone (zone, sink, [this] (MpeNote& n) { recombine (n); });
        return;
    }

    for (auto& n : notes[index (c)])
        if (n.keyDown)
        {
            (isPressure ? n.memberPressure : n.memberSlide) = value;
            recombine (n);
            send (NoteEventType::changed, n, sink);
        }
}

bool MidiVoiceTable::applyResponse (const MpeResponseSettings& settings, MpeNoteSink& sink) noexcept
{
    MpeResponseSettings current;
    current.sensitivities = { strikeSensitivity, glideSensitivity, slideSensitivity, pressSensitivity,
                              liftSensitivity };
    current.strikeCc = strikeCc;
    current.liftCc = liftCc;

    const auto word = MpeResponseSettings::pack (settings);
    // Comparing packed words ignores differences that packing does not keep, and the unpacked word
    // is what gets applied.
    if (word == MpeResponseSettings::pack (current))
        return false;

    const auto next = MpeResponseSettings::unpack (word);
    strikeSensitivity = next.sensitivities[MpeResponseSettings::strike];
    glideSensitivity = next.sensitivities[MpeResponseSettings::glide];
    slideSensitivity = next.sensitivities[MpeResponseSettings::slide];
    pressSensitivity = next.sensitivities[MpeResponseSettings::press];
    liftSensitivity = next.sensitivities[MpeResponseSettings::lift];

    for (auto& state : channels)
    {
        // A value received from the previous controller must not serve the new one, so it returns
        // to -1. The comparison needs the old assignment, which is replaced only after this loop.
        if (next.strikeCc != strikeCc)
            state.strikeValue = -1.0f;
        if (next.liftCc != liftCc)
            state.liftValue = -1.0f;
    }
    strikeCc = next.strikeCc;
    liftCc = next.liftCc;

    // Sounding notes and tails are sent again with the new glide, slide and press sensitivities.
    // Strike and lift values already computed stay as they are.
    for (auto& row : notes)
        for (auto& n : row)
            if (n.sounding)
                send (NoteEventType::changed, n, sink);
    for (uint64_t i = 0; i < releasedUsed; ++i)
        if (releasedNotes[i].id != 0)
            send (NoteEventType::changed, releasedNotes[i], sink);
    return true;
}
} // namespace nodewharf
