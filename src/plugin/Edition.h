#pragma once

// Edition code only: the edition libraries and edition test binaries define NODEWHARF_EFFECT_EDITION, the
// core and the core tests do not, so a core file that includes this header fails to build instead of
// silently picking one edition. Core code asks `isEffectEditionLinked` (plugin/LinkedEdition.h).
#ifndef NODEWHARF_EFFECT_EDITION
#error "Edition.h is for edition code: list the file in nodewharf_edition_sources or nodewharf_edition_tests"
#endif

namespace nodewharf
{
/** True in the effect edition (NodewharfFX), false in the instrument edition (Nodewharf). */
constexpr bool isEffectEdition = NODEWHARF_EFFECT_EDITION != 0;

/** The product name of this edition, as hosts and windows show it. */
constexpr const char* editionProductName = isEffectEdition ? "NodewharfFX" : "Nodewharf";
} // namespace nodewharf
