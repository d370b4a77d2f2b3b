/*
 * Draws a piano keyboard and turns mouse presses on it into notes of a shared
 * juce::MidiKeyboardState. Key positions are not stored: painting and hit testing both work them
 * out from the component size, keyCount and lowestNote. The mouse handlers go through pressNoteAt
 * and releaseHeldNote, which keep heldNote and the state in step with at most one note held by the
 * mouse. Notes from elsewhere take the opposite path: the listener sets stateChanged, the timer
 * turns that into a repaint, and paint asks the state which notes are on.
 */
#include "editor/widgets/FennickMidiKeyboard.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{
constexpr int midiChannel = 1;
constexpr int octave = 12;
constexpr float keyLeft = 27.0f, keyTop = 7.0f;
// Used twice: a black key takes this share of a white key's width and of the key area's height.
constexpr float blackKeyShare = 0.58f;
constexpr float wideKeyArea = 1400.0f;

bool isBlack (int note)
{
    const auto pitchClass = note % octave;
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}
} // namespace

juce::Path makeKeyPath (juce::Rectangle<float> area, float radius)
{
    const auto r = juce::jmin (radius, area.getWidth() / 2.0f, area.getHeight() / 2.0f);
    juce::Path path;
    path.startNewSubPath (area.getTopLeft());
    path.lineTo (area.getTopRight());
    path.lineTo (area.getRight(), area.getBottom() - r);
    path.quadraticTo (area.getBottomRight(), { area.getRight() - r, area.getBottom() });
    path.lineTo (area.getX() + r, area.getBottom());
    path.quadraticTo (area.getBottomLeft(), { area.getX(), area.getBottom() - r });
    path.closeSubPath();
    return path;
}

FennickMidiKeyboard::FennickMidiKeyboard (juce::MidiKeyboardState& state)
    : keyboardState (state)
{
    lowestNote = preferredLowestNote = juce::jmin (128 - keyCount, 36);
    keyboardState.addListener (this);
    startTimer (repaintIntervalMs);
}

// The listener goes first, so the closing note-off no longer calls back into this object. The
// release itself is still needed: the state outlives the keyboard, and a note held at this moment
// would stay on in it.
FennickMidiKeyboard::~FennickMidiKeyboard()
{
    keyboardState.removeListener (this);
    stopTimer();
    releaseHeldNote();
}

// Leaves 27 px on each side for the octave buttons: the width is the component's less 54, so 60
// keys need a component at least 1454 px wide. The height is the component's less 15. Both stop at
// 0 for a tiny component.
juce::Rectangle<float> FennickMidiKeyboard::keyArea() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    return { keyLeft, keyTop, juce::jmax (0.0f, juce::jmax (0.0f, w - 12.0f) - 42.0f),
             juce::jmax (0.0f, juce::jmax (0.0f, h - 7.0f) - 8.0f) };
}

int FennickMidiKeyboard::highestNote() const
{
    return juce::jmin (lowestNote + keyCount - 1, 127);
}

// Both key counts are whole octaves with 7 white keys each, so the result is 28 for 48 keys and 35
// for 60, wherever the range starts.
int FennickMidiKeyboard::countWhiteKeys() const
{
    int count = 0;
    for (int note = lowestNote; note <= highestNote(); ++note)
        count += isBlack (note) ? 0 : 1;
    return count;
}

// The position is the number of white notes from lowestNote up to, but not including, the note.
// With 36 lowest, note 40 has 36 and 38 before it, so its index is 2 and it starts two key widths
// right of keyLeft.
juce::Rectangle<float> FennickMidiKeyboard::whiteKeyBounds (int note) const
{
    const auto area = keyArea();
    const auto whites = juce::jmax (1, countWhiteKeys());
    int index = 0;
    for (int n = lowestNote; n < note; ++n)
        index += isBlack (n) ? 0 : 1;
    const auto width = area.getWidth() / (float) whites;
    return { keyLeft + (float) index * width, keyTop, width, area.getHeight() };
}

// Centres the key on the right edge of the bounds for note - 1. In a 1400 px area with 35 white
// keys a white key is 40 px wide, so the black one is 23.2 px and starts 11.6 px before that edge.
// The 4.5 px minimum keeps it visible and clickable on a narrow keyboard.
FennickMidiKeyboard::BlackKey FennickMidiKeyboard::blackKeyOf (int note) const
{
    const auto white = whiteKeyBounds (note - 1);
    const auto width = juce::jmax (blackKeyShare * white.getWidth(), 4.5f);
    return { white.getRight() - width / 2.0f, width };
}

juce::Rectangle<float> FennickMidiKeyboard::octaveDownButtonBounds() const
{
    const auto c = juce::jmax (0.0f, (float) getWidth() - 12.0f), s = juce::jmin (c, 15.0f);
    return { 6.0f + (s - 13.0f) / 2.0f, keyTop + (keyArea().getHeight() - 32.0f) / 2.0f, 13.0f, 32.0f };
}

// Mirrors the other button: at a width of 1000 this one spans 980 to 993, 7 px from the right
// edge, as the down button spans 7 to 20 from the left. The keys lie between, from 27 to 973.
juce::Rectangle<float> FennickMidiKeyboard::octaveUpButtonBounds() const
{
    const auto c = juce::jmax (0.0f, (float) getWidth() - 12.0f), s = juce::jmin (c, 15.0f);
    return { c + 6.0f - s + (s - 13.0f) / 2.0f, keyTop + (keyArea().getHeight() - 32.0f) / 2.0f, 13.0f,
             32.0f };
}

void FennickMidiKeyboard::resized()
{
    keyCount = keyArea().getWidth() >= wideKeyArea ? 60 : 48;
    // Limits the shown range but leaves preferredLowestNote alone, so a temporary resize loses
    // nothing. With 80 preferred, growing to 60 keys shows the range from 68, and shrinking back
    // to 48 returns to 80.
    lowestNote = juce::jmin (128 - keyCount, preferredLowestNote);
}

void FennickMidiKeyboard::shiftOctave (int direction)
{
    const auto note = lowestNote + octave * direction;
    // Stores the limited note in both fields, which makes it the new preference for later resizes.
    // With 48 keys, 36 goes up to 48, while 72 would reach 84 and stops at 80. A held note is kept
    // by its MIDI number, so moving the range does not change what sounds.
    preferredLowestNote = lowestNote = note < 0 ? 0 : juce::jmin (note, 128 - keyCount);
    repaint();
}

int FennickMidiKeyboard::noteAtPosition (juce::Point<float> p) const
{
    if (p.y < keyTop)
        return -1;
    const auto keyHeight = keyArea().getHeight();
    // Black keys lie over the upper part of the white ones, so they must be tested first;
    // otherwise the white key beneath would win.
    for (int note = lowestNote; note <= highestNote(); ++note)
    {
        if (! isBlack (note))
            continue;
        const auto key = blackKeyOf (note);
        if (key.x <= p.x && p.x < key.x + key.width && p.y < keyTop + blackKeyShare * keyHeight)
            return note;
    }
    for (int note = lowestNote; note <= highestNote(); ++note)
    {
        if (isBlack (note))
            continue;
        const auto key = whiteKeyBounds (note);
        // The left edge counts and the right one does not, so a point on the border of two white
        // keys belongs to the right-hand one only.
        if (key.getX() <= p.x && p.x < key.getRight() && p.y < keyTop + keyHeight)
            return note;
    }
    return -1;
}

void FennickMidiKeyboard::pressNoteAt (juce::Point<float> point)
{
    const auto note = noteAtPosition (point);
    // Also covers moving about outside the keys, where both are -1. Without this check each drag
    // event within one key would strike the note again.
    if (note == heldNote)
        return;
    // The old note ends before the new one starts, which is what makes a drag across the keys a
    // run of single notes. A drag off the keys gives -1 and stops after this release.
    releaseHeldNote();
    if (note < 0)
        return;
    heldNote = note;
    keyboardState.noteOn (midiChannel, note, 1.0f);
    if (onNotePressed)
        onNotePressed (note);
    repaint();
}

// Does nothing when no note is held, so callers need not check first and may call it repeatedly.
void FennickMidiKeyboard::releaseHeldNote()
{
    if (heldNote < 0)
        return;
    keyboardState.noteOff (midiChannel, heldNote, 0.0f);
    heldNote = -1;
    repaint();
}

void FennickMidiKeyboard::mouseDown (const juce::MouseEvent& event)
{
    const auto contains = [&event] (juce::Rectangle<float> r)
    {
        return event.position.x >= r.getX() && event.position.x < r.getRight() && event.position.y >= r.getY()
               && event.position.y < r.getBottom();
    };
    if (contains (octaveDownButtonBounds()))
        shiftOctave (-1);
    else if (contains (octaveUpButtonBounds()))
        shiftOctave (1);
    else
        pressNoteAt (event.position);
}

void FennickMidiKeyboard::mouseDrag (const juce::MouseEvent& event)
{
    // Does not ask where the press began: a drag that starts on an octave button plays a key as
    // soon as it reaches one.
    pressNoteAt (event.position);
}

void FennickMidiKeyboard::mouseUp (const juce::MouseEvent&)
{
    releaseHeldNote();
}

void FennickMidiKeyboard::mouseExit (const juce::MouseEvent& event)
{
    // While a button is down the drag handler decides what is held, so only an exit without a
    // button ends the note here.
    if (! event.mods.isAnyMouseButtonDown())
        releaseHeldNote();
}

void FennickMidiKeyboard::handleNoteOn (juce::MidiKeyboardState*, int, int, float)
{
    // Relaxed order is enough because the flag carries no data with it; the repaint reads the
    // notes from the state itself.
    stateChanged.store (true, std::memory_order_relaxed);
}

void FennickMidiKeyboard::handleNoteOff (juce::MidiKeyboardState*, int, int, float)
{
    stateChanged.store (true, std::memory_order_relaxed);
}

void FennickMidiKeyboard::timerCallback()
{
    // Reading and clearing in one step keeps a change that arrives in between for the next tick. A
    // burst of notes within one interval costs a single repaint.
    if (stateChanged.exchange (false, std::memory_order_relaxed))
        repaint();
}

bool FennickMidiKeyboard::isDown (int note) const
{
    // The mask 0xffff covers all 16 channels, so incoming notes light up on whichever channel they
    // arrive.
    return note == heldNote || keyboardState.isNoteOnForChannels (0xffff, note);
}

void FennickMidiKeyboard::paintOctaveButton (juce::Graphics& g, juce::Rectangle<float> r, int direction,
                                             bool enabled) const
{
    g.setColour (ui::palette::octaveButton.withAlpha (enabled ? 0.94f : 0.38f));
    g.fillRoundedRectangle (r, 3.0f);
    const auto cx = r.getCentreX(), cy = r.getCentreY(), d = (float) direction;
    juce::Path triangle;
    // The first point is the tip; the sign of d puts it left of the centre for -1 and right for 1.
    // For a 13 px wide button it lies 2.34 px from the centre.
    triangle.addTriangle (cx + 0.18f * r.getWidth() * d, cy, cx - 0.18f * r.getWidth() * d,
                          cy - 0.22f * r.getHeight(), cx - 0.18f * r.getWidth() * d,
                          cy + 0.22f * r.getHeight());
    g.setColour (juce::Colours::white.withAlpha (enabled ? 0.78f : 0.26f));
    g.fillPath (triangle);
}

void FennickMidiKeyboard::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colours::black.withAlpha (0.32f));
    g.fillRoundedRectangle (0.0f, 2.0f, w, h - 4.0f, 4.0f);
    paintOctaveButton (g, octaveDownButtonBounds(), -1, lowestNote > 0);
    paintOctaveButton (g, octaveUpButtonBounds(), 1, lowestNote < 128 - keyCount);
    const auto area = keyArea();
    g.setColour (juce::Colours::black.withAlpha (0.32f));
    g.fillRect (area);

    const auto labelFont = ui::makeLookAndFeelFont (getLookAndFeel(), 10.5f, juce::Font::bold);
    // White keys are painted in a first pass and black keys in a second, since the black ones must
    // cover their neighbours.
    for (int note = lowestNote; note <= highestNote(); ++note)
    {
        if (isBlack (note))
            continue;
        const auto key = whiteKeyBounds (note);
        const auto inset = key.withX (key.getX() + 0.7f).withWidth (juce::jmax (0.0f, key.getWidth() - 1.4f));
        const auto path = makeKeyPath (inset, 3.2f);
        g.setColour (isDown (note) ? ui::palette::keyDown : ui::palette::whiteKey);
        g.fillPath (path);
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        g.strokePath (path, juce::PathStrokeType (0.65f));
        if (note % octave != 0)
            continue;
        // The label starts at 0.68 of the key's height, lower than the black keys' share of 0.58.
        // Only multiples of 12, the C notes, get one.
        const auto top = inset.getY() + 0.68f * inset.getHeight();
        const auto box =
            juce::Rectangle<float> (inset.getX() + 1.0f, top, juce::jmax (0.0f, inset.getWidth() - 2.0f),
                                    inset.getBottom() - top)
                .toNearestInt();
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x7a));
        g.setFont (labelFont);
        // The last argument of getMidiNoteName sets the octave number of middle C, so note 60
        // reads C3 and note 36 reads C1.
        g.drawFittedText (juce::MidiMessage::getMidiNoteName (note, true, true, 3), box,
                          juce::Justification::centred, 1);
    }

    const auto drawnHeight = juce::jmax (0.0f, blackKeyShare * area.getHeight() + 1.4f);
    for (int note = lowestNote; note <= highestNote(); ++note)
    {
        if (! isBlack (note))
            continue;
        const auto key = blackKeyOf (note);
        const auto path = makeKeyPath ({ key.x, keyTop, key.width, drawnHeight },
                                       juce::jmin (key.width / 2.0f, drawnHeight / 2.0f, 3.0f));
        g.setColour (ui::palette::keyEdge);
        g.fillPath (path);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 128));
        g.strokePath (path, juce::PathStrokeType (0.7f));
        if (isDown (note))
        {
            // Fills a smaller shape 2 px inside the key on every side (9 is keyTop + 2), so the
            // dark edge stays visible around a pressed key.
            g.setColour (ui::palette::keyDown);
            g.fillPath (makeKeyPath ({ key.x + 2.0f, 9.0f, juce::jmax (0.0f, key.width - 4.0f),
                                       juce::jmax (0.0f, drawnHeight - 4.0f) },
                                     2.4f));
        }
    }
}
} // namespace nodewharf
