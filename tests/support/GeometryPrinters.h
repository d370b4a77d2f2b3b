#pragma once

#include <juce_graphics/juce_graphics.h>

#include <ostream>

namespace juce
{
// Readable failures for the geometry the layout edits answer.
template <typename T>
void PrintTo (const Rectangle<T>& r, std::ostream* os)
{
    *os << "(" << r.getX() << ", " << r.getY() << ", " << r.getWidth() << ", " << r.getHeight() << ")";
}

template <typename T>
void PrintTo (const Point<T>& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
} // namespace juce
