#pragma once

#include "document/Patch.h"

namespace nodewharf
{
/** A module's size in canvas world units. */
struct ModuleSize
{
    float width = 0.0f, height = 0.0f;

    bool operator== (const ModuleSize& o) const { return width == o.width && height == o.height; }
};

/** The range a resizable module's size is kept in by the readers and the resize edits. */
struct ModuleSizeLimits
{
    float minWidth, maxWidth, minHeight, maxHeight;

    /** Both values finite and within the limits. */
    bool contains (float width, float height) const;
};

constexpr ModuleSizeLimits hostSizeLimits { 704.0f, 1600.0f, 250.0f, 1200.0f };
constexpr ModuleSizeLimits textSizeLimits { 192.0f, 1600.0f, 112.0f, 1200.0f };
constexpr ModuleSizeLimits cvShaperSizeLimits { 320.0f, 1024.0f, 400.0f, 1024.0f };

/** Any thread. The size from the kind and the record's stored sizes, counts and options. */
ModuleSize getModuleStoredSize (const ModuleRecord& module);

/** Any thread. The stored size, except that a Host module whose plug-in has an open editor takes its size
    from the editor; reads the plug-in's atomically published editor size. */
ModuleSize getModuleSize (const ModuleRecord& module);

/** Any thread. `getModuleSize` times the kind's drawing scale: the module's rectangle on the canvas, with its
    top-left corner at the module's position. */
ModuleSize getModuleScaledSize (const ModuleRecord& module);

/** Any thread. The module's rectangle on the canvas: its position and `getModuleScaledSize`. */
juce::Rectangle<float> getModuleRectangle (const ModuleRecord& module);
} // namespace nodewharf
