/*
 * Fills and lays out the help panel of one module: title, summary, step buttons, status line and a
 * confirm and cancel row. showModule picks the module and showModuleHelp rebuilds the buttons from
 * the step model, with a starter voice added for some kinds. A click selects a step and asks the
 * host for a preview; setStatus lets the host show its outcome, and confirm, cancel and Escape
 * report back through onEndPreview. handleCanvasChange hides steps the patch already holds. These
 * paths share selectedButton, hasVisibleSteps and the confirm button's visibility, and
 * layoutContent turns that state into bounds.
 */
#include "browser/ModuleHelpPanel.h"

#include "browser/model/ModuleTexts.h"
#include "catalogue/ModuleCatalogue.h"
#include "kit/painting/EditorPalette.h"

#include <algorithm>

namespace nodewharf::ui
{
namespace
{
constexpr int contentInsetX = 14;
constexpr int contentInsetY = 8;
// titleRowHeight subtracts 30, which is this size plus the gap of 8 that layoutContent leaves
// beside the title, so these values have to change together.
constexpr int closeSize = 22;
// The offsets in computeLayout are built on this height: 35 is 6 + 29, 41 is 6 + 29 + 6, and 70 is
// 41 + 29.
constexpr int actionHeight = 29;
constexpr int scrollBarThickness = 8;

// Text that takes the place of the catalogue's description for one kind. It stays a raw UTF-8
// pointer so the table can be constexpr; moduleHelpSummary makes the juce::String.
struct Summary
{
    Kind kind;
    const char* text;
};

// clang-format off
constexpr Summary summaries[] = {
    { kind::midi, "Turn notes from your keyboard or DAW into signals that other modules can use." },
    { kind::oscillator, "Generate a steady tone. Change Wave to hear a different timbre." },
    { kind::filter, "Shape a sound by turning down parts of its frequency range." },
    { kind::vca, "Shape volume with a control signal. Gain runs from silence to 200%, with unity at the centre. Use % or dB to choose how gain is shown." },
    { kind::lfo, "Make a repeating control signal. Rate sets the speed and Amount sets how far it moves the destination." },
    { kind::output, "Send audio from the rack to your DAW or audio device. The meters show the level leaving the rack." },
    { kind::ahd, "Shape a burst of sound. A short trigger starts a complete Delay, Attack, Hold and Decay cycle." },
    { kind::simpleOscillator, "Generate four wave shapes at once. Each shape has its own socket." },
    { kind::quantizer, "Snap incoming notes or control voltages to a scale. Root sets its starting note." },
    { kind::sequentialSwitch, "Switch between signals. Drag the orange corner to expand from four inputs to sixteen. Advance with a clock or choose an input directly with Select." },
    { kind::midiRange, "Split your keyboard by pitch or velocity. Filter rejects notes outside the range and Limit moves them to its edges." },
    { kind::randomNotes, "Generate a new note on each clock tick. Set the pitch range, choose allowed keys and use Silence to add rests." },
    { kind::audioInput, "Bring stereo audio from the main track into a Nodewharf FX rack." },
    { kind::snapshotSwitch, "Save variations in the Snapshots sidebar. Click a snapshot button, send a rising gate to its numbered TRIG input, or use 0 to 1 CV at SELECT to scan the saved snapshots. Set Morph Time to glide between the saved parameter values." },
};
// clang-format on

// The starter row: a whole playable voice around a sound source or a sequencer.
std::optional<ModuleHelpStep> starterStep (Kind k)
{
    // In this group k is the target: a MIDI module's NOTE feeds its PITCH. The closing true marks
    // the step as a whole voice, which changes the wording of the button's description and
    // tooltip.
    if (isKindOneOf (k, { kind::oscillator, kind::trioAg203, kind::simpleOscillator, kind::bk1024,
                          kind::granularOscillator, kind::wavetableOscillator, kind::complexOscillator }))
        return ModuleHelpStep {
            "Build a playable voice",
            "MIDI notes set pitch and gate the ADSR. The envelope shapes the oscillator through a "
            "VCA connected to both output channels.",
            { kind::midi, "NOTE", nullptr, k, "PITCH", nullptr, true }
        };

    // In this group k is the source, and its NOTE feeds the PITCH of an oscillator. The
    // arpeggiator makes the same connection but needs held notes to run, hence its own hint.
    if (isKindOneOf (k, { kind::stepSequencer, kind::euclidean, kind::arpeggiator, kind::randomNotes }))
        return ModuleHelpStep {
            "Build a sequenced voice",
            k == kind::arpeggiator
                ? "Hold a chord as the arpeggiator runs. Its notes play the oscillator and its "
                  "gates shape each note through an ADSR and VCA to stereo out."
                : "Run the pattern to play the oscillator. Its gates trigger an ADSR that shapes "
                  "each step through a VCA to stereo out.",
            { k, "NOTE", nullptr, kind::oscillator, "PITCH", nullptr, true }
        };
    // With no starter row, showModuleHelp lists just the steps from the model.
    return std::nullopt;
}

// Only the descriptive style renames modules, and only these two kinds; the rest fall through to
// the catalogue name. The descriptor is dereferenced at once, so k must be a kind the catalogue
// knows.
juce::String titleOf (Kind k, int labelsStyle)
{
    if (labelsStyle == labelStyle::descriptive && k == kind::vca)
        return "Amplifier";
    if (labelsStyle == labelStyle::descriptive && k == kind::cvMixer)
        return "Control Mixer";
    return findModuleDescriptor (k)->name;
}
} // namespace

juce::String moduleHelpSummary (Kind k)
{
    // A linear search in which the first match wins, so a second entry for the same kind would not
    // be reached. A kind without an entry falls through to the catalogue.
    for (const auto& s : summaries)
        if (s.kind == k)
            return juce::String (juce::CharPointer_UTF8 (s.text));
    return findModuleDescriptor (k)->description;
}

ModuleHelpPanel::ModuleHelpPanel()
    : WorkspacePanel (0, palette::controlBase)
    , titleLabel (17.0f, palette::brightText, true)
    , summaryLabel (14.0f, palette::brightText, false)
    , statusLabel (12.0f, palette::dimText, false)
    , cancelButton ("Cancel")
{
    setComponentID ("moduleHelp");
    setTitle ("Patch help");
    setAlwaysOnTop (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    // The panel takes keyboard focus itself so that keyPressed receives Escape; the step buttons
    // decline focus.
    setWantsKeyboardFocus (true);

    closeButton.setComponentID ("closeModuleHelp");
    closeButton.setTitle ("Close patch help");
    closeButton.hoverColour = torvel::accentHighlightColour;
    closeButton.glyphColours = { torvel::panelDimTextColour, torvel::panelTextColour };
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The callbacks are tested at the time of the click, so the host may set them after
    // construction or leave them empty.
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    titleLabel.setComponentID ("moduleHelpTitle");
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    summaryLabel.setComponentID ("moduleHelpSummary");
    statusLabel.setComponentID ("moduleHelpStatus");
    statusLabel.setJustificationType (juce::Justification::centredLeft);

    confirmButton.setComponentID ("confirmModuleHelpConnection");
    confirmButton.setColour (juce::TextButton::buttonColourId, palette::accent);
    confirmButton.setColour (juce::TextButton::textColourOffId, palette::sidePanelBackground);
    confirmButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Confirm and cancel only report the choice. The row stays on screen until setStatus is called
    // with an empty confirm text, directly or through cancelConnectionPreview.
    confirmButton.onClick = [this]
    {
        if (onEndPreview)
            onEndPreview (true);
    };
    cancelButton.setComponentID ("cancelModuleHelpConnection");
    cancelButton.setColour (juce::TextButton::buttonColourId, palette::cancelAction);
    cancelButton.setColour (juce::TextButton::textColourOffId, palette::sidePanelBackground);
    cancelButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    cancelButton.onClick = [this]
    {
        if (onEndPreview)
            onEndPreview (false);
    };

    // False keeps ownership here: stepContent is a member, and the viewport must not delete it.
    stepViewport.setViewedComponent (&stepContent, false);
    stepViewport.setScrollBarsShown (true, false, false, false);
    stepViewport.setScrollBarThickness (scrollBarThickness);
    stepViewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, palette::disabledText);
    // Touch drags scroll the list even when they start on a step button, which is why
    // ConnectionButton::mouseUp ignores releases after a drag.
    stepViewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    stepContent.addAndMakeVisible (summaryLabel);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (statusLabel);
    addAndMakeVisible (stepViewport);
    // Both action buttons start hidden. Their visibility is also the record of whether a
    // confirmation is pending, read by the layout, handleCanvasChange and keyPressed.
    addChildComponent (confirmButton);
    addChildComponent (cancelButton);
}

ModuleHelpPanel::~ModuleHelpPanel() = default;

void ModuleHelpPanel::showModule (Kind k, int style)
{
    // Clearing the selection first matters: showModuleHelp restores the selection by position, so
    // step 2 of the old module would otherwise leave step 2 of the new one selected.
    cancelConnectionPreview();
    moduleKind = k;
    labelsStyle = style;
    showModuleHelp();
    // showModuleHelp puts the old scroll position back, which suits a rebuild of the same module;
    // a newly shown one starts at the top.
    stepViewport.setViewPosition (0, 0);
}

void ModuleHelpPanel::showModuleHelp()
{
    // Position and scroll offset are read before the buttons go, because deleting the selected
    // button clears the SafePointer.
    const int selectedPosition =
        selectedButton != nullptr ? connectionButtons.indexOf (selectedButton.getComponent()) : -1;
    const auto viewPosition = stepViewport.getViewPosition();

    titleLabel.setText (titleOf (moduleKind, labelsStyle), juce::dontSendNotification);
    // Removing from the end avoids shifting the remaining entries. OwnedArray deletes each button,
    // which also takes it out of stepContent.
    for (int i = connectionButtons.size(); --i >= 0;)
        connectionButtons.remove (i);
    summaryLabel.setText (moduleHelpSummary (moduleKind), juce::dontSendNotification);

    auto steps = makeModuleHelpSteps (moduleKind);
    // Steps that are not pairs move to the front, and both groups keep their own order. For single
    // A, pair B, single C the result is A, C, B. The starter voice is appended after this, so it
    // stays last.
    std::stable_partition (steps.begin(), steps.end(),
                           [] (const ModuleHelpStep& s) { return ! s.connection.isPair(); });
    if (auto starter = starterStep (moduleKind))
        steps.push_back (*starter);

    // The new buttons start out visible, whatever the patch holds; the next handleCanvasChange
    // hides those already connected.
    for (size_t i = 0; i < steps.size(); ++i)
        addConnectionButton (steps[i], (int) i, selectedPosition);

    hasVisibleSteps = ! connectionButtons.isEmpty();
    layoutContent();
    // This has to follow layoutContent, since the viewport limits the position to the size of its
    // content.
    stepViewport.setViewPosition (viewPosition);
}

// Creates one button, hands it to connectionButtons and restores the selection if it sits at the
// remembered position. That sets the toggle without calling onPreviewConnection, so a rebuild does
// not ask for the preview again.
void ModuleHelpPanel::addConnectionButton (const ModuleHelpStep& step, int position, int selectedPosition)
{
    auto* button = new ConnectionButton (step, labelsStyle);
    button->setComponentID ("moduleHelpStep" + juce::String (position));
    // The raw pointer is sound in this capture because the button owns the lambda and so outlives
    // it.
    button->onClick = [this, button] { stepClicked (*button); };
    if (position == selectedPosition)
    {
        selectedButton = button;
        button->setToggleState (true, juce::dontSendNotification);
    }
    connectionButtons.add (button);
    stepContent.addAndMakeVisible (button);
}

void ModuleHelpPanel::setLabelsStyle (int style)
{
    if (style == labelsStyle)
        return;
    labelsStyle = style;
    // A hidden panel just records the style. Its buttons keep their old captions until showModule
    // or showModuleHelp runs, as chips get their text on construction.
    if (isVisible())
        showModuleHelp();
}

// Clears the panel's own side of a preview: toggle, selection, status and action row. It does not
// call onEndPreview, so a caller that wants the canvas to drop the preview has to say so, as
// stepClicked does.
void ModuleHelpPanel::cancelConnectionPreview()
{
    if (selectedButton != nullptr && connectionButtons.contains (selectedButton.getComponent()))
        selectedButton->setToggleState (false, juce::dontSendNotification);
    selectedButton = nullptr;
    setStatus ({}, {});
}

void ModuleHelpPanel::stepClicked (ConnectionButton& button)
{
    // A hidden button stands for a connection the patch already has, so a click raised on it
    // starts nothing.
    if (! button.isVisible())
        return;
    // Compared before cancelConnectionPreview, which empties selectedButton and would make each
    // click look like a first one.
    const bool secondClick = selectedButton.getComponent() == &button;
    cancelConnectionPreview();
    if (secondClick)
    {
        if (onEndPreview)
            onEndPreview (false);
        return;
    }
    // The selection is stored before the callback, so a host that asks for activeConnection during
    // it gets the new step.
    selectedButton = &button;
    button.setToggleState (true, juce::dontSendNotification);
    if (onPreviewConnection)
        onPreviewConnection (button.connection);
}

// An empty confirmText means that no confirmation is asked, and hides both action buttons.
void ModuleHelpPanel::setStatus (const juce::String& text, const juce::String& confirmText)
{
    const bool wantsConfirm = confirmText.isNotEmpty();
    // Unchanged input returns early, which spares a layout and keeps a host that reacts to
    // onContentChanged by setting the same status again from looping. The confirm caption counts
    // only while the button is wanted.
    if (statusLabel.getText() == text && confirmButton.isVisible() == wantsConfirm
        && (! wantsConfirm || confirmButton.getButtonText() == confirmText))
        return;

    statusLabel.setText (text, juce::dontSendNotification);
    confirmButton.setButtonText (confirmText);
    confirmButton.setVisible (wantsConfirm);
    cancelButton.setVisible (wantsConfirm);
    layoutContent();
    if (onContentChanged)
        onContentChanged();
}

// Shows each step that isPresent rejects and hides the others, then settles the selection. A step
// whose connection is removed from the patch reappears on the next call.
bool ModuleHelpPanel::handleCanvasChange (const std::function<bool (const HelpConnection&)>& isPresent)
{
    bool anyVisible = false;
    bool visibilityChanged = false;
    for (auto* button : connectionButtons)
    {
        const bool visible = ! isPresent (button->connection);
        visibilityChanged = visibilityChanged || visible != button->isVisible();
        button->setVisible (visible);
        anyVisible = anyVisible || visible;
    }

    if (selectedButton != nullptr && connectionButtons.contains (selectedButton.getComponent())
        && ! selectedButton->isVisible())
    {
        // Stored before the cancel, because that may reach the host through onContentChanged while
        // this call is still running.
        hasVisibleSteps = anyVisible;
        cancelConnectionPreview();
        if (visibilityChanged)
            layoutContent();
        return true;
    }

    // When the list goes from some steps to none, or back, the selection and status are cleared as
    // well, unless a confirmation is pending.
    if (anyVisible != hasVisibleSteps && ! confirmButton.isVisible())
        cancelConnectionPreview();
    hasVisibleSteps = anyVisible;
    if (visibilityChanged)
        layoutContent();
    return false;
}

// The connection of the selected step, or nothing when no step is selected or the selected one is
// hidden.
std::optional<HelpConnection> ModuleHelpPanel::activeConnection() const
{
    if (selectedButton != nullptr && connectionButtons.contains (selectedButton.getComponent())
        && selectedButton->isVisible())
        return selectedButton->connection;
    return std::nullopt;
}

int ModuleHelpPanel::titleRowHeight (int width)
{
    // The minimum of 34 leaves room for the close button beside a title of one line; a longer
    // title wraps and makes the row taller.
    return std::max (titleLabel.heightForWidth (width - 30) + 6, 34);
}

int ModuleHelpPanel::statusHeight (int width)
{
    // Zero means no status row at all: layoutContent hides the label then. A module without steps
    // gets no row even if a text is set.
    if (connectionButtons.isEmpty() || statusLabel.getText().isEmpty())
        return 0;
    return statusLabel.heightForWidth (width) + 8;
}

// Places both buttons right-aligned on one row when they fit with a gap of 6, otherwise stacked
// with cancel on top. With best widths of 60 each, a width of 200 puts cancel at 74 and confirm at
// 140; a width of 120 is below 126 and stacks them. The rectangles are relative to the row's
// origin.
ModuleHelpPanel::ActionLayout ModuleHelpPanel::computeLayout (int width)
{
    if (! confirmButton.isVisible())
        return {};
    const int bc = confirmButton.getBestWidthForHeight (actionHeight);
    const int bx = cancelButton.getBestWidthForHeight (actionHeight);
    if (width < bc + bx + 6)
        return { { 0, 6, width, actionHeight }, { 0, 41, width, actionHeight }, 70 };
    return { { width - bx - bc - 6, 6, bx, actionHeight }, { width - bc, 6, bc, actionHeight }, 35 };
}

// Measures the summary and visible buttons, and moves them only if place is true, so measuring and
// placing cannot drift apart. With a summary of 40 and two buttons of 80, y starts at 43, the
// buttons go to 53 and 139, and the result is 219.
int ModuleHelpPanel::layoutSteps (int width, bool place)
{
    const int h = summaryLabel.heightForWidth (width);
    if (place)
        summaryLabel.setBounds (0, 1, width, h + 2);
    int y = h + 3;
    bool first = true;
    for (auto* button : connectionButtons)
    {
        if (! button->isVisible())
            continue;
        const int gap = first ? 10 : 6;
        first = false;
        const int b = button->heightForWidth (width);
        if (place)
            button->setBounds (0, y + gap, width, b);
        y += gap + b;
    }
    return y;
}

// Width and result both leave out the frame margin, which layoutContent takes off the component's
// size. A width of 300 gives 272 for the content. The sum has to list the same rows that
// layoutContent places.
int ModuleHelpPanel::preferredHeight (int width)
{
    const int w = std::max (width - 2 * contentInsetX, 1);
    return titleRowHeight (w) + layoutSteps (w, false) + statusHeight (w) + computeLayout (w).rowsHeight
           + 2 * contentInsetY;
}

void ModuleHelpPanel::layoutContent()
{
    const int x0 = margin + contentInsetX;
    const int y0 = margin + contentInsetY;
    const int cw = getWidth() - 2 * margin - 2 * contentInsetX;
    int ch = getHeight() - 2 * margin - 2 * contentInsetY;
    if (cw <= 0 || ch <= 0)
        return;

    // Space is handed out in order: title from the top, then actions and status from the bottom,
    // and the viewport takes the rest. Each row is cut to what is left in ch, so a short panel
    // squeezes the list first and ch does not go negative.
    const int r = std::min (titleRowHeight (cw), ch);
    ch -= r;
    const int c = std::min (closeSize, cw);
    closeButton.setBounds (x0 + cw - c + (c - closeSize) / 2, y0 + (r - closeSize) / 2, closeSize, closeSize);
    titleLabel.setBounds (x0, y0, std::max (cw - c - 8, 0), r);
    const int y1 = y0 + r;

    if (confirmButton.isVisible())
    {
        const auto actions = computeLayout (cw);
        const int a = std::min (actions.rowsHeight, ch);
        const juce::Point<int> origin (x0, y1 + ch - a);
        cancelButton.setBounds (actions.cancel + origin);
        confirmButton.setBounds (actions.confirm + origin);
        ch -= a;
    }

    int s = statusHeight (cw);
    statusLabel.setVisible (s > 0);
    s = std::min (s, ch);
    statusLabel.setBounds (x0, y1 + ch - s, cw, s);
    ch -= s;

    stepViewport.setBounds (x0, y1, cw, ch);
    // If the steps are too tall at full width, they are laid out again 11 narrower, for the scroll
    // bar and a gap of 3. At 272 that leaves 261, where texts may wrap further, so the height is
    // measured anew.
    const int contentWidth = layoutSteps (cw, false) > ch ? std::max (cw - scrollBarThickness - 3, 1) : cw;
    const int contentHeight = layoutSteps (contentWidth, true);
    // Keeping the current origin preserves the scroll offset across a new layout.
    stepContent.setBounds (stepContent.getX(), stepContent.getY(), contentWidth, contentHeight);
}

bool ModuleHelpPanel::isOnFrame (juce::Point<int> p) const
{
    // The title counts as frame too. Its label lets clicks through, so a press there reaches the
    // panel.
    return WorkspacePanel::isOnFrame (p) || titleLabel.getBounds().contains (p);
}

void ModuleHelpPanel::resized()
{
    layoutContent();
    if (onBoundsChanged)
        onBoundsChanged();
}

void ModuleHelpPanel::moved()
{
    if (onBoundsChanged)
        onBoundsChanged();
}

bool ModuleHelpPanel::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Only Escape without Shift, Ctrl or Alt is handled; returning false passes other keys on.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown()
        || mods.isAltDown())
        return false;
    if (! onClose)
        return false;
    // While a confirmation is pending, Escape drops the preview and leaves the panel open. Once
    // the row is gone, the next Escape closes the panel.
    if (confirmButton.isVisible() && onEndPreview)
        onEndPreview (false);
    else
        onClose();
    return true;
}
} // namespace nodewharf::ui
