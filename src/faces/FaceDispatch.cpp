#include "faces/FaceDispatch.h"

#include "faces/EnvelopeFaces.h"
#include "faces/WaveFaces.h"

namespace nodewharf
{
bool paintFaceBody (juce::Graphics& g, const FaceContext& face)
{
    switch (face.module.kind)
    {
        case kind::oscillator:
            paintOscillatorFace (g, face);
            return true;
        case kind::adsr:
            paintAdsrFace (g, face);
            return true;
        case kind::lfo:
            paintLfoFace (g, face);
            return true;
        case kind::noise:
            paintNoiseModuleFace (g, face);
            return true;
        case kind::ahd:
            paintDahdFace (g, face);
            return true;
        case kind::allPassFilter:
            paintAllPassFace (g, face);
            return true;
        default:
            return false;
    }
}
} // namespace nodewharf
