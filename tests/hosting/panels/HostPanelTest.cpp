/*
 * Checks a panel that covers its editor and shows a card in the middle: where the card and its
 * parts lie, what is painted, and what closes or resizes it. PanelOnEditor supplies a fresh panel
 * with a preferred card size, and nearly every expectation is worked out from getCardBounds, which
 * combines that preference with the editor's size. Painting is checked in two ways, by recorded
 * drawing calls for colours, fonts and bounds, and by rendered pixels for the shadow. Mouse and
 * key input is passed straight to the panel.
 */
#include "hosting/panels/HostPanel.h"
#include "support/MouseEvents.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
/** A panel filling an editor of the given size. */
struct PanelOnEditor
{
    // Does not set the panel's bounds: filling the editor is the panel's own work and part of what
    // the tests check.
    PanelOnEditor (int width, int height, juce::Point<int> preferred)
    {
        editor.setSize (width, height);
        panel.setPreferredSize (preferred);
        editor.addAndMakeVisible (panel);
    }

    // Declared before the panel so that it is destroyed after it; the panel can then still leave a
    // living parent.
    juce::Component editor;
    HostPanel panel { "Plugin Library", "Choose an instrument or effect" };
};
} // namespace

TEST (HostPanel, CentresTheCardWithinTheMargin)
{
    struct Case
    {
        int width, height;
        juce::Point<int> preferred;
        juce::Rectangle<float> card;
    };
    // Each side is the preferred length or the editor's less 24, whichever is smaller. An editor
    // of 690 x 900 gives 690 - 24 = 666 across, and 640 fits down, so the top is (900 - 640) / 2 =
    // 130. At 20 x 20 the remainder would be negative and is held at 0.
    for (const auto& c : {
             Case { 690, 900, { 1000, 640 }, { 12.0f, 130.0f, 666.0f, 640.0f } },
             Case { 1200, 800, { 1080, 680 }, { 60.0f, 60.0f, 1080.0f, 680.0f } },
             Case { 1200, 470, { 1000, 640 }, { 100.0f, 12.0f, 1000.0f, 446.0f } },
             Case { 20, 20, { 1000, 640 }, { 12.0f, 12.0f, 0.0f, 0.0f } },
         })
    {
        PanelOnEditor on (c.width, c.height, c.preferred);
        EXPECT_EQ (on.panel.getBounds(), on.editor.getLocalBounds());
        EXPECT_EQ (on.panel.getCardBounds(), c.card) << c.width << " x " << c.height;
        const auto card = on.panel.getCardBounds();
        // The 22 px button starts 43 px left of the card's right edge, which leaves 21 px beside
        // it. Rounding matters because the card has float bounds and a component has whole ones.
        EXPECT_EQ (on.panel.getCloseButton().getBounds(),
                   juce::Rectangle<int> ((int) std::lround (card.getRight() - 43.0f),
                                         (int) std::lround (card.getY() + 22.0f), 22, 22));
        EXPECT_EQ (on.panel.getGripBounds(),
                   juce::Rectangle<float> (card.getRight() - 20.0f, card.getBottom() - 20.0f, 20.0f, 20.0f));
    }
}

// Only the editor is resized here, so the panel has to notice its parent's change by itself.
TEST (HostPanel, FollowsTheEditorsSize)
{
    PanelOnEditor on (1200, 800, { 1000, 640 });
    on.editor.setSize (690, 900);
    EXPECT_EQ (on.panel.getBounds(), on.editor.getLocalBounds());
    EXPECT_FLOAT_EQ (on.panel.getCardBounds().getWidth(), 666.0f);
}

TEST (HostPanel, ContentBelowItsMinimumShrinksAsAPicture)
{
    // A card of 230 x 408 leaves 190 x 300. The minimum width of 380 needs a scale of 190 / 380 =
    // 0.5, and at that scale the height of 300 holds 300 / 0.5 = 600 units of layout. Content with
    // enough room is never enlarged: it gets the larger layout at scale 1.
    struct Case
    {
        juce::Point<int> card;
        float scale;
        // In the content's own units and at the origin; the transform does both the shrinking and
        // the placing.
        juce::Rectangle<int> layout;
    };
    // The content area is the card less 40 across and 108 down.
    for (const auto& c :
         { Case { { 420, 328 }, 1.0f, { 0, 0, 380, 220 } }, Case { { 600, 500 }, 1.0f, { 0, 0, 560, 392 } },
           Case { { 230, 408 }, 0.5f, { 0, 0, 380, 600 } } })
    {
        PanelOnEditor on (1400, 1000, c.card);
        juce::Component content;
        on.panel.setContent (&content, { 380, 220 });
        EXPECT_EQ (content.getParentComponent(), &on.panel);
        EXPECT_EQ (content.getBounds(), c.layout) << c.card.x;
        const auto card = on.panel.getCardBounds();
        // The content starts 86 px down, below the header, so 108 - 86 = 22 px remain under it.
        EXPECT_EQ (content.getTransform(), juce::AffineTransform::scale (c.scale).translated (
                                               card.getX() + 20.0f, card.getY() + 86.0f));
        // The panel only borrows the content, which is a local here, and an empty content has to
        // detach it.
        on.panel.setContent (nullptr, {});
        EXPECT_EQ (content.getParentComponent(), nullptr);
    }
}

TEST (HostPanel, HeaderAccessoryLeavesRoomForTheTitle)
{
    struct Case
    {
        int cardWidth, expectedWidth;
    };
    // The first 220 px of the card stay free for icon and title. A card of 500 has its accessory
    // end 43 + 8 px from the right, which leaves 500 - 51 - 220 = 229 of the 260 wanted. At 260
    // nothing is left, and the width stops at 0 instead of going negative.
    for (const auto& c : { Case { 1000, 260 }, Case { 500, 229 }, Case { 260, 0 } })
    {
        PanelOnEditor on (1400, 1000, { c.cardWidth, 640 });
        juce::Component field;
        on.panel.addAndMakeVisible (field);
        on.panel.setHeaderAccessory (&field, { 260, 28 });
        on.panel.resized();
        const auto close = on.panel.getCloseButton().getBounds();
        EXPECT_EQ (field.getWidth(), c.expectedWidth) << c.cardWidth;
        EXPECT_EQ (field.getRight(), close.getX() - 8);
        // Centred on the close button: down half of its 22 px, then up half of the accessory's 28.
        EXPECT_EQ (field.getY(), close.getY() + 11 - 14);

        // The title's box ends 10 px left of a shown accessory.
        const auto recording = RecordingGraphicsContext::record (on.panel);
        // A title that is not found passes here; the painting test below is the one that insists
        // on it. The recording must stay alive while `title` points into it.
        if (const auto* title = recording->findText ("Plugin Library");
            title != nullptr && c.expectedWidth > 0)
        {
            EXPECT_LE (title->bounds.getRight(), (float) field.getX() - 10.0f + 0.5f);
        }
    }
}

TEST (HostPanel, PaintsBackdropCardIconTitleSubtitleAndClose)
{
    PanelOnEditor on (1200, 800, { 1000, 640 });
    const auto recording = RecordingGraphicsContext::record (on.panel);
    const auto card = on.panel.getCardBounds();

    // The first fill of a colour is the one compared, so later fills in the same colour do no
    // harm.
    const auto backdrop = recording->fillsOfColour (ui::palette::hostPanel::backdrop);
    ASSERT_FALSE (backdrop.empty()) << recording->describe();
    EXPECT_EQ (backdrop.front()->bounds, on.panel.getLocalBounds().toFloat());
    const auto cardFills = recording->fillsOfColour (ui::palette::hostPanel::cardFill);
    ASSERT_FALSE (cardFills.empty());
    EXPECT_EQ (cardFills.front()->bounds, card);

    const auto* title = recording->findText ("Plugin Library");
    // Has to end the test on failure, as the lines below read through the pointer.
    ASSERT_NE (title, nullptr) << recording->describe();
    EXPECT_EQ (title->colour, ui::palette::hostPanel::title);
    EXPECT_FLOAT_EQ (title->font.getHeight(), 22.0f);
    EXPECT_TRUE (title->font.isBold());
    // 74 is the icon box's right edge, 20 + 40, and a gap of 14.
    EXPECT_GE (title->bounds.getX(), card.getX() + 74.0f);
    // The 2000 px width takes the horizontal place out of the comparison; only the band from 15 to
    // 42 px below the card's top counts. The subtitle's band begins where this one ends.
    EXPECT_TRUE (juce::Rectangle<float> (0.0f, card.getY() + 15.0f, 2000.0f, 27.0f).contains (title->bounds));

    const auto* subtitle = recording->findText ("Choose an instrument or effect");
    ASSERT_NE (subtitle, nullptr);
    EXPECT_EQ (subtitle->colour, ui::palette::hostPanel::subtitle);
    EXPECT_FLOAT_EQ (subtitle->font.getHeight(), 13.0f);
    EXPECT_GE (subtitle->bounds.getY(), card.getY() + 42.0f);
    EXPECT_LE (subtitle->bounds.getBottom(), card.getY() + 60.0f);

    // The icon sits on its box at the card's top left; the close cross inside its button.
    const auto iconArea = juce::Rectangle<float> (card.getX() + 20.0f, card.getY() + 18.0f, 40.0f, 40.0f);
    const auto closeArea = on.panel.getCloseButton().getBounds().toFloat();
    int iconMarks = 0, closeMarks = 0;
    for (const auto& e : recording->entries())
        if (e.kind == RecordingGraphicsContext::Kind::fill && ! e.bounds.isEmpty())
        {
            iconMarks += iconArea.contains (e.bounds) ? 1 : 0;
            closeMarks += closeArea.contains (e.bounds) ? 1 : 0;
        }
    // One fill for the box and at least one for the icon on it. Fills with empty bounds were left
    // out above, as they put nothing on the screen.
    EXPECT_GE (iconMarks, 2);
    EXPECT_GE (closeMarks, 1);
}

// The card's shadow is blurred once per card size and drawn as an image: it must lie where a shadow blurred
// for the card's place would, also after the card changed size or moved by a fraction of a pixel, and a
// paint of a small area (a caret blinking) must give that area's pixels of a whole paint.
TEST (HostPanel, TheCardsShadowLiesWhereABlurOfTheCardWould)
{
    // The reference: backdrop and shadow blurred afresh for the card's present place, with no card
    // on top.
    const auto shadowOf = [] (const HostPanel& panel)
    {
        return paintImage (
            panel.getWidth(), panel.getHeight(),
            [&] (juce::Graphics& g)
            {
                g.fillAll (ui::palette::hostPanel::backdrop);
                juce::Path path;
                path.addRoundedRectangle (panel.getCardBounds(), 14.0f);
                juce::DropShadow (ui::palette::hostPanel::shadow, 20, { 0, 7 }).drawForPath (g, path);
            });
    };
    // Outside the card and its outline, where only the backdrop and the shadow are drawn.
    const auto farFromShadow =
        [] (const juce::Image& drawn, const juce::Image& expected, juce::Rectangle<float> card)
    {
        // Lists at most five pixels, which keeps a failure readable when a whole shadow is
        // misplaced. An empty text means that all compared pixels are near enough.
        juce::StringArray wrong;
        // The extra 1.5 px leave out the outline and its smoothed edge, which the reference does
        // not draw.
        const auto outline = card.expanded (1.5f);
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                if (! outline.contains ((float) x + 0.5f, (float) y + 0.5f)
                    && ! isNear (drawn.getPixelAt (x, y), expected.getPixelAt (x, y)) && wrong.size() < 5)
                    wrong.add (juce::String (x) + "," + juce::String (y) + ": "
                               + drawn.getPixelAt (x, y).toDisplayString (true) + " for "
                               + expected.getPixelAt (x, y).toDisplayString (true));
        return wrong.joinIntoString ("; ");
    };

    PanelOnEditor on (1200, 800, { 1000, 640 });
    // One panel goes through all sizes, so an image kept from an earlier one is there to be
    // misused. 1201 x 803 keeps the card's size but centres it at 100.5, 81.5; 900 x 700 narrows
    // it to 876; the last size returns to the first.
    for (const auto size : { juce::Point (1200, 800), juce::Point (1201, 803), juce::Point (900, 700),
                             juce::Point (1200, 800) })
    {
        SCOPED_TRACE (size.toString());
        on.editor.setSize (size.x, size.y);
        const auto whole = paintImage (on.panel);
        EXPECT_EQ (farFromShadow (whole, shadowOf (on.panel), on.panel.getCardBounds()), "");

        // Below the card's bottom left corner, where the shadow is deepest.
        const auto corner = on.panel.getCardBounds().getBottomLeft().toInt();
        // Reaches 12 px left of the corner, exactly the margin: at 900 x 700 the corner is at x =
        // 12, and the area starts at column 0, still inside the image.
        const juce::Rectangle<int> area (corner.x - 12, corner.y - 8, 40, 30);
        const auto part = paintImage (on.panel.getWidth(), on.panel.getHeight(),
                                      [&] (juce::Graphics& g)
                                      {
                                          // Stands in for a small repaint; the rest of the panel
                                          // is still asked to paint but is clipped away.
                                          g.reduceClipRegion (area);
                                          on.panel.paintEntireComponent (g, true);
                                      });
        // JUCE's fills round the coverage of a clip's last column otherwise: its inside is compared.
        const auto inside = area.reduced (1);
        EXPECT_EQ (differingPixels (part.getClippedImage (inside), whole.getClippedImage (inside)), 0);
    }
}

TEST (HostPanel, ClosesByHidingOnEscapeCloseAndABackdropClick)
{
    using Close = std::function<void (HostPanel&)>;
    struct Case
    {
        const char* what;
        Close act;
        bool closes;
    };
    // Also checks the return value: Escape with a modifier must be reported as unused, so that
    // others may still handle it.
    const auto key = [] (juce::ModifierKeys mods)
    {
        return [mods] (HostPanel& p) {
            EXPECT_EQ (p.keyPressed ({ juce::KeyPress::escapeKey, mods, 0 }), ! mods.isAnyModifierKeyDown());
        };
    };
    const auto press = [] (bool onCard)
    {
        // Captures by value, because the returned function runs after `press` has ended.
        return [onCard] (HostPanel& p)
        {
            // The point 3, 3 is inside the 12 px margin, so it can never fall on the card.
            const auto at = onCard ? p.getCardBounds().getCentre() : juce::Point<float> (3.0f, 3.0f);
            p.mouseDown (mouseEventFor (p, at, juce::ModifierKeys::leftButtonModifier, at));
        };
    };
    for (const auto& c :
         {
             Case { "Escape", key ({}), true },
             Case { "shift Escape", key (juce::ModifierKeys::shiftModifier), false },
             Case { "control Escape", key (juce::ModifierKeys::ctrlModifier), false },
             Case { "close button", [] (HostPanel& p) { p.getCloseButton().onClick(); }, true },
             Case { "backdrop click", press (false), true },
             Case { "card click", press (true), false },
         })
    {
        PanelOnEditor on (1200, 800, { 1000, 640 });
        c.act (on.panel);
        EXPECT_EQ (on.panel.isVisible(), ! c.closes) << c.what;
        // Closing only hides the panel; it stays the editor's child and can be shown again.
        EXPECT_EQ (on.panel.getParentComponent(), &on.editor) << c.what;
    }
}

TEST (HostPanel, GripDragKeepsTheCardWithinItsLimits)
{
    struct Case
    {
        juce::Point<float> by;
        juce::Point<int> preferred;
    };
    // The drag distance is added to the preferred size once: 800 + 100 and 500 + 50 give 900 x
    // 550, although the card stays centred. Dragging far inwards stops at 480 x 360.
    for (const auto& c :
         { Case { { -900.0f, -900.0f }, { 480, 360 } }, Case { { 100.0f, 50.0f }, { 900, 550 } },
           Case { { 900.0f, 900.0f }, { 1160, 760 } } })
    {
        PanelOnEditor on (1200, 800, { 800, 500 });
        // The grip's centre is 10 px inside the card's corner. The result depends on the distance
        // moved, so this offset must not enter the new size.
        const auto from = on.panel.getGripBounds().getCentre();
        dragWithMouse (on.panel, from, from + c.by);
        EXPECT_EQ (on.panel.getPreferredSize(), c.preferred) << c.by.x;
        EXPECT_LE (on.panel.getCardBounds().getWidth(), 1200.0f - 48.0f);
        // A press on the grip is inside the card and must not count as a backdrop click.
        EXPECT_TRUE (on.panel.isVisible());
    }
}
