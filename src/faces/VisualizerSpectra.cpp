/*
 * Paints the dot matrix, the spectrogram image and the scales from data already held in
 * VisualizerState, which is only read here. The dot matrix reduces the analysers' bands to one
 * height per column and input, turns these into coloured dots, and draws the glows before the
 * dots. The spectrogram is a ring of columns that is unrolled while painting. Scale positions
 * follow the same 84 dB and three-decade ranges as the drawings.
 */
#include "faces/VisualizerSpectra.h"

#include "faces/VisualizerColours.h"
#include "faces/VisualizerDisplay.h"
#include "faces/VisualizerSettings.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>
#include <vector>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr int columns = 37, rows = 21, inputs = VisualizerState::inputs;
// `litShare` is a share of the cell's shorter side, but `unlitShare` is a share of the lit dot: an
// unlit dot is 0.48 x 0.68 = 0.33 of the cell.
constexpr float litShare = 0.68f, unlitShare = 0.48f, topGlow = 0.58f, bodyGlow = 0.34f;
constexpr float labelFont = 11.2f, matrixLabelFont = 16.8f, minimumScale = 0.75f;
const char* const frequencyLabels[] = { "20 Hz", "200", "2k", "20k" };

void drawLabel (juce::Graphics& g, const juce::String& text, Rect box, float height, juce::Colour colour,
                juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (torvel::makeEmbeddedFont (height, juce::Font::plain));
    ui::drawFittedTextArranged (g, text, box.toNearestInt(), justification, 1, minimumScale);
}

/** The colours of the inputs that reach a row, mixed evenly. */
struct DotGroup
{
    juce::Colour colour;
    int count = 0;

    void add (juce::Colour c)
    {
        ++count;
        // A running average: the second colour is mixed in at 1/2 and the third at 1/3, so each of
        // three ends up with a third whatever the order, apart from rounding.
        colour = count == 1 ? c : colour.interpolatedWith (c, 1.0f / (float) count);
    }
};

struct Dot
{
    juce::Point<float> centre;
    juce::Colour colour;
    bool lit = false;
};
} // namespace

void paintVisualizerDotMatrix (juce::Graphics& g, Rect bounds, const VisualizerState& state, int mask,
                               float gain, int palette, float glow)
{
    // The 18 units taken off the bottom hold the frequency labels. Bounds of 402 x 300 leave 370 x
    // 262, so columns are 10 wide.
    const Rect area (bounds.getX() + 16.0f, bounds.getY() + 10.0f, std::max (bounds.getWidth() - 32.0f, 0.0f),
                     std::max (std::max (bounds.getHeight() - 20.0f, 0.0f) - 18.0f, 0.0f));
    // Returning here also skips the background, so bounds without room for dots stay unpainted.
    if (area.isEmpty())
        return;
    g.setGradientFill (juce::ColourGradient (visualizerColours::matrixTop, bounds.getTopLeft(),
                                             visualizerColours::matrixBottom, bounds.getBottomRight(),
                                             false));
    g.fillRect (bounds);

    const float cellW = area.getWidth() / (float) columns, cellH = area.getHeight() / (float) rows;
    const float t = litShare * std::min (cellW, cellH);
    // The dots are collected and drawn in a second pass, after every glow; drawn at once, the glow
    // of a later dot would lie over its finished neighbours.
    std::vector<Dot> dots;
    dots.reserve (columns * rows);
    const auto& glowImage = getVisualizerGlowImage();
    for (int c = 0; c < columns; ++c)
    {
        std::array<int, inputs> heights {};
        for (int i = 0; i < inputs; ++i)
        {
            if (((mask >> i) & 1) == 0)
                continue;
            const auto& levels = state.analysers[(size_t) i].displayLevels;
            float level = 0.0f;
            // One column's end is the next one's start by the same integer division, so no band is
            // skipped or counted twice. The loudest band stands for the column.
            for (int b = spectrumBandCount * c / columns; b < spectrumBandCount * (c + 1) / columns; ++b)
                level = std::max (level, levels[(size_t) b]);
            // With 21 rows over 84 dB a row is worth 4 dB: a level of 0.1 after gain is -20 dB, 64
            // / 84 x 21 = 16 rows. Levels close to the floor round to 0 and light nothing.
            heights[(size_t) i] = juce::roundToInt (visualizerLevelHeight (gain * level) * (float) rows);
        }
        for (int r = 1; r <= rows; ++r)
        {
            // An input's highest row goes to `top`, the rows beneath it to `body`, and `top` wins.
            // With heights 16 and 10, row 10 takes the colour of the second input alone, while
            // rows 1 to 9 mix both.
            DotGroup top, body;
            for (int i = 0; i < inputs; ++i)
                if (heights[(size_t) i] == r)
                    top.add (getVisualizerInputColour (i, palette));
                else if (heights[(size_t) i] > r)
                    body.add (getVisualizerInputColour (i, palette));
            Dot dot { { area.getX() + ((float) c + 0.5f) * cellW,
                        area.getBottom() - ((float) r - 0.5f) * cellH },
                      visualizerColours::unlitDot,
                      top.count + body.count > 0 };
            if (dot.lit)
            {
                if (glow > 0.0f)
                {
                    const bool onTop = top.count > 0;
                    g.setColour (
                        (onTop ? top.colour : body.colour).withAlpha ((onTop ? topGlow : bodyGlow) * glow));
                    // The last argument makes the image a mask filled with the current colour, so
                    // one glow image serves every input and palette.
                    g.drawImage (glowImage,
                                 Rect ((glow + 1.0f) * t, (glow + 1.0f) * t).withCentre (dot.centre),
                                 juce::RectanglePlacement::stretchToFit, true);
                }
                // Top dots are tinted towards the text colour to stand out. Body dots grow
                // stronger with height, from 0.38 of their colour in row 1 to 0.6 in row 21.
                dot.colour = top.count > 0
                                 ? top.colour.interpolatedWith (visualizerColours::matrixText, 0.28f)
                                 : visualizerColours::unlitDot.interpolatedWith (
                                     body.colour, 0.37f + 0.23f * (float) r / (float) rows);
            }
            dots.push_back (dot);
        }
    }
    for (const auto& dot : dots)
    {
        g.setColour (dot.colour);
        const float d = dot.lit ? t : unlitShare * t;
        g.fillEllipse (Rect (d, d).withCentre (dot.centre));
    }

    const float frequencies[] = { 100.0f, 1000.0f, 10000.0f };
    const char* const names[] = { "100", "1k", "10k" };
    // The labels sit on a logarithmic axis of three decades from 20 Hz: 1k is log10 (50) / 3 =
    // 0.57 of the width. The 24 subtracted is half the box, which centres it there.
    for (int j = 0; j < 3; ++j)
        drawLabel (g, names[j],
                   Rect (std::log10 (frequencies[j] / 20.0f) / 3.0f * area.getWidth() + area.getX() - 24.0f,
                         area.getBottom() + 4.0f, 48.0f, 18.0f),
                   matrixLabelFont, visualizerColours::matrixText.withAlpha ((juce::uint8) 166),
                   juce::Justification::centred);
}

void paintVisualizerSpectrogram (juce::Graphics& g, const VisualizerPlot& plot, const VisualizerState& state)
{
    if (! state.spectrogram.isValid())
        return;
    constexpr int w = VisualizerState::spectrogramWidth, h = VisualizerState::spectrogramHeight;
    const auto& a = plot.area;
    const int c = state.spectrogramColumn, pw = juce::roundToInt (a.getWidth());
    const int x = juce::roundToInt (a.getX()), y = juce::roundToInt (a.getY()),
              ph = juce::roundToInt (a.getHeight());
    // `spectrogramColumn` is the next column to be written and so the oldest. Columns from there
    // to the end go left, the rest right: at column 48 of 192 on a width of 384 the split is at
    // 288. The right part takes what is left of the width, so rounding opens no gap.
    const int split = juce::roundToInt ((float) (w - c) * (float) pw / (float) w);
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // Images are drawn with the current colour's opacity, so a translucent colour set earlier
    // would fade the spectrogram.
    g.setColour (juce::Colours::white);
    g.drawImage (state.spectrogram, x, y, split, ph, c, 0, w - c, h);
    // At column 0 the first image already covers everything and the second would have no width.
    if (c > 0)
        g.drawImage (state.spectrogram, x + split, y, pw - split, ph, 0, 0, c, h);
}

void paintVisualizerSpectrumLabels (juce::Graphics& g, int mode, Rect bounds, const VisualizerPlot& plot)
{
    const auto& a = plot.area;
    const auto colour = visualizerColours::label;
    if (mode == visualizerMode::spectrum)
    {
        for (int j = 0; j < 4; ++j)
            drawLabel (
                g, frequencyLabels[j],
                Rect (a.getX() + (float) j * a.getWidth() / 3.0f - 16.0f, a.getBottom() + 3.0f, 36.0f, 12.0f),
                labelFont, colour, juce::Justification::centred);
        // Four steps of 28 dB run from 0 at the top to -84 at the bottom, the floor of
        // visualizerLevelHeight.
        for (int j = 0; j < 4; ++j)
            drawLabel (
                g, juce::String (-28 * j),
                Rect (bounds.getX() + 2.0f, a.getY() + (float) j * a.getHeight() / 3.0f - 5.0f, 26.0f, 12.0f),
                labelFont, colour, juce::Justification::centred);
    }
    else if (mode == visualizerMode::spectrogram)
        for (int j = 0; j < 4; ++j)
            drawLabel (g, frequencyLabels[j],
                       Rect (bounds.getX() + 1.0f, a.getBottom() - (float) j * a.getHeight() / 3.0f - 6.0f,
                             27.0f, 12.0f),
                       labelFont, colour, juce::Justification::centredRight);
}
} // namespace nodewharf
