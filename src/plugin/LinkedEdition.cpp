/*
 * Turns the edition constant into a function that code compiled once can call.
 */
#include "plugin/LinkedEdition.h"

#include "plugin/Edition.h"

namespace nodewharf
{
bool isEffectEditionLinked() noexcept
{
    return isEffectEdition;
}
} // namespace nodewharf
