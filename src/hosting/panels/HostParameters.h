#pragma once

#include "document/PatchDocument.h"
#include "framework/widgets/PresetBrowserMetadataEditor.h"
#include "hosting/HostedPlugin.h"
#include "hosting/panels/HostPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace nodewharf
{
/** The "Plugin Parameters" panel of a Host module: the hosted plug-in's parameters as it listed them when the
    panel opened, with a search field, the CV input that drives each and whether that input reads 0 to 1 or
    -1 to +1. It edits only through `PatchDocument::setHostCvAssignment` and follows the document through its
    change messages; it closes itself when the module or its plug-in goes. Message thread. */
class HostParameters : public HostPanel, public juce::TableListBoxModel, public juce::ChangeListener
{
public:
    enum Column
    {
        parameterColumn = 1,
        inputColumn,
        rangeColumn
    };

    /** The menu item that clears an assignment; CV input n is `firstInputItem` + n. */
    static constexpr int noInputItem = 1, firstInputItem = 2;

    /** `labelStyle`: the canvas's socket label style (1 descriptive, 2 hardware, 0 neither). */
    HostParameters (PatchDocument& document, int32_t moduleId, const std::shared_ptr<HostedPlugin>& plugin,
                    int labelStyle);
    ~HostParameters() override;

    void parentHierarchyChanged() override;
    void resized() override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected,
                                              juce::Component* existing) override;
    void cellClicked (int row, int column, const juce::MouseEvent&) override;
    void sortOrderChanged (int column, bool forwards) override;
    void returnKeyPressed (int row) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** The CV input menu of a row: "None" and the eight inputs, the current choice ticked; empty for a row
        out of range or a parameter that cannot be assigned. */
    juce::PopupMenu buildCvInputMenu (int row) const;
    /** What choosing `item` of that menu for `parameterId` does (0: dismissed). */
    void applyCvInputChoice (const juce::String& parameterId, int item);
    /** Sets the range of an assigned parameter; the assignment stored, none when nothing was edited. */
    std::optional<HostCvAssignment> setRangeMode (const juce::String& parameterId, bool bipolar);

    /** The label of CV input `slot` in the panel's label style. */
    juce::String cvInputLabel (int slot) const;

    juce::TextEditor& getSearchField() noexcept { return searchField; }
    juce::TableListBox& getTable() noexcept { return table; }
    juce::Label& getEmptyLabel() noexcept { return emptyLabel; }
    const std::vector<int>& getVisibleRows() const noexcept { return visibleRows; }
    const std::vector<HostedParameterInfo>& getParameters() const noexcept { return parameters; }

    class RangeSelector;

private:
    class TableBody : public juce::Component
    {
    public:
        explicit TableBody (juce::TableListBox& t)
            : table (&t)
        {
        }
        void paint (juce::Graphics&) override;

    private:
        juce::TableListBox* table;
    };

    void refilter();
    void refreshFromDocument();
    void showCvInputMenu (int row, juce::Point<int> screenPosition);
    const HostCvAssignment* assignmentOf (const HostedParameterInfo& parameter) const;

    PatchDocument& document;
    const int32_t moduleId;
    const int labelStyle;
    std::weak_ptr<HostedPlugin> plugin;
    std::vector<HostedParameterInfo> parameters;
    std::map<juce::String, HostCvAssignment> assignments;
    std::vector<int> visibleRows;
    torvel::PresetBrowserMetadataEditor searchField;
    juce::TableListBox table;
    TableBody tableBody { table };
    juce::Label emptyLabel;
};

/** The two range buttons of a row: "0 to 1" and "-1 to +1", enabled only while the row's parameter has an
    assignment; a press sets the range, it never toggles a button by itself. */
class HostParameters::RangeSelector : public juce::Component
{
public:
    class RangeButton : public juce::TextButton
    {
    public:
        RangeButton (const juce::String& text, const juce::String& title);
        std::function<void()> onPress;

    protected:
        /** A right-button press does nothing. */
        void clicked (const juce::ModifierKeys& modifiers) override;
    };

    explicit RangeSelector (HostParameters& panel);

    /** Shows the assignment of `parameterId` as the panel holds it. */
    void update (const juce::String& parameterId);
    void resized() override;

    RangeButton unipolar { "0 to 1", "Unipolar, 0 to 1" };
    RangeButton bipolar { "-1 to +1", "Bipolar, -1 to +1" };

private:
    void press (bool bipolar);
    void show (std::optional<HostCvAssignment> assignment);

    HostParameters& panel;
    juce::String parameterId;
};
} // namespace nodewharf
