#include "canvas/drawing/FaceIcons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
namespace
{
// Each link a ring shaped like a stadium, in a 512-unit square; the holes run the other way round, so that
// where the links overlap one covers the other's hole.
constexpr const char* joinedLinks = "M 168 184 H 232 A 72 72 0 0 1 232 328 H 168 A 72 72 0 0 1 168 184 Z "
                                    "M 168 216 A 40 40 0 0 0 168 296 H 232 A 40 40 0 0 0 232 216 Z "
                                    "M 280 184 H 344 A 72 72 0 0 1 344 328 H 280 A 72 72 0 0 1 280 184 Z "
                                    "M 280 216 A 40 40 0 0 0 280 296 H 344 A 40 40 0 0 0 344 216 Z";
constexpr const char* linksApart = "M 104 184 H 168 A 72 72 0 0 1 168 328 H 104 A 72 72 0 0 1 104 184 Z "
                                   "M 104 216 A 40 40 0 0 0 104 296 H 168 A 40 40 0 0 0 168 216 Z "
                                   "M 344 184 H 408 A 72 72 0 0 1 408 328 H 344 A 72 72 0 0 1 344 184 Z "
                                   "M 344 216 A 40 40 0 0 0 344 296 H 408 A 40 40 0 0 0 408 216 Z";

/** The power ring's gap at the top: from 0.65 to 2 pi - 0.65 radians, clockwise from straight up. */
constexpr float ringFrom = 0.65f, ringTo = 5.633185f;
constexpr float ringRadius = 5.0f, ringDrop = 0.5f, barLength = 6.0f, strokeWidth = 1.5f;
} // namespace

void paintLinkIcon (juce::Graphics& g, juce::Rectangle<float> r, bool linked)
{
    static const auto joined = juce::Drawable::parseSVGPath (joinedLinks);
    static const auto apart = juce::Drawable::parseSVGPath (linksApart);
    const auto& path = linked ? joined : apart;
    if (r.isEmpty() || path.isEmpty())
        return;
    const auto fit =
        juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (path.getBounds(), r);
    const auto shown = path.getBoundsTransformed (fit);
    if (shown.isEmpty() || ! g.clipRegionIntersects (shown.getSmallestIntegerContainer()))
        return;
    g.fillPath (path, fit);
}

void paintPowerIcon (juce::Graphics& g, juce::Point<float> p, float size)
{
    juce::Path ring;
    ring.addCentredArc (p.x, p.y + ringDrop * size, ringRadius * size, ringRadius * size, 0.0f, ringFrom,
                        ringTo, true);
    g.strokePath (ring, juce::PathStrokeType (strokeWidth * size, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
    g.drawLine ({ p.x, p.y - barLength * size, p.x, p.y }, strokeWidth * size);
}
} // namespace nodewharf
