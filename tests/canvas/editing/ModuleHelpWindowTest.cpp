#include "browser/ModuleHelpPanel.h"
#include "canvas/drawing/ModuleFrame.h"
#include "catalogue/KindTraits.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"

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
    pumpMessages (80);

    auto& canvas = window().getCanvas();
    const ModuleRecord* filter = nullptr;
    for (const auto& m : canvas.getState().patch.modules)
        if (m.kind == kind::filter)
            filter = &m;
    ASSERT_NE (filter, nullptr);
    const auto filterId = filter->id;
    const auto local = helpButtonBounds (*filter).getCentre() * moduleScaleForKind (filter->kind);
    const auto help =
        canvas.localPointToGlobal (canvas.canvasToScreen ({ filter->x + local.x, filter->y + local.y }));

    ASSERT_TRUE (clickAt (help.roundToInt()));
    ASSERT_TRUE (pumpUntil ([&canvas] { return canvas.isModuleHelpShown(); }));
    EXPECT_EQ (canvas.getHelpModuleId(), filterId);
    auto& panel = canvas.getModuleHelpPanel();

    ModuleHelpPanel::ConnectionButton* lfoStep = nullptr;
    for (auto* b : panel.getConnectionButtons())
        if (b->isVisible() && b->connection.sourceKind == kind::lfo)
        {
            lfoStep = b;
            break;
        }
    ASSERT_NE (lfoStep, nullptr) << "a visible step from the LFO";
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
    ASSERT_EQ (after.size(), cablesBefore.size() + 1);
    EXPECT_EQ (findModuleById (document.copyState().patch, after.back().from.moduleId)->kind, kind::lfo);
    EXPECT_EQ (after.back().to.moduleId, filterId);
    EXPECT_FALSE (lfoStep->isVisible()) << "an applied step hides";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "module-help-applied").existsAsFile());

    document.undo();
    pumpMessages (50);
    EXPECT_EQ (document.copyState().patch.cables, cablesBefore);
}
