#pragma once

#include "document/Patch.h"

namespace nodewharf
{
// The patches the block-based engine's anchor patches are compared with (bench/anchors): written to files by
// nodewharf_anchor_patches and rendered by the benchmarks.

/** Chains the 16-chain patch has, as the anchor's scale-16.pd. */
constexpr int anchorChainCount = 16;

/** The note both anchor patches are played with, as the anchors' pitches: middle C for the default patch,
    A2 (110 Hz, the first chain's pitch) for the chains. */
constexpr int defaultPatchNote = 60;
constexpr int chainsNote = 45;

/** `chains` chains side by side, each an oscillator (saw, tuned 7 % above the chain before), a band-pass
    filter swept by an LFO of its own rate, an ADSR into a VCA and a tape echo, all played by one MIDI In
    and summed into one output at -26 dB. */
Patch makeParallelChainsPatch (int chains);
} // namespace nodewharf
