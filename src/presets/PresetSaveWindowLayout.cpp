/*
 * Builds the form's children once and places them whenever its size or its visible fields change.
 * The constructor wires fields, boxes and buttons to the saving and closing methods. layoutPanel
 * works out panelBounds from the window size and the selected box ids; resized places the children
 * inside that rectangle and paint draws the panel from it, so the rectangle must be up to date
 * before either runs. The rounded boxes and the rating dots replace the stock drawing with their
 * own.
 */
#include "presets/PresetSaveWindow.h"

#include "kit/MessageBoxes.h"
#include "kit/painting/EditorPalette.h"

// The save form's children, their places in the panel, its painting, and its rounded boxes and rating dots.

namespace torvel
{
namespace palette = nodewharf::ui::palette;

namespace
{
constexpr juce::uint8 placeholderAlpha = 0xbf, emptyDotAlpha = 0x73;
constexpr float panelCorner = 9.0f, boxCorner = 5.0f;
// extraFieldHeight is one more row with its gap: 24 + 4 = 28.
constexpr int rowHeight = 24, rowGap = 4, captionWidth = 76, extraFieldHeight = 28;
constexpr int buttonWidth = 86, buttonHeight = 26, buttonGap = 8;
// baseHeight fits the form without typed-name fields exactly: 28 of inset, 35 for the header, six
// rows of 24 with five gaps of 4 (164), then 8 and 26 for the buttons, 261 in all. With both extra
// fields it is 317, still under maximumHeight.
constexpr int minimumWidth = 300, maximumWidth = 320, baseHeight = 261, minimumHeight = 260,
              maximumHeight = 320;
constexpr int margin = 8;
constexpr int dotSize = 5, dotStep = 10, firstDotX = 3;
} // namespace

PresetSaveWindow::PresetSaveWindow()
    : bankBox (std::make_unique<RoundedComboBox>())
    , categoryBox (std::make_unique<RoundedComboBox>())
    , rating (std::make_unique<RatingSelector>())
{
    title.setFont (juce::Font (16.0f, juce::Font::bold));
    title.setColour (juce::Label::textColourId, palette::lightTitle);
    statusLine.setFont (juce::Font (12.0f));
    statusLine.setColour (juce::Label::textColourId, palette::lightCaption);
    statusLine.setInterceptsMouseClicks (false, false);
    for (auto* label : { &title, &statusLine })
    {
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }
    for (auto* caption :
         { &nameCaption, &bankCaption, &categoryCaption, &ratingCaption, &tagsCaption, &authorCaption })
    {
        caption->setFont (juce::Font (11.0f, juce::Font::bold));
        caption->setColour (juce::Label::textColourId, palette::lightCaption);
        caption->setJustificationType (juce::Justification::centredLeft);
        caption->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*caption);
    }
    // An empty, hidden caption that fills the caption column beside a typed-name field, so that
    // the field lines up with the box above it.
    addChildComponent (blankCaption);

    styleField (nameField, "Preset Name");
    styleField (newBankField, "New Bank");
    styleField (newCategoryField, "New Category");
    styleField (tagsField, "Tags");
    styleField (authorField, "Author");
    for (auto* field : { &nameField, &tagsField, &authorField })
        addAndMakeVisible (*field);
    // Added hidden; showTypedNameFields shows them when their box asks for a typed name.
    for (auto* field : { &newBankField, &newCategoryField })
        addChildComponent (*field);
    // These three decide whether Save is enabled, so each edit checks again. Tags and author have
    // no say in it and get no Return action here.
    for (auto* field : { &nameField, &newBankField, &newCategoryField })
    {
        field->onTextChange = [this] { updateSaveButton(); };
        // Queued, so that the field's own key handling ends first; a disabled Save does nothing.
        field->onReturnKey = [this]
        {
            juce::MessageManager::callAsync (
                [safeThis = juce::Component::SafePointer<PresetSaveWindow> (this)]
                {
                    if (safeThis != nullptr && safeThis->saveButton.isEnabled())
                        safeThis->saveButton.triggerClick();
                });
        };
    }
    // The focused editor sees a key before the window does, so Escape is wired in each field as
    // well as in keyPressed.
    for (auto* field : { &nameField, &newBankField, &newCategoryField, &tagsField, &authorField })
        field->onEscapeKey = [this] { close(); };

    for (auto* box : { bankBox.get(), categoryBox.get() })
    {
        box->addListener (this);
        addAndMakeVisible (*box);
    }
    rating->filledColour = palette::lightText;
    rating->emptyColour = palette::lightCaption;
    addAndMakeVisible (*rating);
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this] { close(); };
    cancelButton.onClick = [this] { close(); };
    saveButton.onClick = [this] { save(); };
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (saveButton);

    // Defaults that a host or a test can replace. Neither may be left empty, because showError and
    // save call them without a check.
    dialogs.showMessage = [this] (const juce::String& boxTitle, const juce::String& text)
    { nodewharf::ui::showMessageBoxAsync (this, boxTitle, text, {}); };
    dialogs.askOkCancel = [this] (const juce::String& boxTitle, const juce::String& text,
                                  std::function<void()> onOk) {
        nodewharf::ui::showOkCancelBoxAsync (this, boxTitle, text,
                                             [onOk = std::move (onOk)] (int) { onOk(); });
    };

    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    setVisible (false);
}

// Defined in this file because deleting the boxes and the rating through their unique_ptrs needs
// the complete nested types. The boxes still exist while this body runs.
PresetSaveWindow::~PresetSaveWindow()
{
    for (auto* box : { bankBox.get(), categoryBox.get() })
        box->removeListener (this);
}

void PresetSaveWindow::styleField (PresetBrowserMetadataEditor& field, const juce::String& placeholder)
{
    field.setFont (juce::Font (12.0f));
    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId })
        field.setColour (id, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::textColourId, palette::lightText);
    field.setColour (juce::TextEditor::highlightColourId, palette::lightHighlight);
    field.setColour (juce::TextEditor::highlightedTextColourId, palette::lightText);
    field.setPlaceholder (placeholder, palette::lightCaption.withAlpha (placeholderAlpha));
}

// Callers run this before resized when the window size or a box selection has changed, since
// resized computes the panel itself only while panelBounds is empty.
void PresetSaveWindow::layoutPanel()
{
    const auto w = getWidth(), h = getHeight();
    // The width ends up between 300 and 320, leaving 8 on each side where it can. A window 310
    // wide would leave 294, so the minimum of 300 wins.
    const auto c = wantedWidth < minimumWidth ? minimumWidth
                                              : juce::jmin (wantedWidth, juce::jmax (w - 16, minimumWidth));
    const auto width = juce::jmin (c, maximumWidth);
    // With "New Bank..." selected the wanted height is 261 + 28 = 289, then limited by
    // wantedHeight, the window and the fixed range. In a window 600 high it stays 289 and the
    // panel starts at y = 155.
    auto f = baseHeight + (bankBox->getSelectedId() == newBankItemId ? extraFieldHeight : 0)
             + (categoryBox->getSelectedId() == newCategoryItemId ? extraFieldHeight : 0);
    f = juce::jmin (f, wantedHeight);
    f = f < minimumHeight ? minimumHeight : juce::jmin (f, juce::jmax (h - 16, minimumHeight));
    const auto height = juce::jmin (f, maximumHeight);
    auto x = (w - width) / 2, y = (h - height) / 2;
    // A window too small for the panel keeps its top left corner in view and lets the right and
    // bottom run over: at width 310 the centred x of 5 becomes 8.
    if (x <= margin)
        x = margin;
    if (y <= margin)
        y = margin;
    panelBounds = { x, y, width, height };
}

void PresetSaveWindow::resized()
{
    if (panelBounds.isEmpty())
        layoutPanel();
    const auto x = panelBounds.getX(), y = panelBounds.getY(), w = panelBounds.getWidth(),
               h = panelBounds.getHeight();
    title.setBounds (x + 14, y + 5, 160, 24);
    closeButton.setBounds (x + w - 32, y + 6, 22, 22);
    // The width stops short of the close button: in a panel 320 wide the line runs from 140 to 276
    // and the button starts at 288.
    statusLine.setBounds (x + 140, y + 7, juce::jmax (0, w - 184), 20);

    // 28 is the inset of 14 at top and bottom, and 35 the header strip. Both are limited so that a
    // very low panel gives an empty content area, not a negative one.
    const auto ih = juce::jmax (h - 28, 0);
    juce::Rectangle<int> content (x + 14, y + 14 + juce::jmin (ih, 35), juce::jmax (w - 28, 0),
                                  ih - juce::jmin (ih, 35));
    // Cuts one row off the top of `content`, so the order of the calls is the order on screen.
    // Once the height is used up, further rows get height 0.
    const auto row = [&content] (juce::Component& caption, juce::Component& field, bool gap)
    {
        auto line = content.removeFromTop (juce::jmin (rowHeight, content.getHeight()));
        caption.setBounds (line.removeFromLeft (juce::jmin (captionWidth, line.getWidth())));
        field.setBounds (line);
        if (gap)
            content.removeFromTop (juce::jmin (rowGap, content.getHeight()));
    };
    row (nameCaption, nameField, true);
    row (bankCaption, *bankBox, true);
    if (newBankField.isVisible())
        row (blankCaption, newBankField, true);
    row (categoryCaption, *categoryBox, true);
    if (newCategoryField.isVisible())
        row (blankCaption, newCategoryField, true);
    row (ratingCaption, *rating, true);
    row (tagsCaption, tagsField, true);
    row (authorCaption, authorField, false);
    // The buttons take what the rows leave, so they are the first to shrink in a panel that is too
    // low. Save sits at the right edge and Cancel is placed from it.
    content.removeFromTop (juce::jmin (buttonGap, content.getHeight()));
    const auto buttons = content.removeFromTop (juce::jmin (buttonHeight, content.getHeight()));
    saveButton.setBounds (buttons.getRight() - buttonWidth, buttons.getY(), buttonWidth, buttons.getHeight());
    cancelButton.setBounds (saveButton.getX() - buttonGap - buttonWidth, buttons.getY(), buttonWidth,
                            buttons.getHeight());
}

void PresetSaveWindow::paint (juce::Graphics& g)
{
    g.fillAll (palette::lightBackdrop);
    const auto panel = panelBounds.toFloat();
    g.setColour (palette::lightDialogFill);
    g.fillRoundedRectangle (panel, panelCorner);
    g.setColour (palette::lightPanelOutline);
    g.drawRoundedRectangle (panel, panelCorner, 1.0f);
    g.setColour (palette::lightSeparator);
    // The line falls between the title, which ends at 29 below the panel's top, and the first row,
    // which starts at 49.
    g.fillRect (panelBounds.getX(), panelBounds.getY() + 34, panelBounds.getWidth(), 1);
}

PresetSaveWindow::RoundedComboBox::RoundedComboBox()
{
    setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::textColourId, palette::lightText);
    setColour (juce::ComboBox::arrowColourId, palette::lightCaption);
    setJustificationType (juce::Justification::centredLeft);
}

// ComboBox::paint is not called, so the look and feel draws no box of its own; the selected text
// is a child label and paints itself on top of this background.
void PresetSaveWindow::RoundedComboBox::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f, boxCorner);
}

void PresetSaveWindow::RoundedComboBox::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children so that the label cannot cover the outline or the chevron. The
    // focus test includes child components.
    g.setColour (hasKeyboardFocus (true) ? palette::lightFocusOutline : palette::lightOutline);
    // The half-pixel inset centres the one-pixel line on whole pixels, which keeps it sharp and
    // inside the bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f, boxCorner,
                            1.0f);
    const auto w = (float) getWidth(), mid = (float) getHeight() / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (w - 17.0f, mid - 2.0f);
    chevron.lineTo (w - 12.0f, mid + 2.5f);
    chevron.lineTo (w - 7.0f, mid - 2.0f);
    g.setColour (findColour (juce::ComboBox::arrowColourId));
    g.strokePath (chevron, juce::PathStrokeType (1.4f));
}

// Picks the dot nearest to x. Dots start at 3, 13, 23 and so on and are 5 wide, so the first two
// centres are 5.5 and 15.5 and the border between them is 10.5: x = 10 gives 1, x = 11 gives 2.
// Left of the first dot gives 0, and anything past the last gives 5.
int PresetSaveWindow::RatingSelector::ratingAt (int x)
{
    if (x < firstDotX)
        return 0;
    for (int i = 0; i < 5; ++i)
        if ((float) x < (float) (dotStep * i) + 10.5f)
            return i + 1;
    return 5;
}

// Does not call onChange, so filling the form is not reported as a user's change. The value is not
// limited here; the caller keeps it in 0..5.
void PresetSaveWindow::RatingSelector::setRating (int value)
{
    if (value == rating)
        return;
    rating = value;
    repaint();
}

void PresetSaveWindow::RatingSelector::setFromMouse (int x, bool allowClear)
{
    auto r = ratingAt (x);
    // With a rating of 3, a press on the third dot gives 0. A drag passes false, or moving within
    // the dot just pressed would clear it again.
    if (allowClear && r == rating)
        r = 0;
    if (r == rating)
        return;
    rating = r;
    repaint();
    if (onChange)
        onChange();
}

void PresetSaveWindow::RatingSelector::mouseDown (const juce::MouseEvent& event)
{
    setFromMouse (event.x, true);
}

void PresetSaveWindow::RatingSelector::mouseDrag (const juce::MouseEvent& event)
{
    setFromMouse (event.x, false);
}

void PresetSaveWindow::RatingSelector::paint (juce::Graphics& g)
{
    for (int i = 0; i < 5; ++i)
    {
        // 2.5 is half of dotSize, which centres the dots vertically. ratingAt relies on the same
        // horizontal positions.
        const juce::Rectangle<float> dot ((float) (firstDotX + dotStep * i),
                                          (float) getHeight() / 2.0f - 2.5f, (float) dotSize,
                                          (float) dotSize);
        if (i < rating)
        {
            g.setColour (filledColour);
            g.fillEllipse (dot);
        }
        else
        {
            g.setColour (emptyColour.withAlpha (emptyDotAlpha));
            g.drawEllipse (dot, 1.0f);
        }
    }
}
} // namespace torvel
