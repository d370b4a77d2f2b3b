#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// Areas of their own on the faces of the pads, buttons, drums, XY Mixer, Snapshot Switch, Random Notes, MPE
// Controls and Host modules, with their hit tests. Panel units; hit tests take half-open rectangles (left and
// top edges inside, right and bottom edges outside) and return an index or -1. Pure; any thread.

/** Pad n's 110 x 110 cell of a pads kind: two columns for the 4-pad module, else four, 118 apart, from y 56. */
juce::Rectangle<float> getPadGridCellBounds (Kind kind, int pad);

/** The 24 x 23 header button of a pads kind that locks and unlocks its pad notes, 120 left of the design
    width's right edge; empty for other kinds. */
juce::Rectangle<float> getPadsHeaderButtonBounds (Kind kind);

/** The strip of a pad's note label inside its cell. */
juce::Rectangle<float> getPadNoteLabelBounds (Kind kind, int pad);

/** The Gate Buttons cell under button `button` of `buttonCount`, 4 wider on each side than the pad above. */
juce::Rectangle<float> getButtonRowCellBounds (int button, int buttonCount);

/** Row n of the Snapshot Switch's list. */
juce::Rectangle<float> getSnapshotRowBounds (int row);

/** The Snapshot Switch's "Open Snapshots" button, shown while its list is empty. */
juce::Rectangle<float> getOpenSnapshotsButtonBounds();

/** The 56 x 24 "Stereo" button (`stereo`) or the "Mono" button left of it of an expanded mixer (kinds 7, 26,
    59, 60), at the right end of its first knob row; empty for other kinds and minimized mixers. */
juce::Rectangle<float> getMixerMeterBounds (const ModuleRecord& module, bool stereo);

/** The Text module's page, on which its notes are written: the panel below the title band, 12 in. */
juce::Rectangle<float> getTextModulePageBounds (const ModuleRecord& module);

/** The note display of Random Notes. */
juce::Rectangle<float> getRandomNotesDisplayBounds();

/** The curve area of MPE Controls, at the right of its display, where its Enable MPE button is drawn while
    MPE is off. */
juce::Rectangle<float> getMpeCurveBounds();

/** The MPE Controls' live bar of gesture `control` (0 strike .. 4 lift): 80 x 33 on the control's column,
    17 above the display's middle. */
juce::Rectangle<float> mpeBarBounds (int control);

/** The tap pad `pad` at the right end of a drum display (Tinware has two, the others one); empty for other
    kinds. */
juce::Rectangle<float> getDrumPadBounds (Kind kind, int pad);

/** The drum pad under the point, or -1; -1 for every kind but the four drums. */
int hitTestDrumPad (Kind kind, juce::Point<float> point);

/** The XY Mixer's pad, 264 x 192 centred in its display. */
juce::Rectangle<float> getXyPadBounds();

/** The Host tab (0..2) under the point, or -1; three tabs across the current width above the status line. */
int hitTestHostTab (const ModuleRecord& module, juce::Point<float> point);

/** Whether Host button n takes clicks: never while bypassed; button 0 always, button 2 with a plug-in, the
    others once the plug-in is loaded and ready. */
bool isHostButtonEnabled (const ModuleRecord& module, int button);

/** True when the half-open rectangle holds the point. */
inline bool containsHalfOpen (const juce::Rectangle<float>& r, juce::Point<float> p) noexcept
{
    return p.x >= r.getX() && p.y >= r.getY() && p.x < r.getRight() && p.y < r.getBottom();
}
} // namespace nodewharf
