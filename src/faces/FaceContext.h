#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
class FaceAnalysers;
class FaceCaches;
class FaceGrains;
class FaceWavetables;

/** What a face is drawn from: the module record, the live snapshot the canvas looked up for it (the shared
    empty snapshot when it has none) and the canvas's state for this paint. A face reads nothing else. */
struct FaceContext
{
    const ModuleRecord& module;
    const ModuleDisplaySnapshot& snapshot;
    /** The canvas's display-live flag. */
    bool live = false;
    /** The ADSR's tweened live phase, -1 for none. */
    float envelopePhase = -1.0f;
    /** Physical pixels per panel unit. */
    float detail = 1.0f;
    /** Bit n set while input n has a cable. */
    uint32_t patchedInputs = 0;
    /** The parameter whose value the canvas flashes, -1 for none. */
    int flashedParameter = -1;
    /** The engine's sample rate, 0 while it reports none. */
    double sampleRate = 0.0;
    /** The canvas's spectrum analysers; none draws no spectrum. */
    FaceAnalysers* analysers = nullptr;
    /** A drawing stroke of the pointer targets the module's curve. */
    bool curveBeingDrawn = false;
    /** The pointer in module units while it hovers the module with an editing tool, else (-1, -1). */
    juce::Point<float> hoverPoint { -1.0f, -1.0f };
    /** The control a mouse button is held down in on this module, -1 for none. */
    int pressedControl = -1;
    /** The canvas draws at render quality 0: the faces that have one draw their economy form. */
    bool economy = false;
    /** The canvas's face caches; none paints with temporary ones. */
    FaceCaches* caches = nullptr;
    /** The canvas's grain caches of the granular faces; none draws no grains. */
    FaceGrains* grains = nullptr;
    /** The canvas's wavetable pictures; none draws each picture afresh. */
    FaceWavetables* wavetables = nullptr;
    /** MPE is off for this instance and the face's Enable MPE button would switch it on. */
    bool mpeOff = false;
    /** The canvas's patch-label mode: 1 descriptive, 2 hardware. */
    int labelMode = 1;
    /** The canvas's scratch image, shared by the faces that draw through one; given only at render quality
        0, where those faces draw their economy form. */
    juce::Image* scratchImage = nullptr;

    /** Live data may be read: the display is live, the snapshot is present and the module plays. */
    bool hasLiveData() const { return live && snapshot.moduleId != 0 && ! module.bypassed; }

    /** Input n has a cable. */
    bool isPatched (int input) const
    {
        return input >= 0 && input < 32 && ((patchedInputs >> input) & 1u) != 0;
    }
};
} // namespace nodewharf
