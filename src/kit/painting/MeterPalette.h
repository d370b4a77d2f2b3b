/*
 * Holds the fixed colours of the meter pictures, grouped by the code they serve. Each value is
 * written as ARGB with alpha ff, so every colour is opaque and whatever is painted later hides
 * what lies beneath it. `MeterPrimitives.cpp` opens this whole namespace inside its unnamed one,
 * so short names such as `red` land in its scope, and a new name here must not collide with one
 * used there.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the level meters: the needle, bar and bench meter pictures. */
namespace nodewharf::ui::meterPalette
{
// MeterPrimitives
inline const juce::Colour bezel { 0xff303a32 };
// `renderFace` blends these two diagonally, from the dial's top-left corner to its bottom-right.
// Like the bezel and the two inks below, they end up in the cached face image, not in the per-call
// drawing.
inline const juce::Colour dialTop { 0xfff6f1da };
inline const juce::Colour dialBottom { 0xffdcdcc8 };
inline const juce::Colour scaleInk { 0xff454a3b };
inline const juce::Colour captionInk { 0xff414737 };
inline const juce::Colour pivotCap { 0xff434b3b };
// A dark red (70, 39, 32) rather than black, so that the unlit bars of a digit stay faintly
// visible.
inline const juce::Colour unlitSegment { 0xff462720 };
// MeterPainters
inline const juce::Colour red { 0xffee7565 };
inline const juce::Colour amber { 0xffe6c46b };
inline const juce::Colour green { 0xff7ed6ac };
inline const juce::Colour chassisTop { 0xff343c43 };
inline const juce::Colour chassisBottom { 0xff11171d };
inline const juce::Colour chassisOutline { 0xff56616a };
inline const juce::Colour needleWell { 0xff090c0e };
inline const juce::Colour scaleRed { 0xffbd5446 };
inline const juce::Colour screenFill { 0xff0b1218 };
inline const juce::Colour titleInk { 0xff8a9da7 };
inline const juce::Colour letterInk { 0xffa7b9c2 };
inline const juce::Colour legendInk { 0xff647580 };
inline const juce::Colour barTrough { 0xff17272d };
// MeterPainters' needle styles
inline const juce::Colour vuFaceTop { 0xfff3e9ca };
inline const juce::Colour vuFaceBottom { 0xffcfc09a };
inline const juce::Colour vuScale { 0xff423b31 };
inline const juce::Colour vuNeedle { 0xffa83e32 };
inline const juce::Colour warmPivot { 0xff504236 };
// Here the scale is lighter than the face, the reverse of the VU set above. Face and scale have to
// change together to stay readable.
inline const juce::Colour ppmFaceTop { 0xff202a31 };
inline const juce::Colour ppmFaceBottom { 0xff10171e };
inline const juce::Colour ppmScale { 0xffc3d3dc };
inline const juce::Colour ppmNeedle { 0xff92d4d9 };
inline const juce::Colour ppmPivot { 0xff71848f };
// Also a light scale on a dark face; this set has no pivot colour of its own.
inline const juce::Colour studioFaceTop { 0xff292d29 };
inline const juce::Colour studioFaceBottom { 0xff0d1213 };
inline const juce::Colour studioScale { 0xffe4cfa0 };
inline const juce::Colour studioNeedle { 0xfff1c775 };
// BenchMeters
inline const juce::Colour bezelLight { 0xffc0c5c5 };
inline const juce::Colour bezelDark { 0xff41484b };
inline const juce::Colour dialRing { 0xff101619 };
inline const juce::Colour dialLight { 0xfff2ecdc };
inline const juce::Colour dialDark { 0xffc7bfa8 };
inline const juce::Colour roundScale { 0xff57554b };
inline const juce::Colour roundRed { 0xffb55042 };
inline const juce::Colour roundInk { 0xff494b44 };
inline const juce::Colour roundRedTick { 0xffa84e3f };
inline const juce::Colour roundNeedle { 0xffb95d43 };
inline const juce::Colour roundCap { 0xff3d4547 };
inline const juce::Colour caseFill { 0xff11171b };
inline const juce::Colour caseOutline { 0xff59636a };
inline const juce::Colour lcdTop { 0xffaab99a };
inline const juce::Colour lcdBottom { 0xff97a589 };
inline const juce::Colour dotTop { 0xff0e1318 };
inline const juce::Colour dotBottom { 0xff0c1015 };
// The two readout inks are opposites: this one is dark for the pale LCD gradient, `dotInk` is
// light for the near-black one.
inline const juce::Colour lcdInk { 0xff293e32 };
inline const juce::Colour dotInk { 0xfff2c374 };
inline const juce::Colour dotRed { 0xffed7865 };
inline const juce::Colour benchNeedle { 0xff8c4934 };
inline const juce::Colour benchFrame { 0xff5a6055 };
inline const juce::Colour benchWell { 0xff171b18 };
inline const juce::Colour benchTop { 0xff2c211d };
inline const juce::Colour benchBottom { 0xff151414 };
inline const juce::Colour benchInk { 0xffc5c2a9 };
inline const juce::Colour benchSegment { 0xffef573b };
} // namespace nodewharf::ui::meterPalette
