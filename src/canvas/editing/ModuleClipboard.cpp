/*
 * Carries copied modules as patch XML text, and supplies the bounds, grid offset and message for
 * inserting a fragment. Writer and reader are tied by one attribute on the root, which the reader
 * demands before it builds a document from the text.
 */
#include "canvas/editing/ModuleClipboard.h"

#include "document/ModuleGeometry.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr const char* clipboardMark = "moduleClipboard";
constexpr float gridStep = 16.0f;

float gridStepsTowards (float from, float to)
{
    // Rounds the distance, not the end point, so records already on the grid stay on it. From 100
    // to 130 is 1.875 steps, which rounds to 2 and gives 32.
    return gridStep * std::round ((to - from) / gridStep);
}
} // namespace

juce::String writeModuleClipboardText (const Patch& fragment)
{
    DocumentState state;
    state.patch = fragment;
    const auto root = writePatchXml (state, {});
    root->setAttribute (clipboardMark, "1");
    return writePatchXmlText (*root);
}

std::optional<DocumentState> readModuleClipboardText (const juce::String& text, juce::String& error)
{
    error.clear();
    // The length is tested before the parser sees the text. `error` stays empty here and for an
    // unmarked root, so a caller can tell text that is no module clipboard from one the reader
    // refused.
    if (text.getNumBytesAsUTF8() > (size_t) maxModuleClipboardBytes)
        return std::nullopt;
    juce::String parseError;
    const auto root = parsePatchXmlText (text, parseError);
    if (root == nullptr || ! root->getBoolAttribute (clipboardMark))
        return std::nullopt;

    DocumentState read;
    // No base folder: a relative sample path in a clipboard text names nothing.
    error = readPatchXml (*root, read, true, {});
    if (error.isNotEmpty())
        return std::nullopt;
    return read;
}

juce::Rectangle<float> boundsOfModuleRecords (const Patch& patch)
{
    juce::Rectangle<float> bounds;
    const auto include = [&bounds] (juce::Rectangle<float> r)
    {
        if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
            return;
        // Empty bounds mean nothing has been included yet, so the first rectangle is taken as it
        // is and the origin does not count.
        bounds = bounds.isEmpty() ? r : bounds.getUnion (r);
    };
    for (const auto& module : patch.modules)
    {
        const auto size = getModuleScaledSize (module);
        // Built from its corners, so a negative size is turned round.
        include ({ { module.x, module.y }, { module.x + size.width, module.y + size.height } });
    }
    for (const auto& group : patch.groups)
        include ({ group.x, group.y, group.width, group.height });
    return bounds;
}

juce::Point<float> gridOffsetCentring (juce::Rectangle<float> bounds, juce::Point<float> target,
                                       const ViewTransform& view)
{
    const auto world = view.screenToCanvas (target);
    const auto centre = bounds.getCentre();
    // One offset serves the whole fragment, so its modules keep their places relative to each
    // other.
    return { gridStepsTowards (centre.x, world.x), gridStepsTowards (centre.y, world.y) };
}

juce::String insertedFragmentMessage (const juce::String& name, const std::vector<int32_t>& macroSlots)
{
    if (macroSlots.empty())
        return "Inserted " + name;
    // Slots 0 and 2 give "Macro slots 1, 3".
    juce::StringArray numbers;
    for (const auto slot : macroSlots)
        numbers.add (juce::String (slot + 1));
    return juce::String ("Macro ") + (macroSlots.size() == 1 ? "slot " : "slots ")
           + numbers.joinIntoString (", ");
}
} // namespace nodewharf
