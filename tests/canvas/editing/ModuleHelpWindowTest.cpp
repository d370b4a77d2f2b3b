/*
 * Clicks through the help of a filter module, from a suggested connection to its preview and on to
 * applying, undoing or cancelling it. The tests write a patch to the document, pump messages until
 * the canvas shows it, and then click at desktop positions worked out from the canvas and the help
 * panel. The canvas holds the preview and the document holds the patch, so the document must stay
 * as it was until Apply is clicked. The editor is put on the desktop before the first click,
 * because clicks and screenshots work in screen coordinates.
 */
#include "browser/ModuleHelpPanel.h"
#include "canvas/drawing/ModuleFrame.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/PatchTestHelpers.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "support/RecordingGraphicsContext.h"

using namespace nodewharf;
using nodewharf::test::clickAt;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;
using nodewharf::ui::ModuleHelpPanel;

namespace
{
using ModuleHelpWindowTest = nodewharf::test::WindowFixture;
} // namespace

TEST_F (ModuleHelpWindowTest, TheFiltersHelpPatchesAnLfoOntoItThroughPreviewApplyAndUndo)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& document = processor->getDocument();
    DocumentState state = document.copyState();
    state.panX = 20.0f;
    state.panY = 120.0f;
    state.zoom = 0.6f;
    document.replaceState (state, true);
    auto& canvas = window().getCanvas();
    // The canvas takes a new document state while messages are pumped, not inside replaceState.
    // The positions below depend on the view, so a click worked out before this wait could land in
    // the wrong place.
    ASSERT_TRUE (pumpUntil (
        [&canvas] {
            return canvas.getView() == ViewTransform { 20.0f, 120.0f, 0.6f };
        }))
        << "the canvas never took the view";

    // This points into the canvas's own state. The id is copied out below, so nothing reads
    // through the pointer once the patch has changed.
    const ModuleRecord* filter = nullptr;
    for (const auto& m : canvas.getState().patch.modules)
        if (m.kind == kind::filter)
            filter = &m;
    ASSERT_NE (filter, nullptr);
    const auto filterId = filter->id;
    // The button's centre is in the module's unscaled coordinates. It is scaled for the module's
    // kind, added to the module's origin to give a canvas position, and then taken through the
    // view and on to the desktop.
    const auto local = helpButtonBounds (*filter).getCentre() * moduleScaleForKind (filter->kind);
    const auto help =
        canvas.localPointToGlobal (canvas.canvasToScreen ({ filter->x + local.x, filter->y + local.y }));

    ASSERT_TRUE (clickAt (help.roundToInt()));
    ASSERT_TRUE (pumpUntil ([&canvas] { return canvas.isModuleHelpShown(); }));
    EXPECT_EQ (canvas.getHelpModuleId(), filterId);
    auto& panel = canvas.getModuleHelpPanel();

    // The panel may offer several steps from an LFO. The first visible one is taken, since a
    // hidden button has no place on screen to click.
    ModuleHelpPanel::ConnectionButton* lfoStep = nullptr;
    for (auto* b : panel.getConnectionButtons())
        if (b->isVisible() && b->connection.sourceKind == kind::lfo)
        {
            lfoStep = b;
            break;
        }
    ASSERT_NE (lfoStep, nullptr) << "a visible step from the LFO";
    // This copy is the reference for three checks: equal during the preview, one cable longer
    // after Apply, and equal again after the undo.
    const auto cablesBefore = document.copyState().patch.cables;

    ASSERT_TRUE (clickAt (lfoStep->getScreenBounds().getCentre()));
    ASSERT_TRUE (canvas.getHelpPreview().has_value()) << "the step is previewed";
    EXPECT_EQ (document.copyState().patch.cables, cablesBefore) << "a preview writes nothing";
    auto* confirm = dynamic_cast<juce::Button*> (findById (panel, "confirmModuleHelpConnection"));
    ASSERT_NE (confirm, nullptr);
    ASSERT_TRUE (confirm->isShowing());
    EXPECT_EQ (confirm->getButtonText(), "Apply");
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "module-help-preview").existsAsFile());

    ASSERT_TRUE (clickAt (confirm->getScreenBounds().getCentre()));
    const auto after = document.copyState().patch.cables;
    // One more cable than before also makes after.back() valid to read. The new cable is expected
    // at the end of the list, with an LFO as its source and the filter as its target.
    ASSERT_EQ (after.size(), cablesBefore.size() + 1);
    EXPECT_EQ (findModuleById (document.copyState().patch, after.back().from.moduleId)->kind, kind::lfo);
    EXPECT_EQ (after.back().to.moduleId, filterId);
    EXPECT_FALSE (lfoStep->isVisible()) << "an applied step hides";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "module-help-applied").existsAsFile());

    // A single undo must take back all that Apply did. Comparing the whole list also catches an
    // older cable that was changed or reordered.
    document.undo();
    pumpMessages();
    EXPECT_EQ (document.copyState().patch.cables, cablesBefore);
}

// A step that adds a module shows it, see-through, with its dashed cables, until the preview ends.
TEST_F (ModuleHelpWindowTest, AStepThatAddsAModuleShowsItBeforeItIsApplied)
{
    open();
    Patch patch;
    auto& filter = addModule (patch, kind::filter, 1);
    filter.x = 100.0f;
    filter.y = 200.0f;
    showPatch (std::move (patch), 0.6f);
    auto& document = processor->getDocument();
    nodewharf::test::OnDesktop shown (*editor);

    auto& canvas = window().getCanvas();
    // The help is opened by module id, the 1 given to addModule above, so this test needs no click
    // on the module's help button.
    canvas.openModuleHelp (1);
    ASSERT_TRUE (pumpUntil ([&canvas] { return canvas.isModuleHelpShown(); }));
    ModuleHelpPanel::ConnectionButton* speakers = nullptr;
    for (auto* b : canvas.getModuleHelpPanel().getConnectionButtons())
        if (b->isVisible() && b->getName() == "Listen through both speakers")
            speakers = b;
    ASSERT_NE (speakers, nullptr);
    // A pair of cables is the last step: the list scrolls to it first.
    auto* steps = speakers->findParentComponentOfClass<juce::Viewport>();
    ASSERT_NE (steps, nullptr);
    steps->setViewPosition (0, speakers->getY());
    pumpMessages();
    ASSERT_TRUE (steps->getScreenBounds().contains (speakers->getScreenBounds().getCentre()));
    ASSERT_TRUE (clickAt (speakers->getScreenBounds().getCentre()));
    ASSERT_TRUE (canvas.getHelpPreview().has_value());
    // This refers to the plan inside the canvas's optional preview. It may be read only while the
    // preview lasts, so nothing uses it after the click on Cancel below.
    const auto& plan = *canvas.getHelpPreview();
    ASSERT_EQ (plan.modulesToAdd.size(), 1u);
    ASSERT_EQ (plan.modulesToAdd.front().kind, kind::output);
    ASSERT_EQ (plan.cablesToAdd.size(), 2u);
    EXPECT_EQ (document.copyState().patch.modules.size(), 1u) << "a preview adds nothing";

    // Paints the canvas into a context that records the drawing calls and hands that context back,
    // so the checks can search for text, layers and fills instead of comparing pixels. Each call
    // paints afresh, which lets the last check see the canvas after the cancel.
    const auto painted = [&canvas]
    {
        auto context = std::make_unique<nodewharf::test::RecordingGraphicsContext> (canvas.getWidth(),
                                                                                    canvas.getHeight());
        juce::Graphics g (*context);
        canvas.paint (g);
        return context;
    };
    {
        const auto context = painted();
        // The module to add is not in the patch yet, so its rectangle comes from the plan, and the
        // view turns it into the pixels in which the title was recorded.
        const auto ghost = canvas.getView().canvasToScreen (getModuleRectangle (plan.modulesToAdd.front()));
        const auto* title = context->findText ("Audio Output");
        ASSERT_NE (title, nullptr) << "the module to add is drawn";
        EXPECT_TRUE (ghost.contains (title->bounds.getCentre()));
        EXPECT_FALSE (context->ofKind (nodewharf::test::RecordingGraphicsContext::Kind::beginLayer).empty())
            << "see-through";
        // Both cables, dashed, in the brightened audio colour, from the filter to the module to add.
        const juce::Colour brightenedAudio (0xFFF1BC95);
        int cables = 0;
        // The mask drops the alpha byte, so a cable drawn see-through still counts: 0x80F1BC95 and
        // 0xFFF1BC95 both compare as 0xF1BC95.
        for (const auto* fill : context->fills())
            if ((fill->colour.getARGB() & 0xFFFFFFu) == (brightenedAudio.getARGB() & 0xFFFFFFu))
                ++cables;
        EXPECT_EQ (cables, 2);
    }
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "module-help-preview-adds-output")
            .existsAsFile());

    auto* cancel =
        dynamic_cast<juce::Button*> (findById (canvas.getModuleHelpPanel(), "cancelModuleHelpConnection"));
    ASSERT_NE (cancel, nullptr);
    ASSERT_TRUE (clickAt (cancel->getScreenBounds().getCentre()));
    EXPECT_FALSE (canvas.getHelpPreview().has_value());
    // The same title was found while the preview lasted, so its absence here shows that the cancel
    // removed the drawn module too, not just the plan.
    EXPECT_EQ (painted()->findText ("Audio Output"), nullptr) << "a dropped preview leaves nothing behind";
}
