#include "document/TuningCheck.h"

namespace nodewharf
{
juce::String tuningValidationError (const TuningSettings&)
{
    // The tuning texts are judged by the tuning table builder of the assets code; until that is part of the
    // build every tuning is accepted, and the engine plays equal temperament.
    return {};
}
} // namespace nodewharf
