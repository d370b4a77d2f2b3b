#pragma once

#include "engine/processor/EditorPort.h"
#include "faces/KindFace.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace nodewharf
{
/** What the canvas remembers between the events of a gesture on a module's face surface: the puck, the XY
    pad, the envelope graph, the Advanced LFO drawing, the sample trims and playhead, the EQ handles, a face's
    curve of points, the wavetable scrub, the pressed drum pad and the lit reset button. Points are canvas
    component pixels unless named otherwise. Message thread. */
struct FaceSurfaceGestures
{
    /** A touch held this long on an envelope stage bends its curve. */
    static constexpr double envelopeHoldMs = 450.0;

    /** The Enable MPE button of an MPE Controls face was pressed. */
    bool mpeButtonPressed = false;
    /** MPE was off for this instance when the MPE Controls faces were last drawn. */
    bool mpeOffShown = false;

    /** The Bounce Pad puck while the pointer holds it. */
    struct PuckGrab
    {
        int32_t moduleId = 0;
        uint64_t token = 0;
        /** Pad units; may leave 0..1 while dragged. */
        juce::Point<float> position, velocity;
        /** Milliseconds of the event clock. */
        double lastMoveMs = 0.0;
        bool grabbed = false;
    };
    PuckGrab puck;

    struct XyDrag
    {
        bool active = false;
        juce::Point<float> lastPoint, value;
    };
    XyDrag xy;

    /** A drag on the ADSR or DAHD graph: a breakpoint, or a stage's curve once a touch held still. */
    struct EnvelopeDrag
    {
        /** The dragged breakpoint, -1 none. */
        int segment = -1;
        Kind kind = 0;
        /** The curvature parameter under the press, -1 none. */
        int curveParam = -1;
        /** The finger that owns the drag, -1 none. */
        int touchIndex = -1;
        /** Panel units. */
        juce::Point<float> breakpoint;
        juce::Point<float> lastPoint, currentPoint, holdStart;
        double holdStartMs = 0.0;
        bool holdPending = false, curveMode = false;
        float curveValue = 0.0f;
    };
    EnvelopeDrag envelope;

    /** Advanced LFO: 0 none, 1 drawing, 2 loop start marker, 3 loop end marker. */
    struct LfoDraw
    {
        int mode = 0;
        int lastIndex = 0;
        float lastValue = 0.0f;
    };
    LfoDraw lfo;

    /** Sample Player: `sampleMarker::start` or `sampleMarker::end` dragged, -1 none. */
    struct SampleTrim
    {
        int handle = -1;
        juce::Point<float> lastPoint;
        float value = 0.0f;
    };
    SampleTrim sampleTrim;
    /** The playhead position sent last while the waveform is scrubbed. */
    std::optional<float> playheadScrub;

    struct EqHandleDrag
    {
        int band = -1;
        /** Panel units. */
        juce::Point<float> handle;
        juce::Point<float> lastPoint;
        bool active = false;
    };
    EqHandleDrag eqHandle;

    struct CurveDrag
    {
        CurvePointEdit edit;
        juce::Point<float> lastPoint;
        bool active = false;
    };
    CurveDrag curve;

    /** A filter's response graph: cutoff and resonance as 0..1 positions. With a formant peak taken, the
        cutoff position is that peak's frequency on the cutoff's scale. */
    struct FilterDrag
    {
        bool active = false;
        juce::Point<float> lastPoint;
        float cutoff = 0.0f, resonance = 0.0f;
        /** The Multimode Filter's formant peak (0..2) and its row of peaks (0 or 1); -1 none. */
        int formantPeak = -1, formantSet = 0;
    };
    FilterDrag filter;

    struct WavetableScrub
    {
        float lastX = 0.0f;
        bool active = false;
    };
    WavetableScrub wavetable;

    /** The drum pad drawn pressed; 0 and -1 when none. */
    int32_t drumPressModule = 0;
    int drumPressPad = -1;

    /** The module whose reset button lights, until when (milliseconds of the canvas clock). */
    int32_t resetFlashModule = 0;
    double resetFlashUntil = 0.0;

    /** A value drag of a surface runs (not the puck, the envelope or the scrub). */
    bool isValueDragActive() const noexcept
    {
        return xy.active || lfo.mode != 0 || sampleTrim.handle >= 0 || eqHandle.active || curve.active
               || wavetable.active || filter.active;
    }
};
} // namespace nodewharf
