/*
 * Turns a preset file into a thumbnail and paints it on a tile. loadPresetPreview checks the
 * file's size, parses it into a DocumentState and hands the patch to renderPatchPreview, which
 * scales the modules' rectangles together into a square and draws them as blocks. A step that
 * fails yields an invalid image, which paintPatchPreviewTile shows as a tile without a picture.
 */
#include "presets/PatchPreview.h"

#include "catalogue/ModuleCatalogue.h"
#include "document/ModuleGeometry.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
constexpr int previewSize = 60;
constexpr float pixelScale = 2.0f;
constexpr float margin = 5.0f;
constexpr float blockCorner = 1.5f;
constexpr float headerHeight = 3.0f;
constexpr float outlineWidth = 0.7f;
constexpr float fillTowardsColour = 0.25f;
constexpr juce::uint8 headerAlpha = 0xd9, outlineAlpha = 0x99;

constexpr float tileCorner = 5.0f;
constexpr float tileOutlineCorner = 4.5f;

// Bypassed modules and kinds the catalogue does not know share one colour, so an unknown kind
// still gets its block.
juce::Colour moduleColour (const ModuleRecord& module)
{
    if (module.bypassed)
        return palette::disabledCross;
    const auto* descriptor = findModuleDescriptor (module.kind);
    return descriptor != nullptr ? juce::Colour (descriptor->colour) : palette::disabledCross;
}
} // namespace

juce::Image renderPatchPreview (const Patch& patch, int size)
{
    std::vector<std::pair<const ModuleRecord*, juce::Rectangle<float>>> blocks;
    juce::Rectangle<float> bounds;
    for (const auto& module : patch.modules)
    {
        const auto area = getModuleRectangle (module);
        // Written as a negated test so that a NaN width or height is passed over along with zero
        // and negative ones, before it can reach the bounds.
        if (! (area.getWidth() > 0.0f && area.getHeight() > 0.0f))
            continue;
        bounds = blocks.empty() ? area : bounds.getUnion (area);
        blocks.emplace_back (&module, area);
    }
    if (blocks.empty())
        return {};

    const auto pixels = juce::roundToInt (size * pixelScale);
    juce::Image image (juce::Image::ARGB, pixels, pixels, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (pixelScale));

    // A size of 60 leaves a 50-unit square at (5, 5). Modules spanning 400 by 200 are then scaled
    // by 0.125 to 50 by 25 and centred, so they start at y 17.5.
    const auto side = juce::jmax ((float) size - 2.0f * margin, 0.0f);
    const juce::Rectangle<float> target (margin, margin, side, side);
    const auto fit =
        juce::RectanglePlacement (juce::RectanglePlacement::xMid | juce::RectanglePlacement::yMid)
            .getTransformToFit (bounds, target);
    for (const auto& [module, area] : blocks)
    {
        const auto box = area.transformedBy (fit);
        const auto colour = moduleColour (*module);
        g.setColour (palette::controlBase.interpolatedWith (colour, fillTowardsColour));
        g.fillRoundedRectangle (box, blockCorner);
        g.setColour (colour.withAlpha (headerAlpha));
        // The header strip is cut to the block: one that is 2 units high is covered by a 2-unit
        // header.
        g.fillRect (box.withHeight (juce::jmax (0.0f, juce::jmin (box.getHeight(), headerHeight))));
        g.setColour (colour.withAlpha (outlineAlpha));
        g.drawRoundedRectangle (box, blockCorner, outlineWidth);
    }
    return image;
}

juce::Image loadPresetPreview (const juce::File& file)
{
    if (file.getSize() > maximumPreviewedPresetBytes)
        return {};
    juce::String error;
    const auto root = loadPatchXmlFile (file, error);
    if (root == nullptr)
        return {};
    DocumentState state;
    if (readPatchXml (*root, state, false, file.getParentDirectory()).isNotEmpty())
        return {};
    return renderPatchPreview (state.patch, previewSize);
}

void paintPatchPreviewTile (juce::Graphics& g, juce::Rectangle<float> tile, const juce::Image& image)
{
    g.setColour (palette::sidePanelBackground);
    g.fillRoundedRectangle (tile, tileCorner);
    g.setColour (palette::tabFill);
    // The stroke is centred on its path, so the path is inset by half a unit: a 60-unit tile gets
    // a 59-unit outline that stays within it.
    g.drawRoundedRectangle (tile.getX() + 0.5f, tile.getY() + 0.5f, juce::jmax (0.0f, tile.getWidth() - 1.0f),
                            juce::jmax (0.0f, tile.getHeight() - 1.0f), tileOutlineCorner, 1.0f);
    if (image.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImage (image, tile, juce::RectanglePlacement::stretchToFit);
}
} // namespace nodewharf::ui
