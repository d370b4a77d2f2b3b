#pragma once

namespace nodewharf
{
/** Any thread. True when the binary links the effect edition's library, false with the instrument's. For
    code compiled once for both editions, which asks while it builds a document, reads a patch or compiles a
    program, never per sample. Edition code reads the constant `isEffectEdition` of plugin/Edition.h. */
bool isEffectEditionLinked() noexcept;
} // namespace nodewharf
