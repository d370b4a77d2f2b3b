/*
 * Drives the on-screen keyboard and the two wheels with made-up mouse events and checks what they
 * play, send and draw. Keyboard tests send events straight to the component, whose notes go into a
 * MidiKeyboardState and from there to a recorder. Wheel tests go through a whole PerformanceBar,
 * which reports moves to a callback and takes values back from an EngineDisplayExchange. Each test
 * gets a fixture of its own, so held notes and wheel values don't carry over.
 */
#include "editor/widgets/PerformanceBar.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;
using nodewharf::test::mouseEventFor;

namespace
{
/** A keyboard state that records what the keyboard plays. */
struct NoteRecorder : juce::MidiKeyboardState::Listener
{
    struct Note
    {
        bool on;
        int channel, note;
        float velocity;
        bool operator== (const Note& o) const
        {
            return on == o.on && channel == o.channel && note == o.note && velocity == o.velocity;
        }
    };
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        notes.push_back ({ true, channel, note, velocity });
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        notes.push_back ({ false, channel, note, velocity });
    }
    std::vector<Note> notes;
};

struct KeyboardFixture : ::testing::Test
{
    KeyboardFixture()
    {
        // The recorder listens before the keyboard exists, so it hears what the keyboard plays
        // from the start.
        state.addListener (&recorder);
        keyboard = std::make_unique<FennickMidiKeyboard> (state);
        keyboard->setSize (860, 101);
    }
    ~KeyboardFixture() override
    {
        // The keyboard goes first, while the state it plays into is still there. The recorder has
        // to be removed by hand, as it is destroyed before the state and would leave a dangling
        // pointer there.
        keyboard.reset();
        state.removeListener (&recorder);
    }

    void down (juce::Point<float> at)
    {
        keyboard->mouseDown (mouseEventFor (*keyboard, at, juce::ModifierKeys::leftButtonModifier, at));
    }
    void drag (juce::Point<float> at, juce::Point<float> from)
    {
        keyboard->mouseDrag (
            mouseEventFor (*keyboard, at, juce::ModifierKeys::leftButtonModifier, from, true));
    }
    void up (juce::Point<float> at) { keyboard->mouseUp (mouseEventFor (*keyboard, at, {}, at)); }
    /** A point low on a white key, below every black key. */
    juce::Point<float> whiteKey (int note) const
    {
        // The black keys take hits down to y 56.88 and the white keys end at 93, so 80 lies clear
        // of both limits.
        return keyboard->whiteKeyBounds (note).getCentre().withY (80.0f);
    }

    juce::MidiKeyboardState state;
    NoteRecorder recorder;
    std::unique_ptr<FennickMidiKeyboard> keyboard;
};

float keyArea (int keyboardWidth)
{
    // The keys get the width less 54 pixels: a component 860 wide leaves 806.
    return (float) keyboardWidth - 12.0f - 42.0f;
}
} // namespace

TEST_F (KeyboardFixture, PressDragAndReleasePlayOneNoteOnChannelOneAtFullVelocity)
{
    std::vector<int> pressed;
    keyboard->onNotePressed = [&pressed] (int note) { pressed.push_back (note); };
    const auto c = whiteKey (48), d = whiteKey (50);
    down (c);
    drag (d, c);
    // A second drag on the same key must not play it again. Only the move from 48 to 50 ends one
    // note and starts the next.
    drag (d, c);
    up (d);
    using Note = NoteRecorder::Note;
    const std::vector<Note> expected {
        { true, 1, 48, 1.0f }, { false, 1, 48, 0.0f }, { true, 1, 50, 1.0f }, { false, 1, 50, 0.0f }
    };
    EXPECT_EQ (recorder.notes, expected);
    EXPECT_EQ (pressed, (std::vector<int> { 48, 50 }));
    EXPECT_EQ (keyboard->getHeldNote(), -1);
}

TEST_F (KeyboardFixture, BlackKeysAreHitBeforeWhiteOnes)
{
    // The edge between C and D runs under C sharp, so one x serves both colours of key. The keys
    // span y 7 to 93, a height of 86, and the black ones take hits down to 7 + 0.58 * 86 = 56.88.
    const auto cSharp = keyboard->whiteKeyBounds (48).getRight();
    const auto blackHit = 7.0f + 0.58f * 86.0f;
    struct Case
    {
        const char* what;
        juce::Point<float> at;
        int note;
    };
    const Case cases[] = {
        { "the black key's middle", { cSharp, 20.0f }, 49 },
        { "just inside the black key's hit height", { cSharp, blackHit - 0.5f }, 49 },
        { "the drawn part below the hit height is the white key's", { cSharp + 1.0f, blackHit + 0.5f }, 50 },
        { "above the keys", { cSharp, 6.0f }, -1 },
        { "below the keys", { cSharp, 94.0f }, -1 },
        { "left of the keys", { 26.0f, 50.0f }, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (keyboard->noteAtPosition (c.at), c.note) << c.what;
}

TEST_F (KeyboardFixture, OctaveButtonsStepWithinTheRange)
{
    const auto upButton = keyboard->octaveUpButtonBounds().getCentre();
    const auto downButton = keyboard->octaveDownButtonBounds().getCentre();
    std::vector<int> lowest;
    for (int i = 0; i < 6; ++i)
    {
        down (upButton);
        lowest.push_back (keyboard->getLowestNote());
    }
    down (downButton);
    lowest.push_back (keyboard->getLowestNote());
    // Starting from 36, each press moves 12 notes. With 48 keys the lowest note can't pass 128 -
    // 48 = 80, so the fourth press stops there instead of at 84, and the step down leads to 68,
    // not back to 72.
    EXPECT_EQ (lowest, (std::vector<int> { 48, 60, 72, 80, 80, 80, 68 }));
    // From 68 the fifth press reaches 8 and the sixth stops at 0 instead of -4. The last two check
    // that it stays there.
    for (int i = 0; i < 8; ++i)
        down (downButton);
    EXPECT_EQ (keyboard->getLowestNote(), 0);
    EXPECT_TRUE (recorder.notes.empty());
}

TEST_F (KeyboardFixture, AWideKeyAreaShowsSixtyKeysWithinTheMidiRange)
{
    // A key area of 1399 is one pixel short of what 60 keys need. At 1400 the lowest note may be
    // at most 128 - 60 = 68, so the resize itself has to pull it down from 80.
    keyboard->setSize (1399 + 54, 101);
    EXPECT_EQ (keyArea (keyboard->getWidth()), 1399.0f);
    EXPECT_EQ (keyboard->getKeyCount(), 48);
    for (int i = 0; i < 4; ++i)
        keyboard->shiftOctave (1);
    EXPECT_EQ (keyboard->getLowestNote(), 80);
    keyboard->setSize (1400 + 54, 101);
    EXPECT_EQ (keyboard->getKeyCount(), 60);
    EXPECT_EQ (keyboard->getLowestNote(), 68);
}

TEST_F (KeyboardFixture, LeavingReleasesUnlessAButtonIsDownAndDestroyingEndsTheNote)
{
    down (whiteKey (52));
    // With the button down, leaving the component doesn't end the note. The drag to a point off
    // the keys does.
    keyboard->mouseExit (mouseEventFor (*keyboard, { -5.0f, 50.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (keyboard->getHeldNote(), 52);
    drag ({ 500.0f, 200.0f }, whiteKey (52));
    EXPECT_EQ (keyboard->getHeldNote(), -1);
    down (whiteKey (55));
    keyboard->mouseExit (mouseEventFor (*keyboard, { -5.0f, 50.0f }, {}));
    EXPECT_EQ (keyboard->getHeldNote(), -1);
    down (whiteKey (57));
    // No mouse up follows, so the destructor has to end the note, or it would stay on in the
    // shared state.
    keyboard.reset();
    EXPECT_FALSE (state.isNoteOn (1, 57));
}

TEST_F (KeyboardFixture, NotesHeldElsewhereLightTheirKeys)
{
    keyboard->setSize (860, 101);
    juce::Image before (juce::Image::ARGB, 860, 101, true);
    {
        // The inner block ends the Graphics before the image's pixels are read.
        juce::Graphics g (before);
        keyboard->paintEntireComponent (g, true);
    }
    // As the processor would from its MIDI input, on another channel.
    state.noteOn (5, 60, 0.5f);
    juce::Image after (juce::Image::ARGB, 860, 101, true);
    {
        juce::Graphics g (after);
        keyboard->paintEntireComponent (g, true);
    }
    // The centre of C at y 60 is clear of C sharp, which sits at the key's right edge.
    const auto key = keyboard->whiteKeyBounds (60).getCentre().withY (60.0f).toInt();
    EXPECT_EQ (after.getPixelAt (key.x, key.y), juce::Colour (0xffffa500));
    EXPECT_NE (before.getPixelAt (key.x, key.y), after.getPixelAt (key.x, key.y));
    state.noteOff (5, 60, 0.0f);
}

namespace
{
struct BarFixture : ::testing::Test
{
    BarFixture()
    {
        bar.setSize (900, 106);
        bar.onWheelMoved = [this] (int wheel, int value) { moves.push_back ({ wheel, value }); };
    }

    void pull (FennickWheelControl& wheel, float fromY, float toY, bool release = true)
    {
        // x 18 is the middle of a wheel 36 pixels wide. With release false the button stays down,
        // so a test can read the value before letting go could change it.
        const juce::Point<float> from (18.0f, fromY), to (18.0f, toY);
        wheel.mouseDown (mouseEventFor (wheel, from, juce::ModifierKeys::leftButtonModifier, from));
        wheel.mouseDrag (mouseEventFor (wheel, to, juce::ModifierKeys::leftButtonModifier, from, true));
        if (release)
            wheel.mouseUp (mouseEventFor (wheel, to, {}, from, true));
    }

    // The state and the exchange come before the bar because it is built from them, and members
    // are initialised in this order.
    juce::MidiKeyboardState state;
    EngineDisplayExchange exchange;
    PerformanceBar bar { state, exchange };
    std::vector<std::pair<int, int>> moves;
};
} // namespace

TEST_F (BarFixture, TheBarLaysOutItsWheelsAndKeyboard)
{
    EXPECT_EQ (bar.getPitchWheel().getBounds(), juce::Rectangle<int> (12, 4, 36, 93));
    EXPECT_EQ (bar.getModWheel().getBounds(), juce::Rectangle<int> (48, 4, 36, 93));
    // The keyboard takes what the wheels leave: 900 - 92 on the left - 12 on the right = 796.
    EXPECT_EQ (bar.getKeyboard().getBounds(), juce::Rectangle<int> (92, 0, 796, 101));
    EXPECT_EQ (bar.getKeyboard().getComponentID(), "fennickKeyboard");
}

TEST_F (BarFixture, WheelsSendTheirValuesAndThePitchWheelSpringsBack)
{
    // Track 76 from y 16: value 1 at the top of the grip, 0 at the bottom.
    pull (bar.getModWheel(), 16.0f + 2.5f + 76.0f * 0.5f - 2.5f, 16.0f + 2.5f);
    ASSERT_FALSE (moves.empty());
    EXPECT_EQ (moves.back(), std::make_pair (1, 127));
    // The pitch wheel's moves start at this index, so its first one can be told from those of the
    // mod wheel.
    const auto modMoves = moves.size();

    pull (bar.getPitchWheel(), 16.0f + 76.0f - 2.5f, 16.0f + 76.0f - 2.5f);
    ASSERT_GT (moves.size(), modMoves);
    // The press at the bottom sends 0, and the release then sends 8192, the middle of the 14-bit
    // range. The mod wheel stays where it was left.
    EXPECT_EQ (moves[modMoves], std::make_pair (0, 0));
    EXPECT_EQ (moves.back(), std::make_pair (0, 8192));
    EXPECT_EQ (bar.getModWheel().getValue(), 1.0f);
}

TEST_F (BarFixture, GrabbingTheMarkKeepsItsOffsetAndAPressElsewhereJumps)
{
    auto& wheel = bar.getModWheel();
    wheel.followValue (0.5f);
    // The mark's centre travels from y 89.5 at value 0 to 18.5 at value 1, which is 71 pixels, so
    // 0.5 puts it at y 54.
    const auto mark = 16.0f + 76.0f - 2.5f + (16.0f + 2.5f - (16.0f + 76.0f - 2.5f)) * 0.5f;
    pull (wheel, mark + 1.0f, mark + 1.0f, false);
    EXPECT_NEAR (wheel.getValue(), 0.5f, 1e-6f);
    wheel.mouseUp (mouseEventFor (wheel, { 18.0f, mark }, {}));
    // 10 pixels is beyond the mark's half height of 2.5, so the wheel jumps to the press: 0.5 - 10
    // / 71 is about 0.359.
    pull (wheel, mark + 10.0f, mark + 10.0f);
    EXPECT_NEAR (wheel.getValue(), 0.5f - 10.0f / 71.0f, 1e-5f);
    moves.clear();
    // This press is above the track, which starts at y 16. It grabs nothing, so the drag across
    // the track that follows must be ignored too.
    pull (wheel, 5.0f, 80.0f);
    EXPECT_TRUE (moves.empty());
}

TEST_F (BarFixture, FollowingTheProcessorDoesNotEchoBack)
{
    // The exchange holds the pitch from -1 to 1 and the wheel shows 0 to 1, hence (0.5 + 1) / 2 =
    // 0.75. The mod value has the same range on both sides.
    exchange.pitchWheel.store (0.5f);
    exchange.storeModWheel (64.0f / 127.0f);
    bar.syncWheelsFromState();
    EXPECT_NEAR (bar.getPitchWheel().getValue(), 0.75f, 1e-6f);
    EXPECT_NEAR (bar.getModWheel().getValue(), 64.0f / 127.0f, 1e-6f);
    // A report here would send the processor its own value back as if the user had moved the
    // wheel.
    EXPECT_TRUE (moves.empty());
}
