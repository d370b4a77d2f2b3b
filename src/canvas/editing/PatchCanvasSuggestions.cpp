/*
 * Offers wiring suggestions and a mod wheel hint on two cards, previews the offered cables and
 * modules, and applies them to the document. refreshWiringSuggestion compares the patch with the
 * keys stored in the shared offer and works out a new one when they differ, then
 * updateSuggestionCards decides which card may show. The primary button turns the preview on at
 * the first press and applies the offer at the next. Help connections are painted through the same
 * preview code.
 */
#include "canvas/CableDrawing.h"
#include "canvas/CableGeometry.h"
#include "canvas/PatchCanvas.h"
#include "canvas/drawing/ModuleContents.h"
#include "canvas/editing/WiringSuggestionCard.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "document/WiringSuggestions.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
constexpr float ghostOpacity = 0.65f, previewMargin = 14.0f;
constexpr juce::uint8 bracketAlpha = 0xD9;
/** A previewed cable is its signal's colour brightened: each channel c becomes 255 - (255 - c) × this. */
constexpr double previewCableShade = 0.8474576;

// The cast drops the fraction: 0 becomes 38, 100 becomes 123 and 255 stays 255. The result is
// opaque until the caller sets an alpha.
juce::Colour previewCableColour (juce::uint32 signalColour)
{
    const juce::Colour c (signalColour);
    const auto shade = [] (juce::uint8 v) { return (juce::uint8) (255.0 - (255.0 - v) * previewCableShade); };
    return juce::Colour (shade (c.getRed()), shade (c.getGreen()), shade (c.getBlue()));
}

bool isModWheelPatched (const Patch& patch)
{
    // A port index has meaning only within a module kind, so the source module must also be MIDI
    // In.
    for (const auto& cable : patch.cables)
        if (cable.from.isOutput && cable.from.port == midiInModule::modulation)
            if (const auto* module = findModuleById (patch, cable.from.moduleId);
                module != nullptr && module->kind == kind::midi)
                return true;
    return false;
}
} // namespace

void PatchCanvas::setUpSuggestionCards()
{
    // Must run before the refresh and update methods, which use both cards without a null test.
    // The cards join the canvas hidden, and updateSuggestionCards shows them later.
    document.makeStarterPatch (offer.starterPatch);
    suggestionCard = std::make_unique<WiringSuggestionCard>();
    modWheelCard = std::make_unique<WiringSuggestionCard>();
    modWheelCard->setComponentID ("modWheelSuggestion");
    modWheelCard->dismissButton.setTooltip ("Dismiss mod wheel suggestion");
    suggestionCard->primaryButton.onClick = [this] { applyWiringSuggestion(); };
    suggestionCard->dismissButton.onClick = [this]
    {
        // The dismissal lasts until refreshWiringSuggestion finds a different offer and resets the
        // flag.
        offer.dismissed = true;
        setSuggestionPreview (false);
        suggestionCard->setVisible (false);
    };
    modWheelCard->dismissButton.onClick = [this]
    {
        offer.modWheelHintState = modWheelHint::dismissed;
        updateSuggestionCards();
    };
    addChildComponent (*suggestionCard);
    addChildComponent (*modWheelCard);
}

void PatchCanvas::refreshWiringSuggestion()
{
    const bool enabled = wiringSuggestionsEnabled && state.wiringBaseline == nullptr;
    const bool starter = enabled && state.patch.modules.empty();
    // An empty patch is offered the starter, and two or more modules can get suggested cables. A
    // single module gets neither: its key stays empty and no wiring is worked out.
    auto key = enabled && state.patch.modules.size() >= 2 ? makeSuggestionLayoutKey (state.patch)
                                                          : std::vector<SuggestionLayoutEntry> {};
    const auto generation = document.getGeneration();

    const bool hasMidiIn = std::any_of (state.patch.modules.begin(), state.patch.modules.end(),
                                        [] (const ModuleRecord& m) { return m.kind == kind::midi; });
    const auto notes = exchange.lastNoteWord.load (std::memory_order_relaxed);
    // Patching the wheel ends the hint. Unpatching it later finds the state at none and starts the
    // wait again.
    if (isModWheelPatched (state.patch))
    {
        offer.modWheelHintState = modWheelHint::none;
        offer.lastNoteCounter = notes;
    }
    else if (offer.modWheelHintState == modWheelHint::none || generation != offer.generation || ! enabled
             || cablesLocked)
    {
        // Storing the present note word makes the hint wait for a note played after this point. A
        // dismissed hint also comes back to waiting here when the generation changes.
        offer.modWheelHintState = modWheelHint::waitingForNotes;
        offer.lastNoteCounter = notes;
    }
    modWheelCard->setHintText (
        hasMidiIn
            ? "To use the mod wheel, patch the MOD output on MIDI In to a control input, such as filter FREQ."
            : "To use the mod wheel, add MIDI In and patch its MOD output to a control input, such as "
              "filter FREQ.");

    // Working the offer out costs a run of the engine: only when what it reads has changed.
    if (starter == offer.isStarter && key == offer.layoutKey && generation == offer.generation
        && (key.empty() || state.patch.cables == offer.cableKey))
    {
        updateSuggestionCards();
        return;
    }

    // From the live patch, as the document's apply checks it: the copy lacks the cables into hidden inputs.
    auto suggested = key.empty() ? std::vector<CableRecord> {} : suggestWiring (document.copyState().patch);
    if (starter == offer.isStarter && suggested == offer.suggestedCables && generation == offer.generation)
        offer.suggestedCables = std::move (suggested); // the same offer: its dismissal and preview stand
    else
    {
        // These are set before setSuggestionPreview, which reads them to fill in the counts on the
        // card.
        offer.isStarter = starter;
        offer.suggestedCables = std::move (suggested);
        offer.dismissed = false;
        setSuggestionPreview (false);
    }
    // The offer can be unchanged while modules have moved, so a preview that is still on has to be
    // drawn again.
    if (offer.previewOn)
        repaint();
    offer.layoutKey = std::move (key);
    // Tests offer.layoutKey because key has just been moved from. Without a layout key no cables
    // are kept, as the early return above then doesn't compare them.
    offer.cableKey = offer.layoutKey.empty() ? std::vector<CableRecord> {} : state.patch.cables;
    offer.generation = generation;
    updateSuggestionCards();
}

// The two cards are not shown together. The mod wheel hint goes first unless a preview is on,
// since the suggestion card is then needed to apply the offer. A card without area stays hidden.
void PatchCanvas::updateSuggestionCards()
{
    const bool ok = wiringSuggestionsEnabled && state.wiringBaseline == nullptr && ! cablesLocked
                    && ! dragActive && savedGroupDragPath.isEmpty();
    const auto hasArea = [] (const juce::Component& c) { return c.getWidth() > 0 && c.getHeight() > 0; };
    if (ok && offer.modWheelHintState == modWheelHint::shown && ! offer.previewOn && hasArea (*modWheelCard))
    {
        modWheelCard->setVisible (true);
        suggestionCard->setVisible (false);
        return;
    }
    modWheelCard->setVisible (false);
    suggestionCard->setVisible (ok && ! offer.dismissed && offer.hasOffer() && hasArea (*suggestionCard));
}

void PatchCanvas::setSuggestionPreview (bool on)
{
    // A call with an unchanged value skips the repaint but still updates the card, as the counts
    // may belong to a new offer.
    if (on != offer.previewOn)
        repaint();
    offer.previewOn = on;
    if (offer.isStarter)
        suggestionCard->setSuggestion (on, (int) offer.starterPatch.cables.size(),
                                       (int) offer.starterPatch.modules.size());
    else
        suggestionCard->setSuggestion (on, (int) offer.suggestedCables.size(), 0);
}

void PatchCanvas::applyWiringSuggestion()
{
    // Second press: the previewed offer is applied. The generation it was worked out from goes
    // along, and an empty error string means success.
    if (offer.previewOn)
    {
        // Copied so that the announcement names the kind that was applied, whatever the callback
        // below does to the offer.
        const bool starter = offer.isStarter;
        const auto error = starter ? document.applyStarterPatch (starterPreviewFrame(), offer.generation)
                                   : document.applyWiringSuggestion (offer.suggestedCables, offer.generation);
        setSuggestionPreview (false);
        changeListenerCallback (nullptr);
        announce (error.isNotEmpty() ? error
                  : starter          ? juce::String ("Starter patch added.")
                                     : juce::String ("Suggested wiring applied."));
        return;
    }
    // First press: the offer is tested after this call, so that the preview isn't turned on for
    // one that has just gone.
    changeListenerCallback (nullptr);
    if (offer.hasOffer() && ! interaction.dragSource)
    {
        // paintStarterPreview shows one preview at a time, so a help connection has to end before
        // this one starts.
        if (helpPreview)
            endHelpConnection (false);
        setSuggestionPreview (true);
    }
}

// Fits the starter modules into the band between the reserved top and the card, centred and not
// enlarged beyond 1. With width 1000, top 60 and card at 560, the room is 972 by 472. Modules
// spanning 1944 by 472 from the origin get zoom 0.5 and pan 14, 192.
CanvasView PatchCanvas::starterPreviewFrame() const
{
    juce::Rectangle<float> box;
    for (const auto& module : offer.starterPatch.modules)
    {
        const auto r = getModuleRectangle (module);
        // The first rectangle with area replaces the empty box, as a union with the default one
        // would pull in the origin.
        if (r.getWidth() > 0.0f && r.getHeight() > 0.0f)
            box = box.isEmpty() ? r : box.getUnion (r);
    }
    const auto width = (float) getWidth(), top = (float) reservedHeight,
               cardTop = (float) suggestionCard->getY();
    const auto across = std::max (width - 2.0f * previewMargin, 0.0f);
    const auto bandTop = std::min (cardTop, top) + previewMargin;
    // With the card at or above the reserved top no height is left, and the zoom falls to its
    // lower limit of 0.1.
    const auto down = std::max (std::max (cardTop - top, 0.0f) - 2.0f * previewMargin, 0.0f);
    const auto zoom =
        box.isEmpty() ? 1.0f
                      : juce::jlimit (0.1f, 1.0f, std::min (down / box.getHeight(), across / box.getWidth()));
    return { across / 2.0f + previewMargin - box.getCentreX() * zoom,
             down / 2.0f + bandTop - box.getCentreY() * zoom, zoom };
}

void PatchCanvas::paintStarterPreview (juce::Graphics& g)
{
    // A help connection draws here as well: the modules it adds as ghosts, its cables dashed.
    const auto* help = ! offer.previewOn && helpPreview ? &*helpPreview : nullptr;
    if (! offer.previewOn && help == nullptr)
        return;
    const bool starter = offer.previewOn && offer.isStarter;
    // Starter modules get a frame of their own; suggested cables and help connections must line up
    // with the patch and use the canvas's view.
    const auto view = starter ? starterPreviewFrame() : CanvasView { state.panX, state.panY, state.zoom };
    const auto z = view.zoom;
    const auto& patch = starter ? offer.starterPatch : state.patch;
    static const std::vector<ModuleRecord> none;
    const auto& ghosts = starter ? patch.modules : help != nullptr ? help->modulesToAdd : none;
    // A plan whose modules are in the patch already has been applied: nothing is left to preview.
    if (help != nullptr)
        for (const auto& module : ghosts)
            if (findModuleById (patch, module.id) != nullptr)
                return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (z).translated (view.panX, view.panY));
    if (! ghosts.empty())
    {
        g.beginTransparencyLayer (ghostOpacity);
        for (const auto& module : ghosts)
        {
            auto paintState = makeModulePaintState (module);
            paintState.zoom = z;
            paintState.labelStyle = patchLabels;
            paintModuleContents (g, module, paintState, { module.x, module.y });
        }
        g.endTransparencyLayer();

        g.setColour (ui::palette::accent.withAlpha (bracketAlpha));
        // The transform multiplies by z, so lengths divided by z keep their size on screen: at
        // zoom 0.5 this stroke is 3 canvas units wide and shows as 1.5.
        const juce::PathStrokeType stroke (1.5f / z, juce::PathStrokeType::curved,
                                           juce::PathStrokeType::rounded);
        for (const auto& module : ghosts)
        {
            const auto size = getModuleSize (module);
            const auto s = moduleScaleForKind (module.kind);
            // Leaves 4 screen units on each side, hence 8 in the size. At zoom 0.5 a module 100
            // wide at scale 1 gets an area 116 wide that starts 8 to its left.
            const juce::Rectangle<float> area (module.x - 4.0f / z, module.y - 4.0f / z,
                                               std::max (size.width * s + 8.0f / z, 0.0f),
                                               std::max (size.height * s + 8.0f / z, 0.0f));
            ui::drawCornerBrackets (g, area, 8.0f * s + 4.0f / z, 5.0f / z, 7.0f / z, stroke);
        }
    }
    // Help cables may join modules that aren't in the patch yet, so the ghosts are passed along
    // for the lookup. Starter modules are found in the patch argument itself.
    const auto& cables = help != nullptr ? help->cablesToAdd : starter ? patch.cables : offer.suggestedCables;
    for (const auto& cable : cables)
        drawPreviewCable (g, patch, help != nullptr ? ghosts : none, cable, z, starter);
}

void PatchCanvas::drawPreviewCable (juce::Graphics& g, const Patch& patch,
                                    const std::vector<ModuleRecord>& ghosts, const CableRecord& cable,
                                    float z, bool starter)
{
    const auto find = [&] (int32_t id) -> const ModuleRecord*
    {
        for (const auto& module : ghosts)
            if (module.id == id)
                return &module;
        return findModuleById (patch, id);
    };
    const auto* source = find (cable.from.moduleId);
    const auto* target = find (cable.to.moduleId);
    // A cable that lacks either module or either port is left out, since its ends and colour
    // depend on them.
    if (source == nullptr || target == nullptr)
        return;
    const auto* output = source->getPortSpec (cable.from);
    if (output == nullptr || target->getPortSpec (cable.to) == nullptr)
        return;

    const auto start = modulePointToCanvas (getSocketPosition (*source, cable.from.port, true), *source);
    const auto end = modulePointToCanvas (getSocketPosition (*target, cable.to.port, false), *target);
    CableGeometry geometry;
    // Starter cables get a plain path. The others are built against the patch with a routing
    // margin and the ids of both end modules.
    if (starter)
        geometry.path = makeCablePath (start, end, cableStyle.slack, 0.0f);
    else
        geometry = buildCableGeometry (start, end, patch, source->id, target->id, cableStyle.slack,
                                       cableRoutingMargin, 0.0f);

    const juce::Graphics::ScopedSaveState saved (g);
    const auto area = geometry.path.getBounds().expanded (6.0f / z);
    if (! clipOutOccludingModules (g, patch, geometry, area))
        return;
    // Dashes of 7 and gaps of 5 on screen; at zoom 0.5 they are 14 and 10 canvas units.
    const float dashes[] = { 7.0f / z, 5.0f / z };
    juce::Path outline;
    // createDashedStroke yields the outline of the dashes, so it is filled below and not stroked.
    juce::PathStrokeType (3.0f * cableStyle.thickness / z, juce::PathStrokeType::curved,
                          juce::PathStrokeType::rounded)
        .createDashedStroke (outline, geometry.path, dashes, 2);
    g.setColour (previewCableColour (cablecolours::forSignal (output->signal))
                     .withAlpha (std::min (cableStyle.opacity * 0.92f, 1.0f)));
    g.fillPath (outline);
}

void PatchCanvas::checkModWheelHint()
{
    const auto notes = exchange.lastNoteWord.load (std::memory_order_relaxed);
    if (notes == offer.lastNoteCounter)
        return;
    // Stored before the conditions are tested, so a note played while the hint can't show is used
    // up and the hint waits for another.
    offer.lastNoteCounter = notes;
    if (offer.modWheelHintState == modWheelHint::waitingForNotes && wiringSuggestionsEnabled
        && state.wiringBaseline == nullptr && ! cablesLocked && ! offer.previewOn && ! dragActive
        && ! helpPreview)
    {
        offer.modWheelHintState = modWheelHint::shown;
        updateSuggestionCards();
    }
}
} // namespace nodewharf
