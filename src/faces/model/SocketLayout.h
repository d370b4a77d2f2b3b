#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// Where the sockets of a panel lie: inputs at the left of the socket band under "INPUTS", outputs at the
// right under "OUTPUTS", one row 56 high from 74 above the panel's bottom edge (two rows on MIDI In, three on
// the pads). `getSocketPosition` is the one socket position for drawing, cable ends, hit tests and
// auto-patching. Panel units; pure; any thread.

/** What selects a socket layout, as the canvas takes it from a module record. */
struct SocketLayout
{
    Kind kind = kind::oscillator;
    bool minimised = false;
    /** Extra inputs plus 2 (plus 4 for the Sequential Switch). */
    int channelCount = 2;
    /** The CV Mixer's submix outputs. */
    bool submix = false;
    /** Gate Buttons' button count. */
    int buttonCount = 4;
    /** The current size of the freely sized Visualizer, Bounce Pad and CV Shaper and of the Host; 0 means
        the kind's size. */
    float width = 0.0f, height = 0.0f;
};

/** The layout arguments of a module record. */
SocketLayout getSocketLayout (const ModuleRecord& module);

/** The input and output areas of the socket band; an area is empty when its side has no sockets. */
struct SocketRow
{
    juce::Rectangle<float> inputs, outputs;
};

/** The socket band's two areas. */
SocketRow getSocketRowBounds (const SocketLayout& layout);

/** The rectangle of one socket inside its area; empty when the port has no place. */
juce::Rectangle<float> getSocketBoundsInRow (const SocketLayout& layout, int port, bool isOutput);

/** The jack's centre of one socket. */
juce::Point<float> getSocketCentre (const SocketLayout& layout, int port, bool isOutput);

/** The jack's centre of a module's socket, for everything outside the faces. */
juce::Point<float> getSocketPosition (const ModuleRecord& module, int port, bool isOutput);

/** A Snapshot Switch socket: SELECT beside the triggers, which sit six to a row in the order of the saved
    snapshot slots. */
juce::Rectangle<float> getSnapshotSwitchSocketBounds (const ModuleRecord& module, int port);

/** An External Module socket, 48 wide, from the left and right edges of its current size. */
juce::Rectangle<float> getExternalSocketBounds (const ModuleRecord& module, int port, bool isOutput);

/** A Host module socket from its current size. */
juce::Rectangle<float> getHostSocketBounds (const ModuleRecord& module, int port, bool isOutput);

/** The caption rectangle under a module's socket. */
juce::Rectangle<float> getSocketLabelBounds (const ModuleRecord& module, int port, bool isOutput);

/** The socket band's panel width and height for a layout. */
float getSocketPanelWidth (const SocketLayout& layout);
float getSocketPanelHeight (const SocketLayout& layout);
} // namespace nodewharf
