/*
 * Exercises edits of how modules appear on the panel and of a few per-module switches: minimizing,
 * labels, notes, sizes, bypass and the fitting of a group's frame around its module. The
 * PanelEdits tests go through a loaded document and count undo steps and listener calls, while the
 * GroupFitting tests call the patch directly without history. Tests that loop over cases call
 * SetUp again to return to the same modules. Layout edits and the frame changes they cause belong
 * to one undo step, so both come back together.
 */
#include "document/EditChecks.h"

#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"

using namespace nodewharf;

namespace
{
constexpr int32_t oscillatorId = 1, visualizerId = 2, textId = 3, shaperId = 4, bouncePadId = 5;
constexpr int32_t samplerId = 6, padsId = 7, eqId = 8, secondTextId = 9;

Patch panelModules()
{
    Patch patch;
    addModule (patch, kind::oscillator, oscillatorId);
    addModule (patch, kind::visualizer, visualizerId);
    addModule (patch, kind::text, textId);
    addModule (patch, kind::cvShaper, shaperId);
    addModule (patch, kind::bouncePad, bouncePadId);
    addModule (patch, kind::samplePlayer, samplerId);
    addModule (patch, kind::pads8, padsId);
    addModule (patch, kind::graphicEq, eqId);
    addModule (patch, kind::text, secondTextId);
    return patch;
}

// The reference points into the given state and the module must exist in it. The readers in the
// settings table return a plain bool, so nothing outlives a temporary state passed in.
const ModuleRecord& in (const DocumentState& state, int32_t id)
{
    return *findModuleById (state.patch, id);
}

class PanelEdits : public EditTest
{
protected:
    void SetUp() override { load (panelModules()); }

    // Read at the call, because an undo or redo inside a check starts a new generation.
    int64_t generation() const { return document.getGeneration(); }
    uint64_t tokenOf (int32_t id) const { return module (id).instanceToken; }
    // A copy of the first group; at() throws if the patch has none, so the test has to add one
    // first.
    ModuleGroup group() const { return document.copyState().patch.groups.at (0); }
};
} // namespace

TEST_F (PanelEdits, MinimizingIsAGraphChangeExceptForTheVisualizer)
{
    listen();
    expectOneUndoStep ([&] { document.setModuleMinimized (oscillatorId, true); });
    EXPECT_TRUE (module (oscillatorId).minimized);
    // One accepted step counts three calls here, the same factor that the settings test below
    // applies.
    EXPECT_EQ (listenerCalls, 3);

    // Set back to 0 so that the visualizer's step is counted alone.
    listenerCalls = 0;
    expectOneUndoStep ([&] { document.setModuleMinimized (visualizerId, true); });
    // The visualizer shrinks through a flag of its own. Its minimized flag stays false and the
    // listener hears nothing, as the graph is not changed.
    EXPECT_TRUE (module (visualizerId).visualizerGraphOnly);
    EXPECT_FALSE (module (visualizerId).minimized);
    EXPECT_EQ (listenerCalls, 0);

    // The two flags are compared separately for a repeat: minimized for the oscillator,
    // visualizerGraphOnly for the visualizer.
    expectNoEdit ([&] { document.setModuleMinimized (oscillatorId, true); });
    expectNoEdit ([&] { document.setModuleMinimized (visualizerId, true); });
    expectNoEdit ([&] { document.setModuleMinimized (99, true); });
}

TEST_F (PanelEdits, AVisualizerStoredAsMinimizedTakesItsOwnSmallForm)
{
    auto patch = panelModules();
    // A visualizer does not get this flag from setModuleMinimized, so it is written into the
    // patch. Asking for the expanded form is then still an edit, because the stored flag has to
    // go.
    findModuleById (patch, visualizerId)->minimized = true;
    load (patch);

    expectOneUndoStep ([&] { document.setModuleMinimized (visualizerId, false); });
    EXPECT_FALSE (module (visualizerId).minimized);
    EXPECT_FALSE (module (visualizerId).visualizerGraphOnly);
}

TEST_F (PanelEdits, AnExpandedModuleStaysInsideItsGroup)
{
    // The oscillator is 520 tall when expanded; a group without a title keeps 24 around its content.
    constexpr float height = 520.0f;
    struct ExpandCase
    {
        const char* what;
        float groupHeight, moduleY, expectedGroupHeight, expectedY;
    };
    // In a group 700 tall the content runs from 24 to 676. A module at 400 would end at 920, so it
    // moves up to 676 - 520 = 156; at 100 it ends at 620 and stays. In a group 300 tall only 252
    // are free, so the height becomes 520 + 48 = 568.
    const ExpandCase cases[] = {
        { "taller than the content: the group lengthens to fit it", 300.0f, 200.0f, height + 48.0f, 24.0f },
        { "sticks out below: moved up to end at the bottom", 700.0f, 400.0f, 700.0f, 676.0f - height },
        { "above the content top: moved down to it", 700.0f, 10.0f, 700.0f, 24.0f },
        { "inside already: stays", 700.0f, 100.0f, 700.0f, 100.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = panelModules();
        auto& oscillator = *findModuleById (patch, oscillatorId);
        // The module has to start minimized, or the request below would not expand anything.
        oscillator.minimized = true;
        oscillator.x = 24.0f;
        oscillator.y = c.moduleY;
        addGroup (patch, 1, { oscillatorId }, { 0.0f, 0.0f, 400.0f, c.groupHeight });
        load (patch);
        // Confirms on a copy that the expanded oscillator is 520 tall, since all numbers in the
        // table rest on that height.
        auto expanded = module (oscillatorId);
        expanded.minimized = false;
        ASSERT_EQ (getModuleStoredSize (expanded).height, height);

        expectOneUndoStep ([&] { document.setModuleMinimized (oscillatorId, false); });
        // The frame lengthens at the bottom only; its top stays where it was.
        EXPECT_EQ (group().y, 0.0f);
        EXPECT_EQ (group().height, c.expectedGroupHeight);
        EXPECT_EQ (module (oscillatorId).y, c.expectedY);
    }
}

TEST_F (PanelEdits, ATitleMovesTheContentTopDown)
{
    auto patch = panelModules();
    auto& oscillator = *findModuleById (patch, oscillatorId);
    oscillator.minimized = true;
    // Between the content top without a title, 24, and the one with a title, 48, so the move down
    // to 48 comes from the title.
    oscillator.y = 30.0f;
    addGroup (patch, 1, { oscillatorId }, { 0.0f, 0.0f, 400.0f, 300.0f });
    patch.groups[0].title = "Voice";
    load (patch);

    document.setModuleMinimized (oscillatorId, false);
    EXPECT_EQ (module (oscillatorId).y, 48.0f);
    // 48 above, the module's 520 and 24 below make 592, more than the 300 the group had.
    EXPECT_EQ (group().height, 48.0f + 520.0f + 24.0f);
}

TEST (GroupFitting, TheFrameGrowsToHoldItsModuleAndNeverShrinks)
{
    // The text module is 384 x 224 as stored; the group's content area is (24, 24, 452, 452).
    struct FitCase
    {
        const char* what;
        float moduleX, moduleY;
        float x, width, height;
    };
    // A module at -6 is 30 left of the content edge at 24, so the frame moves to -30 and widens to
    // 530, which leaves its right edge at 500. On the right and at the bottom only the size grows.
    // A module above the top changes nothing, as y and the top edge are not adjusted.
    const FitCase cases[] = {
        { "30 units left of the content", -6.0f, 100.0f, -30.0f, 530.0f, 500.0f },
        { "past the right edge", 200.0f, 100.0f, 0.0f, 200.0f + 384.0f + 24.0f, 500.0f },
        { "past the bottom", 24.0f, 300.0f, 0.0f, 500.0f, 300.0f + 224.0f + 24.0f },
        { "above the top and inside otherwise", 24.0f, -100.0f, 0.0f, 500.0f, 500.0f },
        { "well inside", 50.0f, 50.0f, 0.0f, 500.0f, 500.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch patch;
        auto& text = addModule (patch, kind::text, textId);
        text.x = c.moduleX;
        text.y = c.moduleY;
        addGroup (patch, 1, { textId }, { 0.0f, 0.0f, 500.0f, 500.0f });

        patch.fitGroupToModule (textId);
        const auto& group = patch.groups[0];
        EXPECT_EQ (group.x, c.x);
        EXPECT_EQ (group.y, 0.0f);
        EXPECT_EQ (group.width, c.width);
        EXPECT_EQ (group.height, c.height);
    }
}

TEST (GroupFitting, AFrameIsAtMost400000Wide)
{
    Patch patch;
    auto& text = addModule (patch, kind::text, textId);
    text.x = -100000.0f;
    addGroup (patch, 1, { textId }, { 0.0f, 0.0f, 350000.0f, 500.0f });

    patch.fitGroupToModule (textId);
    // The left edge goes to -100000 - 24. Keeping the right edge would need 350000 + 100024 =
    // 450024, so the width stops at 400000 and the right edge gives way instead.
    EXPECT_EQ (patch.groups[0].x, -100024.0f);
    EXPECT_EQ (patch.groups[0].width, 400000.0f);
}

TEST (GroupFitting, ModulesOutsideGroupsChangeNothing)
{
    Patch patch;
    addModule (patch, kind::text, textId).x = 9000.0f;
    addModule (patch, kind::text, secondTextId);
    // The second text module is larger than its group of 100 x 100, so fitting that group would
    // show. Asking for a module outside it, or for an unknown id, must leave it alone.
    addGroup (patch, 1, { secondTextId }, { 0.0f, 0.0f, 100.0f, 100.0f });

    patch.fitGroupToModule (textId);
    patch.fitGroupToModule (99);
    EXPECT_EQ (patch.groups[0].width, 100.0f);
    EXPECT_EQ (patch.groups[0].height, 100.0f);
}

TEST_F (PanelEdits, LabelsAreOneLineForTheCurrentInstance)
{
    const auto token = tokenOf (oscillatorId);
    // A generation has to match exactly; one that is too high is refused like an old one.
    expectNoEdit ([&] { document.setModuleLabel (oscillatorId, "Lead", generation() + 1, token); });
    expectNoEdit ([&] { document.setModuleLabel (oscillatorId, "Lead", generation(), tokenOf (textId)); });
    expectNoEdit ([&] { document.setModuleLabel (99, "Lead", generation(), 0); });

    // The tab, the return and the line feed each become a space, hence the two spaces before
    // "number". The whole is then cut to 128 characters.
    const auto longLabel = "Bass\tline\r\nnumber one " + juce::String::repeatedString ("x", 200);
    listen();
    expectOneUndoStep ([&] { document.setModuleLabel (oscillatorId, longLabel, generation(), token); });
    const auto label = module (oscillatorId).customLabel;
    EXPECT_TRUE (label.startsWith ("Bass line  number one xxx"));
    EXPECT_EQ (label.length(), 128);
    EXPECT_EQ (listenerCalls, 0);

    // The text passed in is longer than the stored label and still has its line break, so the
    // comparison has to use the cleaned and shortened form.
    expectNoEdit ([&] { document.setModuleLabel (oscillatorId, longLabel, generation(), token); });
}

TEST_F (PanelEdits, NotesEditsOfOneModuleMergeWithinTheWindow)
{
    // The test sets the clock itself. The edits at 0 and 500 go to the same module and merge,
    // while the one at 900 goes to another module and opens a second step.
    now = 0.0;
    document.setTextModuleNotes (textId, "a", generation());
    now = 500.0;
    document.setTextModuleNotes (textId, "ab", generation(), tokenOf (textId));
    now = 900.0;
    document.setTextModuleNotes (secondTextId, "c", generation());

    EXPECT_EQ (module (textId).notes, "ab");
    // Two steps for three edits; undoing them also takes the first module back to empty notes.
    EXPECT_EQ (undoAll(), 2);
    EXPECT_EQ (module (textId).notes, "");
}

TEST_F (PanelEdits, NotesAreRefusedWhenTooLongStaleOrMisplaced)
{
    const auto longest = juce::String::repeatedString ("n", 8192);
    // Notes of 8193 characters are refused, not cut as labels are. Exactly 8192 are accepted at
    // the end of the test.
    expectNoEdit ([&] { document.setTextModuleNotes (textId, longest + "n", generation()); });
    expectNoEdit ([&] { document.setTextModuleNotes (textId, "x", generation() - 1); });
    expectNoEdit ([&] { document.setTextModuleNotes (textId, "x", generation(), tokenOf (textId) + 1); });
    expectNoEdit ([&] { document.setTextModuleNotes (oscillatorId, "x", generation()); });
    // New text modules have empty notes, so an empty text is a repeat.
    expectNoEdit ([&] { document.setTextModuleNotes (textId, "", generation()); });

    expectOneUndoStep ([&] { document.setTextModuleNotes (textId, longest, generation()); });
}

TEST_F (PanelEdits, FontSizesStayWithin10And48)
{
    struct FontCase
    {
        int asked, stored;
    };
    // The case with 30 has to come last: the document is not loaded again after the loop, and the
    // next check counts on 30 being the stored size.
    for (const auto& c : { FontCase { 5, 10 }, FontCase { 100, 48 }, FontCase { 30, 30 } })
    {
        SCOPED_TRACE (c.asked);
        SetUp();
        expectOneUndoStep ([&] { document.setNotesFontSize (textId, c.asked); });
        EXPECT_EQ (module (textId).notesFontSize, c.stored);
    }
    expectNoEdit ([&] { document.setNotesFontSize (textId, 30); });
    expectNoEdit ([&] { document.setNotesFontSize (oscillatorId, 20); });
}

TEST_F (PanelEdits, PanelSizesAreClampedToTheirKindsLimits)
{
    struct ResizeCase
    {
        const char* what;
        int32_t moduleId;
        float width, height;
        ModuleSize expected;
    };
    // Width and height are limited separately. The bounce pad is square and has a single size, so
    // its height column is not used.
    const ResizeCase cases[] = {
        { "text, too small", textId, 10.0f, 10.0f, { 192.0f, 112.0f } },
        { "text, too large", textId, 5000.0f, 5000.0f, { 1600.0f, 1200.0f } },
        { "text, within", textId, 500.0f, 300.0f, { 500.0f, 300.0f } },
        { "cv shaper, too small", shaperId, 10.0f, 10.0f, { 320.0f, 400.0f } },
        { "cv shaper, too large", shaperId, 5000.0f, 5000.0f, { 1024.0f, 1024.0f } },
        { "bounce pad, too small", bouncePadId, 10.0f, 0.0f, { 196.0f, 196.0f } },
        { "bounce pad, too large", bouncePadId, 5000.0f, 0.0f, { 772.0f, 772.0f } },
    };

    // Maps a row to the call for its kind; the bounce pad is the fallback and drops the height.
    const auto resize = [this] (int32_t id, float width, float height)
    {
        if (id == textId)
            document.resizeTextModule (id, width, height);
        else if (id == shaperId)
            document.resizeCvShaper (id, width, height);
        else
            document.setBouncePadSize (id, width);
    };
    const auto storedSize = [this] (int32_t id)
    {
        const auto m = module (id);
        return id == textId     ? ModuleSize { m.textWidth, m.textHeight }
               : id == shaperId ? ModuleSize { m.shaperWidth, m.shaperHeight }
                                : ModuleSize { m.padSize, m.padSize };
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SetUp();
        // Loading and listening again lets each case expect its listener count from 0.
        listen();
        expectOneUndoStep ([&] { resize (c.moduleId, c.width, c.height); });
        EXPECT_EQ (storedSize (c.moduleId), c.expected);
        EXPECT_EQ (listenerCalls, 0);
        // The size asked for may differ from the stored one, such as 10 against 192, but it is
        // limited to the same result and adds no second step.
        expectNoEdit ([&] { resize (c.moduleId, c.width, c.height); });
    }

    // NaN and infinity are refused, not brought to a limit. The last request, 500 x 450, lies
    // inside the limits of all three kinds, so being minimized is what stops it.
    for (auto id : { textId, shaperId, bouncePadId })
    {
        SCOPED_TRACE (id);
        SetUp();
        expectNoEdit ([&] { resize (id, std::nanf (""), 450.0f); });
        expectNoEdit ([&] { resize (id, -std::numeric_limits<float>::infinity(), 450.0f); });
        document.setModuleMinimized (id, true);
        expectNoEdit ([&] { resize (id, 500.0f, 450.0f); });
    }
    // The last pass of the loop minimized only the bounce pad, so the text module and the shaper
    // are expanded here and the NaN height is the sole obstacle.
    expectNoEdit ([&] { document.resizeTextModule (textId, 500.0f, std::nanf ("")); });
    expectNoEdit ([&] { document.resizeCvShaper (shaperId, 500.0f, std::nanf ("")); });

    SetUp();
    expectNoEdit ([&] { document.resizeTextModule (shaperId, 500.0f, 450.0f); });
    expectNoEdit ([&] { document.resizeCvShaper (textId, 500.0f, 450.0f); });
    expectNoEdit ([&] { document.setBouncePadSize (textId, 500.0f); });
}

TEST_F (PanelEdits, AResizedPanelGrowsItsGroup)
{
    auto patch = panelModules();
    auto& text = *findModuleById (patch, textId);
    text.x = 24.0f;
    text.y = 24.0f;
    // The frame fits the text module exactly, with 24 on every side, so any growth of the module
    // has to show in the group.
    addGroup (patch, 1, { textId }, { 0.0f, 0.0f, 384.0f + 48.0f, 224.0f + 48.0f });
    load (patch);

    expectOneUndoStep ([&] { document.resizeTextModule (textId, 600.0f, 400.0f); });
    EXPECT_EQ (group().width, 600.0f + 48.0f);
    EXPECT_EQ (group().height, 400.0f + 48.0f);

    // Undoing a layout step brings the frame back too.
    document.undo();
    EXPECT_EQ (group().width, 384.0f + 48.0f);
}

TEST_F (PanelEdits, SettingsOfOneKindAreStoredOnce)
{
    struct SettingCase
    {
        const char* what;
        // The document comes in as a parameter, which keeps the lambdas free of captures and the
        // table usable after each new load.
        std::function<void (PatchDocument&, bool)> set;
        std::function<bool (const DocumentState&)> read;
        bool initially;
        int listenerCalls;
        // May be empty; the loop tests it before calling.
        std::function<void (PatchDocument&)> wrongKind;
    };
    // The bypass row tries a missing module where the other module rows try a wrong kind. Latency
    // compensation belongs to the patch, so it has neither and passes nullptr. Rows with a count
    // of 0 must not reach the listener.
    const SettingCase cases[] = {
        { "bypass", [] (PatchDocument& d, bool on) { d.setModuleBypassed (oscillatorId, on); },
          [] (const DocumentState& s) { return in (s, oscillatorId).bypassed; }, false, 1,
          [] (PatchDocument& d) { d.setModuleBypassed (99, true); } },
        { "filtered playback", [] (PatchDocument& d, bool on) { d.setFilteredPlayback (samplerId, on); },
          [] (const DocumentState& s) { return in (s, samplerId).filteredPlayback; }, true, 1,
          [] (PatchDocument& d) { d.setFilteredPlayback (oscillatorId, false); } },
        { "pad notes locked", [] (PatchDocument& d, bool on) { d.setPadNotesLocked (padsId, on); },
          [] (const DocumentState& s) { return in (s, padsId).padNotesLocked; }, false, 0,
          [] (PatchDocument& d) { d.setPadNotesLocked (oscillatorId, true); } },
        { "graphic EQ sliders", [] (PatchDocument& d, bool on) { d.setGraphicEqSliders (eqId, on); },
          [] (const DocumentState& s) { return in (s, eqId).eqSliders; }, false, 0,
          [] (PatchDocument& d) { d.setGraphicEqSliders (oscillatorId, true); } },
        { "host latency compensation", [] (PatchDocument& d, bool on) { d.setHostLatencyCompensation (on); },
          [] (const DocumentState& s) { return s.patch.hostLatencyCompensation; }, true, 1, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SetUp();
        listen();
        // The starting value is asserted first, because the no-op and the real change below are
        // both derived from it.
        ASSERT_EQ (c.read (document.copyState()), c.initially);

        expectNoEdit ([&] { c.set (document, c.initially); });
        expectOneUndoStep ([&] { c.set (document, ! c.initially); });
        EXPECT_EQ (c.read (document.copyState()), ! c.initially);
        EXPECT_EQ (listenerCalls, 3 * c.listenerCalls);
        if (c.wrongKind)
            expectNoEdit ([&] { c.wrongKind (document); });
    }
}

TEST_F (PanelEdits, BypassReachesEveryModuleWithTheId)
{
    auto patch = panelModules();
    // Gives a filter the oscillator's id, so two records of different kinds answer to it. Both
    // must be bypassed, and none of the others.
    addModule (patch, kind::filter, oscillatorId);
    load (patch);

    document.setModuleBypassed (oscillatorId, true);
    for (auto& m : document.copyState().patch.modules)
        EXPECT_EQ (m.bypassed, m.id == oscillatorId) << "module " << m.id << " of kind " << m.kind;
}
