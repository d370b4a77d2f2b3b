#pragma once

#include "../document/PatchTestHelpers.h"

namespace nodewharf::test
{
/** `columns` × n filters on a 400 × 360 grid, ids 1 upward, each fed from the one before by two cables
    (outputs 0 and 1 into inputs 0 and 1, wrapping round), so `count` modules carry 2 × `count` cables. */
inline Patch makeFilterGridPatch (int count, int columns = 16)
{
    Patch patch;
    for (int i = 0; i < count; ++i)
    {
        auto& module = addModule (patch, kind::filter, i + 1);
        module.x = static_cast<float> ((i % columns) * 400);
        module.y = static_cast<float> ((i / columns) * 360);
    }
    for (int i = 0; i < count; ++i)
        for (int port = 0; port < 2; ++port)
            connect (patch, (i + count - 1) % count + 1, port, i + 1, port);
    return patch;
}
} // namespace nodewharf::test
