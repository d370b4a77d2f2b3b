#pragma once

// Edition code only: the edition libraries define NODEWHARF_EFFECT_EDITION, the core does not, so a core
// file that includes this header fails to build instead of silently picking one edition.
#ifndef NODEWHARF_EFFECT_EDITION
 #error "Edition.h is for edition code: add this file with nodewharf_edition_sources"
#endif

namespace nodewharf
{
/** True in the effect edition (NodewharfFX), false in the instrument edition (Nodewharf). */
constexpr bool isEffectEdition = NODEWHARF_EFFECT_EDITION != 0;

/** The product name of this edition, as hosts and windows show it. */
constexpr const char* editionProductName = isEffectEdition ? "NodewharfFX" : "Nodewharf";
} // namespace nodewharf
