/*
 * Turns the browser's item vectors into list rows and passes mouse and key input on those rows
 * back to the browser. The models keep no data of their own: they index bankItems, categoryItems
 * and visiblePresets directly, so a row number is good only until those vectors change. The row
 * components are overlays that the lists recycle; a refresh gives each its current row number,
 * which its handlers pass on. A rating edit runs from mouseDown through mouseDrag to mouseUp, with
 * browser.ratingEditRow naming the row being edited.
 */
#include "presets/PresetBrowserRows.h"

#include "presets/PresetNames.h"

namespace torvel
{
namespace
{
// The list gives up ownership of `existing` and takes over what is returned, so a component of
// another type must be deleted here; deleting null does nothing. A reused row keeps the kind it
// was built with, which works because each list asks for one kind only.
template <typename RowComponent>
RowComponent* reuseOrMake (juce::Component* existing, PresetBrowser& browser, PresetBrowser::SidebarKind kind)
{
    if (auto* row = dynamic_cast<RowComponent*> (existing))
        return row;
    delete existing;
    return new RowComponent (browser, kind);
}
} // namespace

int PresetBrowser::BankModel::getNumRows()
{
    return (int) browser.bankItems.size();
}

void PresetBrowser::BankModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                                 bool selected)
{
    // A ListBox also paints the empty space below its last row, with row numbers past the end.
    if (row < 0 || row >= getNumRows())
        return;
    const auto& item = browser.bankItems[(size_t) row];
    // Both side lists share one rename field and one target, and renamingBank tells which list
    // they belong to. CategoryModel tests the opposite, so a bank and a category of the same name
    // are not both shown as being renamed.
    const auto renaming = browser.renamingBank && browser.folderRenameField.isVisible()
                          && browser.renameTarget.bank == item.name;
    if (item.photo.isValid())
        browser.paintBankPhotoRow (g, item, width, height, selected, renaming);
    else
        browser.paintSidebarRow (g, item, width, height, selected,
                                 item.name == allPresetsName || item.name == favoritesName, renaming);
}

juce::Component* PresetBrowser::BankModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* component = reuseOrMake<SidebarRow> (existing, browser, SidebarKind::bank);
    // Set on reuse too, as the component may have covered a different row before.
    component->row = row;
    return component;
}

juce::String PresetBrowser::BankModel::getNameForRow (int row)
{
    return row >= 0 && row < getNumRows() ? browser.bankItems[(size_t) row].name : juce::String();
}

void PresetBrowser::BankModel::listWasScrolled()
{
    // Scrolling moves the row being renamed, so the rename ends instead of staying open over
    // another row.
    browser.endFolderRename (true);
}

int PresetBrowser::CategoryModel::getNumRows()
{
    return (int) browser.categoryItems.size();
}

void PresetBrowser::CategoryModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                                     bool selected)
{
    if (row < 0 || row >= getNumRows())
        return;
    const auto& item = browser.categoryItems[(size_t) row];
    const auto renaming = ! browser.renamingBank && browser.folderRenameField.isVisible()
                          && browser.renameTarget.category == item.name;
    browser.paintSidebarRow (g, item, width, height, selected, false, renaming);
}

juce::Component* PresetBrowser::CategoryModel::refreshComponentForRow (int row, bool,
                                                                       juce::Component* existing)
{
    auto* component = reuseOrMake<SidebarRow> (existing, browser, SidebarKind::category);
    component->row = row;
    return component;
}

void PresetBrowser::CategoryModel::listWasScrolled()
{
    browser.endFolderRename (true);
}

int PresetBrowser::PresetModel::getNumRows()
{
    return (int) browser.visiblePresets.size();
}

void PresetBrowser::PresetModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                                   bool selected)
{
    // No range check here: the number may lie past the end, and paintPresetRow gets it as it is.
    browser.paintPresetRow (g, row, width, height, selected);
}

juce::Component* PresetBrowser::PresetModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* component = dynamic_cast<PresetRatingHitComponent*> (existing);
    if (component == nullptr)
    {
        delete existing;
        component = new PresetRatingHitComponent (browser);
    }
    component->row = row;
    return component;
}

void PresetBrowser::PresetModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    browser.onPresetRowClicked (row, event);
}

void PresetBrowser::PresetModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    browser.onPresetRowDoubleClicked (row, event);
}

bool PresetBrowser::PresetListBox::keyPressed (const juce::KeyPress& key)
{
    // The base class moves the selection, so comparing before and after shows whether the key
    // changed it. Down on row 3 of ten selects and loads row 4; Down on row 9 changes nothing and
    // loads nothing again.
    const auto before = getSelectedRow();
    const auto used = juce::ListBox::keyPressed (key);
    const auto after = getSelectedRow();
    if (used && after != before && after >= 0 && after < getModel()->getNumRows())
        browser.selectAndLoadPreset (after);
    return used;
}

void PresetBrowser::SidebarRow::mouseDown (const juce::MouseEvent& event)
{
    if (kind == SidebarKind::bank)
        browser.bankList.grabKeyboardFocus();
    browser.onSidebarRowClicked (kind, row, event);
}

void PresetBrowser::SidebarRow::mouseDoubleClick (const juce::MouseEvent&)
{
    browser.onSidebarRowDoubleClicked (kind, row);
}

bool PresetBrowser::PresetRatingHitComponent::hitTest (int x, int)
{
    // Returning false elsewhere lets the press fall through to the list row beneath, which leads
    // to listBoxItemClicked. The initial row of -1 takes no clicks until a refresh sets it.
    return row >= 0 && row < (int) browser.visiblePresets.size()
           && browser.columnAt (x) == PresetBrowser::ratingColumn;
}

void PresetBrowser::PresetRatingHitComponent::mouseDown (const juce::MouseEvent& event)
{
    browser.beginRatingEdit (row, event.x);
}

void PresetBrowser::PresetRatingHitComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Uses the row where the edit began, not this component's own, which a refresh may reassign
    // during the drag. The range check covers an edit that has ended or a list that has become
    // shorter.
    const auto editRow = browser.ratingEditRow;
    if (editRow >= 0 && editRow < (int) browser.visiblePresets.size())
        browser.setRatingFromPosition (editRow, event.x, false);
}

void PresetBrowser::PresetRatingHitComponent::mouseUp (const juce::MouseEvent&)
{
    browser.commitRatingEdit();
}
} // namespace torvel
