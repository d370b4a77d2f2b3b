/*
 * Creates the strip's components once and then places them for the window's width.
 * loadTopBarIcons() has to fill topBarImages first, because the group builders hand those images
 * to the buttons as they wire them. buildTopBar() sets up the logo, name and links menu, lets
 * buildPresetGroup() and buildRightGroup() add their controls, and ends with layoutTopBar(), which
 * can be run again for a new width. Clicks either act on the document through port or call another
 * method of the window.
 */
#include "editor/NodewharfPluginWindow.h"

#include "editor/LinksMenu.h"
#include "editor/model/TopBarLayout.h"
#include "kit/painting/EditorPalette.h"
#include "plugin/LinkedEdition.h"

#include <framework/resources/BinaryData.h>

// The strip above the workspace: logo and name, the preset group in the middle and the right-anchored group
// of transport, tempo, voices, history, news, settings and bypass.

namespace nodewharf
{
namespace
{
using ui::TopBarItem;

constexpr int imageScale = 2;
constexpr int linksMenuItemHeight = 24;
/** The effect edition's name label: its left and right text borders together, and the "FX" after it. */
constexpr int productLabelBorders = 10;
// The gap counts from the end of the measured name, not from the right edge of its label.
constexpr int suffixGap = 9, suffixWidth = 32;
constexpr float suffixFontHeight = 17.0f;
// Limits for a tempo set in the standalone's control; values outside are clamped, not refused.
constexpr double minimumTempo = 20.0, maximumTempo = 300.0;

// The image cache hands out shared pixel data for the same resource, so a returned image must not
// be drawn into. Data that can't be decoded gives an invalid image rather than an error.
juce::Image decode (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// False when the code is loaded by a plugin host. buildRightGroup() uses it to decide whether a
// tempo control exists at all.
bool isStandalone()
{
    return juce::JUCEApplicationBase::isStandaloneApp();
}
} // namespace

// Stores a normal and a pressed image per button, indexed by TopBarImage, so the order of the
// assignments doesn't matter. A new button needs its own index and an entry here before the
// builders run.
void NodewharfPluginWindow::loadTopBarIcons()
{
    const auto pair = [] (const char* normal, int normalSize, const char* pressed, int pressedSize) {
        return ImagePair { decode (normal, normalSize), decode (pressed, pressedSize) };
    };
    using namespace BinaryData;
    topBarImages[prevImage] = pair (prev_off_2x_png, prev_off_2x_pngSize, prev_on_2x_png, prev_on_2x_pngSize);
    topBarImages[nextImage] = pair (next_off_2x_png, next_off_2x_pngSize, next_on_2x_png, next_on_2x_pngSize);
    topBarImages[saveImage] = pair (save_off_2x_png, save_off_2x_pngSize, save_on_2x_png, save_on_2x_pngSize);
    topBarImages[deleteImage] =
        pair (delete_off_2x_png, delete_off_2x_pngSize, delete_on_2x_png, delete_on_2x_pngSize);
    topBarImages[randomImage] =
        pair (random_off_2x_png, random_off_2x_pngSize, random_on_2x_png, random_on_2x_pngSize);
    topBarImages[settingsImage] =
        pair (more_off_2x_png, more_off_2x_pngSize, more_on_2x_png, more_on_2x_pngSize);
    topBarImages[bellImage] = pair (bell_off_2x_png, bell_off_2x_pngSize, bell_on_2x_png, bell_on_2x_pngSize);
    topBarImages[bypassImage] =
        pair (bypass_off_2x_png, bypass_off_2x_pngSize, bypass_on_2x_png, bypass_on_2x_pngSize);
    // These two resources have no 2x in their names, yet their buttons get the same imageScale as
    // the others.
    topBarImages[undoImage] = pair (undo_off_png, undo_off_pngSize, undo_on_png, undo_on_pngSize);
    topBarImages[redoImage] = pair (redo_off_png, redo_off_pngSize, redo_on_png, redo_on_pngSize);
}

// The order matters at the end: the group builders come before layoutTopBar(), which checks
// whether buildRightGroup() has made a tempo control.
void NodewharfPluginWindow::buildTopBar()
{
    // Computed for a fixed width and without the tempo field. Only the logo, the name and the
    // click area take their bounds from it, and layoutTopBar() doesn't move them, so nothing that
    // depends on the window's width may be placed from this layout.
    const auto layout = ui::layoutTopBar (ui::standaloneBaseWidth, false);

    logo = juce::Drawable::createFromImageData (BinaryData::quillsoundlogo_svg,
                                                (size_t) BinaryData::quillsoundlogo_svgSize);
    // Null when the SVG data can't be parsed. The bar then has no logo, but the click area below
    // is still added and opens the menu.
    if (logo != nullptr)
    {
        // Recolours just the parts of the drawing that are exactly black; artwork in another shade
        // would keep its own colour.
        logo->replaceColour (juce::Colours::black, ui::palette::text);
        logo->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*logo);
        logo->setTransformToFit (layout[ui::logoItem].toFloat(), juce::RectanglePlacement::centred);
    }

    productLabel.setBounds (layout[ui::productLabelItem]);
    productLabel.setJustificationType (juce::Justification::centredLeft);
    productLabel.setInterceptsMouseClicks (false, false);
    productLabel.setColour (juce::Label::textColourId, ui::palette::text);
    addAndMakeVisible (productLabel);
    // The name's width is measured in this block, so productLabel must already have its text when
    // buildTopBar() runs.
    if (isEffectEditionLinked())
    {
        // Measured in the font the look-and-feel draws the name with, not the label's own default font.
        const auto nameFont = getLookAndFeel().getLabelFont (productLabel);
        const auto nameWidth = nameFont.getStringWidth (productLabel.getText());
        productLabel.setSize (nameWidth + productLabelBorders, ui::topBarHeight);
        productSuffix = std::make_unique<juce::Label> ("pluginFxSuffix", "FX");
        productSuffix->setFont (nameFont.withHeight (suffixFontHeight));
        // Without a border the text starts exactly at the label's x, which the gap calculation
        // below relies on.
        productSuffix->setBorderSize ({});
        productSuffix->setJustificationType (juce::Justification::centredLeft);
        productSuffix->setInterceptsMouseClicks (false, false);
        productSuffix->setColour (juce::Label::textColourId, ui::palette::text);
        // With the name at x 50 and 120 wide, its label spans 50 to 180 and the suffix starts at
        // 50 + 120 + 9 = 179. The one pixel of overlap falls in the name label's border, and
        // neither label takes clicks.
        productSuffix->setBounds (productLabel.getX() + nameWidth + suffixGap, 0, suffixWidth,
                                  ui::topBarHeight);
        addAndMakeVisible (*productSuffix);
    }

    logoClickArea.setBounds (layout[ui::logoClickItem]);
    logoClickArea.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoClickArea.onClick = [this] { showLinksMenu(); };
    addAndMakeVisible (logoClickArea);
    linksMenu = ui::makeLinksMenu();
    // A PopupMenu is not a child component, so it can't inherit the window's look-and-feel and has
    // to be given one.
    linksMenu.setLookAndFeel (&port.getLookAndFeel());

    // The top bar's boxes are a shade lighter than a box's own colours, with a faint rim under each.
    for (auto* box : { &centreBox, &rightBox, &voicesBox, &tempoBox, &transportBox })
    {
        box->fillColour = ui::palette::topBoxFill;
        box->outlineColour = ui::palette::topBoxOutline;
        box->edgeColour = ui::palette::topBoxRim;
    }
    buildPresetGroup();
    buildRightGroup();
    layoutTopBar();
}

// The box is added before the controls so that it is painted behind them; later children are drawn
// on top.
void NodewharfPluginWindow::buildPresetGroup()
{
    addAndMakeVisible (centreBox);

    const auto placeButton = [this] (torvel::TorvelButton& button, TopBarImage image, const char* title)
    {
        button.setImages (topBarImages[image].normal, topBarImages[image].pressed, 0, 0);
        button.setScaleFactor (imageScale);
        button.setTitle (title);
        button.setTooltip (title);
        addAndMakeVisible (button);
    };
    placeButton (prevPresetButton, prevImage, "Prev Preset");
    placeButton (nextPresetButton, nextImage, "Next Preset");
    // The argument is a direction: -1 steps back and 1 steps forward.
    prevPresetButton.onClick = [this] { stepPreset (-1); };
    nextPresetButton.onClick = [this] { stepPreset (1); };

    presetBox.setComponentID ("presetBox");
    // The box and the menu it opens take their look-and-feel separately, so both are set.
    presetBox.setLookAndFeel (&port.getLookAndFeel());
    presetBox.setMenuLookAndFeel (&port.getLookAndFeel());
    presetBox.addChangeListener (this);
    presetBox.onClick = [this] { openPresetBrowser(); };
    addAndMakeVisible (presetBox);
    // The browser drives the box before it shows a name: in its own mode the box would read the presets
    // folder on this thread, which the browser's scanner reads in the background.
    configurePresetBrowser();

    placeButton (savePresetButton, saveImage, "Save Preset");
    savePresetButton.onClick = [this] { showPresetSave(); };
    placeButton (deletePresetButton, deleteImage, "Delete Preset");
    deletePresetButton.onClick = [this] { confirmDeletePreset(); };
    placeButton (randomizeButton, randomImage, "Randomize Patch");
    randomizeButton.onClick = [this] { port.getDocument().randomizeParameters(); };
}

// The background boxes are again added ahead of the controls that lie on them. In a host no tempo
// control is created, and tempoControl staying null is what tells layoutTopBar() to leave its
// space out.
void NodewharfPluginWindow::buildRightGroup()
{
    addAndMakeVisible (rightBox);
    addAndMakeVisible (voicesBox);
    voicesButton.setTitle ("Patch voices");
    voicesButton.setTooltip ("Patch voices");
    addAndMakeVisible (voicesButton);

    if (isStandalone())
    {
        addAndMakeVisible (tempoBox);
        const auto initial = port.getStandaloneTempo (port.getDocument().copyState().patch.bpm);
        // The callback returns the value it passed on, so the control can learn what was really
        // applied: 310 comes back as 300 and 12 as 20.
        tempoControl = std::make_unique<ui::TopBarTempoControl> (initial,
                                                                 [this] (double bpm)
                                                                 {
                                                                     const auto clamped = juce::jlimit (
                                                                         minimumTempo, maximumTempo, bpm);
                                                                     port.setStandaloneTempo (clamped);
                                                                     return clamped;
                                                                 });
        addAndMakeVisible (*tempoControl);
        // The control also receives mouse events from the window and all its nested children, so
        // it can notice clicks outside its own bounds. The window keeps a plain pointer to it:
        // remove the listener before destroying or replacing the control while the window still
        // handles mouse events.
        addMouseListener (tempoControl.get(), true);
    }

    addAndMakeVisible (transportBox);
    transportButton.setComponentID ("patchSequenceTransport");
    transportButton.onClick = [this] { port.getDocument().toggleClockedModulesRunning(); };
    addAndMakeVisible (transportButton);

    const auto placeButton = [this] (torvel::TorvelButton& button, TopBarImage image, const char* title)
    {
        button.setImages (topBarImages[image].normal, topBarImages[image].pressed, 0, 0);
        button.setScaleFactor (imageScale);
        button.setTitle (title);
        button.setTooltip (title);
        addAndMakeVisible (button);
    };
    placeButton (undoButton, undoImage, "Undo");
    // The lock is checked when the button is clicked, so it takes effect at once without the
    // button having to be disabled or rewired. Redo does the same.
    undoButton.onClick = [this]
    {
        if (! performanceViewLocksEditing())
            port.getDocument().undo();
    };
    placeButton (redoButton, redoImage, "Redo");
    redoButton.onClick = [this]
    {
        if (! performanceViewLocksEditing())
            port.getDocument().redo();
    };
    placeButton (notificationsButton, bellImage, "Notifications");
    // The toggle state flips before onClick runs, so a handler sees the new state, not the old
    // one.
    notificationsButton.setClickingTogglesState (true);
    notificationsButton.onClick = [this] { showNews(); };
    // Added after the bell button so that the badge is drawn over it.
    addAndMakeVisible (notificationBadge);
    placeButton (settingsButton, settingsImage, "Settings");
    settingsButton.setComponentID ("moreButton");
    settingsButton.onClick = [this] { toggleSettingsPanel(); };

    auto& bypass = port.getBypassParameter();
    // This button doesn't go through placeButton: its images are passed along with the parameter
    // it is attached to.
    bypassButton.attachParameter (&bypass, topBarImages[bypassImage].normal,
                                  topBarImages[bypassImage].pressed, 0);
    bypassButton.setBadgeEnabled (false);
    bypassButton.setScaleFactor (imageScale);
    bypassButton.setTitle ("Bypass");
    bypassButton.setTooltip ("Bypass");
    // The handler refers to the parameter object itself, which therefore has to outlive the
    // button's use of it.
    bypassButton.onClick = [this, &bypass]
    {
        // The gesture calls mark the start and end of one user edit, which hosts use when
        // recording automation. They must stay paired around the value change. The value is
        // normalised, so on is 1 and off is 0.
        bypass.beginChangeGesture();
        bypass.setValueNotifyingHost (bypassButton.getToggleState() ? 1.0f : 0.0f);
        bypass.endChangeGesture();
    };
    addAndMakeVisible (bypassButton);

    notificationBadge.setCount (port.getNotifications().getNewItemFlag());
}

// Safe to repeat: it creates nothing and just sets bounds from the current width and from whether
// a tempo control exists.
void NodewharfPluginWindow::layoutTopBar()
{
    // Before the window has a size its width is 0, so the layout is given at least 1.
    const auto layout = ui::layoutTopBar (juce::jmax (getWidth(), 1), tempoControl != nullptr);
    // A component that must follow the window's width needs a row here. The tempo pair is left to
    // the check below, since its control may be null.
    const std::pair<juce::Component*, TopBarItem> placed[] = {
        { &centreBox, ui::centreBoxItem },
        { &prevPresetButton, ui::prevPresetItem },
        { &nextPresetButton, ui::nextPresetItem },
        { &presetBox, ui::presetBoxItem },
        { &savePresetButton, ui::savePresetItem },
        { &deletePresetButton, ui::deletePresetItem },
        { &randomizeButton, ui::randomizeItem },
        { &rightBox, ui::rightBoxItem },
        { &voicesBox, ui::voicesBoxItem },
        { &voicesButton, ui::voicesButtonItem },
        { &transportBox, ui::transportBoxItem },
        { &transportButton, ui::transportButtonItem },
        { &undoButton, ui::undoItem },
        { &redoButton, ui::redoItem },
        { &notificationsButton, ui::notificationsItem },
        { &notificationBadge, ui::notificationBadgeItem },
        { &settingsButton, ui::settingsItem },
        { &bypassButton, ui::bypassItem },
    };
    for (const auto& [component, item] : placed)
        component->setBounds (layout[item]);
    // tempoBox is added to the window only together with tempoControl, so one check covers both.
    if (tempoControl != nullptr)
    {
        tempoBox.setBounds (layout[ui::tempoBoxItem]);
        tempoControl->setBounds (layout[ui::tempoFieldItem]);
    }
    notificationWindow.setAnchor (layout.notificationAnchor.x, layout.notificationAnchor.y);
    // Records the real width this layout was made for, not the one raised to 1.
    topBarWidth = getWidth();
}

// Returns at once, with the menu opening at the click area. No result callback is passed, so a
// choice has an effect only through an action stored in the menu item itself.
void NodewharfPluginWindow::showLinksMenu()
{
    linksMenu.showMenuAsync (juce::PopupMenu::Options()
                                 .withTargetComponent (&logoClickArea)
                                 .withStandardItemHeight (linksMenuItemHeight));
}
} // namespace nodewharf
