/*
 * Runs a preset box in two modes that share one label. Locally, rebuildMenu() walks the root,
 * groups the entries by folder and hands out item ids while it fills the menu; the current preset
 * is held as such an id. With a provider set, the label follows the provider's path, and steps and
 * rebuild requests go to callbacks. Local choices and steps meet in selectPreset(), which has the
 * folder read again and then notifies listeners. An id is good until the next rebuild, so a choice
 * crosses it as a path.
 */
#include "framework/widgets/ComboboxSubmenu.h"

#include "framework/lookandfeel/TorvelPalette.h"
#include "framework/platform/DesktopOpener.h"
#include "framework/platform/PresetLibraryWalk.h"

namespace torvel
{
namespace
{
const juce::Colour& labelColour = lightMenuFill;
constexpr float labelFontHeight = 14.0f;
constexpr int menuItemHeight = 24;
constexpr int menuColumns = 2;

// Natural order of the file names, ignoring case; the exact names decide ties.
void sortByFileName (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               {
                   // Natural order puts "Pad 2" before "Pad 10". Names that differ in case alone
                   // tie here, and the exact comparison then gives them a fixed order whatever
                   // order the walk found them in.
                   const auto order = a.getFileName().compareNatural (b.getFileName(), false);
                   return order != 0 ? order < 0 : a.getFileName() < b.getFileName();
               });
}

bool namesExistingFile (const juce::String& path)
{
    // The absolute-path test comes first because juce::File asserts in debug builds when it is
    // built from a relative path such as "Init".
    return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}
} // namespace

juce::String presetDisplayName (const juce::String& path)
{
    // A text without a separator passes through whole. With "/" as separator, "/Bass/Sub.v2.abc"
    // becomes "Sub.v2.abc" and then "Sub.v2".
    const auto name = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}

ComboboxSubmenu::ComboboxSubmenu (const juce::File& presetsRoot)
    : root (presetsRoot)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    label.setFont (juce::Font (labelFontHeight, juce::Font::plain));
    label.setColour (juce::Label::textColourId, labelColour);
    label.setJustificationType (juce::Justification::centred);
    // Lets clicks on the text reach the box's own mouseDown().
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

ComboboxSubmenu::~ComboboxSubmenu()
{
    stopTimer();
}

void ComboboxSubmenu::setPresetProvider (std::function<juce::String()> provider,
                                         std::function<void (int)> step, std::function<void()> rebuild)
{
    // Cancels a deferred local rebuild that may still be waiting.
    stopTimer();
    currentPresetProvider = std::move (provider);
    onStep = std::move (step);
    onRebuild = std::move (rebuild);
    presetFiles.clear();
    menu.clear();
    setCurrentPreset ({}, false, false);
}

void ComboboxSubmenu::setCurrentPreset (const juce::String& path, bool showTextAsGiven, bool rebuild)
{
    if (currentPresetProvider)
    {
        const auto current = currentPresetProvider();
        label.setText (current.isEmpty() ? juce::String() : presetDisplayName (current),
                       juce::dontSendNotification);
        // setText() above replaced the whole label, so the mark has to be added again.
        if (modified && ! label.getText().containsChar ('*'))
            label.setText (label.getText() + " *", juce::dontSendNotification);
        // The callback must not call rebuildMenu(), or this method with `rebuild` set, because
        // both would call it again without end.
        if (rebuild && onRebuild)
            onRebuild();
        return;
    }

    // Must come before the lookup below, which searches the list that the rebuild fills.
    if (rebuild)
        rebuildMenu();

    if (showTextAsGiven)
        label.setText (path, juce::dontSendNotification);
    else if (path == "Init")
    {
        label.setText (path, juce::dontSendNotification);
        currentIndex = 1;
    }
    else
    {
        label.setText (presetDisplayName (path), juce::dontSendNotification);
        // Turns a list position into an id: position 2 gives id 3, and a path not in the list
        // gives -1 + 1 = 0, which means none.
        if (namesExistingFile (path))
            currentIndex = presetFiles.indexOf (path) + 1;
    }

    if (! menuBuilt)
        rebuildMenu();
}

juce::String ComboboxSubmenu::getCurrentPresetPath() const
{
    if (currentPresetProvider)
        return currentPresetProvider();
    // The upper bound matters when a rebuild has shortened the list and the old id now lies past
    // its end.
    return currentIndex > 0 && currentIndex < nextItemId ? presetFiles[currentIndex - 1] : juce::String();
}

void ComboboxSubmenu::selectPreset (int itemId)
{
    if (currentPresetProvider)
        return;
    if (itemId == openFolderItemId)
    {
        revealInFileManager (root);
        return;
    }
    // The path is taken from the old list before setCurrentPreset() rebuilds it, and the new id is
    // then found by path. If item 5 is chosen and a file sorted before it has appeared since, the
    // same preset becomes item 6.
    currentIndex = itemId;
    setCurrentPreset (getCurrentPresetPath(), false, true);
    sendChangeMessage();
}

void ComboboxSubmenu::selectPreviousPreset()
{
    if (onStep)
    {
        onStep (-1);
        return;
    }
    // With 5 presets nextItemId is 6: id 1 gives 0 and wraps to 5, and the starting index of -1
    // also leads to 5.
    const auto id = currentIndex - 1;
    selectPreset (id <= 0 ? nextItemId - 1 : id);
}

void ComboboxSubmenu::selectNextPreset()
{
    if (onStep)
    {
        onStep (1);
        return;
    }
    // Before anything was shown the index is -1: the first step goes to the first item.
    const auto id = juce::jmax (currentIndex, 0) + 1;
    // With 5 presets, item 5 gives 6 and wraps to 1. With an empty list nextItemId is 1, so id 1
    // is passed on and its path is empty.
    selectPreset (id >= nextItemId ? 1 : id);
}

void ComboboxSubmenu::setModified (bool isModified)
{
    if (isModified == modified)
        return;
    modified = isModified;
    if (modified && ! label.getText().containsChar ('*'))
        label.setText (label.getText() + " *", juce::dontSendNotification);
}

void ComboboxSubmenu::rebuildMenu()
{
    if (currentPresetProvider)
    {
        if (onRebuild)
            onRebuild();
        // Passes false for `rebuild` because the owner has just been asked.
        setCurrentPreset ({}, false, false);
        return;
    }
    // The menu, the list and the counter start over together, since item id i + 1 must match
    // presetFiles[i].
    menu.clear();
    presetFiles.clear();
    nextItemId = 1;
    // The menu lists what the preset browser's scan lists: one bounded walk that enters no link.
    FolderContents contents;
    walkPresetFolder (root, {},
                      [&contents] (const FolderWalkEntry& entry)
                      {
                          auto& level = contents[entry.file.getParentDirectory().getFullPathName()];
                          (entry.isFolder ? level.folders : level.presets).add (entry.file);
                          return true;
                      });
    // Folders are added before the root's own presets, and this order also sets the numbering.
    addFolderToMenu (menu, root, contents);
    addPresetFiles (menu, root, contents);
    menu.addSeparator();
    menu.addItem (openFolderItemId, TRANS ("Open presets folder"));
    menuBuilt = true;
}

void ComboboxSubmenu::addFolderToMenu (juce::PopupMenu& target, const juce::File& folder,
                                       FolderContents& contents)
{
    // This reference stays good while the recursion adds entries, because inserting into a
    // std::map moves no existing element.
    auto& children = contents[folder.getFullPathName()].folders;
    sortByFileName (children);
    for (const auto& child : children)
    {
        juce::PopupMenu subMenu;
        // The sub-menu is filled before it is added, since the parent menu takes its own copy.
        // Deeper folders come first, then this folder's presets; a folder without presets still
        // gets a sub-menu.
        addFolderToMenu (subMenu, child, contents);
        addPresetFiles (subMenu, child, contents);
        target.addSubMenu (child.getFileName(), subMenu, true);
    }
}

void ComboboxSubmenu::addPresetFiles (juce::PopupMenu& target, const juce::File& folder,
                                      FolderContents& contents)
{
    auto& files = contents[folder.getFullPathName()].presets;
    sortByFileName (files);
    for (const auto& file : files)
    {
        // Taking the id and appending the path must stay paired, one for one, or ids would point
        // at the wrong files.
        const auto id = nextItemId++;
        target.addItem (id, presetDisplayName (file.getFullPathName()), true, id == currentIndex);
        presetFiles.add (file.getFullPathName());
    }
}

void ComboboxSubmenu::setMenuLookAndFeel (juce::LookAndFeel* menuLookAndFeel)
{
    label.setLookAndFeel (menuLookAndFeel);
    menu.setLookAndFeel (menuLookAndFeel);
}

void ComboboxSubmenu::timerCallback()
{
    rebuildMenu();
    // JUCE timers repeat, so stopping here makes the rebuild happen once per start.
    stopTimer();
}

void ComboboxSubmenu::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
    {
        onClick();
        return;
    }
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withMinimumWidth (getWidth())
                            .withMaximumNumColumns (menuColumns)
                            .withStandardItemHeight (menuItemHeight),
                        [safeThis = juce::Component::SafePointer<ComboboxSubmenu> (this)] (int result)
                        {
                            // The menu closes later, when the box may already be deleted; a result
                            // of 0 means that nothing was chosen.
                            if (safeThis != nullptr && result != 0)
                                safeThis->selectPreset (result);
                        });
}

void ComboboxSubmenu::lookAndFeelChanged()
{
    // A popup menu is not a child component and inherits no look, so it is passed on here. This
    // replaces what setMenuLookAndFeel() gave the menu.
    menu.setLookAndFeel (&getLookAndFeel());
}

void ComboboxSubmenu::resized()
{
    label.setBounds (getLocalBounds());
}
} // namespace torvel
