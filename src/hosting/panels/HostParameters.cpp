/*
 * Lists a hosted plug-in's parameters and lets the user give each assignable one a CV input and a
 * range. A table row goes through `visibleRows` to an index in `parameters`, and the parameter's
 * id then finds its entry in `assignments`, a copy of what the document holds for the module.
 * Edits go to the document and not to that copy; the document's change message brings them back
 * through refreshFromDocument(). The plug-in is held weakly, so each edit locks it first and gives
 * up when it has gone.
 */
#include "hosting/panels/HostParameters.h"

#include "catalogue/Kind.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/model/SocketLabels.h"
#include "hosting/panels/PluginListStyle.h"

#include <algorithm>

namespace nodewharf
{
namespace colours = ui::palette::pluginList;

namespace
{
constexpr int descriptiveLabels = 1;
constexpr int rangeRadioGroup = 1;

juce::String panelSubtitle (const std::shared_ptr<HostedPlugin>& plugin)
{
    return plugin != nullptr ? plugin->getDescription().name : juce::String();
}
} // namespace

HostParameters::RangeSelector::RangeButton::RangeButton (const juce::String& label, const juce::String& title)
    : juce::TextButton (label)
{
    setTitle (title);
    // A click must not flip the button by itself: show() sets the state from the assignment.
    setClickingTogglesState (false);
    // JUCE applies a radio group among siblings, so using the same id in each row does not link
    // the rows.
    setRadioGroupId (rangeRadioGroup);
    setColour (juce::TextButton::buttonColourId, colours::fieldBackground);
    setColour (juce::TextButton::buttonOnColourId,
               colours::controlBackground.interpolatedWith (colours::accent, 0.17f));
    setColour (juce::TextButton::textColourOffId, colours::secondaryText);
    setColour (juce::TextButton::textColourOnId, colours::accent);
}

void HostParameters::RangeSelector::RangeButton::clicked (const juce::ModifierKeys& modifiers)
{
    // A click with the right button is ignored here.
    if (! modifiers.isRightButtonDown() && onPress)
        onPress();
}

HostParameters::RangeSelector::RangeSelector (HostParameters& p)
    : panel (p)
{
    unipolar.setConnectedEdges (juce::Button::ConnectedOnRight);
    bipolar.setConnectedEdges (juce::Button::ConnectedOnLeft);
    unipolar.onPress = [this] { press (false); };
    bipolar.onPress = [this] { press (true); };
    addAndMakeVisible (unipolar);
    addAndMakeVisible (bipolar);
}

// Called again whenever the table reuses this cell for another row, so the id is replaced along
// with the state shown.
void HostParameters::RangeSelector::update (const juce::String& id)
{
    parameterId = id;
    const HostCvAssignment* assigned = nullptr;
    for (const auto& parameter : panel.parameters)
        if (parameter.id == id)
            assigned = panel.assignmentOf (parameter);
    // Copies the assignment, because the pointer leads into the panel's map, which a refresh
    // replaces.
    show (assigned != nullptr ? std::optional<HostCvAssignment> (*assigned) : std::nullopt);
}

// Keeps the pair centred and at most 124 wide. A cell 125 wide gives c = 117 and left = 4, with
// halves of 53 and 64; one 200 wide gives c = 124 and left = 38, with 56 and 68. The second half
// takes the remainder, so integer division leaves no gap.
void HostParameters::RangeSelector::resized()
{
    const auto span = std::max (0, getWidth() - 8);
    const auto c = std::min (span, 124);
    const auto left = (span - c) / 2 + 4;
    const auto h = std::max (0, getHeight() - 10);
    const auto first = 5 * c / 11;
    unipolar.setBounds (left, 5, first, h);
    bipolar.setBounds (left + first, 5, c - first, h);
}

void HostParameters::RangeSelector::press (bool wantBipolar)
{
    // Shows the returned value directly, since the panel's own copy changes only with a refresh
    // from the document. When nothing was stored, update() goes back to that copy.
    const auto stored = panel.setRangeMode (parameterId, wantBipolar);
    if (stored.has_value())
        show (stored);
    else
        update (parameterId);
}

void HostParameters::RangeSelector::show (std::optional<HostCvAssignment> assignment)
{
    // Without an assignment there is no range to choose, so the pair is disabled with both halves
    // off. The states are set without notification, so that showing a value is not taken for a
    // user's choice.
    setEnabled (assignment.has_value());
    unipolar.setToggleState (assignment.has_value() && ! assignment->bipolar, juce::dontSendNotification);
    bipolar.setToggleState (assignment.has_value() && assignment->bipolar, juce::dontSendNotification);
}

HostParameters::HostParameters (PatchDocument& doc, int32_t id, const std::shared_ptr<HostedPlugin>& hosted,
                                int style)
    : HostPanel ("Plugin Parameters", panelSubtitle (hosted))
    , document (doc)
    , moduleId (id)
    , labelStyle (style)
    , plugin (hosted)
{
    setComponentID ("hostParameterPanel");
    setName ("hostParameterPanel");
    // Read once: `visibleRows` holds indexes into this list, so replacing it later would also need
    // a refilter(). Without a plug-in the list stays empty.
    if (hosted != nullptr)
        parameters = hosted->getParameterList();

    searchField.setName ("hostParameterSearch");
    searchField.setFont (juce::Font (12.0f));
    searchField.setPlaceholder ("Search", juce::Colours::white.withAlpha ((juce::uint8) 191));
    searchField.hidePlaceholderWhenFocused();
    searchField.backgroundColour = juce::Colour (0xff101216);
    searchField.outlineColour = juce::Colours::white.withAlpha ((juce::uint8) 28);
    searchField.focusedOutlineColour = juce::Colour (0xeb62bfdc);
    // Makes the stock editor colours transparent, so that a look-and-feel painting the box from
    // them adds nothing visible to the field's own background and outline.
    searchField.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    searchField.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    searchField.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    searchField.setColour (juce::TextEditor::textColourId,
                           juce::Colours::white.withAlpha ((juce::uint8) 219));
    searchField.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x3862bfdc));
    searchField.setColour (juce::TextEditor::highlightedTextColourId,
                           juce::Colours::white.withAlpha ((juce::uint8) 219));
    searchField.onTextChange = [this] { refilter(); };
    // A focused text editor handles Escape itself, so the panel's keyPressed() cannot be relied on
    // to close it from here.
    searchField.onEscapeKey = [this] { closePanel(); };
    addAndMakeVisible (searchField);

    table.setName ("hostParameterTable");
    tableBody.addAndMakeVisible (table);
    styleListTable (table);
    auto& header = table.getHeader();
    const auto descriptive = labelStyle == descriptiveLabels;
    constexpr int columnFlags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable;
    header.addColumn ("Parameter", parameterColumn, 330, 145, -1,
                      columnFlags | juce::TableHeaderComponent::sortable);
    header.addColumn (descriptive ? "Modulation Input" : "CV Input", inputColumn, 125, 95, -1, columnFlags);
    header.addColumn (descriptive ? "Modulation Range" : "CV Range", rangeColumn, 125, 95, -1, columnFlags);
    // The columns and the sort mark must exist before refilter(), which reads its direction from
    // the header.
    header.setSortColumnId (parameterColumn, true);
    // Turns off the header's menu, through which columns could be hidden.
    header.setPopupMenuActive (false);
    table.setModel (this);
    table.updateContent();

    emptyLabel.setColour (juce::Label::textColourId, colours::secondaryText);
    emptyLabel.setJustificationType (juce::Justification::centred);
    // Clicks pass through the message to the table beneath it.
    emptyLabel.setInterceptsMouseClicks (false, false);
    tableBody.addChildComponent (emptyLabel);

    refreshFromDocument();
    refilter();

    // The first two calls only store values; setContent() then runs the layout that uses them. The
    // search field was already made a child above, as setHeaderAccessory() does not add it.
    setPreferredSize ({ 640, 400 });
    setHeaderAccessory (&searchField, { 130, 20 });
    setContent (&tableBody, { 380, 220 });
    document.addChangeListener (this);
}

HostParameters::~HostParameters()
{
    // Undoes the links while the members are still whole: the document stops calling, the field
    // drops a look-and-feel that belongs to the parent, and the table loses its model, which is
    // this object. The content goes last, because HostPanel keeps a plain pointer to `tableBody`,
    // which is destroyed before the base class.
    document.removeChangeListener (this);
    searchField.setLookAndFeel (nullptr);
    table.setModel (nullptr);
    table.updateContent();
    setContent (nullptr, {});
}

void HostParameters::parentHierarchyChanged()
{
    HostPanel::parentHierarchyChanged();
    // The field keeps the look of the editor around the panel, not the panel's own.
    auto* parent = getParentComponent();
    // Without a parent the pointer is cleared, so that the field does not hold on to the former
    // parent's look-and-feel.
    searchField.setLookAndFeel (parent != nullptr ? &parent->getLookAndFeel() : nullptr);
}

void HostParameters::resized()
{
    // Must come first, as it gives `tableBody` the size read below. At 640 x 400 with full room
    // the body is 600 x 292 and the table 588 x 272.
    HostPanel::resized();
    const auto w = tableBody.getWidth(), h = tableBody.getHeight();
    table.setBounds (6, 16, std::max (0, w - 12), std::max (0, h - 20));
    const auto headerHeight = table.getHeaderHeight();
    // The message covers the rows but leaves the header visible and usable.
    emptyLabel.setBounds (table.getX(), table.getY() + headerHeight, table.getWidth(),
                          std::max (0, table.getHeight() - headerHeight));
}

void HostParameters::TableBody::paint (juce::Graphics& g)
{
    paintListFrame (g, table->getBounds());
}

int HostParameters::getNumRows()
{
    return (int) visibleRows.size();
}

void HostParameters::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    // JUCE may ask for rows past the end of the list, so the row is checked before drawing.
    if (row >= 0 && row < getNumRows())
        paintListRowBackground (g, width, height, selected, false);
}

void HostParameters::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // The range column is drawn by its RangeSelector component. The row check also protects the
    // two lookups below.
    if (row < 0 || row >= getNumRows() || column == rangeColumn)
        return;
    const auto& parameter = parameters[(size_t) visibleRows[(size_t) row]];
    if (column == parameterColumn)
    {
        paintCellText (g, parameter.name, width, height,
                       parameter.assignable ? colours::primaryText : colours::secondaryText, true);
        return;
    }
    if (! parameter.assignable)
        paintCellText (g, "Unavailable", width, height, colours::secondaryText, false);
    else if (const auto* assigned = assignmentOf (parameter))
        paintCellText (g, cvInputLabel (assigned->input), width, height, colours::primaryText, false);
    else
        paintCellText (g, "None", width, height, colours::secondaryText, false);
}

// Ownership follows the JUCE contract: `existing` must be either returned or deleted here. A
// selector is reused when possible and pointed at the row's current parameter, since scrolling,
// sorting or filtering can put another one in the same cell.
juce::Component* HostParameters::refreshComponentForCell (int row, int column, bool,
                                                          juce::Component* existing)
{
    if (column != rangeColumn || row < 0 || row >= getNumRows())
    {
        delete existing;
        return nullptr;
    }
    auto* selector = dynamic_cast<RangeSelector*> (existing);
    if (selector == nullptr)
    {
        delete existing;
        selector = new RangeSelector (*this);
    }
    selector->update (parameters[(size_t) visibleRows[(size_t) row]].id);
    return selector;
}

void HostParameters::cellClicked (int row, int column, const juce::MouseEvent& event)
{
    // A right click opens the menu in any column that passes its clicks to the table, a left click
    // just in the input column.
    if (event.mods.isRightButtonDown() || column == inputColumn)
        showCvInputMenu (row, event.getScreenPosition());
}

void HostParameters::sortOrderChanged (int, bool)
{
    // The arguments are not needed, because refilter() reads the direction from the header.
    refilter();
}

void HostParameters::returnKeyPressed (int row)
{
    const auto rowArea = table.getRowPosition (row, true);
    const auto listArea =
        table.getViewport() != nullptr ? table.getViewport()->getBounds() : table.getBounds();
    // The keyboard has no pointer position, so the menu opens at the middle of the list, level
    // with the row.
    const auto local = juce::Point<int> (listArea.getCentreX(), rowArea.getCentreY());
    showCvInputMenu (row, table.localPointToGlobal (local));
}

void HostParameters::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A hidden panel ignores changes to the document, so its `assignments` stay as they were.
    if (isVisible())
        refreshFromDocument();
}

juce::String HostParameters::cvInputLabel (int slot) const
{
    const auto* descriptor = findModuleDescriptor (kind::host);
    // Turns a CV slot into an index among the module's inputs. A slot without a matching socket
    // gives an empty label instead of reading past the list.
    const auto port = hostModule::cvInput (slot);
    if (descriptor == nullptr || port < 0 || port >= (int) descriptor->inputs.size())
        return {};
    return getShortSocketLabel (*descriptor, descriptor->inputs[(size_t) port], labelStyle);
}

juce::PopupMenu HostParameters::buildCvInputMenu (int row) const
{
    juce::PopupMenu menu;
    // An empty menu stands for "nothing to choose": the row is out of range or its parameter
    // cannot be assigned. showCvInputMenu() relies on this to stop before it uses the row.
    if (row < 0 || row >= (int) visibleRows.size())
        return menu;
    const auto& parameter = parameters[(size_t) visibleRows[(size_t) row]];
    if (! parameter.assignable)
        return menu;
    const auto* assigned = assignmentOf (parameter);
    menu.addItem (noInputItem, "None", true, assigned == nullptr);
    // An item's id carries its slot: slot 2 becomes firstInputItem + 2, and applyCvInputChoice()
    // subtracts firstInputItem to get 2 back. The tick marks the current input, or "None" without
    // one.
    for (int slot = 0; slot < hostCvSlotCount; ++slot)
        menu.addItem (firstInputItem + slot, cvInputLabel (slot), true,
                      assigned != nullptr && assigned->input == slot);
    return menu;
}

void HostParameters::showCvInputMenu (int row, juce::Point<int> screenPosition)
{
    auto menu = buildCvInputMenu (row);
    if (menu.getNumItems() == 0)
        return;
    menu.setLookAndFeel (&searchField.getLookAndFeel());
    table.selectRow (row);
    // Keeps the id and not the row, since the menu is asynchronous and the rows may be sorted or
    // filtered before the answer. The safe pointer covers a panel deleted in the meantime.
    const auto id = parameters[(size_t) visibleRows[(size_t) row]].id;
    juce::Component::SafePointer<HostParameters> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&table).withTargetScreenArea (
                            { screenPosition.x, screenPosition.y, 0, 0 }),
                        [safe, id] (int result)
                        {
                            if (safe != nullptr)
                                safe->applyCvInputChoice (id, result);
                        });
}

void HostParameters::applyCvInputChoice (const juce::String& parameterId, int item)
{
    // JUCE reports a dismissed menu as 0, which this range check rejects as long as noInputItem is
    // above 0. A choice that arrives after the panel was hidden is dropped too.
    if (! isVisible() || item < noInputItem || item >= firstInputItem + hostCvSlotCount)
        return;
    // The lock keeps the plug-in alive until the document call has returned.
    const auto locked = plugin.lock();
    if (locked == nullptr)
        return;
    if (item == noInputItem)
    {
        // An empty optional removes the assignment, and its range goes with it.
        document.setHostCvAssignment (moduleId, locked.get(), parameterId, std::nullopt);
        return;
    }
    const auto current = assignments.find (parameterId);
    HostCvAssignment next;
    next.input = item - firstInputItem;
    // Moving to another input keeps the range: a bipolar parameter moved from slot 0 to slot 3
    // stays bipolar. A first assignment starts unipolar.
    next.bipolar = current != assignments.end() && current->second.bipolar;
    document.setHostCvAssignment (moduleId, locked.get(), parameterId, next);
}

std::optional<HostCvAssignment> HostParameters::setRangeMode (const juce::String& parameterId, bool bipolar)
{
    const auto locked = plugin.lock();
    // Works from the document's present state and not from `assignments`, so the input written
    // back is the current one. `module` points into `state`, which must therefore outlive it.
    const auto state = document.copyState();
    const auto* module = findModuleById (state.patch, moduleId);
    // The module may have been removed or given another plug-in while the panel was open; nothing
    // is written then.
    if (locked == nullptr || module == nullptr || module->hostedPlugin != locked)
        return std::nullopt;
    const auto entry = module->hostCvAssignments.find (parameterId);
    // A range belongs to an existing assignment, so a parameter without an input gets none.
    if (entry == module->hostCvAssignments.end())
        return std::nullopt;
    auto next = entry->second;
    next.bipolar = bipolar;
    document.setHostCvAssignment (moduleId, locked.get(), parameterId, next);
    return next;
}

// The pointer leads into `assignments` and must not be kept across a refreshFromDocument(). A
// parameter that is not assignable gives null even if the map has an entry for it.
const HostCvAssignment* HostParameters::assignmentOf (const HostedParameterInfo& parameter) const
{
    if (! parameter.assignable)
        return nullptr;
    const auto found = assignments.find (parameter.id);
    return found != assignments.end() ? &found->second : nullptr;
}

void HostParameters::refilter()
{
    // Spaces around the search text are ignored, and blank text lists the whole set.
    const auto search = searchField.getText().trim();
    visibleRows.clear();
    for (size_t i = 0; i < parameters.size(); ++i)
        if (search.isEmpty() || parameters[i].name.containsIgnoreCase (search))
            visibleRows.push_back ((int) i);

    // The name is the only sort key, whichever column carries the mark.
    const auto& header = table.getHeader();
    // Column id 0 means that the header has no sort column; the order is then ascending.
    const auto forwards = header.getSortColumnId() == 0 || header.isSortedForwards();
    // Natural order compares numbers by value, so "Macro 2" comes before "Macro 10". Both
    // directions use a strict comparison, as the sort requires, and parameters with equal names
    // keep the plug-in's order either way.
    std::stable_sort (visibleRows.begin(), visibleRows.end(),
                      [this, forwards] (int a, int b)
                      {
                          const auto order =
                              parameters[(size_t) a].name.compareNatural (parameters[(size_t) b].name, false);
                          return forwards ? order < 0 : order > 0;
                      });

    // Row numbers now stand for other parameters, so an old selection would mark the wrong one.
    table.deselectAllRows();
    table.updateContent();
    table.repaint();
    emptyLabel.setText (parameters.empty() ? "This plugin exposes no parameters." : "No matching parameters.",
                        juce::dontSendNotification);
    emptyLabel.setVisible (visibleRows.empty());
}

void HostParameters::refreshFromDocument()
{
    const auto state = document.copyState();
    const auto* module = findModuleById (state.patch, moduleId);
    const auto locked = plugin.lock();
    // Comparing the plug-in as well as the module id catches a module that has since been given
    // another plug-in.
    if (module != nullptr && locked != nullptr && module->hostedPlugin == locked)
    {
        // Other edits to the document arrive here too; the comparison avoids refreshing the table
        // for them. The new assignments affect neither the filter nor the order, so refilter() is
        // not needed.
        if (module->hostCvAssignments != assignments)
        {
            assignments = module->hostCvAssignments;
            table.updateContent();
            table.repaint();
        }
        return;
    }
    // The module or its plug-in has gone, so there is nothing left to edit. During construction
    // the panel is not yet visible, and this does nothing.
    if (isVisible())
        closePanel();
}
} // namespace nodewharf
