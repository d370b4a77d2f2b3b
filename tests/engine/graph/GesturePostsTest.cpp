/*
 * Posts pad, button and puck gestures to an engine and follows them into the press queues and the
 * rendered outputs. A post names a module and, optionally for pads and buttons, its token; the
 * returned bool tells whether the engine took it. Accepted presses wait until the audio side takes
 * them as samples are stepped, so a full queue refuses a press. The rig adds its modules on
 * construction; a test may then change the patch, and calls start before it posts.
 */
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/GateButtonPulse.h"
#include "engine/support/ArmRig.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace nodewharf
{
namespace
{
/** A pads module, a four-pad one, gate buttons and a bounce pad in one patch. */
struct GestureRig : test::ArmRig
{
    int32_t pads = 0, pads4 = 0, buttons = 0, bouncePad = 0, midi = 0;

    GestureRig()
    {
        pads = patch.add (kind::pads);
        pads4 = patch.add (kind::pads4);
        buttons = patch.add (kind::gateButtons);
        bouncePad = patch.add (kind::bouncePad);
        midi = patch.add (kind::midi);
    }

    uint64_t token (int32_t id) { return patch.module (id).instanceToken; }

    // Finds the module's entry for the given voice in the latest graph and returns its press
    // queue. The results are used without a check, so call it after start and only for a module
    // that has pads in that voice.
    const PadEventRing& ring (int32_t id, int voice = 0) const
    {
        return *test::findEntry (engine.getLatestGraph(), id, voice)->processingState->controllers.padRing;
    }
};

TEST (GesturePosts, APadPostReachesOnlyAPadOrButtonTheModuleHas)
{
    struct PostCase
    {
        const char* what;
        std::function<bool (GestureRig&)> post;
        bool accepted;
    };
    // The limits follow the module: pads 0 to 15 on the full module, 0 to 3 on the four-pad one
    // and on the buttons. Without a token a pad or button post goes to whatever module has that
    // id; a token, when given, must equal the current one.
    const PostCase cases[] = {
        { "a pad", [] (GestureRig& r) { return r.engine.setPadGate (r.pads, 15, true, std::nullopt); },
          true },
        { "a pad by its token",
          [] (GestureRig& r) { return r.engine.setPadGate (r.pads, 3, true, r.token (r.pads)); }, true },
        { "a release", [] (GestureRig& r) { return r.engine.setPadGate (r.pads, 3, false, std::nullopt); },
          true },
        { "an old token",
          [] (GestureRig& r) { return r.engine.setPadGate (r.pads, 3, true, r.token (r.pads) + 1); }, false },
        { "pad 16", [] (GestureRig& r) { return r.engine.setPadGate (r.pads, 16, true, std::nullopt); },
          false },
        { "a negative pad",
          [] (GestureRig& r) { return r.engine.setPadGate (r.pads, -1, true, std::nullopt); }, false },
        { "the fifth of four pads",
          [] (GestureRig& r) { return r.engine.setPadGate (r.pads4, 4, true, std::nullopt); }, false },
        { "the last of four buttons",
          [] (GestureRig& r) { return r.engine.setPadGate (r.buttons, 3, true, std::nullopt); }, true },
        { "a fifth button",
          [] (GestureRig& r) { return r.engine.setPadGate (r.buttons, 4, true, std::nullopt); }, false },
        { "a module without pads",
          [] (GestureRig& r) { return r.engine.setPadGate (r.midi, 0, true, std::nullopt); }, false },
        { "an unknown module", [] (GestureRig& r) { return r.engine.setPadGate (99, 0, true, std::nullopt); },
          false },
        { "a puck",
          [] (GestureRig& r)
          { return r.engine.postBouncePadGesture (r.bouncePad, r.token (r.bouncePad), {}); },
          true },
        { "a puck by an old token",
          [] (GestureRig& r)
          { return r.engine.postBouncePadGesture (r.bouncePad, r.token (r.bouncePad) + 1, {}); },
          false },
        { "a puck to pads",
          [] (GestureRig& r) { return r.engine.postBouncePadGesture (r.pads, r.token (r.pads), {}); },
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GestureRig rig;
        rig.start();
        EXPECT_EQ (c.post (rig), c.accepted);
    }

    GraphEngine empty;
    EXPECT_FALSE (empty.setPadGate (1, 0, true, std::nullopt)) << "no program yet";
}

TEST (GesturePosts, APressCarriesThePadsNoteIntoEveryVoiceAndAFullQueueRefusesIt)
{
    GestureRig rig;
    // With two voices and this voice mode the pads module has a ring in each voice, and one post
    // must put the press into both.
    rig.patch.patch.voices = 2;
    rig.patch.module (rig.pads).voiceMode = 2;
    rig.patch.module (rig.pads).values[(size_t) padsLayout::noteParam (5)] = 72.0f;
    rig.start();
    ASSERT_TRUE (rig.engine.setPadGate (rig.pads, 5, true, std::nullopt));
    for (const int voice : { 0, 1 })
    {
        SCOPED_TRACE (voice);
        const auto& ring = rig.ring (rig.pads, voice);
        EXPECT_EQ (ring.pressCount[5].load(), 1);
        EXPECT_EQ (ring.heldMask.load(), 1 << 5);
        // A queued press packs the pad into the upper 32 bits and the bits of the note's float
        // into the lower ones. Pad 5 with note 72 is 0x0000000542900000; memcpy turns the lower
        // half back into a float without converting its value.
        const auto slot = ring.events[0];
        float note = 0.0f;
        const auto bits = (uint32_t) slot;
        std::memcpy (&note, &bits, sizeof (note));
        EXPECT_EQ ((int) (slot >> 32), 5);
        EXPECT_EQ (note, 72.0f);
    }

    // The ring holds 127 presses; the audio thread has taken none.
    for (int press = 1; press < PadEventRing::slotCount - 1; ++press)
        ASSERT_TRUE (rig.engine.setPadGate (rig.pads4, 0, true, std::nullopt)) << press;
    // The loop starts at 1 and queues 126 presses, so this is the 127th and the last that fits.
    ASSERT_TRUE (rig.engine.setPadGate (rig.pads4, 0, true, std::nullopt));
    EXPECT_FALSE (rig.engine.setPadGate (rig.pads4, 0, true, std::nullopt)) << "the 128th waits for room";
    rig.step();
    EXPECT_TRUE (rig.engine.setPadGate (rig.pads4, 0, true, std::nullopt)) << "the first was taken";

    // A button holds 127 presses that wait.
    for (int press = 0; press < GateButton::maximumPendingPresses; ++press)
    {
        ASSERT_TRUE (rig.engine.setPadGate (rig.buttons, 0, true, std::nullopt)) << press;
        // A release does not take its press out of the queue, so the presses add up until the next
        // one is refused.
        ASSERT_TRUE (rig.engine.setPadGate (rig.buttons, 0, false, std::nullopt));
    }
    EXPECT_FALSE (rig.engine.setPadGate (rig.buttons, 0, true, std::nullopt));
}

TEST (GestureThreads, PadButtonAndPuckPostsFromAnotherThreadEachReachTheRenderedOutputs)
{
    GestureRig rig;
    rig.patch.module (rig.buttons).values[(size_t) gateButtonsModule::modeParam (0)] =
        (float) gateButtonMode::trigger;
    rig.start();
    rig.step();

    // 40 presses stay below the 127 that each queue can hold, so none is refused even if the audio
    // side takes nothing meanwhile, and the accepted counts must equal this number.
    constexpr int presses = 40;
    std::atomic<int> padPresses { 0 }, buttonPresses { 0 };
    std::atomic<bool> done { false };
    std::thread interface (
        [&]
        {
            for (int i = 0; i < presses; ++i)
            {
                padPresses += rig.engine.setPadGate (rig.pads, 0, true, std::nullopt) ? 1 : 0;
                rig.engine.setPadGate (rig.pads, 0, false, std::nullopt);
                buttonPresses += rig.engine.setPadGate (rig.buttons, 0, true, std::nullopt) ? 1 : 0;
                rig.engine.setPadGate (rig.buttons, 0, false, std::nullopt);
                rig.engine.postBouncePadGesture (rig.bouncePad, rig.token (rig.bouncePad),
                                                 { (float) (i + 1) / presses, 0.5f, 0.0f, 0.0f, 1 });
                std::this_thread::yield();
            }
            done = true;
        });

    // Each press is a 240-sample pulse and a low sample; the audio thread takes them one by one.
    int padRises = 0, buttonRises = 0;
    bool padWas = false, buttonWas = false;
    // Steps one sample and counts a rise when an output is above 0.5 and was not on the sample
    // before. The low sample after each pulse keeps two queued presses from merging into one rise.
    const auto sample = [&]
    {
        rig.step();
        const bool padOn =
            rig.value (rig.pads, padsLayout::padTriggerOutput (0, padsModule::padCount)) > 0.5f;
        const bool buttonOn = rig.value (rig.buttons, 0) > 0.5f;
        padRises += padOn && ! padWas ? 1 : 0;
        buttonRises += buttonOn && ! buttonWas ? 1 : 0;
        padWas = padOn;
        buttonWas = buttonOn;
    };
    while (! done)
        sample();
    interface.join();
    // At worst all 40 presses are still waiting here. Each needs 241 samples, so 41 * 241 = 9881
    // samples cover them with one pulse to spare.
    for (int i = 0; i < (presses + 1) * 241; ++i)
        sample();

    EXPECT_EQ (padPresses.load(), presses);
    EXPECT_EQ (buttonPresses.load(), presses);
    EXPECT_EQ (padRises, presses);
    EXPECT_EQ (buttonRises, presses);
    EXPECT_EQ (rig.value (rig.bouncePad, bouncePadModule::xOut), 1.0f) << "the last gesture holds the puck";
}
} // namespace
} // namespace nodewharf
