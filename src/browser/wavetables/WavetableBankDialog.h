#pragma once

#include "browser/wavetables/WavetableBrowser.h"

namespace nodewharf::ui
{
/** The overlay over the browser that asks into which bank an imported wavetable goes, or for a new bank's
    name, and hands the chosen folder to the pending import. Message thread only. */
class WavetableBrowser::BankDialog : public juce::Component
{
public:
    explicit BankDialog (WavetableBrowser& owner);
    ~BankDialog() override;

    /** Shows the dialog over the browser for a wavetable shown as `wavetableName`; `onChosen` replaces a
        pending callback. */
    void open (const juce::String& wavetableName, std::function<void (const juce::File&)> onChosen);
    void close();
    /** Creates or checks the chosen bank and hands its folder to the callback, or reports why not. */
    void confirm();
    void updateState();

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    juce::ComboBox& getBankBox() { return bankBox; }
    juce::TextEditor& getNameField() { return nameField; }
    juce::TextButton& getImportButton() { return importButton; }
    juce::Rectangle<int> getPanelBounds() const { return panel; }

    /** The bank box's id of "New Bank...". */
    static constexpr int newBankId = 1;
    /** Bank box ids are bank rows plus this. */
    static constexpr int bankIdOffset = 2;

private:
    WavetableBrowser& browser;
    juce::ComboBox bankBox;
    torvel::PresetBrowserMetadataEditor nameField;
    juce::TextButton importButton { "Import" }, cancelButton { "Cancel" };
    juce::Rectangle<int> panel, title, nameLine, bankLabel;
    juce::String wavetableName;
    std::function<void (const juce::File&)> onChosen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankDialog)
};
} // namespace nodewharf::ui
