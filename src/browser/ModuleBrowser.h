#pragma once

#include "browser/model/ModuleSearch.h"
#include "browser/model/TileGesture.h"
#include "catalogue/ModuleDescriptor.h"
#include "kit/painting/EditorPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace nodewharf
{
/** The panel from which the user finds a module type and puts it into the patch. In window mode it is the
    side panel on the window's left edge: a search field over a list of every module type in eleven
    collapsible sections, or over the ranked results while there is search text. In picker mode it is the
    content of the module picker: only its search field until the user types, then a grid of up to three
    columns of ranked cards, a highlight the keys move and choose, and the highlighted module's description.
    A chosen module leaves it only as a `Kind` passed to `onAddModule`; it never edits the document.
    Message thread. */
class ModuleBrowser : public juce::Component, public juce::KeyListener
{
public:
    static constexpr int windowMode = 0, pickerMode = 1;

    /** One module type in the list. */
    class Tile : public juce::Component
    {
    public:
        Tile (const ModuleDescriptor& descriptor, ModuleBrowser& owner);

        /** Takes the display name for the owner's label style as the accessible title, and the catalogue
            description as the accessible description. */
        void updateTitle();
        const ModuleDescriptor& getDescriptor() const noexcept { return descriptor; }
        const juce::String& getTitleText() const noexcept { return title; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        bool listScrollsOnDrag (const juce::MouseEvent&) const;
        void startModuleDrag (const juce::MouseEvent&);

        const ModuleDescriptor& descriptor;
        ModuleBrowser& owner;
        TileGesture gesture;
        juce::String title;
    };

    /** The header of a section: a disclosure triangle, the name and the number of modules under it. Its
        toggle state is the section's expanded state. */
    class Section : public juce::Button
    {
    public:
        Section (const juce::String& name, ModuleBrowser& owner);

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

        /** Tiles listed under this header; recounted by every refresh. */
        int moduleCount = 0;

    private:
        ModuleBrowser& owner;
        /** The current press turned into a scroll of the list. */
        bool dragged = false;
    };

    /** The cross that closes the picker. */
    class CloseButton : public juce::Button
    {
    public:
        CloseButton();
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    /** The search field: its hint stays visible while it is empty and focused. */
    class SearchEditor : public juce::TextEditor
    {
    public:
        void setPlaceholder (const juce::String& text);
        void paintOverChildren (juce::Graphics&) override;

    private:
        juce::String placeholder;
    };

    /** `windowMode` or `pickerMode`, fixed for the browser's life. */
    explicit ModuleBrowser (int mode);
    ~ModuleBrowser() override;

    /** Window mode: set by the editor window to add a module of the kind. Picker mode: the canvas's choice. */
    std::function<void (Kind)> onAddModule;
    /** The picture shown while a tile is dragged. */
    std::function<juce::ScaledImage (Kind)> makeDragImage;

    /** 1 descriptive, 2 hardware convention, 0 not chosen; an unchanged style does nothing. */
    void setPatchLabelStyle (int style);
    int getPatchLabelStyle() const noexcept { return labelStyle; }
    int getMode() const noexcept { return mode; }

    /** Lists what the search text asks for: ranked results, or the sections when there is none. With
        `resetScroll` the list goes back to its top (and in picker mode the highlight to the first result). */
    void refresh (bool resetScroll);
    /** The trimmed search text is not empty. */
    bool hasSearchText() const;
    /** Makes the tile the highlighted one, with `scrollIntoView` keeping it in the visible area. */
    void highlightTile (Tile* tile, bool scrollIntoView);
    /** In picker mode closes the picker first; then `onAddModule` with the kind. */
    void chooseModule (Kind kind);
    /** Dismisses the enclosing module picker, if any. */
    void closePicker();

    /** The search row in browser coordinates. */
    juce::Rectangle<int> getSearchBounds() const;

    /** Every tile, in tile order. */
    const juce::OwnedArray<Tile>& getTiles() const noexcept { return tiles; }
    /** The sections, in section order. */
    const juce::OwnedArray<Section>& getSections() const noexcept { return sections; }
    /** The listed search results, in rank order. */
    const juce::Array<Tile*>& getResults() const noexcept { return results; }
    const juce::String& getHighlightedModuleId() const noexcept { return highlightedModuleId; }
    SearchEditor& getSearchEditor() noexcept { return searchEditor; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    /** Result columns (picker mode), 1..3. */
    int getColumns() const noexcept { return columns; }
    /** Tallest the picker-mode browser grows. */
    int maxPickerHeight = 520;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&, juce::Component* origin) override;

private:
    void buildTiles();
    void updateSearchEntries();
    void layoutResults();
    void layoutSections();
    void paintPickerHeader (juce::Graphics&);
    void paintEmptyState (juce::Graphics&);
    bool listScrollsOnDrag (const juce::MouseEvent&) const;

    const int mode;
    int labelStyle = 2;
    SearchEditor searchEditor;
    juce::ShapeButton clearButton { "Clear search", ui::palette::dimText, ui::palette::brightText,
                                    ui::palette::accent };
    std::unique_ptr<CloseButton> closeButton;
    juce::Viewport viewport;
    juce::Component content;
    juce::OwnedArray<Tile> tiles;
    juce::OwnedArray<Section> sections;
    /** The search texts of each tile, in tile order. */
    std::vector<ModuleSearchEntry> searchEntries;
    /** Each tile's section index, in tile order. */
    std::vector<int> tileSections;
    juce::Array<Tile*> results;
    juce::String highlightedModuleId;
    int columns = 1;
    juce::Point<int> pickerDragOffset;
    bool draggingPicker = false;
    bool hasVisibleItems = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleBrowser)
};
} // namespace nodewharf
