/*
 * Draws the about box and turns each click into a step through the bubble's messages, a dismissal
 * of the bubble or the closing of the window. Credits collect in a list, and resized() derives the
 * panel's place from that list, rebuilds the credit labels and fits the logo. paint() and
 * mouseDown() rely on the position it left behind, which is why show() lays out before it fades
 * in. Logo clicks and closing clicks are counted separately.
 */
#include "framework/widgets/AboutWindow.h"

#include "framework/lookandfeel/TorvelPalette.h"
#include "plugin/LinkedEdition.h"

#include <framework/resources/BinaryData.h>

namespace torvel
{
namespace
{
constexpr int logoTop = 11, logoHeight = 48;
// fadeOutMilliseconds also times the bubble's fade-in.
constexpr int fadeInMilliseconds = 35, fadeOutMilliseconds = 300;
constexpr int lineHeight = 18, lineGap = 12;
const char* const version = "0.9.1";
const char* const firstBubbleText = "You are uncommonly curious!";

/** Three characters of the build, from the day the program was compiled. */
juce::String buildText()
{
    // __DATE__ pads a one-digit day with an extra space; all spaces go before hashing. Builds
    // compiled on the same day show the same three characters.
    const auto date = juce::String (__DATE__).removeCharacters (" ");
    return juce::String::toHexString (date.hashCode()).substring (0, 3).toUpperCase();
}

void setUpLabel (juce::Label& label, juce::Component& parent, const juce::String& text, juce::Font font,
                 juce::Rectangle<int> bounds)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (juce::Justification::centred);
    // Clicks must fall through the labels, or mouseDown() would not see a click on the text.
    label.setInterceptsMouseClicks (false, false);
    label.setBounds (bounds);
    parent.addAndMakeVisible (label);
}
} // namespace

AboutWindow::AboutWindow()
{
    refreshLogo();
    addCreditLine ("DSP & Code", { "Ada Merrow" });
    addCreditLine ("Idea", { "Tobin Quill" });
    addCreditLine ("Design", { "Lise Harrow" });
    addCreditLine ("QA", { "Jonah Pell" });
    bubble.font = juce::Font (14.0f);
    // Added hidden: the fourth logo click makes it visible.
    addChildComponent (bubble);
    // Passing true also reports clicks on components nested in the bubble, which mouseDown() needs
    // to dismiss it.
    bubble.addMouseListener (this, true);
}

AboutWindow::~AboutWindow()
{
    bubble.removeMouseListener (this);
}

// Stores the line without laying it out; it appears after the next resized(), which show() calls.
void AboutWindow::addCreditLine (const juce::String& role, const juce::StringArray& names)
{
    credits.push_back ({ role, names });
}

int AboutWindow::getContentHeight() const
{
    // 191 covers everything but the credits: they start at 125, and the footer starts 52 above the
    // bottom, leaving a gap of 14. Four roles with one name each give 191 + 4 * 36 + 3 * 12 = 371.
    auto height = 191;
    for (const auto& line : credits)
        height += lineHeight + lineHeight * line.names.size();
    // The cast to int comes before the subtraction, so an empty list gives -1, which jmax turns
    // into 0.
    return height + lineGap * juce::jmax (0, (int) credits.size() - 1);
}

void AboutWindow::refreshLogo()
{
    logo = juce::Drawable::createFromImageData (BinaryData::quillsoundlogo_svg,
                                                BinaryData::quillsoundlogo_svgSize);
}

void AboutWindow::show()
{
    resized();
    animator.fadeIn (this, fadeInMilliseconds);
    clickCount = 0;
    clicksToClose = 1;
    bubble.fadeOut();
    bubble.setText (firstBubbleText);
    bubble.repaint();
}

void AboutWindow::close()
{
    if (getAlpha() <= 0.0f)
        return;
    if (isVisible())
        animator.fadeOut (this, fadeOutMilliseconds); // through a proxy image
    // The window is hidden at once and takes no clicks while its proxy image fades.
    setVisible (false);
}

void AboutWindow::resized()
{
    panelHeight = getContentHeight();
    panelX = (getWidth() - panelWidth) / 2;
    panelY = (getHeight() - panelHeight) / 2;

    // Deleting a label also takes it out of its parent, so repeated layouts do not pile up old
    // credits.
    creditLabels.clear();
    if (logo != nullptr)
    {
        logo->replaceColour (juce::Colours::black, findColour (juce::Label::textColourId));
        logo->setTransformToFit (
            juce::Rectangle<int> (panelX, panelY + logoTop, panelWidth, logoHeight).toFloat(),
            juce::RectanglePlacement::centred);
    }

    const auto product = nodewharf::isEffectEditionLinked() ? "NodewharfFX" : "Nodewharf";
    setUpLabel (titleLabel, *this, product, juce::Font (16.0f, juce::Font::bold),
                { panelX, panelY + 73, panelWidth, 20 });
    setUpLabel (versionLabel, *this, juce::String ("Version ") + version + " (build " + buildText() + ")",
                juce::Font (12.0f), { panelX, panelY + 93, panelWidth, 20 });

    auto y = panelY + 125;
    for (const auto& line : credits)
    {
        auto* role = creditLabels.add (new juce::Label());
        setUpLabel (*role, *this, line.role, juce::Font (14.0f, juce::Font::bold),
                    { panelX, y, panelWidth, lineHeight });
        y += lineHeight;
        for (const auto& name : line.names)
        {
            auto* label = creditLabels.add (new juce::Label());
            setUpLabel (*label, *this, name, juce::Font (14.0f), { panelX, y, panelWidth, lineHeight });
            y += lineHeight;
        }
        y += lineGap;
    }

    setUpLabel (footerLabel, *this, "Made by Quillsound.\nThank you for patching with us.",
                juce::Font (14.0f), { panelX, panelY + panelHeight - 52, panelWidth, 38 });
    bubble.setBounds (panelX + 15, panelY + 78, 210, 38);
    // Labels made in this layout were added above the bubble, so it is raised again; false leaves
    // the keyboard focus alone.
    bubble.toFront (false);
}

void AboutWindow::paint (juce::Graphics& g)
{
    // The inset of one pixel keeps the whole outline inside the panel's bounds.
    const juce::Rectangle<float> panel ((float) panelX + 1.0f, (float) panelY + 1.0f,
                                        (float) panelWidth - 2.0f, (float) panelHeight - 2.0f);
    g.setColour (lightBubbleFill);
    g.fillRoundedRectangle (panel, 9.0f);
    g.setColour (lightPanelOutline);
    g.drawRoundedRectangle (panel, 9.0f, 1.0f);
    if (logo != nullptr)
        logo->draw (g, 1.0f, logo->getTransform());
}

void AboutWindow::onLogoClicked()
{
    // This count is not reset by show(), so the messages carry on from one opening to the next.
    ++logoClicks;
    // clang-format off
    switch (logoClicks)
    {
        case 4:
            bubble.setVisible (true);
            bubble.animator.fadeIn (&bubble, fadeOutMilliseconds);
            bubble.sendChangeMessage();
            break;
        case 6:  bubble.setText ("Look behind you,\na Three-Headed Monkey!"); break;
        case 8:  bubble.setText ("Banana Hammock."); break;
        case 10: bubble.setText ("What happens if you\nclick it 42 times?"); break;
        case 38: bubble.setText ("The answer is..."); break;
        case 42: bubble.setText ("42"); break;
        default: break;
    }
    // clang-format on
}

void AboutWindow::mouseDown (const juce::MouseEvent& e)
{
    // Events from the bubble arrive in the coordinates of the component that was hit, so they are
    // converted before the comparison with the panel.
    const auto position = e.getEventRelativeTo (this).getPosition();
    if (position.x >= panelX && position.x <= panelX + panelWidth && position.y >= panelY + logoTop
        && position.y <= panelY + logoTop + logoHeight)
    {
        onLogoClicked();
        return;
    }
    if (e.eventComponent == &bubble || bubble.isParentOf (e.eventComponent))
    {
        bubble.fadeOut();
        return;
    }
    // Clicks on the logo or the bubble have returned by now and do not count towards closing;
    // clicks on the rest of the panel do.
    if (++clickCount >= clicksToClose && getAlpha() > 0.0f)
        close();
}
} // namespace torvel
