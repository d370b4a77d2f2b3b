/*
 * Keeps one Row per model row on a content component inside a viewport. updateContent matches the
 * rows to the model, and layoutRows stacks them by height, both on resizing and when the visible
 * area changes. The keyboard path goes through selectRow and then reports, while calling selectRow
 * directly reports nothing.
 */
#include "presets/PresetBrowserBankList.h"

namespace torvel
{
namespace
{
// The rows stop short of the list's right edge.
constexpr int rowRightInset = 6;
} // namespace

// Paints through the model and owns the component the model supplies, so removing a row deletes
// that component too.
class PresetBrowserBankList::Row : public juce::Component
{
public:
    Row (PresetBrowserBankList& ownerList, int rowIndex)
        : owner (ownerList)
        , index (rowIndex)
    {
    }

    void paint (juce::Graphics& g) override
    {
        if (owner.model != nullptr)
            owner.model->paintListBoxItem (index, g, getWidth(), getHeight(), index == owner.selectedRow);
    }

    void resized() override
    {
        if (contentComponent != nullptr)
            contentComponent->setBounds (getLocalBounds());
    }

    // A model that returns another component has deleted the one it was given.
    void setContent (juce::Component* newContent)
    {
        if (newContent == contentComponent.get())
            return;
        // Released, not reset, because the model has already deleted the old component and a
        // second delete would be an error.
        contentComponent.release();
        contentComponent.reset (newContent);
    }

    juce::Component* getContent() const noexcept { return contentComponent.get(); }

    PresetBrowserBankList& owner;
    int index;

private:
    std::unique_ptr<juce::Component> contentComponent;
};

class PresetBrowserBankList::BankViewport : public juce::Viewport
{
public:
    explicit BankViewport (PresetBrowserBankList& ownerList)
        : owner (ownerList)
    {
    }

    void visibleAreaChanged (const juce::Rectangle<int>& area) override
    {
        // The model hears of vertical movement alone; a mere change of size or a sideways shift
        // leaves the top equal to lastTop.
        if (area.getY() != lastTop && owner.model != nullptr)
            owner.model->listWasScrolled();
        lastTop = area.getY();
        owner.layoutRows();
    }

private:
    PresetBrowserBankList& owner;
    int lastTop = 0;
};

PresetBrowserBankList::PresetBrowserBankList()
    : viewport (std::make_unique<BankViewport> (*this))
{
    setWantsKeyboardFocus (true);
    // False keeps ownership here: content is a member, so the viewport must not delete it.
    viewport->setViewedComponent (&content, false);
    viewport->setScrollBarsShown (true, false);
    addAndMakeVisible (*viewport);
}

PresetBrowserBankList::~PresetBrowserBankList()
{
    // Rows go first, so a layout set off by detaching the content finds nothing to place.
    rows.clear();
    viewport->setViewedComponent (nullptr, false);
}

void PresetBrowserBankList::setModel (juce::ListBoxModel* newModel)
{
    model = newModel;
    updateContent();
}

juce::Viewport& PresetBrowserBankList::getViewport() noexcept
{
    return *viewport;
}

int PresetBrowserBankList::heightOf (int index) const
{
    return rowHeight ? rowHeight (index) : defaultRowHeight;
}

void PresetBrowserBankList::updateContent()
{
    const auto n = model != nullptr ? model->getNumRows() : 0;
    while (rows.size() > n)
        rows.removeLast();
    // The size is read before the add, so the new row's index equals its position. Rows are added
    // and removed at the end alone, which keeps the indices right.
    while (rows.size() < n)
        content.addAndMakeVisible (rows.add (new Row (*this, rows.size())));

    for (int i = 0; i < n; ++i)
    {
        auto* row = rows[i];
        auto* given = model->refreshComponentForRow (i, i == selectedRow, row->getContent());
        row->setContent (given);
        if (given != nullptr)
        {
            given->setTitle (model->getNameForRow (i));
            given->setVisible (true);
            row->addAndMakeVisible (given);
        }
        // Called by hand because a row whose bounds stay the same gets no resize from JUCE, and a
        // new component in it would be left without a size.
        row->resized();
    }
    if (selectedRow >= n)
        selectedRow = -1;
    resized();
    repaint();
}

juce::Rectangle<int> PresetBrowserBankList::getRowPosition (int index) const
{
    if (index < 0 || index >= rows.size())
        return {};
    // The content's position turns negative on scrolling: a row at 90 in a list scrolled by 60 is
    // reported at 30.
    return rows[index]->getBounds() + content.getPosition() + viewport->getPosition();
}

void PresetBrowserBankList::layoutRows()
{
    if (layingOut)
        return;
    // Sizing the content can change the visible area, which calls back into layoutRows; the flag
    // ends that nested call at once.
    const juce::ScopedValueSetter<bool> guard (layingOut, true);

    auto total = 0;
    for (int i = 0; i < rows.size(); ++i)
        total += heightOf (i);
    auto width = getWidth() - rowRightInset;
    // Room for the scroll bar is taken off only when the rows overflow. Heights 30, 60 and 30
    // total 120, so a list 100 high and 200 wide with an 8 wide bar gets rows of 200 - 6 - 8 =
    // 186.
    if (getHeight() < total)
        width -= viewport->getScrollBarThickness();
    width = juce::jmax (0, width);

    content.setSize (width, total);
    auto y = 0;
    for (int i = 0; i < rows.size(); ++i)
    {
        const auto h = heightOf (i);
        rows[i]->setBounds (0, y, width, h);
        y += h;
    }
}

void PresetBrowserBankList::resized()
{
    viewport->setBounds (getLocalBounds());
    layoutRows();
}

void PresetBrowserBankList::selectRow (int index)
{
    if (index < 0 || index >= rows.size())
        return;
    if (index != selectedRow)
    {
        selectedRow = index;
        const auto row = rows[index]->getBounds();
        const auto viewTop = viewport->getViewPositionY();
        const auto viewHeight = viewport->getViewHeight();
        // Scrolls by the least needed: with the view at 0 and 100 high, a row from 90 to 120 moves
        // the view to 20.
        if (row.getY() < viewTop)
            viewport->setViewPosition (viewport->getViewPositionX(), row.getY());
        else if (row.getBottom() > viewTop + viewHeight)
            viewport->setViewPosition (viewport->getViewPositionX(), row.getBottom() - viewHeight);
    }
    repaint();
    for (auto* row : rows)
        row->repaint();
}

bool PresetBrowserBankList::keyPressed (const juce::KeyPress& key)
{
    if (rows.isEmpty())
        return false;
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    int target;
    const auto code = key.getKeyCode();
    // With nothing selected this gives -1, which the limit below turns into the first row.
    if (code == juce::KeyPress::upKey)
        target = juce::jmax (selectedRow, 0) - 1;
    else if (code == juce::KeyPress::downKey)
        target = selectedRow < 0 ? 0 : selectedRow + 1;
    else if (code == juce::KeyPress::homeKey)
        target = 0;
    else if (code == juce::KeyPress::endKey)
        target = rows.size() - 1;
    else if (code == juce::KeyPress::returnKey)
        target = juce::jmax (selectedRow, 0);
    else
        return false;

    target = juce::jlimit (0, rows.size() - 1, target);
    selectRow (target);
    // Reported after the selection has changed, and also when it stays the same, so Return on the
    // selected row reports it again.
    if (onSelectionChange)
        onSelectionChange (target);
    return true;
}
} // namespace torvel
