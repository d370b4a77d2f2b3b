#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

namespace nodewharf::ui
{
/** Drawing in one pictogram's colour C, with every stroke curved at its joints and rounded at its ends.
    Message thread. */
struct IconPen
{
    juce::Graphics& g;
    juce::Colour c;

    /** C at alpha `a` (a fraction). */
    juce::Colour at (float a) const { return c.withAlpha (a); }
    /** C at alpha `a` (a byte). */
    juce::Colour atByte (int a) const { return c.withAlpha ((juce::uint8) a); }

    void stroke (const juce::Path& path, float thickness, juce::Colour colour) const
    {
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
    void stroke (const juce::Path& path, float thickness) const { stroke (path, thickness, c); }
    void fill (const juce::Path& path, juce::Colour colour) const
    {
        g.setColour (colour);
        g.fillPath (path);
    }
    void line (float x1, float y1, float x2, float y2, float thickness, juce::Colour colour) const
    {
        juce::Path path;
        path.startNewSubPath (x1, y1);
        path.lineTo (x2, y2);
        stroke (path, thickness, colour);
    }
    void line (float x1, float y1, float x2, float y2, float thickness) const
    {
        line (x1, y1, x2, y2, thickness, c);
    }
    void rect (float x, float y, float w, float h, juce::Colour colour) const
    {
        g.setColour (colour);
        g.fillRect (juce::Rectangle<float> (x, y, w, h));
    }
    void rounded (float x, float y, float w, float h, float corner, juce::Colour colour) const
    {
        g.setColour (colour);
        g.fillRoundedRectangle (x, y, w, h, corner);
    }
    void outline (float x, float y, float w, float h, float corner, float thickness,
                  juce::Colour colour) const
    {
        g.setColour (colour);
        g.drawRoundedRectangle (x, y, w, h, corner, thickness);
    }
    void dot (float x, float y, float w, float h, juce::Colour colour) const
    {
        g.setColour (colour);
        g.fillEllipse (x, y, w, h);
    }
    void ring (float x, float y, float w, float h, float thickness, juce::Colour colour) const
    {
        g.setColour (colour);
        g.drawEllipse (x, y, w, h, thickness);
    }
};

/** A polyline through the points, closed when asked. */
inline juce::Path polyline (std::initializer_list<juce::Point<float>> points, bool closed = false)
{
    juce::Path path;
    bool first = true;
    for (const auto point : points)
    {
        if (first)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
        first = false;
    }
    if (closed)
        path.closeSubPath();
    return path;
}

/** The pictograms' wave: one cycle of a shape across the area at the default scale. */
juce::Path iconWave (juce::Rectangle<float> area, int shape = 0, int cycles = 1, float phase = 0.0f);
} // namespace nodewharf::ui
