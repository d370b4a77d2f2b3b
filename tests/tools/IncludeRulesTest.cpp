/*
 * Checks which folders of the program may include which, by running the include rules over made-up
 * sources. A table tries one include at a time and names the rule it breaks, if any; a second test
 * covers includes written relative to their own file; the last writes a small tree to disk and
 * reads it back before judging it. The first two work on text in memory, so only the last depends
 * on the file system. All of them get their verdicts through the same helper.
 */
#include "includerules/IncludeRules.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <fstream>

namespace
{
using namespace nodewharf::includerules;

// Judges the files by the program's real rule table rather than one made for the tests, so a
// change to a rule can change the results here. The tests read each violation's `rule` pointer
// after this returns, so the rules it points to must outlive the call.
std::vector<Violation> check (const std::vector<SourceFile>& files)
{
    return findViolations (files, includeRules());
}

struct IncludeCase
{
    // Shown as the trace of a failing row, the quickest way to tell which one it was.
    const char* what;
    // Path from the source root with forward slashes. The verdict can hang on more than the first
    // folder: `hosting/panels/HostBrowser.cpp` may include the kit, `hosting/HostedPlugin.cpp` may
    // not.
    const char* file;
    // The whole source line rather than just the included path, so that rows can also cover angle
    // brackets, spaces around the directive and an include that is commented out.
    const char* line;
    /** Null when the include is allowed. */
    const char* brokenRule;
};

// Several rows come in pairs that mark both sides of an exception. For example,
// `engine/processor/NodewharfAudioProcessor.cpp` may include the editor, while its neighbour
// `BlockProcessing.cpp` breaks model-below-interface with the same include.
const IncludeCase includeCases[] = {
    { "the document includes a canvas component", "document/edits/ConnectionEdits.cpp",
      "#include \"canvas/PatchCanvas.h\"", "model-below-interface" },
    { "the catalogue includes an editor widget", "catalogue/ParameterSpec.cpp",
      "#include \"editor/KnobWidget.h\"", "model-below-interface" },
    { "the engine includes the standalone window", "engine/graph/GraphEngine.h",
      "#include \"standalone/MainWindow.h\"", "model-below-interface" },
    { "a kernel includes a face in brackets", "dsp/TapeEcho.cpp", "#include <faces/TapeEchoFace.h>",
      "model-below-interface" },
    { "assets include the preset browser with spaced directives", "assets/SampleData.cpp",
      "  #  include   \"presets/PresetBrowser.h\"", "model-below-interface" },
    { "plug-in hosting includes the canvas", "hosting/HostedPlugin.cpp", "#include \"canvas/PatchCanvas.h\"",
      "model-below-interface" },
    { "engine code other than the processor includes the editor", "engine/processor/BlockProcessing.cpp",
      "#include \"editor/NodewharfAudioProcessorEditor.h\"", "model-below-interface" },
    { "the canvas includes the graph engine", "canvas/PatchCanvas.cpp",
      "#include \"engine/graph/GraphEngine.h\"", "engine-internals" },
    { "a macro panel includes a render arm", "performance/MacroPanel.cpp",
      "#include \"engine/kinds/KindDispatch.h\"", "engine-internals" },
    { "the standalone window includes the MIDI voice table", "standalone/MainWindow.cpp",
      "#include \"engine/midi/MidiVoiceTable.h\"", "engine-internals" },

    { "the engine includes a headless interface folder", "engine/graph/GraphEngine.h",
      "#include \"standalone/model/MpeSettings.h\"", "model-below-interface" },
    { "the catalogue includes the editor's headless texts", "catalogue/ParameterSpec.cpp",
      "#include \"editor/model/TextHelpers.h\"", "model-below-interface" },
    { "the document includes a canvas planner", "document/edits/ConnectionEdits.cpp",
      "#include \"canvas/model/AutoPatchPlanning.h\"", "model-below-interface" },
    { "a headless folder includes an engine internal", "editor/model/MpeZonePages.h",
      "#include \"engine/graph/GraphEngine.h\"", "engine-internals" },
    { "the document includes its planners", "document/edits/ConnectionEdits.cpp",
      "#include \"document/AutoPatchPlanning.h\"", nullptr },
    { "a headless folder includes the MPE settings", "editor/model/MpeZonePages.h",
      "#include \"engine/midi/MpeSettings.h\"", nullptr },
    { "the processor creates its editor", "engine/processor/NodewharfAudioProcessor.cpp",
      "#include \"editor/NodewharfAudioProcessorEditor.h\"", nullptr },
    { "the editor includes the processor class", "editor/NodewharfAudioProcessorEditor.cpp",
      "#include \"engine/processor/NodewharfAudioProcessor.h\"", "engine-internals" },
    { "the editor includes its port", "editor/NodewharfAudioProcessorEditor.h",
      "#include \"engine/processor/EditorPort.h\"", nullptr },
    { "the canvas reads the display exchange", "canvas/PatchCanvas.cpp",
      "#include \"engine/graph/EngineDisplayExchange.h\"", nullptr },
    { "a face posts to the mailboxes", "faces/PadsFace.cpp", "#include \"engine/graph/EngineMailboxes.h\"",
      nullptr },
    { "the canvas includes a widget of the kit", "canvas/PatchCanvas.cpp",
      "#include \"kit/widgets/RemoveButton.h\"", nullptr },
    { "the window includes the canvas", "editor/NodewharfPluginWindow.h", "#include \"canvas/PatchCanvas.h\"",
      nullptr },
    { "the canvas includes a window widget", "canvas/PatchCanvas.cpp", "#include \"editor/Widgets.h\"",
      "window-above-contents" },
    { "a face includes the window", "faces/HostFace.cpp", "#include \"editor/NodewharfPluginWindow.h\"",
      "window-above-contents" },
    { "the preset browser includes the editor", "presets/PresetBrowser.cpp",
      "#include \"editor/NodewharfAudioProcessorEditor.h\"", "window-above-contents" },
    { "a panel includes a window widget in brackets", "performance/MacroPanel.cpp",
      "#include <editor/widgets/TopBarMenuButton.h>", "window-above-contents" },
    { "the kit includes the window", "kit/painting/SharedPainters.cpp",
      "#include \"editor/CanvasCallbacks.h\"", "window-above-contents" },
    { "the kit is below the model's reach too", "document/Patch.cpp", "#include \"kit/model/ListOrders.h\"",
      "model-below-interface" },
    { "the plug-in library panel uses the kit", "hosting/panels/HostBrowser.cpp",
      "#include \"kit/MessageBoxes.h\"", nullptr },
    { "hosting outside its panels uses the kit", "hosting/HostedPlugin.cpp",
      "#include \"kit/MessageBoxes.h\"", "model-below-interface" },
    { "the model includes the plug-in library panel", "document/Patch.cpp",
      "#include \"hosting/panels/HostBrowser.h\"", "model-below-interface" },
    { "the plug-in library panel includes the window", "hosting/panels/PluginListPanel.cpp",
      "#include \"editor/NodewharfPluginWindow.h\"", "window-above-contents" },
    { "an include in a comment", "document/Patch.cpp", "// #include \"canvas/PatchCanvas.h\"", nullptr },
};

TEST (IncludeRules, EachIncludeGetsTheVerdictOfTheFirstRowThatHoldsIt)
{
    for (const auto& c : includeCases)
    {
        SCOPED_TRACE (c.what);
        const auto violations = check ({ { c.file, std::string ("#pragma once\n") + c.line + "\n" } });
        if (c.brokenRule == nullptr)
        {
            EXPECT_TRUE (violations.empty());
            continue;
        }
        // Exactly one, so an include that several rules could cover must be reported once. ASSERT
        // ends the whole test here, rows after this one included, because the checks below index
        // the first violation.
        ASSERT_EQ (violations.size(), 1u);
        EXPECT_EQ (violations[0].file, c.file);
        EXPECT_EQ (violations[0].line, 2);
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ (violations[0].rule->name, c.brokenRule);
    }
}

TEST (IncludeRules, AnIncludeBesideTheFileIsJudgedByTheFileItFinds)
{
    // The targets are listed with empty text because an include can only be found beside its file
    // if the list holds it. From `document/`, `../canvas/CanvasView.h` leads to
    // `canvas/CanvasView.h` and breaks a rule, while `PlannerTables.h` leads to
    // `document/PlannerTables.h` and is allowed.
    const std::vector<SourceFile> files {
        { "canvas/CanvasView.h", "" },
        { "document/Planner.cpp", "#include \"../canvas/CanvasView.h\"\n#include \"PlannerTables.h\"\n" },
        { "document/PlannerTables.h", "" },
        { "editor/Window.cpp", "#include \"../engine/graph/GraphEngine.h\"\n" },
        { "engine/graph/GraphEngine.h", "" },
    };

    const auto violations = check (files);

    ASSERT_EQ (violations.size(), 2u);
    // The message quotes the include as it was written, with its `../`, not the path it was
    // resolved to.
    EXPECT_EQ (describe (violations[0]),
               "document/Planner.cpp:1: includes \"../canvas/CanvasView.h\": rule model-below-interface: "
                   + std::string (violations[0].rule->reason));
    EXPECT_EQ (violations[1].file, "editor/Window.cpp");
    EXPECT_STREQ (violations[1].rule->name, "engine-internals");
}

class IncludeRulesTree : public ::testing::Test
{
protected:
    // Runs after a failed ASSERT too, so a failing test leaves no tree behind.
    void TearDown() override { folder.deleteRecursively(); }

    // Creates the folders on the way and replaces a file that already exists. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before the tree is
    // read.
    void write (const std::string& path, const std::string& text)
    {
        const auto file = root / path;
        std::filesystem::create_directories (file.parent_path());
        std::ofstream (file) << text;
    }

    // `createTempFile` only picks an unused name and creates nothing; the folder comes into being
    // with the first `write`.
    const juce::File folder { juce::File::createTempFile ("include-rules") };
    // Initialised from `folder`, so it has to stay declared after it.
    const std::filesystem::path root { folder.getFullPathName().toStdString() };
};

TEST_F (IncludeRulesTree, AFakeTreeFailsOnlyOnItsBadIncludes)
{
    write ("document/Good.cpp", "#include \"document/Good.h\"\n#include \"catalogue/ValueTexts.h\"\n");
    write ("document/Good.h", "#pragma once\n");
    write ("document/Bad.cpp", "#include \"document/Good.h\"\n\n#include \"faces/ModuleFace.h\"\n");
    write ("faces/ModuleFace.h", "#pragma once\n#include \"engine/processor/EditorPort.h\"\n");
    // Has an include but no source extension: the tree reader must leave it out, which the count
    // of five files from six writes confirms.
    write ("faces/notes.txt", "#include \"engine/graph/GraphEngine.h\"\n");
    write ("canvas/Overlay.cpp",
           "#include \"kit/painting/SharedPainters.h\"\n#include \"editor/TopBar.h\"\n");

    // Written last but expected first, `canvas/Overlay.cpp` shows that the files come back ordered
    // by path and not by creation; the violations follow the same order.
    const auto files = readSourceTree (root);
    const auto violations = check (files);

    ASSERT_EQ (files.size(), 5u);
    EXPECT_EQ (files[0].path, "canvas/Overlay.cpp");
    ASSERT_EQ (violations.size(), 2u);
    EXPECT_EQ (violations[0].file, "canvas/Overlay.cpp");
    EXPECT_EQ (violations[0].line, 2);
    EXPECT_STREQ (violations[0].rule->name, "window-above-contents");
    EXPECT_EQ (violations[1].file, "document/Bad.cpp");
    EXPECT_EQ (violations[1].line, 3);
    EXPECT_EQ (violations[1].include, "faces/ModuleFace.h");
    EXPECT_STREQ (violations[1].rule->name, "model-below-interface");

    // With the two offenders gone the rest must pass, although `catalogue/ValueTexts.h` and
    // `engine/processor/EditorPort.h` do not exist in this tree: an include that finds no file is
    // not a violation in itself.
    std::filesystem::remove (root / "document/Bad.cpp");
    std::filesystem::remove (root / "canvas/Overlay.cpp");
    EXPECT_TRUE (check (readSourceTree (root)).empty());
}
} // namespace
