#pragma once

#include "catalogue/Kind.h"
#include "document/CvShaperPoints.h"
#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <utility>

namespace nodewharf
{
struct DocumentState;
struct FaceContext;
struct ModulePaintState;
struct RepaintContext;
struct RepaintRegions;

/** A gesture on a curve of points that a face edits: the curve to keep and the point the drag moves (-1 for
    none). */
struct CurvePointEdit
{
    CvShaperPoints curve;
    int point = -1;
    /** The press changed the curve (it added a point). */
    bool changed = false;
};

/** What one kind's face does apart from the general face. Each family's face file defines one for each of
    its kinds, in the family's file beside its painters; `faceOf` finds it. An entry left empty means the kind
    follows the general rule there. Panel units; message thread. */
struct KindFace
{
    // Layout.
    /** Columns of the knob grid; 0 for the general two. */
    int knobColumns = 0;
    /** The display at design size for a record of `channels` channels and `buttons` buttons. */
    juce::Rectangle<float> (*display) (Kind kind, int channels, int buttons) = nullptr;
    /** Lays out control `n` itself (`count` is the record's count value): true with `out` set, an empty
        rectangle for a control the face leaves out; false leaves the control to the general rules. */
    bool (*controlBounds) (Kind kind, int n, int count, juce::Rectangle<float>& out) = nullptr;
    /** The position of input `port` among the socket slots; null keeps the ports in their order. */
    int (*inputSlot) (int port) = nullptr;
    /** False for an input the face hides in the record's present state (with its cables); null shows every
        input. */
    bool (*isInputShown) (const ModuleRecord& module, int port) = nullptr;
    /** The box of input `port`, its jack 31 below its top, when the face places its inputs itself; null for
        the socket layout's place. */
    juce::Rectangle<float> (*inputSocketBounds) (const ModuleRecord& module, int port) = nullptr;
    /** The caption under input `port` when the face names its inputs itself; null for the port's label. */
    juce::String (*inputCaption) (int port) = nullptr;
    /** What the description of input `port` adds to the port's label (a saved snapshot's name); null for
        nothing. */
    juce::String (*inputNote) (const DocumentState& state, int port) = nullptr;
    /** The face's sockets show no hint under the pointer. */
    bool withoutSocketHints = false;
    /** The surface a drag on the face acts on, from the record's size; null for the display. */
    juce::Rectangle<float> (*surface) (const ModuleRecord& module) = nullptr;
    /** The panel is resized freely by its corner. */
    bool freelyResized = false;
    /** The sockets are laid out across the record's present size rather than the kind's. */
    bool socketsAcrossSize = false;
    /** Where control `control`, at `designed` on the design-size panel, lies on the record's resized panel;
        null for a kind whose controls keep their place. */
    juce::Rectangle<float> (*resizedControl) (const ModuleRecord& module, int control,
                                              juce::Rectangle<float> designed) = nullptr;
    /** The caption strip and the value area of a control at `bounds` on a resized panel; null for the general
        ones. */
    juce::Rectangle<float> (*resizedCaption) (juce::Rectangle<float> bounds) = nullptr;
    juce::Rectangle<float> (*resizedValue) (juce::Rectangle<float> bounds) = nullptr;

    // Painting.
    /** The picture in the display reaches past its frame: the display shows the frame alone and the picture
        is painted among the face's elements. */
    bool pictureAmongElements = false;
    /** A dotted grid of three columns and a centre line lies under the picture. */
    bool dottedGrid = false;
    /** An arrow before the caption of the sixth control, bright while its input socket shows. */
    bool captionArrow = false;
    /** Paints the picture in the display, clipped to it. */
    void (*paintBody) (juce::Graphics& g, const FaceContext& face) = nullptr;
    /** The face body is drawn among the face's elements rather than in the display frame. */
    bool ownsBody = false;
    /** Paints what the face shows besides its body and controls. */
    void (*paintElements) (juce::Graphics& g, const ModuleRecord& module,
                           const ModulePaintState& state) = nullptr;
    /** Paints the live part of the face over the module's picture in `surface`, on every paint. */
    void (*paintLiveOverlay) (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                              juce::Rectangle<float> surface) = nullptr;
    /** Paints the panel's footer band in place of the general socket band (`instrumentStyle` for the light
        panels); the sockets themselves are drawn as every kind's. */
    void (*paintFooter) (juce::Graphics& g, const ModuleRecord& module, bool instrumentStyle) = nullptr;
    /** Paints control `n` whole (caption, control, readout) in place of the general control, `liveValue` its
        modulated value while `modulated`; null for the general controls. */
    void (*paintControl) (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state, int n,
                          bool hovered, bool modulated, float liveValue) = nullptr;
    /** The picture shows more than the record (names the canvas holds): drawn directly, never from an image. */
    bool drawnDirectly = false;
    /** Paints the live marks drawn over the module on every paint, over its picture. */
    void (*paintMarks) (juce::Graphics& g, const ModuleRecord& module,
                        const ModulePaintState& state) = nullptr;
    /** A value of the live data that the module's picture shows, so that a change draws it anew. */
    int (*pictureState) (const ModuleRecord& module, const ModulePaintState& state) = nullptr;

    // Hit tests.
    /** The saved snapshot whose row of the face's list lies under `local`: its slot and the row's rectangle;
        none off the list or past its last row. */
    std::optional<std::pair<int, juce::Rectangle<float>>> (*snapshotRowAt) (
        const DocumentState& state, const ModuleRecord& module, juce::Point<float> local) = nullptr;
    /** The button that opens the snapshots lies under `local`. */
    bool (*opensSnapshotsAt) (const ModuleRecord& module, juce::Point<float> local) = nullptr;

    // Gestures on the face's curve of points, for a record neither bypassed nor minimized.
    /** A plain left press at `local`: false leaves the press to the rest of the face; true takes it, with
        `edit` holding the curve to keep (when `changed`) and the point to drag (when not -1). */
    bool (*pressCurve) (const ModuleRecord& module, juce::Point<float> local, CurvePointEdit& edit) = nullptr;
    /** A right press at `local`: true with `out` the curve less the inner point under it. */
    bool (*removeCurvePoint) (const ModuleRecord& module, juce::Point<float> local,
                              CvShaperPoints& out) = nullptr;
    /** Moves the dragged point of `edit` by `delta` (panel units); true when it moved. */
    bool (*dragCurvePoint) (const ModuleRecord& module, CurvePointEdit& edit,
                            juce::Point<float> delta) = nullptr;
    /** A press at `local` would draw on the curve, which the pointer shows as a crosshair. */
    bool (*curveCursorAt) (const ModuleRecord& module, juce::Point<float> local) = nullptr;

    // Live data.
    /** Adds the regions whose live data changed between two frames; false skips the repaint of controls
        that patched modulation inputs drive. */
    bool (*addRepaintRegions) (const ModuleRecord& module, const ModuleDisplaySnapshot& previous,
                               const ModuleDisplaySnapshot& current, const RepaintContext& context,
                               RepaintRegions& out) = nullptr;
    /** A modulation input whose control the kind's own rule repaints; -1 for none. */
    int ownRepaintInput = -1;
    /** False for a control that the module's settings or its live data (`live`, null while none, with the
        patched inputs `patched`) leave without effect; an open value editor of such a control closes. */
    bool (*isControlEnabled) (const ModuleRecord& module, int control, const ModuleDisplaySnapshot* live,
                              uint32_t patched) = nullptr;
};

/** A face that differs from the general face by the painter of its body alone. */
inline KindFace faceWithBody (void (*paint) (juce::Graphics& g, const FaceContext& face))
{
    KindFace face;
    face.paintBody = paint;
    return face;
}

/** A face that differs from the general face by the painter of its body and its repaint rule. */
inline KindFace faceWithBody (void (*paint) (juce::Graphics& g, const FaceContext& face),
                              decltype (KindFace::addRepaintRegions) rule)
{
    auto face = faceWithBody (paint);
    face.addRepaintRegions = rule;
    return face;
}

/** The face of kind `kind`: one line per kind that has a face of its own, the general face otherwise. */
const KindFace& faceOf (Kind kind);
} // namespace nodewharf
