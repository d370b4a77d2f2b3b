#pragma once

#include "framework/widgets/SettingsSidePanelBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace torvel
{
/** Shows a `juce::PopupMenu` as a panel of large rows over the right side of its parent: each sub-menu is a
    page of its own with a back button, and a close button ends the panel. The panel covers the whole parent;
    the part outside the panel rectangle dims the window and closes the panel when clicked.

    The menu is never kept: every rebuild asks the owner for a fresh one, so ticks and values are current, and
    the owner decides per item how a click behaves. Everything that changes pages or asks to close is posted
    to the message thread behind a safe pointer, so no handler runs on a deleted panel. The panel never
    deletes itself: it asks its owner through `onCloseRequest`. Message thread. */
class SettingsSidePanel : public juce::Component, public juce::ComponentListener
{
public:
    using Behaviour = SettingsSidePanelBehaviour;
    /** Builds the root menu. */
    using MenuProvider = std::function<juce::PopupMenu()>;
    /** How the row of `item` on the page reached through `pageTitles` behaves. */
    using ItemFilter =
        std::function<Behaviour (const juce::StringArray& pageTitles, const juce::PopupMenu::Item& item)>;

    static constexpr int inset = 12;
    /** Header height and header button size. */
    static constexpr int headerSize = 32;
    static constexpr int rowHeight = 38;
    /** The space where the menu had a separator. */
    static constexpr int separatorGap = 8;
    static constexpr int maximumPanelWidth = 325;
    /** Between the panel and its parent's edges. */
    static constexpr int margin = 10;

    /** A button that shows a focus ring only when reached by keys, and that a touch drag does not click (so
        dragging a row scrolls the list). Keys it does not use go to the panel. */
    class PanelButton : public juce::Button
    {
    public:
        using juce::Button::Button;

        bool isFocusRingShown() const noexcept { return showFocusRing; }
        void setFocusRingShown (bool shown) noexcept { showFocusRing = shown; }
        bool hasFocusRing() const { return showFocusRing && hasKeyboardFocus (false); }

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void focusGained (FocusChangeType) override;

    private:
        bool showFocusRing = false;
        bool draggedByTouch = false;
    };

    class HeaderButton : public PanelButton
    {
    public:
        enum Kind
        {
            close = 0,
            back = 1
        };

        explicit HeaderButton (Kind buttonKind);
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

        const Kind kind;
    };

    /** One item of the current page. */
    class Row : public PanelButton
    {
    public:
        Row (const juce::PopupMenu::Item& item, Behaviour rowBehaviour, bool firstInGroup, bool lastInGroup,
             int gapAbove);

        void focusGained (FocusChangeType) override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

        int gapAbove;
        /** Set by the panel: scrolls this row into view. */
        std::function<void()> onFocus;
        const Behaviour behaviour;
        const bool hasSubMenu;
        const bool isTicked;
        const bool firstInGroup;
        const bool lastInGroup;
        /** Sub-menu rows: the item's shortcut text, else the text of the first ticked item of its sub-menu. */
        const juce::String valueText;
    };

    /** All four are called whenever needed; `onItemResult` may be empty, the others must be set.
        `onItemResult` hears the id of a clicked item that has no action of its own. */
    SettingsSidePanel (MenuProvider menuProvider, ItemFilter itemFilter,
                       std::function<void (int)> onItemResult, std::function<void()> onCloseRequest);
    ~SettingsSidePanel() override;

    /** Covers `parent` and follows its size from now on, taking the keyboard focus. */
    void showInParent (juce::Component& parent);
    void fitToParent();
    /** Builds the current page from a fresh menu; `focusName`, when not empty, names the row that takes the
        keyboard focus while the panel shows. A page the menu no longer has falls back to the root page. */
    void rebuildRows (const juce::String& focusName);
    void postGoBack();
    void postClose();

    /** The sub-menu texts opened so far, root first; empty on the root page. */
    const juce::StringArray& getPageTitles() const noexcept { return pageTitles; }
    bool isActionPending() const noexcept { return actionPending; }
    juce::Rectangle<int> getPanelBounds() const noexcept { return panelBounds; }
    int getContentHeight() const noexcept { return contentHeight; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    int getNumRows() const noexcept { return static_cast<int> (rows.size()); }
    Row& getRow (int index) const { return *rows[static_cast<size_t> (index)]; }
    /** The first row named `name`, or null. */
    Row* findRow (const juce::String& name) const;
    HeaderButton& getCloseButton() noexcept { return closeButton; }
    HeaderButton& getBackButton() noexcept { return backButton; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;

private:
    void onRowClicked (const juce::PopupMenu::Item& item, Behaviour behaviour);
    void performRowAction (const juce::PopupMenu::Item& item, Behaviour behaviour);
    void goBack();
    void moveFocus (bool backwards);
    void scrollIntoView (const Row& row);
    void stopListeningToParent();

    juce::WeakReference<juce::Component> parentComponent;
    MenuProvider menuProvider;
    ItemFilter itemFilter;
    std::function<void (int)> onItemResult;
    std::function<void()> onCloseRequest;
    juce::StringArray pageTitles;
    /** The view positions saved when a page was opened, a stack. */
    std::vector<int> scrollPositions;
    juce::Component content;
    juce::Viewport viewport;
    HeaderButton closeButton { HeaderButton::close };
    HeaderButton backButton { HeaderButton::back };
    std::vector<std::unique_ptr<Row>> rows;
    juce::Rectangle<int> panelBounds;
    int contentHeight = 0;
    bool actionPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsSidePanel)
};
} // namespace torvel
