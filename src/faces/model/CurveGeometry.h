#pragma once

#include "catalogue/Kind.h"
#include "dsp/CurveControlPoints.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The curvature model of curved envelope and shape segments on a face, the skewed mapping between a value
// and a position along a graph, and the tween that eases a moving marker. The control points are the ones
// the envelope curve tables of the signal processing sample, so a drawn curve and the sound agree. Any
// thread; pure except `advanceTween`, which updates its tween.

/** Appends a segment from the path's current position to `end` bent by `curvature` (-1..1, limited): a cubic
    on the curvature's control points, or a subdivided straight line for exactly 0. */
void addCurvedSegment (juce::Path& path, juce::Point<float> end, float curvature);

/** The point at horizontal fraction t (limited to 0..1) of the segment from `start` to `end`. */
juce::Point<float> pointOnCurveSegment (juce::Point<float> start, juce::Point<float> end, float t,
                                        float curvature);

/** Position 0..1 of a parameter value (limited to its range) on a skewed scale: log1p((v - min) / skew)
    over log1p((max - min) / skew); the smaller the skew (in the parameter's unit), the more of the graph the
    short values take. */
float normalisedParamPosition (Kind kind, int param, float value, float skew);

/** The parameter value at a position (limited to 0..1): the inverse of `normalisedParamPosition`. */
float paramValueFromNormalised (Kind kind, int param, float position, float skew);

/** A marker's eased position, one per animated marker, owned by its caller. Each phase lasts 100 ms. */
struct PhaseTween
{
    /** States of a tween. */
    enum State
    {
        idle = 0,
        single = 1,
        firstOfTwo = 2,
        secondOfTwo = 3
    };

    int32_t state = idle;
    /** The last target the caller handed in (negative: none); kept for the caller. */
    float target = -1.0f;
    /** The tweened value painters read. */
    float value = 0.0f;
    /** Start and end of the running phase. */
    float from = 0.0f, to = 0.0f;
    /** Where the second phase of a two-phase tween ends. */
    float secondTarget = 0.0f;
    /** When the running phase began, in milliseconds of the caller's clock. */
    double startMs = 0.0;
};

/** Moves the tween to `nowMs`: value runs linearly from `from` to `to` over 100 ms; a finished first phase
    starts the second at once from 0.5 (the decay-to-sustain point of the ADSR graph), any other finished
    phase stops. */
void advanceTween (PhaseTween& tween, double nowMs);
} // namespace nodewharf
