#pragma once

#include "catalogue/Kind.h"

namespace nodewharf
{
/** A panel size in canvas units. */
struct PanelSize
{
    int width = 0, height = 0;

    bool operator== (const PanelSize& o) const { return width == o.width && height == o.height; }
};

/** A panel size after the kind's drawing scale. */
struct ScaledPanelSize
{
    float width = 0.0f, height = 0.0f;
};

/** Default body size of a module's panel; any code outside 0..105 takes the default 272 x 304. Any thread. */
PanelSize getModuleBodySize (Kind kind);

/** Body size with the kind's header allowance added to the height. Any thread. */
PanelSize getModulePanelSize (Kind kind);

/** Body height plus 26, whatever the kind's own allowance. Any thread. */
int getDefaultPanelHeight (Kind kind);

/** The panel size times `moduleScaleForKind`: the module's rectangle on the canvas. Any thread. */
ScaledPanelSize scaledModuleSize (Kind kind);
} // namespace nodewharf
