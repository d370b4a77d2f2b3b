/*
 * Computes where special areas of module faces lie and which of them a point hits. Most rectangles
 * derive from the module's panel size, display or control bounds, and a few are fixed. Functions
 * taking a Kind work from the kind's own layout, while those taking a module use its current size
 * and state. Hit tests rebuild the rectangles on each call, so nothing has to be refreshed after a
 * resize.
 */
#include "faces/model/FaceAreas.h"

#include "catalogue/ModuleSizes.h"
#include "document/ModuleGeometry.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/PanelGeometry.h"
#include "hosting/HostedPlugin.h"

#include <algorithm>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using namespace kind;

namespace
{
constexpr float padCell = 110.0f, padPitch = 118.0f, padTop = 56.0f;

// Drum tap pads: at most 104 wide at the right end of the display; Tinware's two are 51 high, 59 apart.
constexpr float drumPadWidth = 104.0f, tinwarePadHeight = 51.0f, tinwarePadPitch = 59.0f;

// Host tabs: across the width less 16 at each side, 24 high, 134 above the bottom edge.
constexpr float hostTabMargin = 16.0f, hostTabRise = 134.0f, hostTabHeight = 24.0f;
constexpr int hostTabCount = 3;

constexpr float mixerButtonWidth = 56.0f, mixerButtonHeight = 24.0f, mixerButtonMargin = 16.0f;
constexpr float textPageMargin = 12.0f;
constexpr float padsHeaderButtonInset = 120.0f;
// Button 1 has no name here and falls under the last rule of isHostButtonEnabled, which asks for a
// ready plug-in.
enum HostButton
{
    loadButton = 0,
    pluginButton = 2
};

bool isDrumKind (Kind k)
{
    return isKindOneOf (k, { kick, snare, tinware, clapper });
}

bool hasReadyPlugin (const ModuleRecord& module)
{
    return module.hostedPlugin != nullptr && module.hostedPlugin->isInstancePublished();
}
} // namespace

Rect getPadGridCellBounds (Kind k, int pad)
{
    const int columns = k == pads4 ? 2 : 4;
    const auto w = (float) getModulePanelSize (k).width;
    // Centres the grid: four columns span 3 x 118 + 110 = 464, so a panel 500 wide leaves 18 at
    // the left. Pads run row by row; pad 5 of a four-column grid is in column 1, row 1, at y 174.
    const auto left = (w - ((float) (columns - 1) * padPitch + padCell)) / 2.0f;
    return { left + (float) (pad % columns) * padPitch, (float) (pad / columns) * padPitch + padTop, padCell,
             padCell };
}

Rect getPadsHeaderButtonBounds (Kind k)
{
    if (! isKindOneOf (k, { pads, pads4, pads8 }))
        return {};
    return { (float) getModulePanelSize (k).width - padsHeaderButtonInset, 7.0f, 24.0f, 23.0f };
}

Rect getMixerMeterBounds (const ModuleRecord& module, bool stereo)
{
    if (module.minimized || ! isKindOneOf (module.kind, { mixer, quadMixer, stereoMixer, stereoQuadMixer }))
        return {};
    const auto row = getMixerChannelColumnBounds (module.kind, 0, false);
    const float right = getModuleSize (module).width - mixerButtonMargin;
    const Rect button (right - mixerButtonWidth, row.getCentreY() - mixerButtonHeight / 2.0f,
                       mixerButtonWidth, mixerButtonHeight);
    // Shifting by the full button width makes the two buttons touch without overlapping.
    return stereo ? button : button.translated (-mixerButtonWidth, 0.0f);
}

Rect getTextModulePageBounds (const ModuleRecord& module)
{
    const auto size = getModuleSize (module);
    const float top = titleBandHeight + textPageMargin;
    return { textPageMargin, top, std::max (size.width - 2.0f * textPageMargin, 0.0f),
             std::max (size.height - top - textPageMargin, 0.0f) };
}

Rect getPadNoteLabelBounds (Kind k, int pad)
{
    const auto cell = getPadGridCellBounds (k, pad);
    return { cell.getX() + 22.0f, cell.getY() + 77.0f, std::max (cell.getWidth() - 44.0f, 0.0f), 25.0f };
}

Rect getButtonRowCellBounds (int button, int buttonCount)
{
    const auto b = (float) buttonCount;
    // The minimum width matters for a single button: the panel is 176 rather than 132, and the
    // cell starts at 38 + 2 = 40. Two buttons give a panel of 232 and a first cell at 18.
    const auto panel = std::max (176.0f, 100.0f * b + 32.0f);
    return { (panel - 100.0f * b) / 2.0f + 100.0f * (float) button + 2.0f, 156.0f, 96.0f, 32.0f };
}

Rect getSnapshotRowBounds (int row)
{
    return { 16.0f, 51.0f + 34.0f * (float) row, 284.0f, 34.0f };
}

Rect getOpenSnapshotsButtonBounds()
{
    return { 72.0f, 53.0f, 172.0f, 30.0f };
}

Rect getRandomNotesDisplayBounds()
{
    return { 12.0f, 92.0f, 488.0f, 178.0f };
}

Rect getMpeCurveBounds()
{
    const auto d = getDisplayBounds (mpeControls);
    // Takes at most 170 of the display, then 10 off each side, leaving a curve up to 150 wide.
    const auto e = std::min (d.getWidth(), 170.0f);
    return { d.getRight() - e + 10.0f, d.getY() + 9.0f, std::max (e - 20.0f, 0.0f),
             std::max (d.getHeight() - 18.0f, 0.0f) };
}

Rect mpeBarBounds (int control)
{
    // The horizontal place comes from the control and the vertical one from the display, so the
    // bar follows both layouts.
    const auto column = getControlBounds (mpeControls, control).getCentreX();
    const auto display = getDisplayBounds (mpeControls);
    return { column - 40.0f, display.getCentreY() - 17.0f, 80.0f, 33.0f };
}

Rect getDrumPadBounds (Kind k, int pad)
{
    if (! isDrumKind (k))
        return {};
    const auto d = getDisplayBounds (k);
    const auto f = std::min (d.getWidth(), drumPadWidth);
    // Tinware's pads cover 0 to 51 and 59 to 110 below the display's top; the 8 between them
    // belong to neither. The other drums ignore the pad index.
    if (k == tinware)
        return { d.getRight() - f, d.getY() + tinwarePadPitch * (float) pad, f, tinwarePadHeight };
    return { d.getRight() - f, d.getY(), f, d.getHeight() };
}

int hitTestDrumPad (Kind k, juce::Point<float> point)
{
    if (! isDrumKind (k))
        return -1;
    for (int pad = 0; pad < (k == tinware ? 2 : 1); ++pad)
        if (containsHalfOpen (getDrumPadBounds (k, pad), point))
            return pad;
    return -1;
}

Rect getXyPadBounds()
{
    const auto d = getDisplayBounds (xyMixer);
    return { d.getX() + (d.getWidth() - 264.0f) / 2.0f, d.getY() + 24.0f, 264.0f, d.getHeight() - 48.0f };
}

int hitTestHostTab (const ModuleRecord& module, juce::Point<float> point)
{
    const auto size = getModuleSize (module);
    // Neighbouring tabs share an edge, which the half-open test gives to the right one. At a width
    // of 332 tabs are 100 wide, and x = 116 hits tab 1.
    const auto tabWidth = (size.width - 2.0f * hostTabMargin) / (float) hostTabCount;
    for (int tab = 0; tab < hostTabCount; ++tab)
        if (containsHalfOpen ({ hostTabMargin + tabWidth * (float) tab, size.height - hostTabRise, tabWidth,
                                hostTabHeight },
                              point))
            return tab;
    return -1;
}

bool isHostButtonEnabled (const ModuleRecord& module, int button)
{
    // Must come first, since the load button would otherwise be enabled on a bypassed module.
    if (module.bypassed)
        return false;
    if (button == loadButton)
        return true;
    if (button == pluginButton)
        return module.hostedPlugin != nullptr;
    return hasReadyPlugin (module);
}
} // namespace nodewharf
