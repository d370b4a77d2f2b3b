#pragma once

#include "canvas/CableGeometry.h"
#include "document/CablePlans.h"
#include "kit/model/CableStyle.h"

#include <set>

namespace nodewharf
{
// How a cable looks in a frame and how it is stroked, in canvas units. Message thread.

/** What a frame draws one cable with, before the style's opacity factor and the stroke multipliers. */
struct CableAppearance
{
    juce::uint32 colour = 0;
    float opacity = 0.0f;
    float thickness = 1.0f;
};

/** What the appearance of a cable depends on besides its own geometry. */
struct CableLook
{
    const std::set<int32_t>* selection = nullptr;
    /** The selected cable, -1 none. */
    int highlighted = -1;
    /** Cables under this rectangle (canvas units) dim, unless a module above hides its centre. */
    std::optional<juce::Rectangle<float>> hover;
    CableStyle style;
    /** The cable of the cable picker's item under the pointer, -1 none: drawn at full opacity. */
    int pickerCable = -1;
    /** The auto-patch plan shown: the cables it splits are drawn faint. */
    const std::vector<PlannedCable>* plan = nullptr;
    /** One bit per cable: set for the cables over the hosted editor under the pointer, which dim. */
    const std::vector<bool>* overHostEditor = nullptr;
};

CableAppearance cableAppearance (const Patch& patch, int index, const CableGeometry& geometry,
                                 const CableLook& look);

/** The four strokes of a cable: shadow (not `flat`), rim, core and highlight (not `flat`). */
void paintCableStroke (juce::Graphics& g, const juce::Path& path, juce::uint32 colour, float opacity,
                       float thickness, bool flat);

/** The cable's path, flattened, passes within 3 × `thickness` of `area`. */
bool cableIntersectsRect (const CableGeometry& geometry, juce::Rectangle<float> area, float thickness);

/** The cable's visible stroke (4.8 × `thickness` wide, less what the modules over its ends hide) meets
    `area`. */
bool cableCoversRect (const Patch& patch, const CableGeometry& geometry, juce::Rectangle<float> area,
                      float thickness);

/** The point is not hidden by the modules over the cable's ends, and lies on its routing module when routed. */
bool isPointUnoccluded (const Patch& patch, const CableGeometry& geometry, juce::Point<float> point);

/** Clips `g` to `area` less what the modules over the cable's ends hide (and to the routing module when
    routed); false when nothing stays. */
bool clipOutOccludingModules (juce::Graphics& g, const Patch& patch, const CableGeometry& geometry,
                              juce::Rectangle<float> area);

/** Clips `g` so that `module`'s rounded body (or `piece`, when not empty) no longer shows inside `area`; false
    when nothing stays. */
bool excludeModuleFromClip (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module,
                            const juce::Path& piece);
} // namespace nodewharf
