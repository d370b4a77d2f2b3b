#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace torvel
{
/** The preset browser's scrolling list of banks: a list box driven by a `juce::ListBoxModel` whose rows may
    each have their own height (a bank with a photo is twice as high), with a plain selection that only the
    keyboard reports (through `onSelectionChange`). Message thread. */
class PresetBrowserBankList : public juce::Component
{
public:
    PresetBrowserBankList();
    ~PresetBrowserBankList() override;

    /** The model (not owned); null for none. */
    void setModel (juce::ListBoxModel* newModel);
    /** Re-reads the model: one row per model row, each with the component the model gives it. */
    void updateContent();
    /** Selects a row without reporting it; ignored for an index outside the rows. Scrolls it into view. */
    void selectRow (int index);
    int getSelectedRow() const noexcept { return selectedRow; }
    int getNumRows() const noexcept { return rows.size(); }
    /** Row `index`'s area in the list's coordinates, or an empty one. */
    juce::Rectangle<int> getRowPosition (int index) const;
    juce::Viewport& getViewport() noexcept;

    /** Cursor up and down, Home, End and Return select and report a row; true when the key was used. */
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** Height of a row by index; when empty, `defaultRowHeight`. */
    std::function<int (int)> rowHeight;
    /** Hears the row the keyboard selected. */
    std::function<void (int)> onSelectionChange;
    int defaultRowHeight = 30;

private:
    class Row;
    class BankViewport;

    int heightOf (int index) const;
    void layoutRows();

    juce::ListBoxModel* model = nullptr;
    juce::Component content;
    juce::OwnedArray<Row> rows;
    int selectedRow = -1;
    bool layingOut = false;
    std::unique_ptr<BankViewport> viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserBankList)
};
} // namespace torvel
