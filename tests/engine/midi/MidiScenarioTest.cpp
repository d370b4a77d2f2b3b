/*
 * Plays short scripts of MIDI and control events through a MidiRig and checks the voice, note and
 * document state they leave. Each row of the table holds a patch, a zone word, a channel filter, a
 * list of steps and a check; play applies the steps in order, then the test runs the check. MIDI
 * steps pass through both the controller capture and the engine, while posted words and wheels are
 * engine fields that rows follow with a block step. Constants used by the table stand above it,
 * because namespace-scope objects in one file are initialised in order of definition.
 */
#include "engine/midi/MidiRig.h"

#include <functional>

namespace nodewharf
{
namespace
{
using test::MidiRig;
using M = juce::MidiMessage;

/** One thing that happens to the engine: a MIDI event, a block boundary, the renderer taking the
    triggers, or a word or wheel posted by the processor or the user interface before the next block. */
struct Step
{
    // The type decides which other fields count: midi reads message, the two word types read word,
    // the wheels and deleteModule read value, and learn reads value and parameter. The block,
    // consumeTriggers and controlTick types read none of them.
    enum Type
    {
        midi,
        block,
        consumeTriggers,
        zoneWord,
        responseWord,
        pitchWheel,
        modulationWheel,
        learn,
        controlTick,
        deleteModule
    };
    // The message constructor leaves this default in place, so a step made from a message is a
    // MIDI step.
    Type type = midi;
    M message;
    // Kept at 64 bits so that a packed zone or response word passes through whole.
    uint64_t word = 0;
    int value = 0;
    int parameter = 0;

    // Left implicit so that a row can list raw messages next to other steps, and so that the
    // helpers below can return a message as a step.
    Step (const M& m)
        : message (m)
    {
    }
    // Also implicit, which lets a row write a bare Step::consumeTriggers. The argument is stored
    // twice: a wheel position such as 16383 is read back from value, but a packed word must be
    // read from word, since the cast to int can drop its upper bits.
    Step (Type t, uint64_t w = 0, int p = 0)
        : type (t)
        , word (w)
        , value ((int) w)
        , parameter (p)
    {
    }
};

/** Arms MIDI learn for parameter `parameter` of module `id` (0: macro slot `parameter`). */
Step learn (int id, int parameter)
{
    // The id travels in the word argument and is read back from value: learn (0, 5) gives value 0
    // and parameter 5, which means macro slot 5.
    return Step (Step::learn, (uint64_t) id, parameter);
}
const Step controlTick { Step::controlTick };

Step on (int channel, int note, int velocity = 100)
{
    // The cast selects the JUCE overload that takes a raw velocity of 0 to 127; the other overload
    // takes a float from 0 to 1.
    return M::noteOn (channel, note, (uint8_t) velocity);
}
Step off (int channel, int note)
{
    // Sends a true note off status, unlike the rows that release a key with a note on of velocity
    // 0.
    return M::noteOff (channel, note, (uint8_t) 0);
}
Step cc (int channel, int number, int value)
{
    return M::controllerEvent (channel, number, value);
}
Step bend (int channel, int value)
{
    // Wheel positions run from 0 to 16383 with the centre at 8192.
    return M::pitchWheel (channel, value);
}
Step pressure (int channel, int value)
{
    return M::channelPressureChange (channel, value);
}

/** The three controllers of an RPN as steps. */
std::vector<Step> rpn (int channel, int number, int value)
{
    // The order from test::rpn is kept, since controllers 101 and 100 must select the parameter
    // before controller 6 sets it. For example, rpn (2, 0, 100) becomes 101 = 0, 100 = 0 and 6 =
    // 100, all on channel 2.
    std::vector<Step> steps;
    for (const auto& m : test::rpn (channel, number, value))
        steps.emplace_back (m);
    return steps;
}

// Lets a row mix RPN sequences, which are vectors, with literal steps. The parts run in the order
// given, so a bend range set by the first part is in place for the notes of the second.
std::vector<Step> join (std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

// Sensitivities are percentages: 100 leaves the input as it is, 200 doubles it and 50 halves it.
// With strikeCc at -1 no controller replaces the velocity.
uint64_t responseWord (int strike, int glide, int slide, int press, int lift, int strikeCc = -1)
{
    MpeResponseSettings s;
    s.sensitivities = { strike, glide, slide, press, lift };
    s.strikeCc = strikeCc;
    return MpeResponseSettings::pack (s);
}

/** The voice whose expression or note belongs to `note` on `channel`, active or releasing; -1 for none. */
int voiceHolding (const MidiRig& rig, int note, int channel)
{
    // Tests order instead of active, so a voice whose key is up is still found while it keeps its
    // note; an order of 0 marks a voice without one. MidiRig::voiceOf skips inactive voices, so it
    // can't serve the checks on released notes.
    for (int v = 0; v < maxVoices; ++v)
        if (rig.voice (v).order != 0 && rig.voice (v).note == note && rig.voice (v).channel == channel)
            return v;
    return -1;
}

// A failed lookup is recorded but does not end the case. The index is then raised from -1 to 0, so
// the caller reads voice 0 instead of an element before the start of the array, and its own checks
// may fail as well.
const EngineVoice& voiceFor (const MidiRig& rig, int note, int channel)
{
    const auto v = voiceHolding (rig, note, channel);
    EXPECT_GE (v, 0) << "no voice holds note " << note << " on channel " << channel;
    return rig.voice (std::max (v, 0));
}

// Rows fill these fields by position, so reordering them means changing every row of the table.
struct MidiCase
{
    const char* what;
    Patch patch;
    /** The zone word when the patch is loaded; `defaultMpeZoneWord` is plain MIDI. */
    uint64_t zoneWord;
    /** The processor's MIDI channel setting (-1 all). */
    int channelFilter;
    // Played after load has installed the patch and begun a block, so the first step already meets
    // the row's zones and filter.
    std::vector<Step> input;
    // Called once after the last step. No block is started on its behalf, so a row that posts a
    // word or a wheel needs its own block step.
    std::function<void (const MidiRig&)> expect;
};

const uint64_t plain = defaultMpeZoneWord;
// A lower zone of 15 members: channel 1 is the manager and channels 2 to 16 are the members, which
// leaves no channel for an upper zone.
const uint64_t mpe15 = test::mpeZoneWord (15);

void play (MidiRig& rig, const MidiCase& c)
{
    // Must come before load, which unpacks the word for the controller capture and begins a block;
    // set afterwards, the capture would keep the zones of the earlier word.
    rig.engine->mpeWord = c.zoneWord;
    // With bit 0 of the zone word set, the row's filter is replaced by -1, so the zones alone
    // decide which channels are heard.
    rig.channelFilter = c.zoneWord & 1 ? -1 : c.channelFilter;
    rig.load (c.patch);
    for (const auto& step : c.input)
        switch (step.type)
        {
            case Step::midi:
                // Reaches the controller capture first and the engine second, so one controller
                // event can feed MIDI learn as well as the sounding notes.
                rig.send (step.message);
                break;
            case Step::block:
                rig.nextBlock();
                break;
            case Step::consumeTriggers:
                // Clears voice 0 only, which is enough for the one-voice patch that uses this
                // step. A trigger seen afterwards must have been raised by a later step.
                rig.mutableModule (1).midiTrigger = false;
                break;
            case Step::zoneWord:
                // Only posts the word; the following block step, through beginMidiBlock, is where
                // the engine takes it up. The response word and the two wheels below work the same
                // way.
                rig.engine->mpeWord = step.word;
                break;
            case Step::responseWord:
                rig.engine->mpeResponseWord = step.word;
                break;
            case Step::pitchWheel:
                rig.engine->pendingPitchWheel = step.value;
                break;
            case Step::modulationWheel:
                rig.engine->pendingModWheel = step.value;
                break;
            case Step::learn:
                // The first controller that qualifies is taken: CC 7 followed by CC 8 assigns CC
                // 7. In the MPE row, CC 11 on member channel 3, the strike controller CC 20 and CC
                // 74 on channel 1 are all passed over, so CC 12 is assigned.
                rig.control.startLearn (step.value, step.parameter);
                break;
            case Step::controlTick:
                // Captured values and learned assignments become document edits here, not when the
                // event is sent. If CC 7 sends 0 and then 127 before one tick, only the 127 is
                // applied.
                rig.control.applyPendingControlChanges();
                break;
            case Step::deleteModule:
                // Takes the position as id - 1, which holds for these one-module patches: id 1 is
                // index 0. Only the document changes; the engine keeps playing its installed
                // program, so the row shows how the control side copes with a module that is gone.
                rig.document.edit ([id = step.value] (DocumentState& s)
                                   { s.patch.modules.erase (s.patch.modules.begin() + (id - 1)); },
                                   1, 0);
                break;
        }
}

/** `patch` with parameter `parameter` of module 1 and macro slot 3 assigned to controller `cc`. */
Patch withController (Patch patch, int parameter, int cc)
{
    // The patch was taken by value, so the shared constant passed in stays as it was. Index 0 is
    // the module with id 1.
    patch.modules[0].midiCC[(size_t) parameter] = cc;
    // Nested calls overwrite this slot: withController (withController (mono, 1, 74), 0, 7) leaves
    // parameter 1 on CC 74 and parameter 0 on CC 7, with macro slot 3 on CC 7.
    patch.macroMidiCC[3] = cc;
    return patch;
}

/** The recorded document edits, one per "; ". */
std::string editsOf (const MidiRig& rig)
{
    // Entries keep the order in which the edits were asked for. In "value 1 0 24; macro 3 1",
    // parameter 0 of module 1 is set to 24 and macro slot 3 to 1; an empty string means that no
    // edit was made.
    return rig.edits.joinIntoString ("; ").toStdString();
}

const auto poly4 = test::midiInPatch (4);
const auto mono = test::midiInPatch (1);
// The third argument is the key priority: 1 plays the lowest held key and 2 the highest, while the
// default of 0 plays the last one struck.
const auto monoLowest = test::midiInPatch (1, 0, 1);
const auto monoHighest = test::midiInPatch (1, 0, 2);
// The module listens to channel 3 alone, but notes on other channels still take up voices.
const auto polyOnChannel3 = test::midiInPatch (4, 3);
const Step block { Step::block };

// Each row starts from a fresh rig, so rows can be added or moved without affecting one another.
// In the checks, arrays indexed by channel start at 0 for channel 1, and module 1 is the MIDI In
// module of the patch.
const MidiCase midiCases[] = {
    // Voice allocation and stealing
    { "4 voices, A B C D E held: E takes the voice of A",
      poly4,
      plain,
      -1,
      { on (1, 60), on (1, 62), on (1, 64), on (1, 65), on (1, 67) },
      [] (const MidiRig& r)
      {
          // The first four notes fill voices 0 to 3 in turn. The fifth finds none free and takes
          // the oldest, so 60 no longer has a voice.
          EXPECT_EQ (r.voiceOf (67), 0);
          EXPECT_EQ (r.voiceOf (60), -1);
          EXPECT_EQ (r.voiceOf (62), 1);
          EXPECT_EQ (r.voiceOf (65), 3);
      } },
    { "then releasing C and striking F gives F the voice of C",
      poly4,
      plain,
      -1,
      { on (1, 60), on (1, 62), on (1, 64), on (1, 65), on (1, 67), off (1, 64), on (1, 69) },
      [] (const MidiRig& r)
      {
          // Releasing 64 frees voice 2, and the new note prefers it to stealing voice 1, which
          // holds the oldest key still down.
          EXPECT_EQ (r.voiceOf (69), 2);
          EXPECT_EQ (r.voiceOf (67), 0);
      } },
    { "striking a sounding key again retriggers its own voice",
      poly4,
      plain,
      -1,
      { on (1, 60), on (1, 62), on (1, 60) },
      [] (const MidiRig& r)
      {
          EXPECT_EQ (r.voiceOf (60), 0);
          // The third strike gives voice 0 a new order of 3, while voice 2 stays at 0 because the
          // repeated key used no further voice.
          EXPECT_EQ (r.voice (0).order, 3u);
          EXPECT_EQ (r.voiceOf (62), 1);
          EXPECT_EQ (r.voice (2).order, 0u);
      } },
    { "each voice of a polyphonic MIDI In follows its voice",
      poly4,
      plain,
      -1,
      { on (1, 60, 127), on (1, 64, 64) },
      [] (const MidiRig& r)
      {
          EXPECT_TRUE (r.module (1, 0).midiGate);
          EXPECT_EQ (r.module (1, 0).midiNote, 60);
          // Velocity maps to velocity / 127, so 127 gives 1 and 64 gives about 0.504.
          EXPECT_FLOAT_EQ (r.module (1, 0).midiLevel, 1.0f);
          EXPECT_EQ (r.module (1, 1).midiNote, 64);
          EXPECT_FLOAT_EQ (r.module (1, 1).midiLevel, 64.0f / 127.0f);
          EXPECT_FALSE (r.module (1, 2).midiGate);
      } },
    { "a module on channel 3 gates only voices playing channel 3",
      polyOnChannel3,
      plain,
      -1,
      { on (1, 60), on (3, 62) },
      [] (const MidiRig& r)
      {
          // Voice 0 went to the note on channel 1, so the module keeps its gate and level down
          // there; the note on channel 3 landed in voice 1.
          EXPECT_FALSE (r.module (1, 0).midiGate);
          EXPECT_FLOAT_EQ (r.module (1, 0).midiLevel, 0.0f);
          EXPECT_TRUE (r.module (1, 1).midiGate);
          EXPECT_EQ (r.module (1, 1).midiChannel, 3);
      } },

    // Mono key priority
    { "Lowest: holding 60 then 55 plays 55",
      monoLowest,
      plain,
      -1,
      { on (1, 60), on (1, 55) },
      [] (const MidiRig& r)
      {
          EXPECT_TRUE (r.module (1).midiGate);
          EXPECT_EQ (r.module (1).midiNote, 55);
      } },
    { "Lowest: releasing 55 returns to 60 with the gate up and no new trigger",
      monoLowest,
      plain,
      -1,
      { on (1, 60), on (1, 55), Step::consumeTriggers, off (1, 55) },
      [] (const MidiRig& r)
      {
          EXPECT_TRUE (r.module (1).midiGate);
          EXPECT_EQ (r.module (1).midiNote, 60);
          // The trigger raised by the strikes was cleared before the release, so a trigger here
          // could only come from the return to 60.
          EXPECT_FALSE (r.module (1).midiTrigger);
      } },
    { "Last: the newest key plays and releasing it returns to the one before",
      mono,
      plain,
      -1,
      { on (1, 60), on (1, 64), on (1, 62), off (1, 62) },
      [] (const MidiRig& r) { EXPECT_EQ (r.module (1).midiNote, 64); } },
    { "Highest: a lower key does not take over",
      monoHighest,
      plain,
      -1,
      { on (1, 60), on (1, 55) },
      [] (const MidiRig& r) { EXPECT_EQ (r.module (1).midiNote, 60); } },
    { "the first key raises the trigger",
      mono,
      plain,
      -1,
      { on (1, 60) },
      [] (const MidiRig& r) { EXPECT_TRUE (r.module (1).midiTrigger); } },
    { "releasing the last key drops the gate and keeps the note and the pitch offset",
      mono,
      plain,
      -1,
      { bend (1, 0), on (1, 62), off (1, 62) },
      [] (const MidiRig& r)
      {
          EXPECT_FALSE (r.module (1).midiGate);
          // The note and offset outlive the gate, so a release tail keeps its pitch. Wheel
          // position 0 is -1, which over a range of 2 semitones gives -2.
          EXPECT_EQ (r.module (1).midiNote, 62);
          EXPECT_FLOAT_EQ (r.module (1).midiPitchOffset, -2.0f);
      } },

    // Plain MIDI channels, bend and controllers
    { "pitch bend +1 is +2 semitones",
      poly4,
      plain,
      -1,
      { bend (1, 16383), on (1, 60) },
      [] (const MidiRig& r) { EXPECT_NEAR (r.module (1, 0).midiPitchOffset, 2.0f, 1.0e-3f); } },
    { "channel filter 5: a note on channel 4 is ignored, one on 5 plays",
      poly4,
      plain,
      5,
      { on (4, 60), on (5, 62) },
      [] (const MidiRig& r)
      {
          EXPECT_FALSE (r.isHeld (60, 4));
          EXPECT_TRUE (r.isHeld (62, 5));
      } },
    { "channel filter 0: every channel plays",
      poly4,
      plain,
      0,
      { on (4, 60), on (9, 62) },
      [] (const MidiRig& r)
      {
          // Filter 0 behaves like -1 here: notes on channels 4 and 9 both arrive.
          EXPECT_TRUE (r.isHeld (60, 4));
          EXPECT_TRUE (r.isHeld (62, 9));
      } },
    { "note on with velocity 0 is a note off",
      mono,
      plain,
      -1,
      { on (1, 60), M::noteOn (1, 60, (uint8_t) 0) },
      [] (const MidiRig& r)
      {
          EXPECT_FALSE (r.isHeld (60));
          EXPECT_FALSE (r.module (1).midiGate);
      } },

    // Sustain and sostenuto
    { "a note released under the sustain pedal keeps sounding at its velocity",
      mono,
      plain,
      -1,
      { cc (1, 64, 127), on (1, 60, 100), off (1, 60) },
      [] (const MidiRig& r)
      {
          EXPECT_TRUE (r.module (1).midiGate);
          // The level is still the strike velocity of 100, so the note off under the pedal did not
          // overwrite it.
          EXPECT_FLOAT_EQ (r.module (1).midiLevel, 100.0f / 127.0f);
      } },
    { "velocity 0 under the pedal sustains too, until the pedal lifts",
      mono,
      plain,
      -1,
      { cc (1, 64, 127), on (1, 60), M::noteOn (1, 60, (uint8_t) 0), cc (1, 64, 63) },
      [] (const MidiRig& r)
      {
          // A pedal value of 63 already counts as up, since the switch point is 64. The key was
          // released earlier, so nothing holds the note any more.
          EXPECT_FALSE (r.isHeld (60));
          EXPECT_FALSE (r.module (1).midiGate);
      } },
    { "a key still down when the pedal lifts keeps sounding",
      mono,
      plain,
      -1,
      { cc (1, 64, 127), on (1, 60), cc (1, 64, 0) },
      [] (const MidiRig& r) { EXPECT_TRUE (r.module (1).midiGate); } },
    { "CC 121 clears pressure and modulation but not the bend",
      mono,
      plain,
      -1,
      { bend (1, 12288), pressure (1, 64), cc (1, 1, 100), cc (1, 121, 0) },
      [] (const MidiRig& r)
      {
          EXPECT_EQ (r.engine->channelPressure()[1], 0.0f);
          EXPECT_EQ (r.engine->channelPressure()[0], 0.0f);
          EXPECT_EQ (r.engine->modWheel()[1], 0.0f);
          EXPECT_EQ (r.engine->modWheel()[0], 0.0f);
          // Position 12288 lies halfway between the centre at 8192 and the top, hence 0.5; the
          // controller reset has to leave it there.
          EXPECT_FLOAT_EQ (r.engine->channelBend()[0], 0.5f);
      } },
    { "CC 123 ends the channel's notes and its sustain, not other channels",
      poly4,
      plain,
      -1,
      { cc (1, 64, 127), on (1, 60), on (2, 62), cc (1, 123, 0) },
      [] (const MidiRig& r)
      {
          // The pedal was down, yet the note ends: CC 123 drops the channel's sustain along with
          // its keys, so nothing is left to hold 60.
          EXPECT_FALSE (r.isHeld (60));
          EXPECT_FALSE (r.engine->sustain()[0]);
          EXPECT_TRUE (r.isHeld (62, 2));
      } },
    { "system exclusive and real-time messages change nothing",
      mono,
      plain,
      -1,
      { M::createSysExMessage ("\x01\x02", 2), M::midiClock(), M (0xFE), M::midiStart() },
      [] (const MidiRig& r)
      {
          // No note on was counted and no gate rose, so none of the four messages was taken for a
          // note.
          EXPECT_EQ (r.engine->noteOrderCounter(), 0u);
          EXPECT_FALSE (r.module (1).midiGate);
      } },
    { "on-screen wheels without MPE set every channel",
      mono,
      plain,
      -1,
      { Step (Step::pitchWheel, 0), Step (Step::modulationWheel, 127), block },
      [] (const MidiRig& r)
      {
          // Position 0 of the pitch wheel is -1 and 127 of the modulation wheel is 1. Both are
          // compared exactly, because the ends of the range must be reached.
          for (const auto b : r.engine->channelBend())
              EXPECT_EQ (b, -1.0f);
          for (const auto m : r.engine->modWheel())
              EXPECT_EQ (m, 1.0f);
      } },

    // MPE zones with per-note pitch bend and pressure
    { "MPE: bend on a member channel moves only that channel's notes",
      poly4,
      mpe15,
      -1,
      { on (2, 60), on (3, 64), bend (2, 16383) },
      [] (const MidiRig& r)
      {
          // A full bend on a member channel is 1 times the note bend range of 48 semitones.
          // Channel 3 stays at 0, and the module's own state has to agree with the voice it
          // follows.
          EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.pitchOffset, 48.0f);
          EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.noteBend, 1.0f);
          EXPECT_FLOAT_EQ (voiceFor (r, 64, 3).expression.pitchOffset, 0.0f);
          EXPECT_FLOAT_EQ (r.module (1, voiceHolding (r, 60, 2)).midiPitchOffset, 48.0f);
      } },
    { "MPE: bend on the manager channel moves every note of the zone, released ones too",
      poly4,
      mpe15,
      -1,
      { on (2, 60), on (3, 64), off (3, 64), bend (1, 0) },
      [] (const MidiRig& r)
      {
          // The manager range is 2 semitones, so position 0 gives -2. Note 64 is already released,
          // and voiceFor still finds it through its order.
          EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.pitchOffset, -2.0f);
          EXPECT_FLOAT_EQ (voiceFor (r, 64, 3).expression.pitchOffset, -2.0f);
      } },
    { "MPE: channel pressure reaches only its member channel's note",
      poly4,
      mpe15,
      -1,
      { on (2, 60), on (3, 64), pressure (2, 127) },
      [] (const MidiRig& r)
      {
          EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.pressure, 1.0f);
          EXPECT_FLOAT_EQ (voiceFor (r, 64, 3).expression.pressure, 0.0f);
      } },
    { "MPE: manager pressure adds to every note, at most 1",
      poly4,
      mpe15,
      -1,
      { on (2, 60), pressure (2, 100), on (3, 64), pressure (1, 64) },
      [] (const MidiRig& r)
      {
          // For note 60 the sum is 100/127 + 64/127, which is above 1 and is clamped. Channel 3
          // has no pressure of its own, so note 64 shows the manager's share alone.
          EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.pressure, 1.0f);
          EXPECT_FLOAT_EQ (voiceFor (r, 64, 3).expression.pressure, 64.0f / 127.0f);
      } },
    { "MPE: a note on a channel outside both zones is ignored",
      poly4,
      test::mpeZoneWord (3),
      -1,
      { on (9, 60) },
      [] (const MidiRig& r) { EXPECT_FALSE (r.isHeld (60, 9)); } },
    { "MPE: a note off with velocity 0 has a lift of 64/127",
      poly4,
      mpe15,
      -1,
      { on (2, 60), M::noteOn (2, 60, (uint8_t) 0) },
      [] (const MidiRig& r)
      {
          // A note on of velocity 0 carries no release velocity, so the middle value of 64 stands
          // for it.
          EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.liftVelocity, 64.0f / 127.0f);
          EXPECT_FALSE (r.isHeld (60, 2));
      } },
    { "MPE: all sound off on the manager channel kills the zone's voices",
      poly4,
      mpe15,
      -1,
      { on (2, 60), on (3, 64), cc (1, 120, 0) },
      [] (const MidiRig& r)
      {
          // Killed voices keep their note and order, which is why voiceFor can still find them.
          // The message came on channel 1 but reaches channels 2 and 3 as members of its zone.
          EXPECT_TRUE (voiceFor (r, 60, 2).killed);
          EXPECT_TRUE (voiceFor (r, 64, 3).killed);
          EXPECT_FALSE (r.isHeld (60, 2));
          EXPECT_FALSE (r.module (1, 0).midiGate);
      } },
    { "MPE: the on-screen pitch wheel bends the zone through its manager channel",
      poly4,
      mpe15,
      -1,
      { on (2, 60), Step (Step::pitchWheel, 16383), block },
      [] (const MidiRig& r) { EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.pitchOffset, 2.0f); } },
    { "MPE: changing the zone word ends every sounding note before the new zones apply",
      poly4,
      mpe15,
      -1,
      { on (2, 60), on (3, 64), Step (Step::zoneWord, test::mpeZoneWord (7, 7)), block },
      [] (const MidiRig& r)
      {
          EXPECT_FALSE (r.isHeld (60, 2));
          // An order of 0 shows that the voice was cleared outright; a normal release would leave
          // it findable by its note.
          EXPECT_EQ (r.voice (0).order, 0u);
          EXPECT_FALSE (r.module (1, 0).midiGate);
          EXPECT_EQ (r.engine->voiceTable().zoneLayout().upperMembers, 7);
      } },

    // Sustain and sostenuto under MPE
    { "MPE: sostenuto catches only the keys down when it is pressed",
      poly4,
      mpe15,
      -1,
      { on (2, 60), cc (1, 66, 127), on (3, 64), off (2, 60), off (3, 64) },
      [] (const MidiRig& r)
      {
          // Key 60 was down when the pedal was pressed and is caught. Key 64 was struck later, so
          // its note off ends it at once.
          EXPECT_TRUE (r.isHeld (60, 2));
          EXPECT_FALSE (r.isHeld (64, 3));
      } },
    { "MPE: lifting sustain ends the released keys that sostenuto did not catch",
      poly4,
      mpe15,
      -1,
      { on (2, 60), cc (1, 66, 127), on (3, 64), cc (1, 64, 127), off (2, 60), off (3, 64), cc (1, 64, 0) },
      [] (const MidiRig& r)
      {
          // Sustain holds both keys after their note offs. When it lifts, 64 has nothing left to
          // hold it, while 60 remains caught by sostenuto.
          EXPECT_TRUE (r.isHeld (60, 2));
          EXPECT_FALSE (r.isHeld (64, 3));
      } },
    { "MPE: a pedal on a member channel is ignored",
      poly4,
      mpe15,
      -1,
      { cc (2, 64, 127), on (2, 60), off (2, 60) },
      [] (const MidiRig& r) { EXPECT_FALSE (r.isHeld (60, 2)); } },

    // Pitch bend ranges and the RPN examples
    { "RPN 0 of 100 on a member channel sets the note bend range to 96", poly4, mpe15, -1,
      join ({ rpn (2, 0, 100), { on (2, 60), bend (2, 16383) } }),
      [] (const MidiRig& r)
      {
          // The requested 100 is limited to 96 semitones. The new range is also written back to
          // the zone word, and the flag marks that MIDI changed it.
          EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.pitchOffset, 96.0f);
          EXPECT_EQ (MpeZoneSettings::unpack (r.engine->mpeWord).lowerNoteBend, 96);
          EXPECT_TRUE (r.engine->mpeWordChangedByMidi);
      } },
    { "RPN 0 on the manager channel sets the manager bend range", poly4, mpe15, -1,
      join ({ rpn (1, 0, 12), { on (2, 60), bend (1, 16383) } }),
      [] (const MidiRig& r) { EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.pitchOffset, 12.0f); } },
    { "RPN 6 of 15 on channel 1 with an upper zone of 2: lower 15, upper 0, bends 48 and 2", poly4,
      test::mpeZoneWord (12, 2), -1, join ({ rpn (1, 0, 24), rpn (1, 6, 15) }),
      [] (const MidiRig& r)
      {
          // Asking for 15 lower members leaves no room for the upper zone, which shrinks from 2 to
          // 0. The message also resets the bend ranges, so the manager range of 24 set just before
          // is back at 2.
          const auto s = MpeZoneSettings::unpack (r.engine->mpeWord);
          EXPECT_EQ (s.lowerMembers, 15);
          EXPECT_EQ (s.upperMembers, 0);
          EXPECT_EQ (s.lowerNoteBend, 48);
          EXPECT_EQ (s.lowerManagerBend, 2);
          EXPECT_TRUE (r.engine->mpeWordChangedByMidi);
      } },
    { "the same configuration message again changes nothing", poly4, mpe15, -1, rpn (1, 6, 15),
      [] (const MidiRig& r)
      {
          // The zone already has 15 members, so the word stays identical and the changed flag must
          // not be raised.
          EXPECT_EQ (r.engine->mpeWord, mpe15);
          EXPECT_FALSE (r.engine->mpeWordChangedByMidi);
      } },
    { "RPN 6 on channel 2 changes nothing", poly4, mpe15, -1, join ({ { on (2, 60) }, rpn (2, 6, 3) }),
      [] (const MidiRig& r)
      {
          // Channel 2 is a member, not a manager, so it can't configure a zone. The held note
          // confirms that no new layout was applied, since a zone change would have ended it.
          EXPECT_EQ (r.engine->mpeWord, mpe15);
          EXPECT_TRUE (r.isHeld (60, 2));
      } },

    // Controller 74 mapping
    { "CC 74 of 64 without CC 106 is a slide of exactly 0",
      poly4,
      mpe15,
      -1,
      { on (2, 60), cc (2, 74, 64) },
      [] (const MidiRig& r) { EXPECT_EQ (voiceFor (r, 60, 2).expression.slide, 0.0f); } },
    { "CC 74 of 127 is a slide of 1",
      poly4,
      mpe15,
      -1,
      { on (2, 60), cc (2, 74, 127) },
      [] (const MidiRig& r) { EXPECT_EQ (voiceFor (r, 60, 2).expression.slide, 1.0f); } },
    { "CC 74 of 0 is a slide of -1",
      poly4,
      mpe15,
      -1,
      { on (2, 60), cc (2, 74, 0) },
      [] (const MidiRig& r) { EXPECT_EQ (voiceFor (r, 60, 2).expression.slide, -1.0f); } },
    { "CC 74 on the manager channel slides every note of the zone",
      poly4,
      mpe15,
      -1,
      { on (2, 60), on (3, 64), cc (1, 74, 127) },
      [] (const MidiRig& r)
      {
          EXPECT_EQ (voiceFor (r, 60, 2).expression.slide, 1.0f);
          EXPECT_EQ (voiceFor (r, 64, 3).expression.slide, 1.0f);
      } },

    // Response settings
    { "a strike controller replaces the velocity once a value arrived on the channel",
      poly4,
      mpe15,
      -1,
      { Step (Step::responseWord, responseWord (100, 100, 100, 100, 100, 20)), block, on (2, 60, 100),
        off (2, 60), cc (2, 20, 64), on (2, 62, 100) },
      [] (const MidiRig& r)
      {
          // Index 1 is channel 2. The first strike came before any CC 20, so its velocity of 100
          // counts; the second takes the 64 that CC 20 left on the channel.
          EXPECT_FLOAT_EQ (r.engine->noteTable()[1][60].level, 100.0f / 127.0f);
          EXPECT_FLOAT_EQ (r.engine->noteTable()[1][62].level, 64.0f / 127.0f);
      } },
    { "strike sensitivity 200 doubles the velocity and clamps it",
      poly4,
      mpe15,
      -1,
      { Step (Step::responseWord, responseWord (200, 100, 100, 100, 100)), block, on (2, 60, 40),
        on (3, 62, 100) },
      [] (const MidiRig& r)
      {
          // Velocity 40 doubles to 80, still in range. Velocity 100 would give 200 / 127 and is
          // clamped to 1.
          EXPECT_FLOAT_EQ (r.engine->noteTable()[1][60].level, 80.0f / 127.0f);
          EXPECT_FLOAT_EQ (r.engine->noteTable()[2][62].level, 1.0f);
      } },
    { "glide sensitivity 50 halves the member bend",
      poly4,
      mpe15,
      -1,
      { on (2, 60), bend (2, 16383), Step (Step::responseWord, responseWord (100, 50, 100, 100, 100)),
        block },
      [] (const MidiRig& r) { EXPECT_FLOAT_EQ (voiceFor (r, 60, 2).expression.pitchOffset, 24.0f); } },

    // MIDI learn and controller values
    { "learn assigns the first qualifying controller",
      mono,
      plain,
      -1,
      { learn (1, 0), cc (1, 7, 10), cc (1, 8, 20), controlTick },
      [] (const MidiRig& r) { EXPECT_EQ (editsOf (r), "cc 1 0 7"); } },
    { "MPE: learn passes over member channels and the strike controller",
      mono,
      mpe15,
      -1,
      { Step (Step::responseWord, responseWord (100, 100, 100, 100, 100, 20)), block, learn (1, 0),
        cc (3, 11, 1), cc (1, 20, 1), cc (1, 74, 1), cc (1, 12, 127), controlTick },
      [] (const MidiRig& r) { EXPECT_EQ (editsOf (r), "cc 1 0 12"); } },
    { "learn for a macro slot assigns the slot's controller",
      mono,
      plain,
      -1,
      { learn (0, 5), cc (2, 11, 0), controlTick },
      [] (const MidiRig& r) { EXPECT_EQ (editsOf (r), "macro cc 5 11"); } },
    { "learn armed for a module deleted since assigns nothing",
      mono,
      plain,
      -1,
      { learn (1, 0), Step (Step::deleteModule, 1), cc (1, 7, 10), controlTick },
      [] (const MidiRig& r) { EXPECT_EQ (editsOf (r), ""); } },
    { "two values of one controller in an interval: only the newer is applied",
      withController (mono, 0, 7),
      plain,
      -1,
      { cc (1, 7, 0), cc (1, 7, 127), controlTick },
      [] (const MidiRig& r) { EXPECT_EQ (editsOf (r), "value 1 0 24; macro 3 1"); } },
    { "MPE off, channel 5: a controller on channel 4 is ignored, on 5 applied",
      withController (mono, 0, 7),
      plain,
      5,
      { cc (4, 7, 0), controlTick, cc (5, 7, 127), controlTick },
      [] (const MidiRig& r) { EXPECT_EQ (editsOf (r), "value 1 0 24; macro 3 1"); } },
    { "MPE with 15 members: CC 74 on channel 3 is ignored, CC 7 on channel 1 applied",
      withController (withController (mono, 1, 74), 0, 7),
      mpe15,
      -1,
      { cc (3, 74, 127), controlTick, cc (1, 7, 127), controlTick },
      [] (const MidiRig& r) { EXPECT_EQ (editsOf (r), "value 1 0 24; macro 3 1"); } },
};

TEST (MidiScenario, MidiInReachesTheExpectedNoteState)
{
    for (const auto& c : midiCases)
    {
        SCOPED_TRACE (c.what);
        // Built anew for each case, so held keys, pedals and logged edits do not carry over. The
        // checks do not stop the loop when one fails, and the trace names the case it belongs to.
        MidiRig rig;
        play (rig, c);
        c.expect (rig);
    }
}
} // namespace
} // namespace nodewharf
