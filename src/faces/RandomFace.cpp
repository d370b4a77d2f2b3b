/*
 * Draws the Random module's two recorded traces on a shared zero line, with captions below and a
 * status word above. paintRandomFace carves the plot band out of the area's height, then strokes
 * the STEP trace first so that FLOW lies over it. tracePath and the dots use the same vertical
 * mapping, so a dot sits at its present value on the trace's scale. Nothing is kept between calls.
 */
#include "faces/RandomFace.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "faces/FacePalette.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

using namespace ui::facePalette::randomFace;
const juce::Colour& mutedText = ui::palette::dimText;
const juce::Colour& zeroLine = ui::palette::outline;

// Must equal the length of the snapshot's history arrays, as tracePath reads every index below it.
constexpr int historyLength = 48;
/** A value of 1 lies this share of the plot band above its middle. */
constexpr float traceScale = 0.46f;
/** The status line, the plot band's top, the room under the band and the captions in it. */
constexpr float statusHeight = 13.0f, plotTop = 19.0f, captionBand = 19.0f, captionHeight = 13.0f;

void label (juce::Graphics& g, const juce::String& text, Rect box, juce::Colour colour, juce::Justification j)
{
    ui::drawFittedLabel (g, text, box, 9.0f / 1.4f, colour, j, juce::Font::plain);
}

// Point 0 lies on the left edge and point 47 on the right. With `stairs` the line runs level at
// the old value up to the next x and then jumps, so a held value doesn't look like a ramp.
juce::Path tracePath (const std::array<float, 48>& history, Rect area, float mid, float ph, bool stairs)
{
    juce::Path path;
    const auto xAt = [&] (int j)
    { return area.getX() + area.getWidth() * (float) j / (float) (historyLength - 1); };
    const auto yAt = [&] (int j) { return mid - history[(size_t) j] * ph * traceScale; };
    path.startNewSubPath (xAt (0), yAt (0));
    for (int j = 1; j < historyLength; ++j)
    {
        if (stairs)
            path.lineTo (xAt (j), yAt (j - 1));
        path.lineTo (xAt (j), yAt (j));
    }
    return path;
}
} // namespace

void paintRandomFace (juce::Graphics& g, Rect area, const ModuleRecord& module,
                      const ModuleDisplaySnapshot& snapshot)
{
    const auto accent = juce::Colour (findModuleDescriptor (module.kind)->colour);
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // HOLD wins when both flags are set.
    if (snapshot.randomFlagB || snapshot.randomFlagA)
        label (g, snapshot.randomFlagB ? "HOLD" : "EXT CLOCK", { x, y, w, statusHeight }, mutedText,
               juce::Justification::centredRight);

    const auto top = y + plotTop;
    // The clamps keep the band from going negative in a low area. A height of 100 leaves 62, so a
    // value of 1 lies 28.5 above the middle, 2.5 short of the band's top.
    const auto ph = std::max (std::max (h - plotTop, 0.0f) - captionBand, 0.0f);
    const auto mid = top + ph / 2.0f;
    if (w > 0.0f)
    {
        // The cast picks the overload that takes alpha as 0..255 instead of a fraction.
        g.setColour (zeroLine.withAlpha ((juce::uint8) 178));
        g.fillRect (Rect (x, std::round (mid), w, 1.0f));
    }

    struct Trace
    {
        const std::array<float, 48>& history;
        float present;
        juce::Colour colour;
        float width;
        bool stairs;
    };
    // The lettering crosses over: historyB belongs with randomA (STEP) and historyA with randomB
    // (FLOW).
    const Trace traces[] = { { snapshot.historyB, snapshot.randomA, accent.withAlpha (0.55f), 1.0f, true },
                             { snapshot.historyA, snapshot.randomB, flowTrace.withAlpha (0.95f), 1.6f,
                               false } };
    for (const auto& t : traces)
    {
        g.setColour (t.colour);
        g.strokePath (tracePath (t.history, area, mid, ph, t.stairs), juce::PathStrokeType (t.width));
        if (snapshot.moduleId != 0)
            g.fillEllipse (Rect (4.0f, 4.0f).withCentre ({ x + w, mid - ph * t.present * traceScale }));
    }

    const Rect captions (x, y + h - captionHeight, w, captionHeight);
    label (g, "STEP " + ui::formatCompactNumber (snapshot.randomA), captions, accent,
           juce::Justification::centredLeft);
    label (g, "FLOW " + ui::formatCompactNumber (snapshot.randomB), captions, flowTrace,
           juce::Justification::centredRight);
}
} // namespace nodewharf
