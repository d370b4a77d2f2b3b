#pragma once

#include "document/ModuleRecord.h"
#include "faces/AdvancedLfoDisplay.h"
#include "faces/CassettePicture.h"
#include "faces/EffectTraces.h"
#include "faces/EqDisplays.h"
#include "faces/FilterResponsePainters.h"
#include "faces/GraphicEqFace.h"
#include "faces/ReverbFaces.h"
#include "faces/TapeMachinePicture.h"
#include "faces/VisualizerDisplay.h"
#include "faces/WaveFaces.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace nodewharf
{
/** The paths and images some faces keep between frames, owned by the canvas with its paint state. Most are
    one of each kind per module: such a cache lives while its module is in the canvas's patch and goes with
    it. The Cassette's and the Tape Echo's still pictures are one cache each for all modules of the kind,
    since modules that look alike at one zoom draw the same picture; they live with the canvas. Each cache
    is keyed by what it was drawn from, so a module reusing a removed one's id only redraws. Message
    thread. */
class FaceCaches
{
public:
    /** The module's cache of type `Cache`, made on first use. */
    template <typename Cache>
    Cache& of (int32_t moduleId)
    {
        auto& slot = std::get<PerModule<Cache>> (caches)[moduleId];
        if (slot == nullptr)
            slot = std::make_unique<Cache>();
        return *slot;
    }

    /** Drops the per-module caches of every module that is not among `modules`. */
    void retain (const std::vector<ModuleRecord>& modules);

    /** The per-module caches kept, of every type. */
    size_t size() const;

    /** The scratch image the faces draw through at render quality 0, one for all modules. */
    juce::Image& scratchImage() { return scratch; }

    /** The background and tangents the Brevo faces share. */
    TiltEqDisplay& tiltEqDisplay() { return tiltEq; }

    /** The still pictures every Cassette face draws from. */
    CassetteImageCache& cassettePictures() { return cassettes; }

    /** The still machines every Tape Echo face draws from. */
    TapeMachineImageCache& tapeMachinePictures() { return tapeMachines; }

private:
    template <typename Cache>
    using PerModule = std::map<int32_t, std::unique_ptr<Cache>>;

    std::tuple<PerModule<GraphicEqDisplay>, PerModule<TiltEqCurve>, PerModule<EffectFaceCache>,
               PerModule<ComplexOscillatorFaceCache>, PerModule<VisualizerState>,
               PerModule<ParametricEqResponse>, PerModule<FilterResponseCaches>,
               PerModule<DropsFilterFaceCache>, PerModule<FilterFaceCache>, PerModule<SpringFaceCache>,
               PerModule<AdvancedLfoDisplay>>
        caches;
    juce::Image scratch;
    TiltEqDisplay tiltEq;
    CassetteImageCache cassettes;
    TapeMachineImageCache tapeMachines;
};
} // namespace nodewharf
