/*
 * Builds the tuning menu from a state snapshot, showing the reference, status and mapping items
 * only when they apply. Most choices copy the snapshot's settings, change a few fields and pass
 * the whole copy to the window's apply action. Since each copy carries the other fields along, the
 * page must be rebuilt after a change.
 */
#include "editor/settings/TuningSettingsPage.h"

#include "framework/platform/DesktopOpener.h"

namespace nodewharf::ui
{
namespace
{
constexpr int referenceA4 = 0, referenceC4 = 1;

juce::PopupMenu::Item item (const juce::String& text, std::function<void()> action, bool ticked = false,
                            bool enabled = true)
{
    juce::PopupMenu::Item entry (text);
    entry.setTicked (ticked).setEnabled (enabled).setAction (std::move (action));
    return entry;
}

/** The current settings with the tuning source switched. */
TuningSettings withSource (TuningSettings settings, bool scala, bool mtsEsp)
{
    // At most one source is passed as true; with both off the tuning is 12-TET.
    settings.enabled = scala;
    settings.mtsEsp = mtsEsp;
    return settings;
}
} // namespace

juce::PopupMenu buildTuningPage (const TuningPageState& state, const TuningPageActions& actions)
{
    const auto& tuning = state.tuning;
    const auto scaleLoaded = tuning.sclText.isNotEmpty();
    const auto mappingLoaded = tuning.kbmText.isNotEmpty();
    // Makes a click action for given settings, holding its own copies so that it can run after
    // this function has returned.
    const auto apply = [actions] (TuningSettings settings)
    { return [actions, settings] { actions.apply (settings); }; };

    juce::PopupMenu page;
    page.addItem (
        item ("12-TET", apply (withSource (tuning, false, false)), ! tuning.enabled && ! tuning.mtsEsp));
    // Without scale text there is nothing to switch to, so the item is disabled.
    page.addItem (item ("Scala", apply (withSource (tuning, true, false)), tuning.enabled, scaleLoaded));
    page.addItem (item ("MTS-ESP", apply (withSource (tuning, false, true)), tuning.mtsEsp));

    page.addSeparator();
    // Stays enabled while locked even if another source is chosen, so the lock can still be
    // released.
    page.addItem (item (
        "Lock MTS-ESP", [actions] { actions.toggleMtsEspLock(); }, state.mtsEspLocked,
        tuning.mtsEsp || state.mtsEspLocked));

    if (tuning.mtsEsp)
    {
        page.addSeparator();
        page.addSectionHeader (state.hasMtsEspMaster ? "Tuning master connected"
                                                     : "No tuning master (12-TET)");
        page.addItem (item ("Refresh MTS-ESP Status", [] {})); // the rebuild after it reads the status again
    }

    if (tuning.enabled && scaleLoaded)
    {
        page.addSeparator();
        // A loaded mapping sets the reference itself, so a heading replaces the two choices.
        if (mappingLoaded)
            page.addSectionHeader ("Reference set by keyboard mapping");
        else
        {
            page.addSectionHeader ("Reference pitch");
            // Two full copies that differ from the current settings only in the reference note.
            auto a4 = tuning, c4 = tuning;
            a4.referenceNote = referenceA4;
            c4.referenceNote = referenceC4;
            page.addItem (item ("A4 = 440 Hz", apply (a4), tuning.referenceNote == referenceA4));
            page.addItem (item ("C4 = 261.63 Hz", apply (c4), tuning.referenceNote == referenceC4));
        }
    }

    page.addSeparator();
    page.addSectionHeader ("Scala folder");
    // The tick compares file names, not paths, and needs Scala to be the active source with a
    // scale loaded.
    for (const auto& file : state.scalaFiles)
        page.addItem (item (
            file.getFileName(), [actions, file] { actions.loadListedFile (file); },
            tuning.enabled && scaleLoaded && tuning.scaleName == file.getFileName()));
    if (state.scalaFiles.empty())
        page.addSectionHeader ("No Scala files found");

    page.addSeparator();
    page.addItem (item ("Open Scala Folder", [actions] { actions.openScalaFolder(); }));
    page.addItem (item ("Refresh Scala List", [] {})); // the rebuild after it lists the folder again
    if (mappingLoaded)
    {
        // Clears the mapping's text and name together so that no stale name remains; the scale and
        // the source are kept.
        auto unmapped = tuning;
        unmapped.kbmText = {};
        unmapped.mappingName = {};
        page.addItem (item ("Remove Keyboard Mapping", apply (unmapped)));
    }
    page.addItem (
        item ("Import Scala File or Mapping (.scl/.kbm)...", [actions] { actions.chooseTuningFile(); }));
    return page;
}

juce::String openScalaFolder (const juce::File& scalaFolder)
{
    // createDirectory() also succeeds when the folder already exists, so an error here means there
    // is no folder to show.
    if (const auto created = scalaFolder.createDirectory(); created.failed())
        return created.getErrorMessage();
    torvel::revealInFileManager (scalaFolder);
    return {};
}
} // namespace nodewharf::ui
