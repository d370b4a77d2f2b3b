/*
 * Asks which bank an imported wavetable should go to and hands the chosen folder to a callback.
 * open() refreshes the library, fills the box and shows the dialog over the whole browser;
 * confirm() turns the choice into a folder, creating one for a new bank. `onChosen` is set only
 * while a question is pending: close() drops it uncalled, and confirm() takes it out before
 * calling it. Whether a new bank is being named decides the layout and whether Import is enabled,
 * so updateState() must follow each change of the box or the name.
 */
#include "browser/wavetables/WavetableBankDialog.h"

#include "browser/wavetables/WavetableBrowserPalette.h"
#include "kit/MessageBoxes.h"

namespace nodewharf::ui
{
namespace colours = wavetableBrowserPalette;

namespace
{
// Keeps Return and Escape pressed with Shift, Ctrl or Alt from confirming or closing the dialog.
bool isPlain (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
}
} // namespace

WavetableBrowser::BankDialog::BankDialog (WavetableBrowser& owner)
    : browser (owner)
{
    setComponentID ("wavetableBankDialog");
    // Keeps Tab moving among the dialog's own controls instead of wandering into the browser
    // behind it.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);

    bankBox.setComponentID ("wavetableDestinationBank");
    bankBox.setTitle ("Destination bank");
    bankBox.setColour (juce::ComboBox::textColourId, colours::text);
    bankBox.onChange = [this]
    {
        // Runs first because it shows or hides the name field; only a field that is showing may
        // take the focus, and after picking an existing bank it is hidden.
        updateState();
        if (nameField.isShowing())
            nameField.grabKeyboardFocus();
    };

    nameField.setComponentID ("wavetableNewBankName");
    styleBankNameEditor (nameField, 15.0f);
    nameField.setDescription ("New bank name");
    nameField.setPlaceholder ("Bank name", colours::mutedText);
    nameField.onTextChange = [this] { updateState(); };
    nameField.onReturnKey = [this] { confirm(); };
    nameField.onEscapeKey = [this] { close(); };

    importButton.setComponentID ("wavetableBankConfirm");
    importButton.setColour (juce::TextButton::buttonColourId, getBrowserAccentColour());
    importButton.setColour (juce::TextButton::textColourOffId, colours::darkText);
    importButton.onClick = [this] { confirm(); };
    cancelButton.setComponentID ("wavetableBankCancel");
    cancelButton.setColour (juce::TextButton::buttonColourId, colours::row);
    cancelButton.setColour (juce::TextButton::textColourOffId, colours::text);
    cancelButton.onClick = [this] { close(); };

    for (auto* child :
         std::initializer_list<juce::Component*> { &bankBox, &nameField, &importButton, &cancelButton })
        addAndMakeVisible (child);
    setVisible (false);
}

WavetableBrowser::BankDialog::~BankDialog()
{
    // open() may have lent the box the browser's look, so the box lets go of it before it is
    // destroyed.
    bankBox.setLookAndFeel (nullptr);
    onChosen = nullptr;
}

void WavetableBrowser::BankDialog::open (const juce::String& name,
                                         std::function<void (const juce::File&)> callback)
{
    // Refreshed before the box is filled, so that folders added or removed outside the browser are
    // reflected in the choices.
    browser.refreshLibrary();
    browser.rebuildWavetableList();
    // A callback still waiting from an earlier open() is replaced without being called.
    onChosen = std::move (callback);
    wavetableName = name;
    importButton.setButtonText ("Import");

    if (&bankBox.getLookAndFeel() != &browser.getLookAndFeel())
        bankBox.setLookAndFeel (&browser.getLookAndFeel());
    // Filled without notifications, so onChange neither runs on a half-filled box nor moves the
    // focus; updateState() below does its work once.
    bankBox.clear (juce::dontSendNotification);
    bankBox.addItem ("New Bank...", newBankId);
    bankBox.addSeparator();
    const auto& names = browser.getLibrary().bankNames;
    // Starts at "Imported" because the built-in banks are no folders to import into. The item ID
    // carries the row number, which confirm() recovers by subtracting the same offset, so a
    // skipped empty name does not shift the others.
    for (int row = wavetableBank::imported; row < names.size(); ++row)
        if (names[row].isNotEmpty())
            bankBox.addItem (names[row], row + bankIdOffset);
    const auto selected = browser.getSelectedBank();
    // With "All" or a built-in bank selected in the browser, the choice falls back to "Imported".
    bankBox.setSelectedId (selected >= wavetableBank::imported ? selected + bankIdOffset
                                                               : wavetableBank::imported + bankIdOffset,
                           juce::dontSendNotification);
    nameField.setText ({}, false);

    setBounds (0, 0, browser.getWidth(), browser.getHeight());
    setVisible (true);
    toFront (false);
    // Needed even after setBounds, which lays out again only when the size changes, while the
    // naming state may differ from last time.
    updateState();
    if (isShowing())
        bankBox.grabKeyboardFocus();
}

void WavetableBrowser::BankDialog::close()
{
    // Cancelling ends here, so the caller is not told; its callback is simply dropped along with
    // whatever it captured.
    onChosen = nullptr;
    setVisible (false);
    if (browser.isShowing())
        browser.getBankList().grabKeyboardFocus();
}

void WavetableBrowser::BankDialog::updateState()
{
    const auto naming = bankBox.getSelectedId() == newBankId;
    nameField.setVisible (naming);
    // A name of spaces alone counts as empty. An existing bank needs no name.
    importButton.setEnabled (! naming || nameField.getText().trim().isNotEmpty());
    // Called directly because the panel's height depends on the naming state while the component's
    // own size stays the same.
    resized();
    repaint();
}

void WavetableBrowser::BankDialog::confirm()
{
    // Return reaches this method without going through the button, so the button's enabled state
    // is checked here as well.
    if (! onChosen || ! importButton.isEnabled())
        return;

    juce::File folder;
    if (bankBox.getSelectedId() == newBankId)
    {
        // On an error the dialog stays open with its callback in place, so the user can change the
        // name and try again.
        if (const auto error = browser.createBank (nameField.getText(), folder); error.isNotEmpty())
        {
            showMessageBoxAsync (this, "Wavetable Bank", error, nullptr);
            return;
        }
    }
    else
    {
        const auto row = bankBox.getSelectedId() - bankIdOffset;
        // The listing may have changed since the box was filled, so the row is checked before it
        // is used as an index.
        if (row < wavetableBank::imported || row >= browser.getLibrary().bankNames.size())
            return;
        const auto root = browser.rootFolder();
        // "Imported" is the root folder itself, not a sub-folder of that name.
        folder =
            row == wavetableBank::imported ? root : root.getChildFile (browser.getLibrary().bankNames[row]);
        if (root == juce::File() || (row != wavetableBank::imported && ! folder.isDirectory()))
        {
            showMessageBoxAsync (this, "Wavetable Bank", "This bank is no longer available.", nullptr);
            return;
        }
    }

    // Taken out first: the callback may open the dialog again.
    auto callback = std::move (onChosen);
    // Closing before the call matters too: if the callback opens the dialog again, a later close()
    // would hide it and drop the new callback.
    close();
    callback (folder);
}

bool WavetableBrowser::BankDialog::keyPressed (const juce::KeyPress& key)
{
    if (! isPlain (key))
        return false;
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        confirm();
        return true;
    }
    return false;
}

void WavetableBrowser::BankDialog::resized()
{
    const auto naming = bankBox.getSelectedId() == newBankId;
    const auto availableW = std::max (0, getWidth() - 24), availableH = std::max (0, getHeight() - 24);
    // Naming a bank makes the panel 37 px higher for the extra field. In a 500 by 400 browser the
    // panel is then 396 by 204 at (52, 98).
    const auto panelW = std::min (availableW, 396), panelH = std::min (availableH, naming ? 204 : 167);
    panel = { (availableW - panelW) / 2 + 12, (availableH - panelH) / 2 + 12, panelW, panelH };

    auto inner = panel.reduced (16);
    title = inner.removeFromTop (std::min (24, inner.getHeight()));
    nameLine = inner.removeFromTop (std::min (22, inner.getHeight()));
    inner.removeFromTop (std::min (7, inner.getHeight()));
    auto bankRow = inner.removeFromTop (std::min (29, inner.getHeight()));
    bankLabel = bankRow.removeFromLeft (std::min (58, bankRow.getWidth()));
    bankBox.setBounds (bankRow);

    // Measured before the buttons are cut off, so the field's height below subtracts their 30 px
    // and the 8 px gap itself. At full size 90 remain, leaving 52, and the field takes 28.
    const auto remaining = inner.getHeight();
    auto buttons = inner.removeFromBottom (std::min (30, remaining));
    importButton.setBounds (buttons.removeFromRight (std::min (116, buttons.getWidth())));
    buttons.removeFromRight (std::min (8, buttons.getWidth()));
    cancelButton.setBounds (buttons.removeFromRight (std::min (83, buttons.getWidth())));

    const auto fieldTop = bankRow.getBottom() + 8;
    nameField.setBounds (inner.getX(), fieldTop, inner.getWidth(),
                         std::min (28, std::max (0, remaining - 8 - 30)));
}

void WavetableBrowser::BankDialog::paint (juce::Graphics& g)
{
    g.fillAll (colours::dialogShade);
    const auto area = panel.toFloat();
    g.setColour (colours::card);
    g.fillRoundedRectangle (area, 9.0f);
    g.setColour (colours::dialogOutline);
    // A 1 px line is drawn centred on its path, so the path is moved in by half a pixel to keep
    // the outline sharp and within the panel.
    g.drawRoundedRectangle (
        area.withSize (std::max (0.0f, area.getWidth() - 1.0f), std::max (0.0f, area.getHeight() - 1.0f))
            .translated (0.5f, 0.5f),
        9.0f, 1.0f);

    g.setColour (colours::text);
    g.setFont (makeBrowserFont (20.0f, true));
    g.drawText ("Import Wavetable", title, juce::Justification::centredLeft, true);
    g.setColour (colours::mutedText);
    g.setFont (makeBrowserFont (13.0f, false));
    g.drawText (wavetableName, nameLine, juce::Justification::centredLeft, true);
    g.drawText ("BANK", bankLabel, juce::Justification::centredLeft, true);
}
} // namespace nodewharf::ui
