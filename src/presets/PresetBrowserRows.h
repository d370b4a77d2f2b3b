#pragma once

#include "presets/PresetBrowser.h"

// The preset browser's list models and row components: what each row paints, which component lies over it
// and where its clicks go. Message thread.

namespace torvel
{
/** The bank rows, painted with their photo or as a plain side-list row. */
class PresetBrowser::BankModel : public juce::ListBoxModel
{
public:
    explicit BankModel (PresetBrowser& owner)
        : browser (owner)
    {
    }

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    juce::String getNameForRow (int row) override;
    void listWasScrolled() override;

private:
    PresetBrowser& browser;
};

/** The category rows of the current bank. */
class PresetBrowser::CategoryModel : public juce::ListBoxModel
{
public:
    explicit CategoryModel (PresetBrowser& owner)
        : browser (owner)
    {
    }

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listWasScrolled() override;

private:
    PresetBrowser& browser;
};

/** The preset rows: `visiblePresets`. */
class PresetBrowser::PresetModel : public juce::ListBoxModel
{
public:
    explicit PresetModel (PresetBrowser& owner)
        : browser (owner)
    {
    }

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;

private:
    PresetBrowser& browser;
};

/** The preset list: a key that moves the selection to another row loads that row's preset. */
class PresetBrowser::PresetListBox : public juce::ListBox
{
public:
    PresetListBox (PresetBrowser& owner, PresetModel& listModel)
        : juce::ListBox ({}, &listModel)
        , browser (owner)
    {
    }

    bool keyPressed (const juce::KeyPress&) override;

private:
    PresetBrowser& browser;
};

/** Lies over one bank or category row and hands its clicks to the browser; paints nothing. */
class PresetBrowser::SidebarRow : public juce::Component
{
public:
    SidebarRow (PresetBrowser& owner, SidebarKind rowKind)
        : browser (owner)
        , kind (rowKind)
    {
    }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    int row = -1;

private:
    PresetBrowser& browser;
    const SidebarKind kind;
};

/** Lies over one preset row but takes only clicks in the rating column, where a press, a drag and the
    release set the rating. */
class PresetBrowser::PresetRatingHitComponent : public juce::Component
{
public:
    explicit PresetRatingHitComponent (PresetBrowser& owner)
        : browser (owner)
    {
    }

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int row = -1;

private:
    PresetBrowser& browser;
};
} // namespace torvel
