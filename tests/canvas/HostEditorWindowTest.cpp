#include "../document/PatchTestHelpers.h"
#include "browser/ModulePicker.h"
#include "browser/wavetables/WavetableBrowser.h"
#include "canvas/HostEditor.h"
#include "canvas/SettledNativeEditor.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "hosting/HostNativeScrollBars.h"
#include "hosting/HostNativeWindows.h"
#include "hosting/HostedPlugin.h"
#include "hosting/PluginLibrary.h"
#include "hosting/panels/HostParameters.h"
#include "kit/MessageBoxes.h"
#include "kit/widgets/MessageBoxWindow.h"
#include "support/PixelProbes.h"
#include "support/PluginWindows.h"
#include "support/TestPluginFormat.h"

// A Host module's plug-in on the canvas as a person sees it: its editor over the face, following the view,
// its parameter table opened from the face's tab, and everything gone when the module goes.

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::shareChanged;
using nodewharf::test::xdotool;

namespace
{
class HostEditorWindowTest : public nodewharf::test::WindowFixture
{
protected:
    HostEditorWindowTest()
    {
        nodewharf::test::TestPluginSpec spec;
        spec.parameters = { { "mix", "Mix", 0, false, true, false, 0.5f },
                            { "size", "Room Size", 0, false, true, false, 0.25f } };
        reverb = plugins.list ("Room Reverb", spec);
    }

    PatchCanvas& canvas() { return window().getCanvas(); }
    ModuleRecord hostModule() { return *findModuleById (processor->getDocument().copyState().patch, hostId); }

    /** Opens the window on a patch of one Host module holding the reverb, and lets the plug-in load. */
    void openWithReverb (std::function<void (Patch&)> addMore = {})
    {
        open();
        processor->prepareToPlay (48000.0, 256);
        Patch patch;
        auto& host = addModule (patch, kind::host, hostId);
        host.x = host.y = 64.0f;
        host.hostedPlugin = std::make_shared<HostedPlugin> (reverb);
        if (addMore)
            addMore (patch);
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        state.zoom = 0.8f;
        processor->getDocument().replaceState (state, true);
        shown = std::make_unique<nodewharf::test::OnDesktop> (*editor);
        ASSERT_TRUE (pumpUntil ([&] { return hostModule().hostedPlugin->isInstancePublished(); }));
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                auto* overlay = canvas().getHostEditor (hostId);
                return overlay != nullptr && overlay->getEditor() != nullptr;
            }));
        auto& overlay = *canvas().getHostEditor (hostId);
        ASSERT_TRUE (
            pumpUntil ([&] { return overlay.isShowing() && overlay.getBounds() == expectedEditorArea(); }))
            << "the plug-in's editor at " << overlay.getBounds().toString()
            << (overlay.isShowing() ? "" : ", hidden") << ", not on the face at "
            << expectedEditorArea().toString();
    }

    /** Opens the window as `openWithReverb` does, with a second Host module `id` beside the reverb holding a
        VST2 whose editor is a window of its own (500 x 300), at half zoom; the VST2's description. */
    juce::PluginDescription openWithWindowOfItsOwn (int32_t id, std::function<void (Patch&)> addMore = {})
    {
        nodewharf::test::TestPluginSpec spec;
        spec.formatName = "VST";
        spec.editorWidth = 500;
        spec.editorHeight = 300;
        const auto vst2 = plugins.list ("Window Of Its Own", spec);
        openWithReverb (
            [&] (Patch& patch)
            {
                auto& host = addModule (patch, kind::host, id);
                host.x = 1000.0f;
                host.y = 64.0f;
                host.hostedPlugin = std::make_shared<HostedPlugin> (vst2);
                if (addMore)
                    addMore (patch);
            });
        processor->getDocument().setView (0.0f, 0.0f, 0.5f, true);
        return vst2;
    }

    void TearDown() override
    {
        shown.reset();
        if (processor != nullptr)
            processor->releaseResources();
        WindowFixture::TearDown();
    }

    /** One block through the processor, as a host's audio thread would play it: it takes the new program and
        retires the old one. */
    void playBlock()
    {
        juce::AudioBuffer<float> buffer (
            std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()), 256);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    void clickAt (juce::Point<int> screen) { ASSERT_TRUE (nodewharf::test::clickAt (screen)); }

    /** Where the plug-in editor belongs on the canvas: its place on the face through the module and the view. */
    juce::Rectangle<int> expectedEditorArea()
    {
        const auto m = hostModule();
        const auto size = getModuleSize (m);
        const auto topLeft = canvas().canvasToScreen (modulePointToCanvas ({ 16.0f, 47.0f }, m));
        const auto bottomRight =
            canvas().canvasToScreen (modulePointToCanvas ({ size.width - 16.0f, size.height - 150.0f }, m));
        return juce::Rectangle<float> (topLeft, bottomRight).getSmallestIntegerContainer();
    }

    /** The parameters tab, the second of the three along the Host face's bottom, on screen. */
    juce::Point<int> parametersTab()
    {
        const auto m = hostModule();
        const auto size = getModuleSize (m);
        const auto local = modulePointToCanvas ({ size.width / 2.0f, size.height - 122.0f }, m);
        return canvas().localPointToGlobal (canvas().canvasToScreen (local)).roundToInt();
    }

    static constexpr int32_t hostId = 1;
    nodewharf::test::TestPluginScope plugins;
    juce::PluginDescription reverb;
    std::unique_ptr<nodewharf::test::OnDesktop> shown;
};
} // namespace

namespace
{
/** A window of the program that can lie over a module: opened over a point of the screen where it can be
    placed, its component found, and closed. */
struct Overlay
{
    const char* name;
    std::function<juce::Component*(juce::Point<int> over)> open;
    std::function<void()> close;
};

template <typename Type>
Type* childOfType (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
    return nullptr;
}

/** Every kind of window of the program that lies over the canvas: the window's own panels, a dialog of the
    canvas's, the module picker, a menu as the canvas shows one, a message box on the desktop and a prompt.
    `wavetableId` is a wavetable module of the patch. */
std::vector<Overlay> overlaysOf (NodewharfPluginWindow& window, int32_t wavetableId)
{
    auto& canvas = window.getCanvas();
    const auto messageBox = []() -> juce::Component*
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* box = dynamic_cast<ui::MessageBoxWindow*> (desktop.getComponent (i)))
                return box;
        return nullptr;
    };
    const auto menu = [&window]() -> juce::Component*
    {
        for (auto* child : window.getChildren())
            if (child->getName() == "menu" && child->isVisible())
                return child;
        return nullptr;
    };
    return {
        { "the Preset Browser",
          [&window] (juce::Point<int>) -> juce::Component*
          {
              window.openPresetBrowser();
              return &window.getPresetBrowser();
          },
          [&window] { window.getPresetBrowser().close(); } },
        { "the save window",
          [&window] (juce::Point<int>) -> juce::Component*
          {
              window.showPresetSave();
              return &window.getPresetSaveWindow();
          },
          [&window] { window.getPresetSaveWindow().close(); } },
        { "the about window",
          [&window] (juce::Point<int>) -> juce::Component*
          {
              auto* about = childOfType<torvel::AboutWindow> (window);
              about->show();
              return about;
          },
          [&window] { childOfType<torvel::AboutWindow> (window)->close(); } },
        { "the settings panel",
          [&window] (juce::Point<int>) -> juce::Component*
          {
              window.toggleSettingsPanel();
              return window.getSettingsPanel();
          },
          [&window] { window.toggleSettingsPanel(); } },
        { "the module picker",
          [&canvas, &window] (juce::Point<int> over) -> juce::Component*
          {
              showModulePicker (
                  canvas, canvas.getLocalPoint (nullptr, over), [] (Kind) {}, 1);
              return childOfType<juce::CallOutBox> (window);
          },
          [&window]
          {
              if (auto* picker = childOfType<juce::CallOutBox> (window))
                  picker->dismiss();
          } },
        { "the wavetable browser",
          [&canvas, &window, wavetableId] (juce::Point<int>) -> juce::Component*
          {
              canvas.openWavetableBrowser (wavetableId);
              return childOfType<ui::WavetableBrowser> (window);
          },
          [&window] { childOfType<ui::WavetableBrowser> (window)->close(); } },
        { "a menu",
          [&canvas, menu] (juce::Point<int> over) -> juce::Component*
          {
              juce::PopupMenu items;
              for (const auto* text : { "Duplicate", "Bypass", "Remove" })
                  items.addItem (text, [] {});
              items.setLookAndFeel (&canvas.getLookAndFeel());
              items.showMenuAsync (
                  juce::PopupMenu::Options().withTargetComponent (&canvas).withTargetScreenArea (
                      { over.x, over.y, 1, 1 }));
              return menu();
          },
          [] { juce::PopupMenu::dismissAllActiveMenus(); } },
        { "a message box",
          [&window, messageBox] (juce::Point<int>) -> juce::Component*
          {
              ui::showMessageBoxAsync (&window, "Nodewharf", "A message over the patch.", nullptr);
              return messageBox();
          },
          [messageBox]
          {
              if (auto* box = messageBox())
                  box->exitModalState (0);
          } },
        { "a prompt",
          [&window] (juce::Point<int>) -> juce::Component*
          {
              window.showPatchChoicePrompt (ui::patchChoicePrompts[ui::autoPatchRemovalPrompt],
                                            [] (int, bool) {});
              return window.getPatchChoiceDialog();
          },
          [&window]
          {
              if (auto* prompt = window.getPatchChoiceDialog())
                  prompt->exitModalState (0);
          } },
    };
}

/** The share of `area` (screen pixels, sampled every other in each direction) that the screen shows otherwise
    than the top-level window of `drawer` draws it itself: what a native window puts over what it draws. */
float shareNotDrawnBy (juce::Component& drawer, juce::Rectangle<int> area, const juce::String& name)
{
    auto& top = *drawer.getTopLevelComponent();
    const auto drawn = top.createComponentSnapshot (top.getLocalArea (nullptr, area), false);
    const auto shown = juce::ImageFileFormat::loadFrom (nodewharf::test::captureScreen (area, name));
    if (! shown.isValid() || shown.getBounds() != drawn.getBounds())
        return 1.0f;
    int unlike = 0, all = 0;
    for (int y = 0; y < shown.getHeight(); y += 2)
        for (int x = 0; x < shown.getWidth(); x += 2, ++all)
        {
            const auto p = shown.getPixelAt (x, y), q = drawn.getPixelAt (x, y);
            unlike += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                                  + std::abs (p.getBlue() - q.getBlue())
                              > 24
                          ? 1
                          : 0;
        }
    return all > 0 ? (float) unlike / (float) all : 1.0f;
}

/** One format's native editors under the windows of the program. */
struct CoveredEditors
{
    /** Names the screenshots. */
    juce::String format;
    NodewharfPluginWindow& window;
    int32_t wavetableId;
    /** The Host module whose editor is there before a window opens. */
    int32_t firstId;
    /** Adds a Host module holding the same plug-in as `firstId`'s, where it is, above it. */
    std::function<void (int32_t id)> addAbove;
    /** The module's editor window shows its own pixels all over `area` (screen), nothing of the program's
        over it; a capture named `name`. */
    std::function<bool (juce::Rectangle<int> area, const juce::String& name)> windowShows;

    PatchCanvas& canvas() { return window.getCanvas(); }

    hostNative::Surface* surfaceOf (int32_t id)
    {
        auto* overlay = canvas().getHostEditor (id);
        auto* made = overlay != nullptr ? overlay->getEditor() : nullptr;
        return made != nullptr ? made->getSurface() : nullptr;
    }

    /** Where the editor of `id` shows on the screen. */
    juce::Rectangle<int> editorArea (int32_t id)
    {
        return surfaceOf (id)->getScreenBounds().getIntersection (canvas().getScreenBounds()).reduced (6);
    }

    /** Pans the view until the editor of `firstId` lies in the middle of the window, where boxes open. */
    void centreFirstEditor()
    {
        ASSERT_TRUE (
            pumpUntil ([&] { return nodewharf::test::settledSurface (canvas(), firstId) != nullptr; }));
        auto& top = *window.getTopLevelComponent();
        const auto offset =
            canvas().getLocalPoint (&top, top.getLocalBounds().getCentre())
            - canvas().getLocalArea (surfaceOf (firstId), surfaceOf (firstId)->getLocalBounds()).getCentre();
        const auto view = canvas().getView();
        processor().getDocument().setView (view.panX + (float) offset.x, view.panY + (float) offset.y,
                                           view.zoom, true);
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                auto* settled = nodewharf::test::settledSurface (canvas(), firstId);
                return settled != nullptr
                       && settled->getScreenBounds().contains (top.getScreenBounds().getCentre());
            }));
    }

    /** Opens each window over the editor there first, then over one that comes while it is open: under the
        window, in the area where both lie, the screen shows only what the program draws; closed, the editor's
        window shows again. */
    void expectEveryWindowCoversTheEditors()
    {
        constexpr int32_t cameId = 90;
        for (const auto& overlay : overlaysOf (window, wavetableId))
        {
            SCOPED_TRACE (overlay.name);
            const auto name =
                "host-" + format + "-under-" + juce::String (overlay.name).replaceCharacter (' ', '-');
            ASSERT_TRUE (
                pumpUntil ([&] { return nodewharf::test::settledSurface (canvas(), firstId) != nullptr; }));
            const auto area = editorArea (firstId);
            ASSERT_TRUE (pumpUntil ([&] { return windowShows (area, name + "-before"); }))
                << "the probe sees the editor's window";

            auto* shown = overlay.open (area.getCentre());
            ASSERT_NE (shown, nullptr);
            auto* surface = surfaceOf (firstId);
            const auto inWindow = shown->getTopLevelComponent() == window.getTopLevelComponent();
            // A window of the program's own window hides the editor's; one on the desktop lies over it.
            ASSERT_TRUE (pumpUntil ([&] { return shown->isShowing(); }));
            const auto hidden =
                ! inWindow
                || pumpUntil ([&] { return surface->isCovered() && ! surface->isNativeWindowShowing(); });
            const auto under = area.getIntersection (shown->getScreenBounds().reduced (6));
            ASSERT_FALSE (under.isEmpty());
            ASSERT_TRUE (nodewharf::test::screenSettles (under));
            nodewharf::test::captureScreen (window.getTopLevelComponent()->getScreenBounds(), name);
            EXPECT_LT (shareNotDrawnBy (*shown, under, name + "-probe"), 0.02f) << "the editor there first";
            if (inWindow)
            {
                EXPECT_FALSE (windowShows (under, name + "-probe-window")) << "the editor there first";
                EXPECT_TRUE (hidden) << "the editor's window stays over it";
            }

            addAbove (cameId);
            ASSERT_TRUE (pumpUntil (
                [&]
                {
                    auto* came = surfaceOf (cameId);
                    return came != nullptr && came->isShowing()
                           && (came->isCovered() || came->isNativeWindowShowing());
                },
                60000))
                << "the new editor never came";
            EXPECT_EQ (surfaceOf (cameId)->isCovered(), inWindow);
            const auto cameUnder = editorArea (cameId).getIntersection (under);
            ASSERT_FALSE (cameUnder.isEmpty());
            ASSERT_TRUE (nodewharf::test::screenSettles (cameUnder));
            nodewharf::test::captureScreen (window.getTopLevelComponent()->getScreenBounds(), name + "-came");
            EXPECT_LT (shareNotDrawnBy (*shown, cameUnder, name + "-came-probe"), 0.02f)
                << "the editor that came while it was open";

            overlay.close();
            ASSERT_TRUE (pumpUntil ([&] { return windowShows (cameUnder, name + "-after"); }))
                << "the new editor's window is back when it closed";
            processor().getDocument().removeModules ({ cameId }, false);
            ASSERT_TRUE (pumpUntil ([&] { return canvas().getHostEditor (cameId) == nullptr; }));
        }
    }

    NodewharfAudioProcessor& processor()
    {
        return dynamic_cast<NodewharfAudioProcessor&> (
            *window.findParentComponentOfClass<juce::AudioProcessorEditor>()->getAudioProcessor());
    }
};
} // namespace

TEST_F (HostEditorWindowTest, ThePluginsEditorSitsOnTheFaceAndFollowsAPan)
{
    openWithReverb();
    auto* overlay = canvas().getHostEditor (hostId);
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (overlay->isShowing());
    EXPECT_EQ (overlay->getBounds(), expectedEditorArea());
    auto* pluginEditor = overlay->getEditor();
    EXPECT_TRUE (pluginEditor->isGeneric()) << "the test plug-in has no editor of its own";
    EXPECT_EQ (pluginEditor->getBounds(), overlay->getLocalBounds());
    const auto size = hostModule().hostedPlugin->getEditorSize();
    EXPECT_EQ (juce::Point (size.width, size.height), pluginEditor->getEditorSize())
        << "the natural size reached the plug-in";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "host-editor-before-pan").existsAsFile());

    const auto before = overlay->getScreenBounds();
    processor->getDocument().setView (120.0f, 40.0f, 0.8f, true);
    // The canvas takes the document's view on a message: until then the old view places the editor.
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            return canvas().getView() == ViewTransform { 120.0f, 40.0f, 0.8f }
                   && overlay->getBounds() == expectedEditorArea();
        }))
        << "the editor at " << overlay->getBounds().toString() << ", not on the panned face";
    EXPECT_EQ (overlay->getScreenBounds().getPosition() - before.getPosition(), juce::Point (120, 40));
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "host-editor-after-pan").existsAsFile());

    processor->getDocument().setView (120.0f, 40.0f, 0.5f, true);
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            return canvas().getView() == ViewTransform { 120.0f, 40.0f, 0.5f }
                   && overlay->getBounds() == expectedEditorArea();
        }))
        << "and a zoom: the editor at " << overlay->getBounds().toString();

    // A bypassed module hides its editor; unbypassed it shows again at the current view.
    processor->getDocument().edit (
        [] (DocumentState& s) { findModuleById (s.patch, hostId)->bypassed = true; }, 1, 0);
    EXPECT_TRUE (pumpUntil ([&] { return ! overlay->isVisible(); })) << "the bypassed module's editor shows";
    processor->getDocument().undo();
    EXPECT_TRUE (pumpUntil ([&] { return overlay->isVisible(); }))
        << "the unbypassed module's editor stays hidden";
    EXPECT_EQ (overlay->getBounds(), expectedEditorArea());
}

TEST_F (HostEditorWindowTest, TheParametersTabOpensTheTableOverTheWindow)
{
    openWithReverb();
    clickAt (parametersTab());
    auto* panel = findById (*editor, "hostParameterPanel");
    ASSERT_NE (panel, nullptr);
    auto& table = dynamic_cast<HostParameters&> (*panel);
    EXPECT_TRUE (table.isShowing());
    EXPECT_EQ (table.getBounds(), editor->getLocalBounds());
    EXPECT_EQ (table.getVisibleRows().size(), 2u);
    EXPECT_EQ (table.getTable().getHeader().getColumnName (HostParameters::inputColumn), "Modulation Input")
        << "the window's descriptive labels";
    EXPECT_TRUE (pumpUntil ([&] { return ! canvas().getHostEditor (hostId)->isVisible(); }))
        << "the plug-in's editor stays over the panel";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "host-parameter-table").existsAsFile());

    // The input column opens the input menu; the choice is one undo step.
    table.applyCvInputChoice ("mix", HostParameters::firstInputItem + 1);
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            const auto assignments = hostModule().hostCvAssignments;
            const auto mix = assignments.find ("mix");
            return mix != assignments.end() && mix->second.input == 1;
        }))
        << "the mix parameter never took the first input";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "host-parameter-assigned").existsAsFile());

    clickAt (table.getCloseButton().getScreenBounds().getCentre());
    EXPECT_FALSE (table.isVisible());
    EXPECT_TRUE (pumpUntil ([&] { return canvas().getHostEditor (hostId)->isVisible(); }))
        << "the plug-in's editor stays hidden after the panel closed";
}

TEST_F (HostEditorWindowTest, TheCablesOverTheEditorUnderThePointerDim)
{
    // A cable from one side of the Host module to the other, across the plug-in's editor.
    openWithReverb (
        [] (Patch& patch)
        {
            addModule (patch, kind::vca, 2).x = -400.0f;
            addModule (patch, kind::vca, 3).x = 1100.0f;
            patch.modules[1].y = patch.modules[2].y = -150.0f;
            connect (patch, 2, 0, 3, 0);
        });
    auto* overlay = canvas().getHostEditor (hostId);
    const auto& path = canvas().getCableGeometry().geometries().at (0).path;
    std::optional<juce::Point<int>> onEditor;
    for (float t = 0.0f; t <= 1.0f && ! onEditor; t += 0.01f)
        if (const auto p =
                canvas().canvasToScreen (path.getPointAlongPath (t * path.getLength())).roundToInt();
            overlay->getBounds().reduced (20).contains (p))
            onEditor = p;
    ASSERT_TRUE (onEditor.has_value());
    EXPECT_FLOAT_EQ (canvas().getCableAppearance (0).opacity, 0.66f);

    ASSERT_TRUE (moveTo (canvas().localPointToGlobal (*onEditor)));
    ASSERT_TRUE (pumpUntil ([&] { return ! canvas().getHostEditorCoverage().empty(); }));
    EXPECT_TRUE (
        pumpUntil ([&] { return std::abs (canvas().getCableAppearance (0).opacity - 0.15f) < 1e-5f; }))
        << "the cable stays at opacity " << canvas().getCableAppearance (0).opacity;
    EXPECT_FLOAT_EQ (canvas().getCableAppearance (0).opacity, 0.15f);
    EXPECT_TRUE (nodewharf::test::captureScreen (editor->getScreenBounds(), "host-editor-cable-dimmed")
                     .existsAsFile());

    ASSERT_TRUE (moveTo (canvas().localPointToGlobal (juce::Point (10, canvas().getHeight() - 10))));
    ASSERT_TRUE (pumpUntil ([&] { return canvas().getHostEditorCoverage().empty(); }));
    EXPECT_TRUE (
        pumpUntil ([&] { return std::abs (canvas().getCableAppearance (0).opacity - 0.66f) < 1e-5f; }))
        << "off the editor the cable stays at opacity " << canvas().getCableAppearance (0).opacity;
    EXPECT_FLOAT_EQ (canvas().getCableAppearance (0).opacity, 0.66f) << "off the editor";
}

// Run under the lead's AddressSanitizer build, its leak check at exit finds anything this leaves behind.
TEST_F (HostEditorWindowTest, ClosingAHostModuleWithItsEditorOpenLeavesNothingBehind)
{
    openWithReverb();
    ASSERT_EQ (plugins.lab().instances().size(), 1u);
    processor->getDocument().removeModules ({ hostId }, false);
    EXPECT_TRUE (pumpUntil ([&] { return canvas().getHostEditor (hostId) == nullptr; }))
        << "the removed module's editor stays";
    EXPECT_EQ (findById (canvas(), "hostModuleEditor"), nullptr);
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            playBlock();
            return plugins.lab().instances().empty();
        }))
        << "the runtime released the plug-in and the editor its instance";

    // The undo history still holds the module; bringing it back makes a new editor for a new instance.
    processor->getDocument().undo();
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            auto* overlay = canvas().getHostEditor (hostId);
            return overlay != nullptr && overlay->getEditor() != nullptr;
        }));
    // The window closes with the editor open: it leaves the desktop first, as a host takes it away.
    shown.reset();
    editor.reset();
    pumpMessages (100);
}

// A VST3 editor is asked to scale itself to its area; one that does not follow is resized, when it can be,
// or shown at its own size with scroll bars.
TEST_F (HostEditorWindowTest, AVst3EditorThatIgnoresItsScaleIsResizedOrShownAtItsOwnSize)
{
    struct Case
    {
        const char* what;
        int32_t id;
        bool follows, resizable;
        hostNative::Surface::ScalingMode mode;
    };
    const Case cases[] = {
        { "follows the scale", 2, true, false, hostNative::Surface::pluginScales },
        { "ignores it, resizable", 3, false, true, hostNative::Surface::editorResized },
        { "ignores it, fixed", 4, false, false, hostNative::Surface::notScaled },
    };
    const juce::Point<int> natural { 600, 400 };
    std::map<int32_t, juce::PluginDescription> made;
    for (const auto& c : cases)
    {
        nodewharf::test::TestPluginSpec spec;
        spec.editorWidth = natural.x;
        spec.editorHeight = natural.y;
        spec.editorFollowsScale = c.follows;
        spec.editorResizable = c.resizable;
        made[c.id] = plugins.list ("Scaled " + juce::String (c.id), spec);
    }
    openWithReverb (
        [&] (Patch& patch)
        {
            for (const auto& c : cases)
            {
                auto& host = addModule (patch, kind::host, c.id);
                host.x = c.id == 3 ? 64.0f : 1000.0f;
                host.y = c.id == 2 ? 64.0f : 800.0f;
                host.hostedPlugin = std::make_shared<HostedPlugin> (made[c.id]);
            }
        });
    processor->getDocument().setView (0.0f, 0.0f, 0.4f, true);
    // A surface shows at the first zoom before the new one reaches it: each waits until its editor took the
    // size of its area at this zoom, then the checks below say what differs.
    const auto takenToItsArea = [&] (const Case& c)
    {
        auto* surface = nodewharf::test::settledSurface (canvas(), c.id);
        const auto* own =
            surface != nullptr ? canvas().getHostEditor (c.id)->getEditor()->getPluginEditor() : nullptr;
        // At the first zoom the area held nearly all of the editor.
        if (own == nullptr || surface->getScalingMode() != c.mode
            || surface->getWidth() >= natural.x * 9 / 10)
            return false;
        if (c.mode == hostNative::Surface::notScaled)
            return true;
        return std::abs (own->getWidth() - surface->getWidth()) <= 2
               && std::abs (own->getHeight() - surface->getHeight()) <= 2;
    };
    for (const auto& c : cases)
        ASSERT_TRUE (pumpUntil ([&] { return takenToItsArea (c); })) << c.what;
    ASSERT_TRUE (nodewharf::test::screenSettles (editor->getScreenBounds()));
    nodewharf::test::captureScreen (editor->getScreenBounds(), "host-editor-scaling");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& hosted = *canvas().getHostEditor (c.id)->getEditor();
        auto& surface = *hosted.getSurface();
        const auto* own = hosted.getPluginEditor();
        const auto fit = (float) surface.getWidth() / (float) natural.x;
        ASSERT_LT (fit, 0.9f) << "the area is smaller than the editor";
        EXPECT_EQ (surface.getScalingMode(), c.mode);
        EXPECT_EQ (hosted.getEditorSize(), natural) << "the natural size stays";
        switch (c.mode)
        {
            case hostNative::Surface::pluginScales:
                EXPECT_NEAR (surface.getAppliedScale(), fit, 0.01f);
                EXPECT_NEAR (own->getWidth(), surface.getWidth(), 2);
                EXPECT_NEAR (own->getHeight(), surface.getHeight(), 2);
                break;
            case hostNative::Surface::editorResized:
                EXPECT_EQ (own->getBounds().getBottomRight(), surface.getLocalBounds().getBottomRight())
                    << "resized to its area";
                EXPECT_FALSE (surface.getHorizontalBar().isVisible());
                EXPECT_FALSE (surface.getVerticalBar().isVisible());
                break;
            case hostNative::Surface::notScaled:
                EXPECT_EQ (surface.getAppliedScale(), 1.0f) << "asked back to its own size";
                EXPECT_EQ (own->getBounds().getBottomRight(), natural);
                for (auto* bar : { &surface.getHorizontalBar(), &surface.getVerticalBar() })
                {
                    EXPECT_TRUE (bar->isShowing()) << bar->getName();
                    EXPECT_EQ (std::min (bar->getWidth(), bar->getHeight()), hostNative::scrollBarThickness)
                        << bar->getName();
                }
                break;
        }
    }
}

// A VST2 editor lies in a window of its own over the canvas's: the settings panel's dim must reach it.
TEST_F (HostEditorWindowTest, TheSettingsPanelsDimCoversAVst2Editor)
{
    constexpr int32_t vst2Id = 2;
    openWithWindowOfItsOwn (vst2Id);
    ASSERT_TRUE (pumpUntil ([&] { return nodewharf::test::settledSurface (canvas(), vst2Id) != nullptr; }));
    auto& s = *nodewharf::test::settledSurface (canvas(), vst2Id);
    ASSERT_TRUE (nodewharf::test::screenSettles (s.getScreenBounds()));
    // The window of its own is painted the editor's background all over: undimmed, exactly that colour.
    const juce::Colour undimmed { 0xff14191f };
    const auto shareUndimmed = [&] (const juce::String& name)
    {
        const auto area = s.getScreenBounds().reduced (4);
        const auto shot = juce::ImageFileFormat::loadFrom (nodewharf::test::captureScreen (area, name));
        return (float) nodewharf::test::countPixels (shot, shot.getBounds(),
                                                     [&] (juce::Colour c) { return c == undimmed; })
               / (float) std::max (1, shot.getWidth() * shot.getHeight());
    };
    ASSERT_GT (shareUndimmed ("host-editor-vst2-undimmed"), 0.9f) << "the probe sees the editor's window";

    window().toggleSettingsPanel();
    ASSERT_NE (window().getSettingsPanel(), nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return s.isCovered() && ! s.isNativeWindowShowing(); }))
        << "the editor's window stays over the dim";
    ASSERT_TRUE (nodewharf::test::screenSettles (editor->getScreenBounds()));
    nodewharf::test::captureScreen (editor->getScreenBounds(), "host-editor-vst2-dimmed");
    EXPECT_LT (shareUndimmed ("host-editor-vst2-dimmed-probe"), 0.02f) << "the dim reaches the editor";

    window().toggleSettingsPanel();
    EXPECT_TRUE (
        pumpUntil ([&] { return window().getSettingsPanel() == nullptr && s.isNativeWindowShowing(); }))
        << "the window is back when the panel closes";
}

// A VST2 editor lies in a window of its own over the canvas's window: every window of the program lies over it
// as the settings panel's dim does, whether the editor was there first or came while the window was open.
TEST_F (HostEditorWindowTest, EveryWindowOfTheProgramCoversAVst2Editor)
{
    constexpr int32_t vst2Id = 2, wavetableId = 3;
    const auto vst2 =
        openWithWindowOfItsOwn (vst2Id, [] (Patch& patch)
                                { addModule (patch, kind::wavetableOscillator, wavetableId).x = -2000.0f; });
    // The window of its own is painted the editor's background all over: where it shows, exactly that colour.
    const juce::Colour backdrop { 0xff14191f };
    CoveredEditors editors {
        "vst2",
        window(),
        wavetableId,
        vst2Id,
        [&] (int32_t id)
        {
            processor->getDocument().edit (
                [&] (DocumentState& state)
                {
                    const auto first = *findModuleById (state.patch, vst2Id);
                    auto& came = addModule (state.patch, kind::host, id);
                    came.x = first.x;
                    came.y = first.y;
                    came.hostedPlugin = std::make_shared<HostedPlugin> (vst2);
                },
                1, 0);
        },
        [&] (juce::Rectangle<int> area, const juce::String& name)
        {
            const auto shot = juce::ImageFileFormat::loadFrom (nodewharf::test::captureScreen (area, name));
            return nodewharf::test::countPixels (shot, shot.getBounds(),
                                                 [&] (juce::Colour c) { return c == backdrop; })
                   > shot.getWidth() * shot.getHeight() * 19 / 20;
        }
    };
    ASSERT_NO_FATAL_FAILURE (editors.centreFirstEditor());
    editors.expectEveryWindowCoversTheEditors();
}

#ifdef NODEWHARF_VST3_BINARY
namespace
{
/** The project's own instrument as a VST3 in a Host module: its editor is an X11 window that JUCE embeds. */
class HostNativeEditorWindowTest : public nodewharf::test::WindowFixture
{
protected:
    PatchCanvas& canvas() { return window().getCanvas(); }

    void openWithOwnVst3 (std::function<void (Patch&)> addMore = {}, float zoom = 0.8f,
                          const char* binary = NODEWHARF_VST3_BINARY)
    {
        const auto bundle =
            juce::File (binary).getParentDirectory().getParentDirectory().getParentDirectory();
        juce::AudioPluginFormatManager formats;
        formats.addDefaultFormats();
        juce::OwnedArray<juce::PluginDescription> found;
        for (auto* format : formats.getFormats())
            if (format->getName() == "VST3")
                format->findAllTypesForFile (found, bundle.getFullPathName());
        ASSERT_FALSE (found.isEmpty());
        juce::KnownPluginList known;
        known.addType (*found[0]);
        ASSERT_TRUE (known.createXml()->writeTo (pluginLibraryFile()));

        open();
        processor->prepareToPlay (48000.0, 256);
        Patch patch;
        auto& host = addModule (patch, kind::host, hostId);
        host.x = host.y = 64.0f;
        host.hostWidth = 900.0f;
        host.hostHeight = 700.0f;
        host.hostedPlugin = std::make_shared<HostedPlugin> (*found[0]);
        if (addMore)
            addMore (patch);
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        state.zoom = zoom;
        processor->getDocument().replaceState (state, true);
        shown = std::make_unique<nodewharf::test::OnDesktop> (*editor);
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                auto* overlay = canvas().getHostEditor (hostId);
                return overlay != nullptr && overlay->getEditor() != nullptr
                       && overlay->getEditor()->getSurface() != nullptr
                       && overlay->getEditor()->getSurface()->isNativeWindowShowing();
            },
            60000));
        // The hosted editor draws its first frames a while after its window shows.
        ASSERT_TRUE (pumpUntil ([&] { return shareNotBackground (surface().getScreenBounds()) > 0.5f; }))
            << "the plug-in's window stays blank";
        ASSERT_TRUE (nodewharf::test::screenSettles (surface().getScreenBounds()));
    }

    void TearDown() override
    {
        shown.reset();
        if (processor != nullptr)
            processor->releaseResources();
        WindowFixture::TearDown();
    }

    hostNative::Surface& surface() { return *canvas().getHostEditor (hostId)->getEditor()->getSurface(); }

    /** `area` of the screen with the native windows in it. */
    static juce::Image grab (juce::Rectangle<int> area, const juce::String& name)
    {
        return juce::ImageFileFormat::loadFrom (nodewharf::test::captureScreen (area, name));
    }

    /** How much of `area` (screen, with the native windows) is not the plain background of the editor. */
    float shareNotBackground (juce::Rectangle<int> area)
    {
        const auto shot =
            juce::ImageFileFormat::loadFrom (nodewharf::test::captureScreen (area, "host-native-probe"));
        int other = 0, all = 0;
        for (int y = 0; y < shot.getHeight(); y += 4)
            for (int x = 0; x < shot.getWidth(); x += 4, ++all)
                other += shot.getPixelAt (x, y) != juce::Colour (0xff14191f) ? 1 : 0;
        return all > 0 ? (float) other / (float) all : 0.0f;
    }

    static constexpr int32_t hostId = 1, coverId = 2;
    std::unique_ptr<nodewharf::test::OnDesktop> shown;
};
} // namespace

// JUCE embeds a VST3 editor's window into the canvas's window: every window of the program lies over it as the
// settings panel's dim does, whether the editor was there first or came while the window was open.
TEST_F (HostNativeEditorWindowTest, EveryWindowOfTheProgramCoversTheEmbeddedWindow)
{
    constexpr int32_t wavetableId = 3;
    openWithOwnVst3 (
        [] (Patch& patch) { addModule (patch, kind::wavetableOscillator, wavetableId).x = -2000.0f; }, 0.5f);
    const auto description = canvas().getHostEditor (hostId)->getPlugin()->getDescription();
    CoveredEditors editors { "vst3", window(), wavetableId, hostId,
                             [&] (int32_t id)
                             {
                                 processor->getDocument().edit (
                                     [&] (DocumentState& state)
                                     {
                                         const auto first = *findModuleById (state.patch, hostId);
                                         auto& came = addModule (state.patch, kind::host, id);
                                         came.x = first.x;
                                         came.y = first.y;
                                         came.hostWidth = first.hostWidth;
                                         came.hostHeight = first.hostHeight;
                                         came.hostedPlugin = std::make_shared<HostedPlugin> (description);
                                     },
                                     1, 0);
                             },
                             // The plug-in draws its editor where JUCE draws black under its window.
                             [&] (juce::Rectangle<int> area, const juce::String& name)
                             { return shareNotDrawnBy (window(), area, name) > 0.5f; } };
    ASSERT_NO_FATAL_FAILURE (editors.centreFirstEditor());
    editors.expectEveryWindowCoversTheEditors();
}

TEST_F (HostNativeEditorWindowTest, TheEmbeddedWindowFollowsAPanAsAStillImageFirst)
{
    openWithOwnVst3();
    auto& s = surface();
    EXPECT_EQ (s.getName(), "hostNativeSurface");
    EXPECT_GT (shareNotBackground (s.getScreenBounds()), 0.5f) << "the plug-in's window shows its editor";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "host-native-editor").existsAsFile());

    const auto before = s.getScreenBounds();
    const auto seenBefore = grab (before, "host-native-probe-before");
    // The still image is what the screen shows there, channel for channel.
    auto& top = *s.getTopLevelComponent();
    const auto still = hostNative::copyDesktopWindowPixels (top, top.getLocalArea (&s, s.getLocalBounds()));
    ASSERT_EQ (still.getBounds(), seenBefore.getBounds());
    int unlike = 0, sampled = 0;
    for (int y = 0; y < still.getHeight(); y += 3)
        for (int x = 0; x < still.getWidth(); x += 3, ++sampled)
        {
            const auto p = still.getPixelAt (x, y), q = seenBefore.getPixelAt (x, y);
            unlike += std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) })
                              > 4
                          ? 1
                          : 0;
        }
    EXPECT_LT (unlike, sampled / 50);
    processor->getDocument().setView (140.0f, 60.0f, 0.8f, true);
    EXPECT_TRUE (pumpUntil ([&] { return s.getPreviewState() != hostNative::NavigationSurface::noPreview; }))
        << "moving: a still image";
    EXPECT_TRUE (nodewharf::test::captureScreen (editor->getScreenBounds(), "host-native-editor-moving")
                     .existsAsFile());

    ASSERT_TRUE (pumpUntil ([&] { return s.getPreviewState() == hostNative::NavigationSurface::noPreview; }));
    ASSERT_TRUE (pumpUntil ([&] { return s.isNativeWindowShowing(); }));
    EXPECT_TRUE (pumpUntil (
        [&] { return s.getScreenBounds().getPosition() - before.getPosition() == juce::Point (140, 60); }))
        << "the surface moved by " << (s.getScreenBounds().getPosition() - before.getPosition()).toString();
    // The server moves the plug-in's window, and the canvas draws where it was, a while after the surface moved.
    float changed = 1.0f;
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            changed = shareChanged (seenBefore, grab (s.getScreenBounds(), "host-native-probe-after"));
            return changed < 0.1f;
        }))
        << "the plug-in's window moved with the surface: " << changed << " of it differs";
    const auto left = before.withWidth (s.getScreenX() - before.getX());
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            changed = shareChanged (seenBefore.getClippedImage (left.withZeroOrigin()),
                                    grab (left, "host-native-probe-left"));
            return changed > 0.15f;
        }))
        << "where the window was, the canvas is drawn again (a stale copy changes nothing): " << changed
        << " of it changed";
    EXPECT_TRUE (nodewharf::test::captureScreen (editor->getScreenBounds(), "host-native-editor-after-pan")
                     .existsAsFile());
}

TEST_F (HostNativeEditorWindowTest, AModuleAboveCutsAHoleIntoTheWindow)
{
    openWithOwnVst3 (
        [] (Patch& patch)
        {
            auto& cover = addModule (patch, kind::vca, coverId);
            cover.x = 300.0f;
            cover.y = 250.0f;
        });
    auto& s = surface();
    const auto coverOnScreen =
        canvas().localAreaToGlobal (canvas().moduleScreenBounds (coverId)).toNearestInt().reduced (12);
    const auto overlap = coverOnScreen.getIntersection (s.getScreenBounds());
    ASSERT_FALSE (overlap.isEmpty());
    EXPECT_FALSE (s.getVisibleRegion().containsRectangle (s.getLocalArea (nullptr, overlap)))
        << "the covered part is cut from the region";
    ASSERT_TRUE (nodewharf::test::screenSettles (s.getScreenBounds()));
    const auto hole = grab (overlap.reduced (16), "host-native-probe-hole");
    int black = 0, all = 0;
    for (int y = 0; y < hole.getHeight(); y += 4)
        for (int x = 0; x < hole.getWidth(); x += 4, ++all)
            black += hole.getPixelAt (x, y) == juce::Colours::black ? 1 : 0;
    EXPECT_LT ((float) black / (float) std::max (all, 1), 0.05f) << "the hole shows the module, not a void";
    EXPECT_TRUE (nodewharf::test::captureScreen (editor->getScreenBounds(), "host-native-editor-covered")
                     .existsAsFile());
}

// JUCE embeds a VST3 editor's window into the canvas's window: the settings panel's dim must reach it too.
TEST_F (HostNativeEditorWindowTest, TheSettingsPanelsDimCoversTheEmbeddedWindow)
{
    openWithOwnVst3();
    auto& s = surface();
    // The editor's left half, where only the dim lies over it.
    const auto area = s.getScreenBounds().withWidth (s.getWidth() / 2).reduced (8);
    const auto before = grab (area, "host-native-probe-undimmed");
    const auto brightness = [] (const juce::Image& image)
    {
        double sum = 0.0;
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                sum += image.getPixelAt (x, y).getPerceivedBrightness();
        return sum;
    };

    window().toggleSettingsPanel();
    ASSERT_NE (window().getSettingsPanel(), nullptr);
    ASSERT_FALSE (
        window().localAreaToGlobal (window().getSettingsPanel()->getPanelBounds()).intersects (area));
    ASSERT_TRUE (pumpUntil ([&] { return s.isCovered() && ! s.isNativeWindowShowing(); }))
        << "the editor's window stays over the dim";
    ASSERT_TRUE (nodewharf::test::screenSettles (editor->getScreenBounds()));
    EXPECT_TRUE (nodewharf::test::captureScreen (editor->getScreenBounds(), "host-native-editor-dimmed")
                     .existsAsFile());
    const auto dimmed = grab (area, "host-native-probe-dimmed");
    EXPECT_LT (brightness (dimmed), 0.7 * brightness (before)) << "the dim reaches the editor";
    EXPECT_LT (
        shareChanged (dimmed, editor->createComponentSnapshot (editor->getLocalArea (nullptr, area), false)),
        0.05f)
        << "the screen shows the editor's still image under the dim, as the window draws it";

    window().toggleSettingsPanel();
    EXPECT_TRUE (
        pumpUntil ([&] { return window().getSettingsPanel() == nullptr && s.isNativeWindowShowing(); }))
        << "the window is back when the panel closes";
}

namespace
{
/** The editor as the standalone program shows it, whose canvas takes the zoom keys. */
class HostNativeEditorKeysWindowTest : public HostNativeEditorWindowTest
{
protected:
    /** The program closed and started again from its saved state, the plug-in's editor back in its module. */
    void restart()
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        shown.reset();
        editor.reset();
        processor->releaseResources();
        processor.reset();
        // What the old processor posted as it went (its plug-in's deletion among it).
        pumpMessages (0);
        processor = std::make_unique<NodewharfAudioProcessor>();
        processor->setPatchLabelsMode (1);
        processor->clearZoomToFitPending();
        processor->setStateInformation (saved.getData(), (int) saved.getSize());
        processor->prepareToPlay (48000.0, 256);
        open();
        shown = std::make_unique<nodewharf::test::OnDesktop> (*editor);
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                auto* overlay = canvas().getHostEditor (hostId);
                return overlay != nullptr && overlay->getEditor() != nullptr
                       && overlay->getEditor()->getSurface() != nullptr
                       && overlay->getEditor()->getSurface()->isNativeWindowShowing();
            },
            60000));
    }

    /** The plug-in's window (the one JUCE embeds where its editor lies), or empty. */
    juce::Rectangle<int> pluginWindow()
    {
        for (const auto& window : nodewharf::test::findEmbeddedWindows (*editor))
            if (window.intersects (surface().getScreenBounds()))
                return window;
        return {};
    }

    nodewharf::test::AsStandalone standalone;
};
} // namespace

// NodewharfFX at 100 % and, after a restart, at 50 %: each zoom of the keys (Ctrl+- and Ctrl+=, steps of
// 1.2) gives the editor and its window the size of the editor's area at that zoom, however often the view
// comes back to it. JUCE's plug-ins work a new size out from their last one, rounded up: followed, that grew
// at each change, and by the second zoom out past what the surface took for following the scale.
TEST_F (HostNativeEditorKeysWindowTest, AVst3EditorTakesTheSizeOfEveryZoomOfTheKeys)
{
    openWithOwnVst3 (
        [] (Patch& patch)
        {
            const ModuleRecord defaults;
            patch.modules[0].hostWidth = defaults.hostWidth;
            patch.modules[0].hostHeight = defaults.hostHeight;
        },
        1.0f, NODEWHARF_FX_VST3_BINARY);
    const struct
    {
        float zoom;
        std::vector<const char*> keys;
    } runs[] = {
        { 1.0f, { "ctrl+minus", "ctrl+equal", "ctrl+minus", "ctrl+equal" } },
        { 0.5f, { "ctrl+minus", "ctrl+minus", "ctrl+minus", "ctrl+equal" } },
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE (run.zoom);
        if (canvas().getZoom() != run.zoom)
        {
            processor->getDocument().setView (0.0f, 0.0f, run.zoom, true);
            ASSERT_NO_FATAL_FAILURE (restart());
        }
        // The keys go to the canvas after a click on its empty background.
        const juce::Point<int> empty { 40, canvas().getHeight() - 40 };
        ASSERT_TRUE (canvas().isEmptyBackgroundAt (canvas().screenToCanvas (empty.toFloat())));
        ASSERT_TRUE (nodewharf::test::clickAt (canvas().localPointToGlobal (empty)));
        const auto natural = canvas().getHostEditor (hostId)->getEditor()->getEditorSize();
        for (size_t i = 0; i <= run.keys.size(); ++i)
        {
            SCOPED_TRACE (i == 0 ? "as opened" : run.keys[i - 1]);
            const auto before = canvas().getZoom();
            if (i > 0)
            {
                ASSERT_TRUE (xdotool ({ "key", run.keys[i - 1] }));
                ASSERT_TRUE (pumpUntil ([&] { return canvas().getZoom() != before; }))
                    << "the canvas took no zoom key";
            }
            // Settled: the window shows, the editor as large as its area (but for the pixel that a JUCE plug-in's
            // rounding up of its size may add), the server's window as the editor.
            juce::Point<int> size, area;
            juce::Rectangle<int> window;
            auto& s = surface();
            auto& hosted = *canvas().getHostEditor (hostId)->getEditor();
            const auto settled = pumpUntil (
                [&]
                {
                    size = { hosted.getPluginEditor()->getWidth(), hosted.getPluginEditor()->getHeight() };
                    area = { s.getWidth(), s.getHeight() };
                    window = pluginWindow();
                    return s.getPreviewState() == hostNative::NavigationSurface::noPreview
                           && s.isNativeWindowShowing() && std::abs (size.x - area.x) <= 1
                           && std::abs (size.y - area.y) <= 1 && window.getWidth() == size.x
                           && window.getHeight() == size.y;
                });
            EXPECT_TRUE (settled) << "the editor is " << size.toString() << " in " << area.toString()
                                  << ", its window " << window.toString();
            EXPECT_EQ (hosted.getEditorSize(), natural) << "the editor's own size stays";
            EXPECT_EQ (s.getScalingMode(), hostNative::Surface::pluginScales);
            EXPECT_FALSE (s.getHorizontalBar().isVisible());
        }
    }
}
#endif
