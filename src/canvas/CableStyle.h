#pragma once

#include <cstdint>

namespace nodewharf
{
/** How cables look on the canvas and how the cable picker behaves; a global setting shared by every window.
    A plain value, copied whole. */
struct CableStyle
{
    /** Factor on the widths of the cable strokes. */
    float thickness = 1.0f;
    /** Factor on the cable opacity. */
    float opacity = 1.0f;
    /** Factor on the cable sag; 0 draws straight cables. */
    float slack = 1.0f;
    /** On a socket with several cables: 0 no picker, 1 radial, 2 strip. */
    int32_t pickerMode = 1;

    bool operator== (const CableStyle& o) const
    {
        return thickness == o.thickness && opacity == o.opacity && slack == o.slack
               && pickerMode == o.pickerMode;
    }
    bool operator!= (const CableStyle& o) const { return ! operator== (o); }
};
} // namespace nodewharf
