#pragma once

#include "document/ModuleRecord.h"
#include "document/PatchLimits.h"
#include "faces/CachedFaceImage.h"
#include "faces/model/DisplaySnapshot.h"
#include "faces/model/FaceValues.h"
#include "kit/painting/EditorPalette.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace nodewharf
{
struct CompensationStatus;
class DrumPreviews;
class FaceAnalysers;
class FaceCaches;
class FaceGrains;
class FaceWavetables;

/** The colours of a module's panel. */
namespace panelColour
{
inline const juce::Colour& base = ui::palette::panelBase;
inline const juce::Colour& instrumentHeader = ui::palette::instrumentHeader;
inline const juce::Colour& bypass = ui::palette::bypassedModule;
inline const juce::Colour& lightTitle = ui::palette::lightModulePanel;
inline const juce::Colour& text = ui::palette::brightText;
inline const juce::Colour& dimText = ui::palette::dimText;
inline const juce::Colour& accent = ui::palette::accent;
inline const juce::Colour& learnBlue = ui::palette::learnBlue;
inline const juce::Colour& instrumentInk = ui::palette::instrumentInk;
inline const juce::Colour& modulation = ui::palette::controlSignal;
inline const juce::Colour& audioSocket = ui::palette::audioSignal;
inline const juce::Colour& controlSocket = ui::palette::controlSignal;
inline const juce::Colour& gateSocket = ui::palette::gateSignal;
inline const juce::Colour& textPage = ui::palette::textPage;
} // namespace panelColour

/** A socket of a module on the canvas. */
struct SocketHighlight
{
    int port = -1;
    bool isOutput = false;
};

/** What the canvas knows about one module while it paints it, besides the record: the pointer, the
    selection, the learn and lock modes, the live data and the part to repaint. The module painters read
    nothing else of the canvas. */
struct ModulePaintState
{
    /** The record's descriptor colour, or the bypass colour; filled in by `makeModulePaintState`. */
    juce::Colour moduleColour = panelColour::bypass;
    bool selected = false;
    /** The pointer is over the module. */
    bool hovered = false;
    /** The pointer in module units while it hovers this module with an editing tool, else (-1, -1). */
    juce::Point<float> hoverPoint { -1.0f, -1.0f };
    /** The canvas zoom, so that the selection outline stays two screen pixels wide. */
    float zoom = 1.0f;
    int labelStyle = labelStyle::descriptive;
    /** The canvas shows live data. */
    bool liveDisplay = false;
    /** Modulation rings and bars for patched modulation inputs. */
    bool showModulation = true;
    /** The parameter the canvas is learning a MIDI controller for on this module, -1 for none. */
    int learningParameter = -1;
    /** 0 normal, 1 lock editing, 2 MIDI learn. */
    int parameterMode = 0;
    /** The parameter whose value the canvas flashes on this module, -1 for none. */
    int flashedParameter = -1;
    /** A drawing stroke of the pointer targets the module's curve (the Advanced LFO). */
    bool curveBeingDrawn = false;
    /** The control a mouse button is held down in on this module, -1 for none, and the option of a choice
        the press began on, -1 for none. */
    int pressedControl = -1;
    int pressedOption = -1;
    /** Bounce Pad: the pointer holds the puck at this value (0..1). */
    std::optional<juce::Point<float>> grabbedPuck;
    /** Bit n set while input n has a cable. */
    uint32_t patchedInputs = 0;
    /** The canvas's transport flag: cleared only while the engine follows a host transport that is stopped. */
    bool transportRunning = true;
    /** The module's reset button flashes after a click. */
    bool resetLit = false;
    /** The step parameter armed for note learn on this module, -1 for none, and whether the press that armed
        it still holds. */
    int learnParameter = -1;
    bool learnPressHeld = false;
    /** Bit n set while the pointer or a finger holds pad or button n. */
    uint32_t heldPads = 0;
    /** The drum pad the pointer presses, -1 for none. */
    int pressedPad = -1;
    /** The canvas's drum pictures; none renders a picture for each paint. */
    DrumPreviews* drumPreviews = nullptr;
    /** The socket under the pointer on this module. */
    SocketHighlight hoveredSocket;
    /** The module's live snapshot (the shared empty one when it has none). */
    const ModuleDisplaySnapshot* snapshot = &emptyModuleDisplaySnapshot();
    /** Only what meets this rectangle (module units) is drawn; none draws everything the clip allows. */
    std::optional<juce::Rectangle<float>> limit;
    /** When set, drawing is restricted to these module-unit rectangles. */
    const juce::RectangleList<int>* clipAreas = nullptr;
    /** The frame is already in the target (a cached frame layer): the frame painter is skipped. */
    bool frameAlreadyDrawn = false;
    /** The live overlays of the faces that have one are drawn with the rest; off while a cached image
        leaves them to be drawn over it. */
    bool drawSurfaceOverlay = true;
    /** The stored snapshots' names, empty for the default name; none shows every default name. */
    const std::array<juce::String, snapshotSlotCount>* snapshotNames = nullptr;
    /** An External Module's type is registered in exactly the record's provider and version. */
    bool externalModuleRegistered = false;
    /** For the Host's latency line: the engine's compensation status (none reads as a patch without
        latency), its sample rate and the patch's compensation switch. */
    const CompensationStatus* compensation = nullptr;
    double sampleRate = 0.0;
    bool latencyCompensation = true;
    /** The canvas's spectrum analysers; none draws no spectrum. */
    FaceAnalysers* analysers = nullptr;
    /** The module's image that its face redraws only when its value changes (the Geiger Counter's needle);
        none draws through a temporary one. */
    CachedFaceImage* faceImage = nullptr;
    /** The canvas's face caches; none paints with temporary ones. */
    FaceCaches* caches = nullptr;
    /** The canvas's grain caches of the granular faces; none draws no grains. */
    FaceGrains* grains = nullptr;
    /** The canvas's wavetable pictures; none draws each picture afresh. */
    FaceWavetables* wavetables = nullptr;
    /** The canvas draws at render quality 0: the faces that have one draw their economy form. */
    bool economy = false;
    /** MPE is off for this instance and the module's Enable MPE button would switch it on. */
    bool mpeOff = false;

    /** The snapshot holds live data for this module. */
    bool hasLiveData (const ModuleRecord& module) const
    {
        return liveDisplay && snapshot->moduleId == module.id && snapshot->moduleId != 0 && ! module.bypassed;
    }

    bool isPatched (int input) const
    {
        return input >= 0 && input < 32 && ((patchedInputs >> input) & 1u) != 0;
    }
};

/** A state with the module's colour set from its record and descriptor. */
ModulePaintState makeModulePaintState (const ModuleRecord& module);

/** True when the area (module units) meets the limit and the clip region: the test every painter makes
    before it draws an element. */
bool isAreaVisible (juce::Graphics& g, const ModulePaintState& state, juce::Rectangle<float> area);
} // namespace nodewharf
