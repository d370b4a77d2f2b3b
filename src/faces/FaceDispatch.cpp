/*
 * Looks up the painter for the module's kind and calls it, reporting false when there is none.
 */
#include "faces/FaceDispatch.h"

#include "faces/KindFace.h"

namespace nodewharf
{
bool paintFaceBody (juce::Graphics& g, const FaceContext& face)
{
    const auto paint = faceOf (face.module.kind).paintBody;
    if (paint == nullptr)
        return false;
    paint (g, face);
    return true;
}
} // namespace nodewharf
