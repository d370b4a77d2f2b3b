/*
 * Adds, changes and removes the elements of the performance view and places macros on it. Each
 * method takes the lock, checks its arguments against the current state and returns without an
 * edit if they are refused or would change nothing. Changes to existing elements go through
 * changeElements, while additions, removals and macro changes call edit themselves.
 */
#include "document/PatchDocument.h"
#include "document/PatchValidation.h"
#include "document/PerformanceElements.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// Gives the first element with the id, or null. The pointer leads into the patch's own vector, so
// it must not be used after an edit that adds or removes elements.
const PerformanceElement* findElement (const Patch& patch, int32_t id)
{
    const auto& elements = patch.performanceElements;
    const auto found = std::find_if (elements.begin(), elements.end(), [id] (auto& e) { return e.id == id; });
    return found != elements.end() ? &*found : nullptr;
}

// Every element with the id changes, not only the first, so duplicates from old files stay alike.
template <typename Change>
void changeElements (PatchDocument& document, int32_t id, Change change)
{
    document.edit (
        [id, change] (DocumentState& s)
        {
            for (auto& element : s.patch.performanceElements)
                if (element.id == id)
                    change (element);
        },
        0, 0);
}

// Fills gaps, so the id of a removed element is used again: with 1, 2 and 4 taken the result is 3,
// and an empty list gives 1.
int32_t smallestFreeElementId (const Patch& patch)
{
    for (int32_t id = 1;; ++id)
        if (findElement (patch, id) == nullptr)
            return id;
}
} // namespace

// Returns the new element's id, or 0 when the list is full or the element is not valid. Zero
// cannot be mistaken for an id, since new ids start at 1.
int32_t PatchDocument::addPerformanceElement (PerformanceElementKind kind, juce::Point<float> position)
{
    const juce::ScopedLock sl (lock);
    if (state.patch.performanceElements.size() >= (size_t) maxPerformanceElements)
        return 0;

    PerformanceElement element;
    element.id = smallestFreeElementId (state.patch);
    element.kind = kind;
    element.x = position.x;
    element.y = position.y;
    const auto size = getPerformanceElementDefaultSize (kind);
    element.width = size.width;
    element.height = size.height;
    // Set whatever the kind is, not only for labels, and before the validity check, which looks at
    // the whole element.
    element.text = "Label";
    if (! isValidPerformanceElement (element))
        return 0;

    edit ([element] (DocumentState& s) { s.patch.performanceElements.push_back (element); }, 0, 0);
    return element.id;
}

void PatchDocument::removePerformanceElement (int32_t elementId)
{
    const juce::ScopedLock sl (lock);
    if (findElement (state.patch, elementId) == nullptr)
        return;

    // Erases all elements with the id, so duplicates leave together just as they change together.
    edit (
        [elementId] (DocumentState& s)
        {
            auto& elements = s.patch.performanceElements;
            elements.erase (std::remove_if (elements.begin(), elements.end(),
                                            [elementId] (auto& e) { return e.id == elementId; }),
                            elements.end());
        },
        0, 0);
}

void PatchDocument::setPerformanceElementBounds (int32_t elementId, juce::Rectangle<float> bounds)
{
    const juce::ScopedLock sl (lock);
    const auto* element = findElement (state.patch, elementId);
    if (element == nullptr)
        return;

    // A NaN compares unequal, so it reaches the validity check below and is refused there.
    const bool same = element->x == bounds.getX() && element->y == bounds.getY()
                      && element->width == bounds.getWidth() && element->height == bounds.getHeight();
    // The trial carries the new bounds with the element's id and kind but a fixed text, so the
    // element's own text has no influence on whether the bounds are accepted.
    PerformanceElement trial;
    trial.id = element->id;
    trial.kind = element->kind;
    trial.x = bounds.getX();
    trial.y = bounds.getY();
    trial.width = bounds.getWidth();
    trial.height = bounds.getHeight();
    trial.text = "Label";
    if (same || ! isValidPerformanceElement (trial))
        return;

    changeElements (*this, elementId,
                    [bounds] (PerformanceElement& e)
                    {
                        e.x = bounds.getX();
                        e.y = bounds.getY();
                        e.width = bounds.getWidth();
                        e.height = bounds.getHeight();
                    });
}

// A text over the length limit is refused as a whole, not shortened, and the element keeps its old
// one. Elements of a kind that is not a label are left alone.
void PatchDocument::setPerformanceElementText (int32_t elementId, const juce::String& text)
{
    const juce::ScopedLock sl (lock);
    const auto* element = findElement (state.patch, elementId);
    if (text.length() > maxElementTextLength || element == nullptr || ! isLabelElementKind (element->kind)
        || element->text == text)
        return;

    changeElements (*this, elementId, [text] (PerformanceElement& e) { e.text = text; });
}

// The source must be a valid meter source in the current patch, and the element must be of a kind
// that shows a module output. A source equal to the present one returns early, before the token is
// looked at.
void PatchDocument::setPerformanceElementSource (int32_t elementId, int32_t sourceModule, int32_t sourcePort,
                                                 int32_t sourceRightPort,
                                                 std::optional<uint64_t> instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* element = findElement (state.patch, elementId);
    if (element == nullptr || ! showsModuleOutput (element->kind)
        || (element->sourceModule == sourceModule && element->sourcePort == sourcePort
            && element->sourceRightPort == sourceRightPort)
        || ! state.patch.isValidMeterSource (sourceModule, sourcePort, sourceRightPort))
        return;

    // Module ids are reused after a removal, so an id chosen earlier may now belong to another
    // module. The token, when given, ties the request to one particular module, and a mismatch
    // changes nothing.
    if (instanceToken.has_value())
    {
        const auto* module = findModuleById (state.patch, sourceModule);
        if (module == nullptr || module->instanceToken != *instanceToken)
            return;
    }

    changeElements (*this, elementId,
                    [sourceModule, sourcePort, sourceRightPort] (PerformanceElement& e)
                    {
                        e.sourceModule = sourceModule;
                        e.sourcePort = sourcePort;
                        e.sourceRightPort = sourceRightPort;
                    });
}

void PatchDocument::setPerformanceElementAppearance (int32_t elementId,
                                                     const PerformanceAppearance& appearance)
{
    const juce::ScopedLock sl (lock);
    const auto* element = findElement (state.patch, elementId);
    if (! appearance.isValid() || element == nullptr || element->appearance == appearance)
        return;

    changeElements (*this, elementId, [appearance] (PerformanceElement& e) { e.appearance = appearance; });
}

void PatchDocument::setMacroAppearance (int32_t slot, const PerformanceAppearance& appearance)
{
    const juce::ScopedLock sl (lock);
    // The slot test has to come first, because the slot indexes the array in the last condition.
    if (! isMacroSlot (slot) || ! appearance.isValid()
        || state.patch.macroAppearances[(size_t) slot] == appearance)
        return;

    edit ([slot, appearance] (DocumentState& s) { s.patch.macroAppearances[(size_t) slot] = appearance; }, 0,
          0);
}

void PatchDocument::setMacroPerformancePosition (int32_t slot, float x, float y)
{
    const juce::ScopedLock sl (lock);
    // The limit holds in both directions: with a limit of 1000, both -1000 and 1000 pass, while
    // 1000.5, NaN and the infinities are refused.
    const auto withinView = [] (float v)
    { return std::isfinite (v) && std::abs (v) <= maxPerformanceCoordinate; };
    if (! isMacroSlot (slot) || ! withinView (x) || ! withinView (y))
        return;

    const auto& current = state.patch.macroPerformancePositions[(size_t) slot];
    // Equal coordinates count as no change only while the macro is placed. A macro that was taken
    // off still holds its old coordinates, and putting it back at the same spot must set the flag
    // again.
    if (current.placed && current.x == x && current.y == y)
        return;

    edit (
        [slot, x, y] (DocumentState& s) {
            s.patch.macroPerformancePositions[(size_t) slot] = { x, y, true };
        },
        0, 0);
}

// Clears only the flag and leaves x and y in the slot, so code that reads the position has to look
// at the flag first. A slot that is not placed causes no edit.
void PatchDocument::removeMacroFromPerformance (int32_t slot)
{
    const juce::ScopedLock sl (lock);
    if (! isMacroSlot (slot) || ! state.patch.macroPerformancePositions[(size_t) slot].placed)
        return;

    edit ([slot] (DocumentState& s) { s.patch.macroPerformancePositions[(size_t) slot].placed = false; }, 0,
          0);
}
} // namespace nodewharf
