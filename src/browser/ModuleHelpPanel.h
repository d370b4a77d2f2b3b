#pragma once

#include "browser/model/ModuleHelpSteps.h"
#include "framework/widgets/PresetBrowserCloseButton.h"
#include "kit/widgets/WorkspacePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace nodewharf::ui
{
/** The floating panel that explains one module of the patch and offers its guided steps as buttons. It never
    touches the patch: selecting a step asks the canvas for a preview, and Apply or Cancel end it through the
    canvas's callbacks. Message thread. */
class ModuleHelpPanel : public WorkspacePanel
{
public:
    /** A label drawing its text word-wrapped, able to say how tall it is for a width. Clicks pass through. */
    class WrappedLabel : public juce::Label
    {
    public:
        WrappedLabel (float fontHeight, juce::Colour textColour, bool bold);

        /** The wrapped text's height at `width`; laid out again only when the width or the text changed. */
        int heightForWidth (int width);
        /** How many times the text was laid out: the height cache's observable effect. */
        int getLayoutCount() const noexcept { return layoutCount; }

        void paint (juce::Graphics&) override;

    private:
        juce::TextLayout layout;
        juce::String layoutText;
        int layoutWidth = -1;
        int layoutCount = 0;
    };

    /** The button of one guided step: its title above the source and target chips joined by an arrow. A press
        that moves before release, or a right click, never clicks it. */
    class ConnectionButton : public juce::Button
    {
    public:
        ConnectionButton (const ModuleHelpStep& step, int labelsStyle);

        /** Height at `width`; the title layout and the chip areas are rebuilt only when the width changes. */
        int heightForWidth (int width);
        int getLayoutCount() const noexcept { return layoutCount; }

        const HelpConnection connection;

        /** One module-and-port pill pair. Areas are relative to the chip origin. */
        struct EndpointChip
        {
            juce::String moduleName;
            juce::String portText;
            juce::Colour colour;
            int nameWidth = 0;
            int portWidth = 0;
            juce::Rectangle<int> nameArea;
            juce::Rectangle<int> portArea;
        };
        const EndpointChip& getSourceChip() const noexcept { return sourceChip; }
        const EndpointChip& getTargetChip() const noexcept { return targetChip; }
        juce::Rectangle<int> getArrowArea() const noexcept { return arrowArea; }

        void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        void layoutForWidth (int width);

        EndpointChip sourceChip;
        EndpointChip targetChip;
        juce::Rectangle<int> arrowArea;
        juce::TextLayout titleLayout;
        int layoutWidth = -1;
        int layoutCount = 0;
    };

    ModuleHelpPanel();
    ~ModuleHelpPanel() override;

    std::function<void (const HelpConnection&)> onPreviewConnection;
    /** True applies the pending preview, false drops it. */
    std::function<void (bool)> onEndPreview;
    std::function<void()> onClose;
    std::function<void()> onBoundsChanged;
    /** The status text or the action row changed: the host sizes the panel again. */
    std::function<void()> onContentChanged;

    void showModule (Kind kind, int labelsStyle);
    void showModuleHelp();
    void setLabelsStyle (int style);
    void cancelConnectionPreview();
    void setStatus (const juce::String& text, const juce::String& confirmText);
    /** Hides the steps already in the patch; true when that ended the preview. */
    bool handleCanvasChange (const std::function<bool (const HelpConnection&)>& isPresent);
    std::optional<HelpConnection> activeConnection() const;

    int preferredHeight (int width);
    int statusHeight (int width);
    struct ActionLayout
    {
        juce::Rectangle<int> cancel;
        juce::Rectangle<int> confirm;
        int rowsHeight = 0;
    };
    /** Where cancel and confirm go for a content width; rows height 0 while no confirmation is asked. */
    ActionLayout computeLayout (int width);

    Kind getModuleKind() const noexcept { return moduleKind; }
    int getLabelsStyle() const noexcept { return labelsStyle; }
    const juce::OwnedArray<ConnectionButton>& getConnectionButtons() const noexcept
    {
        return connectionButtons;
    }
    juce::Viewport& getStepViewport() noexcept { return stepViewport; }

    bool isOnFrame (juce::Point<int> localPoint) const override;
    void resized() override;
    void moved() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void addConnectionButton (const ModuleHelpStep& step, int position, int selectedPosition);
    void stepClicked (ConnectionButton& button);
    void layoutContent();
    int layoutSteps (int width, bool place);
    int titleRowHeight (int width);

    torvel::PresetBrowserCloseButton closeButton;
    WrappedLabel titleLabel;
    WrappedLabel summaryLabel;
    WrappedLabel statusLabel;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;
    juce::Component stepContent;
    juce::Viewport stepViewport;
    juce::OwnedArray<ConnectionButton> connectionButtons;
    juce::Component::SafePointer<ConnectionButton> selectedButton;
    Kind moduleKind = kind::adsr;
    int labelsStyle = 2;
    bool hasVisibleSteps = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleHelpPanel)
};

/** The panel's summary of a kind: its own text for a few kinds, else the catalogue's description. */
juce::String moduleHelpSummary (Kind kind);
} // namespace nodewharf::ui
