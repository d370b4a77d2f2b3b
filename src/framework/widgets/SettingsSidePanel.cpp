/*
 * Turns one page of a popup menu into a column of buttons and runs what they stand for.
 * `rebuildRows` gets a new menu, walks down it along `pageTitles`, creates the rows and has
 * `resized` place them. A click goes through `onRowClicked` to a posted `performRowAction`, which
 * either opens a sub-menu or runs the item; `goBack` undoes an opening. Between rebuilds the page
 * is remembered just by its titles, and `scrollPositions` holds the view position to return to.
 */
#include "framework/widgets/SettingsSidePanel.h"

#include "framework/lookandfeel/TorvelPalette.h"

namespace torvel
{
namespace
{
const juce::Colour& titleColour = juce::Colours::white;
constexpr int scrollBarThickness = 5;
/** Taken off the content's width while the scroll bar shows. */
constexpr int scrollBarAllowance = 8;
constexpr int panelCorner = 16;
constexpr int headerButtonOffset = 14;
constexpr int titleLeft = 18;

// Copies the items into a vector so that `rebuildRows` can look one item ahead. The `false` keeps
// the iterator out of the sub-menus.
std::vector<juce::PopupMenu::Item> topLevelItems (const juce::PopupMenu& menu)
{
    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        items.push_back (it.getItem());
    return items;
}

/** The sub-menu of the first top-level item titled `title`, or null. */
const juce::PopupMenu* findSubMenu (const juce::PopupMenu& menu, const juce::String& title)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        if (const auto& item = it.getItem(); item.text == title && item.subMenu != nullptr)
            return item.subMenu.get();
    return nullptr;
}
} // namespace

SettingsSidePanel::SettingsSidePanel (MenuProvider provider, ItemFilter filter,
                                      std::function<void (int)> itemResult,
                                      std::function<void()> closeRequest)
    : menuProvider (std::move (provider))
    , itemFilter (std::move (filter))
    , onItemResult (std::move (itemResult))
    , onCloseRequest (std::move (closeRequest))
{
    setName ("settingsSidePanel");
    setTitle ("Settings");
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setAlwaysOnTop (true);

    // The `false` leaves ownership here: `content` is a member and must not be deleted by the
    // viewport.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, panelDimTextColour);
    // Input that cannot hover, such as touch, scrolls by dragging; `PanelButton::mouseUp` drops
    // the click at the end of such a drag.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    addAndMakeVisible (viewport);

    addAndMakeVisible (closeButton);
    addAndMakeVisible (backButton);
    closeButton.onClick = [this] { postClose(); };
    backButton.onClick = [this] { postGoBack(); };
    // Calls the menu provider and the item filter, so both must work before the constructor has
    // returned.
    rebuildRows ({});
}

SettingsSidePanel::~SettingsSidePanel()
{
    stopListeningToParent();
}

void SettingsSidePanel::stopListeningToParent()
{
    if (auto* parent = parentComponent.get())
        parent->removeComponentListener (this);
    parentComponent = nullptr;
}

void SettingsSidePanel::showInParent (juce::Component& parent)
{
    // Leaves a former parent first; otherwise showing the panel a second time would keep it
    // listening to the old one.
    stopListeningToParent();
    parent.addAndMakeVisible (this);
    parentComponent = &parent;
    parent.addComponentListener (this);
    fitToParent();
    toFront (true);
}

void SettingsSidePanel::fitToParent()
{
    auto* parent = parentComponent.get();
    if (parent == nullptr)
        return;
    setBounds (0, 0, parent->getWidth(), parent->getHeight());
    // `setBounds` calls `resized` only when the size changes, so the explicit call lays the panel
    // out in the other cases too.
    resized();
    toFront (false);
}

void SettingsSidePanel::componentMovedOrResized (juce::Component&, bool, bool)
{
    fitToParent();
}

void SettingsSidePanel::componentBeingDeleted (juce::Component&)
{
    parentComponent = nullptr;
}

SettingsSidePanel::Row* SettingsSidePanel::findRow (const juce::String& name) const
{
    for (const auto& row : rows)
        if (row->getName() == name)
            return row.get();
    return nullptr;
}

// Replaces all rows, so it must not run inside a handler of one of them; row clicks and the Left
// key therefore reach it through posted calls. The path is followed by title, one level per entry
// of `pageTitles`.
void SettingsSidePanel::rebuildRows (const juce::String& focusName)
{
    auto menu = menuProvider();
    for (const auto& title : pageTitles)
    {
        if (const auto* subMenu = findSubMenu (menu, title))
        {
            const auto page = *subMenu; // copied first: it lives inside the menu it replaces
            menu = page;
            continue;
        }
        // One missing title drops the whole path. The `break` has to follow, because the loop is
        // walking the array that was just cleared.
        pageTitles.clear();
        menu = menuProvider();
        break;
    }

    // Read before the rows are destroyed: new rows start without a ring, and a user moving by keys
    // should keep seeing one.
    auto ringShown = false;
    for (const auto& row : rows)
        ringShown = ringShown || row->hasFocusRing();

    rows.clear();
    contentHeight = 0;

    const auto items = topLevelItems (menu);
    // Starts as true so that the first row opens a group, though without a gap above it. For A,
    // separator, B, C the gaps are 0, 8 and 0: A is both first and last in its group, B is first,
    // C is last, and the content is 3 * 38 + 8 = 122 high. Separators in a row count as one, and
    // those before the first item add no space.
    auto separatorPending = true;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        if (item.isSeparator)
        {
            separatorPending = true;
            continue;
        }
        const auto behaviour = itemFilter (pageTitles, item);
        const auto last = i + 1 == items.size() || items[i + 1].isSeparator;
        const auto gap = separatorPending && ! rows.empty() ? separatorGap : 0;
        auto row = std::make_unique<Row> (item, behaviour, separatorPending, last, gap);
        contentHeight += rowHeight + gap;
        separatorPending = false;

        juce::Component::SafePointer<SettingsSidePanel> panel (this);
        // Captures copies of the item and behaviour, since `items` ends with this method while the
        // row lives on.
        row->onClick = [panel, item, behaviour]
        {
            if (panel != nullptr)
                panel->onRowClicked (item, behaviour);
        };
        // The raw pointers hold because the panel owns the row and the row owns this callback.
        // `row.get()` has to be taken before the row is moved into `rows`.
        row->onFocus = [this, shown = row.get()] { scrollIntoView (*shown); };
        content.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    backButton.setVisible (! pageTitles.isEmpty());
    resized();

    // Needs the rows already laid out, since gaining the focus scrolls the row into view. The ring
    // is set after the grab, which would clear it.
    if (isShowing() && focusName.isNotEmpty())
        if (auto* row = findRow (focusName))
        {
            row->grabKeyboardFocus();
            row->setFocusRingShown (ringShown);
            row->repaint();
        }
}

void SettingsSidePanel::postGoBack()
{
    // Posted because the Left key can arrive through a focused row, which `goBack` destroys; the
    // key handler returns first.
    juce::Component::SafePointer<SettingsSidePanel> panel (this);
    juce::MessageManager::callAsync (
        [panel]
        {
            if (panel != nullptr)
                panel->goBack();
        });
}

void SettingsSidePanel::postClose()
{
    juce::Component::SafePointer<SettingsSidePanel> panel (this);
    juce::MessageManager::callAsync (
        [panel]
        {
            if (panel != nullptr)
                panel->onCloseRequest();
        });
}

void SettingsSidePanel::onRowClicked (const juce::PopupMenu::Item& item, Behaviour behaviour)
{
    // Until the posted action has started, further clicks are dropped, so a quick double click
    // opens or runs an item once.
    if (actionPending || ! item.isEnabled)
        return;
    actionPending = true;
    juce::Component::SafePointer<SettingsSidePanel> panel (this);
    juce::MessageManager::callAsync (
        [panel, item, behaviour]
        {
            if (panel != nullptr)
                panel->performRowAction (item, behaviour);
        });
}

// `item` is the posted call's own copy, so it outlives both the rows and the panel while the
// action runs.
void SettingsSidePanel::performRowAction (const juce::PopupMenu::Item& item, Behaviour behaviour)
{
    actionPending = false;
    if (item.subMenu == nullptr)
    {
        // The owner usually deletes the panel when asked to close, before the item runs.
        const auto itemResult = onItemResult;
        juce::Component::SafePointer<SettingsSidePanel> panel (this);
        if (behaviour == Behaviour::closeAfterAction)
            onCloseRequest();

        if (item.action)
            item.action();
        else if (item.itemID != 0 && itemResult)
            itemResult (item.itemID);

        // The action itself may have deleted the panel, hence the check even when no close was
        // requested.
        if (behaviour != Behaviour::closeAfterAction && panel != nullptr)
        {
            // Saved because the rebuild can move the view, both through the new layout and by
            // focusing the row. The rebuild picks up the new tick or value from the menu.
            const auto y = viewport.getViewPositionY();
            rebuildRows (item.text);
            viewport.setViewPosition (0, y);
        }
        return;
    }

    // Position and title are pushed together, and `goBack` pops them together. The position must
    // be read before the rebuild changes the view.
    scrollPositions.push_back (viewport.getViewPositionY());
    pageTitles.add (item.text);
    rebuildRows ({});
    viewport.setViewPosition (0, 0);
    // The clicked row is gone after the rebuild, so the focus moves to a button that stays.
    if (isShowing())
        backButton.grabKeyboardFocus();
}

void SettingsSidePanel::goBack()
{
    if (pageTitles.isEmpty())
        return;
    // The title of the page being left is also the name of the row that opened it, which is how
    // `rebuildRows` finds the row to focus.
    const auto title = pageTitles[pageTitles.size() - 1];
    pageTitles.remove (pageTitles.size() - 1);
    auto y = 0;
    if (! scrollPositions.empty())
    {
        y = scrollPositions.back();
        scrollPositions.pop_back();
    }
    rebuildRows (title);
    // Comes last, because focusing the row may have scrolled the view elsewhere.
    viewport.setViewPosition (0, y);
}

// Moves the view by the least amount that shows the row. With a view 200 high at position 0, a row
// from 184 to 222 moves it to 22; a row already in view moves nothing.
void SettingsSidePanel::scrollIntoView (const Row& row)
{
    const auto visible = viewport.getViewArea();
    if (row.getY() < visible.getY())
        viewport.setViewPosition (0, row.getY());
    else if (row.getBottom() > visible.getBottom())
        viewport.setViewPosition (0, row.getBottom() - visible.getHeight());
}

void SettingsSidePanel::resized()
{
    contentHeight = 0;
    for (const auto& row : rows)
    {
        if (row->gapAbove != 0)
            row->gapAbove = separatorGap;
        contentHeight += rowHeight + row->gapAbove;
    }

    // Puts the panel against the right margin. In a parent 400 wide, 380 is available, the panel
    // takes 325 and starts at 65, so it ends at 390. The three insets in the height lie above the
    // header, between header and rows, and below the rows: rows 122 high give 122 + 36 + 32 = 190,
    // unless the parent is too low.
    const auto available = juce::jmax (getWidth() - 2 * margin, 0);
    const auto pw = juce::jmin (available, maximumPanelWidth);
    const auto px = available - pw + margin, py = margin;
    const auto ph =
        juce::jmin (juce::jmax (getHeight() - 2 * margin, 0), contentHeight + 3 * inset + headerSize);
    panelBounds = { px, py, pw, ph };

    closeButton.setBounds (px + pw - headerSize - headerButtonOffset, py + inset, headerSize, headerSize);
    backButton.setBounds (px + headerButtonOffset, py + inset, headerSize, headerSize);
    viewport.setBounds (px + inset, py + 2 * inset + headerSize, juce::jmax (pw - 2 * inset, 0),
                        juce::jmax (ph - 2 * inset - (inset + headerSize), 0));

    // The viewport is lower than its content only when the parent limited the panel's height. The
    // content then gets narrower to leave room for the bar; otherwise the view goes back to the
    // top, as no offset makes sense.
    const auto scrolls = viewport.getHeight() < contentHeight;
    viewport.setScrollBarsShown (scrolls, false);
    content.setSize (juce::jmax (viewport.getWidth() - (scrolls ? scrollBarAllowance : 0), 0), contentHeight);
    if (! scrolls)
        viewport.setViewPosition (0, 0);

    auto y = 0;
    for (const auto& row : rows)
    {
        y += row->gapAbove;
        row->setBounds (0, y, content.getWidth(), rowHeight);
        y += rowHeight;
    }
    repaint();
}

void SettingsSidePanel::paint (juce::Graphics& g)
{
    g.fillAll (panelBackdropColour);
    // The cast selects the 0 to 255 overload of `withAlpha` instead of the 0.0 to 1.0 one; 0x59 is
    // about 35 percent.
    juce::DropShadow (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x59)), 18, { -3, 3 })
        .drawForRectangle (g, panelBounds);

    const auto panel = panelBounds.toFloat();
    g.setColour (panelFill);
    g.fillRoundedRectangle (panel, panelCorner);
    g.setColour (panelLineColour);
    g.drawRoundedRectangle (panel.getX() + 0.5f, panel.getY() + 0.5f,
                            juce::jmax (panel.getWidth() - 1.0f, 0.0f),
                            juce::jmax (panel.getHeight() - 1.0f, 0.0f), panelCorner, 1.0f);

    // Keeps the title clear of the header buttons. In a panel 325 wide the title has 289; the
    // close button takes 34, leaving 255 on the root page, and the back button takes another 38
    // elsewhere, leaving 217. Each step takes no more than is left, so the width stays at 0 or
    // above.
    auto x = panelBounds.getX() + titleLeft;
    auto width = juce::jmax (panelBounds.getWidth() - 2 * titleLeft, 0);
    if (! pageTitles.isEmpty())
    {
        const auto clearBack = juce::jmin (width, headerSize + 6);
        x += clearBack;
        width -= clearBack;
    }
    width -= juce::jmin (width, headerSize + 2);
    g.setColour (titleColour);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Bold", 17.0f));
    g.drawFittedText (pageTitles.isEmpty() ? juce::String ("Settings") : pageTitles[pageTitles.size() - 1], x,
                      panelBounds.getY(), width, juce::jmin (panelBounds.getHeight(), headerSize + 2 * inset),
                      juce::Justification::centredLeft, 1);
}

void SettingsSidePanel::mouseDown (const juce::MouseEvent& e)
{
    // Clicks on the panel's own bare areas, such as the header, end here without effect.
    if (! panelBounds.contains (e.getPosition()))
        postClose();
}

bool SettingsSidePanel::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    const auto plain = ! modifiers.isShiftDown() && ! modifiers.isCtrlDown() && ! modifiers.isAltDown();
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey && plain)
    {
        postClose();
        return true;
    }
    // On the root page the Left key is not consumed, as there is no page to return to.
    if (code == juce::KeyPress::leftKey && plain && ! pageTitles.isEmpty())
    {
        postGoBack();
        return true;
    }
    if (code == juce::KeyPress::tabKey || code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        moveFocus (code == juce::KeyPress::upKey || modifiers.isShiftDown());
        return true;
    }
    return false;
}

// Builds the order afresh each time: back button if visible, close button, then the enabled rows.
// The close button is always there, so the modulo never divides by zero.
void SettingsSidePanel::moveFocus (bool backwards)
{
    std::vector<PanelButton*> candidates;
    if (backButton.isVisible())
        candidates.push_back (&backButton);
    candidates.push_back (&closeButton);
    for (const auto& row : rows)
        if (row->isEnabled())
            candidates.push_back (row.get());

    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto current = -1;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (focused != nullptr && (candidates[i] == focused || candidates[i]->isParentOf (focused)))
            current = static_cast<int> (i);

    const auto n = static_cast<int> (candidates.size());
    // Wraps at both ends. With three candidates, going back from 0 gives (0 + 3 - 1) % 3 = 2. With
    // none focused, `current` is -1, so forwards starts at 0 and backwards at the last.
    const auto target = backwards ? ((current < 0 ? 0 : current) + n - 1) % n : (current + 1) % n;
    auto* button = candidates[static_cast<size_t> (target)];
    // Taking the focus directly clears the ring, so it is shown afterwards.
    button->grabKeyboardFocus();
    button->setFocusRingShown (true);
    button->repaint();
}

// Panel buttons

void SettingsSidePanel::PanelButton::mouseDown (const juce::MouseEvent& e)
{
    // A press anywhere on a panel button ends key navigation, so the ring goes from the focused
    // button too, which may be a different one.
    if (auto* focused = dynamic_cast<PanelButton*> (juce::Component::getCurrentlyFocusedComponent()))
    {
        focused->showFocusRing = false;
        focused->repaint();
    }
    showFocusRing = false;
    draggedByTouch = false;
    juce::Button::mouseDown (e);
    repaint();
}

void SettingsSidePanel::PanelButton::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown())
        draggedByTouch = true;
    juce::Button::mouseDrag (e);
    repaint();
}

void SettingsSidePanel::PanelButton::mouseUp (const juce::MouseEvent& e)
{
    // Skipping the base method is what suppresses the click, so the pressed look has to be reset
    // here. A mouse drag still reaches the base method and can click.
    if (e.source.isTouch() && (draggedByTouch || e.mouseWasDraggedSinceMouseDown()))
    {
        setState (buttonNormal);
        return;
    }
    juce::Button::mouseUp (e);
}

// Any key reaching the button turns its ring on, since the user is now working by keyboard.
bool SettingsSidePanel::PanelButton::keyPressed (const juce::KeyPress& key)
{
    showFocusRing = true;
    if (key.getKeyCode() == juce::KeyPress::returnKey && isEnabled())
    {
        triggerClick();
        return true;
    }
    // Straight to the panel: the viewport in between would take the arrow keys for scrolling.
    if (auto* panel = findParentComponentOfClass<SettingsSidePanel>())
        return panel->keyPressed (key);
    return false;
}

void SettingsSidePanel::PanelButton::focusGained (FocusChangeType cause)
{
    showFocusRing = cause == focusChangedByTabKey;
    repaint();
}

SettingsSidePanel::HeaderButton::HeaderButton (Kind buttonKind)
    : PanelButton (buttonKind == back ? "Back" : "Close settings")
    , kind (buttonKind)
{
}

// Copies what painting needs from `item`, so the row keeps no reference to the menu. The item's
// text becomes the button name that `findRow` compares.
SettingsSidePanel::Row::Row (const juce::PopupMenu::Item& item, Behaviour rowBehaviour, bool first, bool last,
                             int gap)
    : PanelButton (item.text)
    , gapAbove (gap)
    , behaviour (rowBehaviour)
    , hasSubMenu (item.subMenu != nullptr)
    , isTicked (item.isTicked)
    , firstInGroup (first)
    , lastInGroup (last)
    , valueText (
          [&item]
          {
              if (item.subMenu == nullptr)
                  return juce::String();
              if (item.shortcutKeyDescription.isNotEmpty())
                  return item.shortcutKeyDescription;
              for (juce::PopupMenu::MenuItemIterator it (*item.subMenu, false); it.next();)
                  if (it.getItem().isTicked)
                      return it.getItem().text;
              return juce::String();
          }())
{
    // A disabled row is also skipped by `moveFocus`, so section headers can be neither clicked nor
    // reached by keys.
    setEnabled (item.isEnabled && ! item.isSectionHeader);
    setClickingTogglesState (behaviour == Behaviour::switchToggle || behaviour == Behaviour::checkToggle);
    // Sent without notification, so that taking over the menu's tick does not count as a click.
    setToggleState (item.isTicked, juce::dontSendNotification);
    setDescription (valueText);
}

void SettingsSidePanel::Row::focusGained (FocusChangeType cause)
{
    // The base method settles the ring first; `onFocus` is still empty until the panel sets it.
    PanelButton::focusGained (cause);
    if (onFocus)
        onFocus();
}
} // namespace torvel
