/*
 * Drops saved group files on a canvas by calling its drag-and-drop methods directly, with no
 * window or pointer involved. The fixture writes three group files into a temporary folder that
 * also serves as the user data folder, and the tests then compare the preview, the landed modules
 * and the sample library. Previews are read asynchronously, so a test pumps messages before it
 * looks at one.
 */
#include "CanvasEditingRig.h"

#include "../../assets/AssetTestFiles.h"
#include "assets/SampleReferences.h"
#include "browser/model/SavedGroupFile.h"
#include "document/ModuleGeometry.h"
#include "framework/platform/SpecialFolders.h"
#include "support/RecordingGraphicsContext.h"
#include "support/ScopedEnvironment.h"

#include <juce_cryptography/juce_cryptography.h>

using namespace nodewharf;
using Recorded = nodewharf::test::RecordingGraphicsContext;

namespace
{
/** An oscillator into a filter, a sample player carrying its sample, and a macro on the filter. */
Patch voiceGroup (const juce::String& samplePath)
{
    // The order of the modules matters: the tests take the filter as the second inserted module
    // and the player as the third. Each reference is finished with before the next `addModule`,
    // since a growing vector may move its elements.
    Patch patch;
    addModule (patch, kind::oscillator, 1);
    auto& filter = addModule (patch, kind::filter, 2);
    filter.x = 320.0f;
    filter.customLabel = "Voice Filter";
    auto& player = addModule (patch, kind::samplePlayer, 3);
    player.y = 320.0f;
    player.samplePath = samplePath;
    connect (patch, 1, 0, 2, 0);
    patch.macros[0].targets.push_back (macroTarget (2, 0));
    return patch;
}

class SavedGroupDrop : public test::CanvasEditingRig
{
protected:
    // These checks are EXPECTs because a constructor cannot use gtest's ASSERT macros, which
    // return from the function they stand in.
    SavedGroupDrop()
    {
        environment.set (torvel::userDataFolderVariable, temporary.get().getFullPathName().toRawUTF8());
        const auto wav = test::makeFloatWav (test::sineCycles (441, 10.0, 0.5f));
        // The name is the MD5 of the very bytes embedded below, so name and content agree. The
        // module refers to it with the library prefix, while the SAMPLE element carries the bare
        // name.
        sampleName = juce::MD5 (wav).toHexString() + "-tone.wav";
        auto root = makeSavedGroupXml (voiceGroup (sampleLibraryPrefix + sampleName));
        auto* sample = root->createNewChildElement ("SAMPLE");
        sample->setAttribute ("name", sampleName);
        sample->addTextElement (juce::Base64::toBase64 (wav.getData(), wav.getSize()));
        EXPECT_EQ (writeSavedGroupFile (voice, *root), "");

        Patch single;
        addModule (single, kind::noise, 1);
        EXPECT_EQ (writeSavedGroupFile (lone, *makeSavedGroupXml (single)), "");
        // Well-formed XML with nothing inside the root; the preview test relies on it not loading.
        broken.replaceWithText ("<NodewharfSavedGroup version=\"1\"/>");
    }

    // The description string alone carries the file, as prefix plus full path; the source
    // component is null. The position is rounded to whole pixels.
    juce::DragAndDropTarget::SourceDetails row (const juce::File& file, juce::Point<float> at) const
    {
        return { juce::String (savedGroupDragPrefix) + file.getFullPathName(), nullptr, at.roundToInt() };
    }

    /** The modules the drop added: every one but the target patch's module 1. */
    std::vector<ModuleRecord> inserted() const
    {
        // The saved group has a module 1 of its own. The three modules the test counts are
        // therefore found only if a drop gives that one a new id instead of keeping the one in the
        // file.
        std::vector<ModuleRecord> added;
        for (const auto& m : document.copyState().patch.modules)
            if (m.id != 1)
                added.push_back (m);
        return added;
    }

    bool previewLoaded() { return canvas->getSavedGroupPreview().loaded; }

    // `temporary` comes first because the file members below are initialised from it, and members
    // are built in declaration order. It is also destroyed last, after `environment`.
    test::TemporaryFolder temporary;
    ScopedEnvironment environment;
    juce::File voice = temporary.get().getChildFile ("Voice.nodewharf-group");
    juce::File lone = temporary.get().getChildFile ("Lone.nodewharf-group");
    juce::File broken = temporary.get().getChildFile ("Broken.nodewharf-group");
    juce::String sampleName;
};
} // namespace

TEST_F (SavedGroupDrop, AGroupLandsCentredAsOneUndoStepWithItsMacrosAndSample)
{
    struct Case
    {
        const char* what;
        // No point means the group goes in through `insertSavedGroup` rather than through a drop.
        std::optional<juce::Point<float>> point;
        juce::Point<float> centre;
    };
    // The point is in view pixels and the centre in canvas units. Equal numbers for both count on
    // the loaded patch being shown unpanned at zoom 1.
    const Case cases[] = {
        { "dropped at a point", juce::Point (700.0f, 500.0f), { 700.0f, 500.0f } },
        // The rig reserves no top bar: the middle of the whole view.
        { "added from the list", std::nullopt, { 800.0f, 500.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch target;
        addModule (target, kind::filter, 1);
        load (target);
        juce::StringArray revealed;
        canvas->onRevealInBrowser = [&] (const juce::String& text) { revealed.add (text); };

        if (c.point)
        {
            ASSERT_TRUE (canvas->isInterestedInDragSource (row (voice, *c.point)));
            canvas->itemDropped (row (voice, *c.point));
        }
        else
            canvas->insertSavedGroup (voice);

        const auto added = inserted();
        ASSERT_EQ (added.size(), 3u);
        // A throwaway patch, needed because the bounds function takes a patch and the target's own
        // module must stay out of the measurement.
        Patch group;
        group.modules = added;
        // The centre may be off by 8 units on both axes at once: a miss of (8, 8) has length 8 *
        // sqrt(2), about 11.3.
        EXPECT_LE (boundsOfModuleRecords (group).getCentre().getDistanceFrom (c.centre),
                   8.0f * std::sqrt (2.0f));
        EXPECT_EQ (document.copyState().patch.cables.size(), 1u);
        EXPECT_EQ (document.copyState().patch.macros[0].targets.size(), 1u);
        // The message counts slots from one, so the target stored in `macros[0]` is reported as
        // slot 1, and exactly once.
        EXPECT_EQ (revealed, juce::StringArray ("Macro slot 1."));
        EXPECT_EQ (canvas->getSelection().size(), 3u);

        const auto& player = added[2];
        EXPECT_EQ (player.samplePath, sampleLibraryPrefix + sampleName);
        // The sample has to arrive twice: decoded in the module record, with the 441 frames the
        // fixture generated, and as a file in the library folder.
        ASSERT_NE (player.sample, nullptr) << "the sample came along";
        EXPECT_EQ (player.sample->audio.getNumSamples(), 441);
        EXPECT_TRUE (resolveSampleReference (player.samplePath, getSampleLibraryFolder()).existsAsFile());

        document.undo();
        EXPECT_EQ (document.copyState().patch.modules.size(), 1u) << "one undo step";
    }
}

// The preview is painted into a recording context before the drop, then the same group is dropped
// at the same point and the two positions are compared.
TEST_F (SavedGroupDrop, ADraggedGroupShowsItsPreviewWhereItWouldLand)
{
    load ({});
    const juce::Point drop (600.0f, 400.0f);
    canvas->itemDragEnter (row (voice, drop));
    EXPECT_TRUE (canvas->shouldDrawDragImageWhenOver()) << "until the file is read";
    ASSERT_TRUE (test::pumpMessagesUntil ([this] { return previewLoaded(); }));
    EXPECT_FALSE (canvas->shouldDrawDragImageWhenOver());
    EXPECT_TRUE (document.copyState().patch.modules.empty()) << "a preview inserts nothing";
    EXPECT_FALSE (getSampleLibraryFolder().exists()) << "nor stores a sample";

    // What the preview shows is what a drop would insert.
    Recorded context (1600, 1000);
    {
        // The inner scope destroys the Graphics object before the recorded entries are read.
        juce::Graphics g (context);
        canvas->paintEntireComponent (g, false);
    }
    // Fills and texts painted between a layer's begin and end count as the preview. The first one
    // is taken as it is, because a union with the default rectangle would stretch the area to the
    // origin.
    juce::Rectangle<float> previewArea;
    auto inLayer = false, sawLayer = false;
    for (const auto& entry : context.entries())
    {
        if (entry.kind == Recorded::Kind::beginLayer)
            inLayer = sawLayer = true;
        else if (entry.kind == Recorded::Kind::endLayer)
            inLayer = false;
        else if (inLayer && (entry.kind == Recorded::Kind::fill || entry.kind == Recorded::Kind::text))
            previewArea =
                previewArea.isEmpty() ? entry.visibleBounds() : previewArea.getUnion (entry.visibleBounds());
    }
    ASSERT_TRUE (sawLayer) << context.describe();
    const auto* title = context.findText ("Voice Filter");
    ASSERT_NE (title, nullptr) << context.describe();

    canvas->itemDropped (row (voice, drop));
    const auto added = document.copyState().patch.modules;
    ASSERT_EQ (added.size(), 3u);
    Patch group;
    group.modules = added;
    const auto landed = canvas->getView().canvasToScreen (boundsOfModuleRecords (group));
    // Within the margin the preview keeps for its cables' sag.
    EXPECT_TRUE (landed.expanded (80.0f).contains (previewArea))
        << previewArea.toString() << " / " << landed.toString();
    // Containment alone would accept a small preview anywhere inside the landed area, so the
    // centres are compared too.
    EXPECT_LE (previewArea.getCentre().getDistanceFrom (landed.getCentre()), 16.0f) << previewArea.toString();
    const auto& filter = added[1];
    // Ties one particular module to its place: the middle of the painted title, converted to
    // canvas units, must lie inside the landed filter.
    EXPECT_TRUE (getModuleRectangle (filter).contains (canvas->screenToCanvas (title->bounds.getCentre())));
    EXPECT_FALSE (previewLoaded()) << "the drop ends the preview";
}

TEST_F (SavedGroupDrop, OnlyTheLatestReadableGroupIsPreviewed)
{
    load ({});
    const juce::Point drop (600.0f, 400.0f);
    canvas->itemDragEnter (row (broken, drop));
    // The read is under way as soon as the drag enters, before any message is pumped; waiting for
    // it to end tells a failed read from one that is still running.
    ASSERT_TRUE (canvas->isReadingSavedGroupPreview());
    ASSERT_TRUE (test::pumpMessagesUntil ([this] { return ! canvas->isReadingSavedGroupPreview(); }))
        << "the read never answered";
    EXPECT_FALSE (previewLoaded());
    EXPECT_TRUE (canvas->shouldDrawDragImageWhenOver()) << "the row's own image stays";

    // No messages are pumped between the two moves, so the first read is overtaken before its
    // answer can be handled. One noise module must show; three modules would mean the older file
    // won.
    canvas->itemDragMove (row (voice, drop));
    canvas->itemDragMove (row (lone, drop));
    ASSERT_TRUE (test::pumpMessagesUntil ([this] { return previewLoaded(); }));
    ASSERT_EQ (canvas->getSavedGroupPreview().patch.modules.size(), 1u);
    EXPECT_EQ (canvas->getSavedGroupPreview().patch.modules[0].kind, kind::noise);

    // Leaving the canvas drops the preview without falling back to the row's image, unlike the
    // unreadable file above, where the drag was still over the canvas.
    canvas->itemDragExit (row (lone, drop));
    EXPECT_FALSE (previewLoaded());
    EXPECT_FALSE (canvas->shouldDrawDragImageWhenOver());
    EXPECT_TRUE (document.copyState().patch.modules.empty());
}
