#pragma once

#include "document/PerformanceRecords.h"

#include <optional>

namespace nodewharf
{
/** The performance element kinds by name. Stored in patches (by their names); never change. */
namespace elementKind
{
constexpr PerformanceElementKind panel = 0;
constexpr PerformanceElementKind vuMeter = 1;
constexpr PerformanceElementKind woodenSide = 2;
constexpr PerformanceElementKind label = 3;
constexpr PerformanceElementKind vintagePanel = 4;
constexpr PerformanceElementKind brushedPanel = 5;
constexpr PerformanceElementKind modernPanel = 6;
constexpr PerformanceElementKind bakelitePanel = 7;
constexpr PerformanceElementKind oakSide = 8;
constexpr PerformanceElementKind mapleSide = 9;
constexpr PerformanceElementKind rosewoodSide = 10;
constexpr PerformanceElementKind ebonySide = 11;
constexpr PerformanceElementKind aluminiumSide = 12;
constexpr PerformanceElementKind blackMetalSide = 13;
constexpr PerformanceElementKind rubberSide = 14;
constexpr PerformanceElementKind monoVuMeter = 15;
constexpr PerformanceElementKind monoPpmMeter = 16;
constexpr PerformanceElementKind stereoPpmMeter = 17;
constexpr PerformanceElementKind monoDigitalMeter = 18;
constexpr PerformanceElementKind stereoDigitalMeter = 19;
constexpr PerformanceElementKind monoBarMeter = 20;
constexpr PerformanceElementKind stereoBarMeter = 21;
constexpr PerformanceElementKind backgroundLabel = 22;
constexpr PerformanceElementKind verticalLabel = 23;
constexpr PerformanceElementKind verticalBackgroundLabel = 24;
constexpr PerformanceElementKind plainGraphitePanel = 25;
constexpr PerformanceElementKind plainIvoryPanel = 26;
constexpr PerformanceElementKind plainMetalPanel = 27;
constexpr PerformanceElementKind plainBlackPanel = 28;
constexpr PerformanceElementKind roundLed = 29;
constexpr PerformanceElementKind rectangularLed = 30;
constexpr PerformanceElementKind ledBar = 31;
constexpr PerformanceElementKind pilotLamp = 32;
constexpr PerformanceElementKind monoStudioVuMeter = 33;
constexpr PerformanceElementKind stereoStudioVuMeter = 34;
constexpr PerformanceElementKind monoRoundVuMeter = 35;
constexpr PerformanceElementKind stereoRoundVuMeter = 36;
constexpr PerformanceElementKind monoLcdMeter = 37;
constexpr PerformanceElementKind stereoLcdMeter = 38;
constexpr PerformanceElementKind monoDotMeter = 39;
constexpr PerformanceElementKind stereoDotMeter = 40;
constexpr PerformanceElementKind monoBenchMeter = 41;
constexpr PerformanceElementKind stereoBenchMeter = 42;
constexpr PerformanceElementKind monoBenchDigitalMeter = 43;
constexpr PerformanceElementKind stereoBenchDigitalMeter = 44;

/** The number of kinds; every value from 0 below it is a kind. */
constexpr int count = 45;
} // namespace elementKind

/** A performance element size in performance-view units. */
struct PerformanceElementSize
{
    float width = 0.0f, height = 0.0f;

    bool operator== (const PerformanceElementSize& o) const { return width == o.width && height == o.height; }
};

/** Largest width and height of any performance element. */
constexpr float maxPerformanceElementSize = 2048.0f;

/** Any thread. The kind's name in the patch file ("panel" .. "stereo-bench-digital-meter"), empty for a
    value that is no kind. */
juce::String performanceElementKindName (PerformanceElementKind kind);

/** Any thread. The kind whose name is exactly `name` (letter case included), or none. */
std::optional<PerformanceElementKind> parsePerformanceElementKind (const juce::String& name);

/** Any thread. The smallest size of a kind; a value that is no kind gives the panels' 64 x 64. */
PerformanceElementSize getPerformanceElementMinimumSize (PerformanceElementKind kind);

/** Any thread. The size a new element of the kind gets; a value that is no kind gives 320 x 224. */
PerformanceElementSize getPerformanceElementDefaultSize (PerformanceElementKind kind);

/** Any thread. A kind 0..44. */
bool isPerformanceElementKind (PerformanceElementKind kind);

/** Any thread. Meters and lamps: the kinds that show a module output. */
bool showsModuleOutput (PerformanceElementKind kind);

/** Any thread. The label kinds, which show their text. */
bool isLabelElementKind (PerformanceElementKind kind);
} // namespace nodewharf
