/*
 * Covers the parent with a backdrop and keeps one centred card on it. resized() derives `card` and
 * `grip` from the panel's size and `preferredSize`, then places the close button, the accessory
 * and the content from them; paint() and the mouse handlers read that result. Dragging the grip
 * changes `preferredSize` and runs resized() again. The setters for the size and the accessory
 * store their values without a layout, so call them before setContent(), which ends with one.
 */
#include "hosting/panels/HostPanel.h"

#include "catalogue/Kind.h"
#include "catalogue/ModuleCatalogue.h"
#include "faces/FaceDrawingKit.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int closeSize = 22;
// Limits for a drag of the grip alone: in a small parent resized() still makes the card smaller
// than this.
constexpr int minimumCardWidth = 480, minimumCardHeight = 360;
constexpr juce::uint8 iconBoxAlpha = 38, separatorAlpha = 51;
constexpr float cardCornerRadius = 14.0f;
constexpr int shadowRadius = 20, shadowDrop = 7;

juce::Colour hostModuleColour()
{
    return juce::Colour (findModuleDescriptor (kind::host)->colour);
}

int roundedInt (float v)
{
    return (int) std::lround (v);
}
} // namespace

HostPanel::HostPanel (juce::String t, juce::String s)
    : title (std::move (t))
    , subtitle (std::move (s))
{
    // Children without a look-and-feel of their own inherit this one.
    setLookAndFeel (&lookAndFeel);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    closeButton.setName ("hostPanelClose");
    closeButton.setComponentID ("hostPanelClose");
    closeButton.setTitle ("Close");
    closeButton.setTooltip ("Close (Escape)");
    closeButton.hoverColour = ui::palette::hostPanel::closeHover;
    closeButton.glyphColours = { ui::palette::hostPanel::closeCross, ui::palette::hostPanel::closeCrossDown };
    closeButton.onClick = [this] { closePanel(); };
    addAndMakeVisible (closeButton);
}

HostPanel::~HostPanel()
{
    // Detached first, so that no child still refers to the look-and-feel while the members go.
    setLookAndFeel (nullptr);
}

void HostPanel::setContent (juce::Component* component, juce::Point<int> minimumSize)
{
    // The old content is detached, not deleted, since its owner keeps it.
    if (content != nullptr)
        removeChildComponent (content);
    content = component;
    contentMinimumSize = minimumSize;
    if (content != nullptr)
        addAndMakeVisible (*content);
    // A virtual call: a subclass that calls setContent() in its constructor or destructor body
    // gets its own resized(), so the members used there must be alive at that point.
    resized();
}

void HostPanel::setHeaderAccessory (juce::Component* component, juce::Point<int> size)
{
    headerAccessory = component;
    accessorySize = size;
}

// Hides before moving the focus, so that the parent receives it once the panel has gone. A parent
// that is not on screen is left alone.
void HostPanel::closePanel()
{
    setVisible (false);
    if (auto* parent = getParentComponent(); parent != nullptr && parent->isShowing())
        parent->grabKeyboardFocus();
}

void HostPanel::fillParent()
{
    if (auto* parent = getParentComponent())
        setBounds (0, 0, parent->getWidth(), parent->getHeight());
}

void HostPanel::parentHierarchyChanged()
{
    fillParent();
}

void HostPanel::parentSizeChanged()
{
    fillParent();
}

// Worked example with the default 1080 x 680 in a 1280 x 800 parent: the margin is 24, the room
// 1232 x 752, so the card is 1080 x 680 at (100, 60). The close button lands at (1137, 82) and the
// content area is 1040 x 572 at (120, 146). A card larger than the room is cut to it, but
// `preferredSize` stays, so the card grows back with the parent.
void HostPanel::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto m = (getWidth() < 700 || getHeight() < 480) ? 12.0f : 24.0f;
    const auto roomW = std::max (0.0f, W - 2.0f * m), roomH = std::max (0.0f, H - 2.0f * m);
    const auto w = std::min (roomW, (float) preferredSize.x), h = std::min (roomH, (float) preferredSize.y);
    const auto x = (roomW - w) / 2.0f + m, y = (roomH - h) / 2.0f + m;
    card = { x, y, w, h };

    closeButton.setBounds (roundedInt (x + w - 43.0f), roundedInt (y + 22.0f), closeSize, closeSize);

    if (headerAccessory != nullptr)
    {
        const auto right = closeButton.getX() - 8;
        // The 220 pixels are kept for the icon and the title. The accessory gives way first and
        // may reach width 0, which paint() treats as having none.
        const auto width = std::min (accessorySize.x, std::max (0, right - roundedInt (x) - 220));
        const auto top = closeButton.getY() + closeButton.getHeight() / 2 - accessorySize.y / 2;
        headerAccessory->setBounds (right - width, top, width, accessorySize.y);
    }

    const auto aw = std::max (0.0f, w - 40.0f);
    // Takes off 20 pixels of padding on each side, 66 for the header and 2 more below it. The
    // content starts at y + 86, which is the 20 plus the 66.
    const auto ah = std::max (0.0f, std::max (0.0f, h - 40.0f) - 66.0f - 2.0f);
    if (content != nullptr && aw > 0.0f && ah > 0.0f)
    {
        // Below its minimum size the content is laid out larger and scaled down. With a 336 x 168
        // area and a minimum of 380 x 220, s is 168 / 220 = 0.76, so the bounds become 440 x 220
        // and are drawn at 336 x 168. The enclosing test keeps s above zero for the divisions.
        const auto s = std::min ({ 1.0f, aw / (float) std::max (1, contentMinimumSize.x),
                                   ah / (float) std::max (1, contentMinimumSize.y) });
        content->setTransform ({});
        content->setBounds (0, 0, roundedInt (aw / s), roundedInt (ah / s));
        content->setTransform (juce::AffineTransform::scale (s).translated (x + 20.0f, y + 86.0f));
    }
    grip = { x + w - 20.0f, y + h - 20.0f, 20.0f, 20.0f };
}

void HostPanel::paint (juce::Graphics& g)
{
    g.fillAll (ui::palette::hostPanel::backdrop);

    juce::Path cardPath;
    cardPath.addRoundedRectangle (card, cardCornerRadius);
    paintCardShadow (g);
    g.setColour (ui::palette::hostPanel::cardFill);
    g.fillPath (cardPath);
    g.setColour (ui::palette::hostPanel::cardOutline);
    g.strokePath (cardPath, juce::PathStrokeType (1.0f));

    const auto x = card.getX(), y = card.getY(), w = card.getWidth(), h = card.getHeight();
    const auto moduleColour = hostModuleColour();
    const auto boxColour =
        ui::palette::hostPanel::cardFill.overlaidWith (moduleColour.withAlpha (iconBoxAlpha));
    g.setColour (boxColour);
    g.fillRoundedRectangle (x + 20.0f, y + 18.0f, 40.0f, 40.0f, 9.0f);
    paintHostIcon (g, { x + 22.0f, y + 20.0f }, moduleColour, boxColour);

    auto tx = x + 74.0f, tw = w - 140.0f;
    if (headerAccessory != nullptr && headerAccessory->getWidth() > 0)
    {
        const auto right = (float) headerAccessory->getX() - 10.0f;
        // The title ends 10 pixels before the accessory. Capping the left edge at `right` keeps
        // the width from going negative.
        tx = std::min (right, x + 74.0f);
        tw = right - tx;
    }
    const juce::Font titleFont (juce::Font::getDefaultSansSerifFontName(), 22.0f, juce::Font::bold);
    g.setFont (titleFont);
    g.setColour (ui::palette::hostPanel::title);
    g.drawText (title, juce::Rectangle<float> (tx, y + 15.0f, tw, 27.0f), juce::Justification::centredLeft,
                true);
    g.setFont (titleFont.withHeight (13.0f));
    g.setColour (ui::palette::hostPanel::subtitle);
    g.drawText (subtitle, juce::Rectangle<float> (tx, y + 42.0f, tw, 18.0f), juce::Justification::centredLeft,
                true);

    const auto lineColour = moduleColour.withAlpha (separatorAlpha);
    g.setColour (lineColour);
    g.drawLine (x + 20.0f, y + 76.0f, x + w - 20.0f, y + 76.0f);
    // Two short diagonals inside the 20-pixel `grip` square mark where the card can be dragged.
    const auto R = x + w - 7.0f, B = y + h - 7.0f;
    for (const auto k : { 4.0f, 8.0f })
        g.drawLine (R - k, B, R, B - k);
}

void HostPanel::paintCardShadow (juce::Graphics& g)
{
    // Blurred once per card size (and place within a pixel): blurring it on every paint took most of a core
    // whenever anything under the panel repainted.
    constexpr auto margin = shadowRadius + 1 + shadowDrop; // as far as the blur reaches
    const juce::Point whole { std::floor (card.getX()), std::floor (card.getY()) };
    // The card in image pixels keeps its fractional position. A move by whole pixels gives the
    // same rectangle and reuses the image, while a new size or fraction redraws it.
    const auto inImage = card - whole + juce::Point ((float) margin, (float) margin);
    if (! shadowImage.isValid() || inImage != shadowCard)
    {
        // Room for the blur on the far sides too: a 1080 x 680 card on whole pixels starts at (28,
        // 28) and needs an image of 1136 x 736.
        const auto size = inImage.expanded ((float) margin).getSmallestIntegerContainer().getBottomRight();
        shadowImage = juce::Image (juce::Image::ARGB, std::max (1, size.x), std::max (1, size.y), true);
        juce::Path path;
        path.addRoundedRectangle (inImage, cardCornerRadius);
        juce::Graphics shadow (shadowImage);
        juce::DropShadow (ui::palette::hostPanel::shadow, shadowRadius, { 0, shadowDrop })
            .drawForPath (shadow, path);
        shadowCard = inImage;
    }
    g.drawImageAt (shadowImage, (int) whole.x - margin, (int) whole.y - margin);
}

void HostPanel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (grip.contains (e.position) ? juce::MouseCursor::BottomRightCornerResizeCursor
                                               : juce::MouseCursor::NormalCursor);
}

void HostPanel::mouseDown (const juce::MouseEvent& e)
{
    // A press on the backdrop closes the panel. Presses on child components go to those children
    // and do not arrive here.
    if (! card.contains (e.position))
    {
        closePanel();
        return;
    }
    resizing = grip.contains (e.position);
    if (resizing)
    {
        // Starts from the size shown, not from `preferredSize`, which may exceed the room. If 1080
        // is shown as 952, a drag of 10 pixels inwards gives 942 at once.
        dragStartSize = { card.getWidth(), card.getHeight() };
        setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    }
}

void HostPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (! resizing)
        return;
    const auto offset = e.getOffsetFromDragStart();
    // The lower limit wins over the upper one: in a panel 500 wide the upper limit is max (480,
    // 460) = 480. In one 1000 wide, a wish for 1200 becomes 960, and resized() then fits that into
    // the margins.
    const auto limited = [] (float wanted, int least, int panel) {
        return wanted < (float) least ? least : (int) std::min (wanted, (float) std::max (least, panel - 40));
    };
    preferredSize = { limited (dragStartSize.x + (float) offset.x, minimumCardWidth, getWidth()),
                      limited (dragStartSize.y + (float) offset.y, minimumCardHeight, getHeight()) };
    resized();
    repaint();
}

void HostPanel::mouseUp (const juce::MouseEvent&)
{
    resizing = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

bool HostPanel::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown()
        && ! mods.isAltDown())
    {
        closePanel();
        return true;
    }
    // Other keys are reported as unused, so that JUCE can offer them to the parent.
    return false;
}
} // namespace nodewharf
