#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>

/** The editor's size rules: its outer size from the stored window scale or hosted size, its resize limits,
    and the uniform scale and size in window units at which it shows the window. Pure functions; any
    thread. */
namespace nodewharf::ui
{
/** The window's own size in window units, which the standalone program shows at scale 1. */
constexpr int standaloneBaseWidth = 1320, standaloneBaseHeight = 750;
/** The size in window units a plug-in's window is fitted to (times the text factor). */
constexpr int pluginBaseWidth = 1024, pluginBaseHeight = 400;
/** The smallest plug-in editor, and the largest a host may give it or store. */
constexpr int pluginMinimumWidth = 858, pluginMinimumHeight = 487;
constexpr int pluginMaximumSide = 32768;

/** Nearest integer, halves to even. */
int roundHalfEven (double value);

/** 1.00, 1.10 or 1.25 for text size 0, 1 or 2 (others are clamped). */
double textFactor (int textSizeIndex);

struct ResizeLimits
{
    int minimumWidth, minimumHeight, maximumWidth, maximumHeight;
};

/** The standalone window may take any size; a plug-in stays between 858 x 487 and 32768 x 32768. */
ResizeLimits editorResizeLimits (bool standalone);

/** A stored hosted size is used when both sides are positive and neither is above 32768. */
bool isUsableHostedSize (std::pair<int, int> hostedSize);

/** The editor's size: the base size times the window scale, or in a plug-in with a usable stored size that
    size, at least 858 x 487. */
juce::Point<int> editorOuterSize (bool standalone, double windowScale, std::pair<int, int> hostedSize);

/** How the editor shows the window: the uniform scale and the window's size in window units. */
struct WindowPlacement
{
    double scale;
    juce::Point<int> windowSize;
};

/** The scale is the window scale, shrunk to fit the base size into the editor, times the text factor; the
    window then fills the editor. */
WindowPlacement placeWindow (bool standalone, double windowScale, int textSizeIndex,
                             juce::Point<int> editorSize);

/** The window scale a grip drag of the standalone editor to `editorSize` asks for (the processor clamps it
    to 0.65..1.5). */
double gripDragWindowScale (juce::Point<int> editorSize);
} // namespace nodewharf::ui
