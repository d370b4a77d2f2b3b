#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace nodewharf
{
// The editable graphs of the ADSR (Kind 4) and DAHD (Kind 33) Envelopes: breakpoints on a skewed time
// scale, the paths through them, the live marker, and the pointer's rules (nearest breakpoint, drag to a
// value, the curvature the wheel bends). Drawing, hit tests and drags share one graph rectangle. Panel
// units; pure; any thread.

/** Five breakpoints P0 to P4 of a graph, left to right. */
using EnvelopePoints = std::array<juce::Point<float>, 5>;

/** The graph rectangle of an envelope face: its filter-response area less 1 at the sides and 2 at top and
    bottom. */
juce::Rectangle<float> getEnvelopeInnerBounds (Kind kind);

/** The DAHD stage times in stage order: delay, attack, hold, decay. */
std::array<float, 4> getDahdTimes (const ModuleRecord& module);

/** The ADSR's breakpoints for attack, decay, sustain and release: the peak P1, the sustain start P2, the
    release start P3 (at least 0.08 of the width right of P2, at most 2 from the right edge). */
EnvelopePoints computeAdsrPoints (juce::Rectangle<float> area, float attack, float decay, float sustain,
                                  float release);

/** The DAHD's breakpoints for its stage times (delay, attack, hold, decay). */
EnvelopePoints computeDahdPoints (juce::Rectangle<float> area, const std::array<float, 4>& times);

/** The draggable breakpoints of a module's graph: ADSR P1, P2, P3 and (0, 0); DAHD P1 to P4. */
std::array<juce::Point<float>, 4> getEnvelopeBreakpoints (const ModuleRecord& module);

/** The breakpoint nearer to the point than `radius` and than every other (ties go to the breakpoint that
    starts the next stage when it lies left of the point), or -1. */
int nearestEnvelopeBreakpoint (const ModuleRecord& module, juce::Point<float> point, float radius);

/** The four stage values after moving breakpoint `breakpoint` to the point (ADSR: attack, decay, sustain,
    release; DAHD: delay, attack, hold, decay); the values it does not control come back unchanged, and
    every value stays in its range. */
std::array<float, 4> envelopeDragValue (const ModuleRecord& module, int breakpoint, juce::Point<float> point);

/** The curvature parameter the wheel bends at the point, or -1 (also for a bypassed or minimised module). */
int envelopeBendParameterAt (const ModuleRecord& module, juce::Point<float> point);

/** The ADSR graph's outline: curved attack and decay, the sustain line, the curved release. */
juce::Path buildAdsrPath (const EnvelopePoints& points, const std::array<float, 3>& curvatures);

/** The DAHD graph's outline: the delay line (when there is a delay), the curved attack, the hold line, the
    curved decay and the line along the bottom to the right edge. */
juce::Path buildDahdPath (juce::Rectangle<float> area, const EnvelopePoints& points, float delay,
                          const std::array<float, 2>& curvatures);

/** Where the ADSR's live marker sits for a phase (0.25 per stage, release 0.5..1; above 1 counts as 1), or
    none for a negative phase. */
std::optional<juce::Point<float>> adsrLivePoint (const EnvelopePoints& points, float release,
                                                 const std::array<float, 3>& curvatures, float phase);

/** Where the DAHD's live marker sits for a stage (1 attack, 2 hold, 3 decay, 4 delay) and its fraction, or
    none for any other stage. */
std::optional<juce::Point<float>> dahdLivePoint (const EnvelopePoints& points, int stage, float fraction,
                                                 const std::array<float, 2>& curvatures);
} // namespace nodewharf
