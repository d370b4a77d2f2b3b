#pragma once

#include "document/PerformanceRecords.h"
#include "performance/PerformancePaletteTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace nodewharf
{
class PatchDocument;

/** The browser of the performance view's elements: a search field over a scrolling list of collapsible
    sections, each with a tile and a live preview per element kind of the palette table. In picker mode a
    click on a tile chooses its kind; in drag mode a tile can be dragged out (`onTileDrag`). Built once per
    opening; never rereads the table. Message thread. */
class PerformancePalette : public juce::Component
{
public:
    /** Tiles are dragged out; a touch double tap chooses. */
    static constexpr int dragMode = 0;
    /** Tiles are chosen by a click, which also closes the enclosing call-out. */
    static constexpr int pickerMode = 1;

    class SearchEditor;
    class Section;
    class Tile;

    PerformancePalette (PatchDocument* document, int mode);
    ~PerformancePalette() override;

    /** Filters the tiles by the search words and lays the list out; `scrollToTop` shows the list's top,
        else the view stays where it was. */
    void applySearchFilter (bool scrollToTop);

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The document the palette serves; a drop target checks it is its own. */
    PatchDocument* const document;
    /** Drag mode: a tile was dragged out of the list. Not set by the palette itself; see `startTileDrag`. */
    std::function<void (Tile&, const juce::MouseEvent&)> onTileDrag;
    /** A tile's kind was chosen. */
    std::function<void (PerformanceElementKind)> onElementChosen;

    std::unique_ptr<SearchEditor> searchEditor;
    juce::ShapeButton clearButton;
    juce::Component listContent;
    juce::Viewport viewport;
    /** One per palette row, in row order. */
    std::vector<std::unique_ptr<Tile>> tiles;
    /** One per section name, in the order of their first row. */
    std::vector<std::unique_ptr<Section>> sections;
    const int mode;
    /** The current search shows at least one tile. */
    bool hasResults = true;

private:
    void clearSearch();
    void searchEscaped();
    bool viewportScrollsFor (const juce::MouseInputSource& source) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformancePalette)
};

/** What a dragged palette tile carries: "nodewharf-ui:" and the kind's name in patch files. */
juce::String performanceTileDragDescription (PerformanceElementKind kind);

/** What `onTileDrag` does where a palette is a drag source: starts a drag of the tile, described by
    `performanceTileDragDescription`, in the nearest drag-and-drop container above it (none: nothing). */
void startTileDrag (PerformancePalette::Tile& tile, const juce::MouseEvent& event);
} // namespace nodewharf
