/*
 * Checks the round trip of a saved group, from patch to XML to file and back through
 * readSavedGroup, and the texts with which bad input is refused. Helpers build a small patch, turn
 * it into group XML and, where needed, hang SAMPLE elements on its root. The fixture gives each
 * test its own temporary folder, with paths for one group file and one sample folder that do not
 * exist at the start. An empty string from a read or write means success; other text is the
 * refusal. Reads run either as a preview or with the carried samples written out.
 */
#include "assets/AssetTestFiles.h"
#include "assets/SampleReferences.h"
#include "browser/model/SavedGroupFile.h"
#include "catalogue/Kind.h"
#include "document/DefaultPatches.h"
#include "document/PatchXml.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <filesystem>
#include <functional>

using namespace nodewharf;

namespace
{
const char* const notAGroup = "This is not a supported Nodewharf saved group.";
const char* const notASelection = "The saved group must contain a single module selection.";
// Covers a SAMPLE whose name is badly formed, comes twice or is played by no module. The cases
// below give these valid Base64, so the name alone decides.
const char* const badReference = "Invalid sample reference in the saved group.";
// Covers a SAMPLE whose name passes but whose text is empty, is not strict Base64 or does not hash
// to the digest in that name.
const char* const badSample = "Invalid or oversized sample in the saved group.";

// Another amplitude gives other bytes and so another digest name. The length stays 441 samples,
// which the round-trip test counts after decoding.
juce::MemoryBlock toneWav (float amplitude = 0.5f)
{
    return test::makeFloatWav (test::sineCycles (441, 10.0, amplitude));
}

// The name is the 32 lower-case hex digits of the bytes' MD5, a hyphen and `rest`. Another `rest`
// keeps the digest right while naming a file that no module refers to.
juce::String libraryName (const juce::MemoryBlock& bytes, const juce::String& rest = "tone.wav")
{
    return juce::MD5 (bytes).toHexString() + "-" + rest;
}

/** An oscillator into two sample players that both play `samplePath`. */
Patch voicePatch (const juce::String& samplePath)
{
    Patch patch;
    patch.modules.push_back (makeModuleRecord (kind::oscillator, 1, { 0.0f, 0.0f }));
    // Ids 2 and 3 land at modules[1] and modules[2], the indexes the tests use. Sharing one path
    // lets a test check that the sample is decoded once; an empty path gives players that need no
    // sample.
    for (int32_t id : { 2, 3 })
    {
        auto player = makeModuleRecord (kind::samplePlayer, id, { 320.0f * (float) id, 0.0f });
        player.samplePath = samplePath;
        patch.modules.push_back (player);
    }
    patch.cables.push_back ({ { 1, 0, true }, { 2, 0, false }, false });
    return patch;
}

// Checks and encodes nothing, so malformed names and text reach the reader as they were given.
std::unique_ptr<juce::XmlElement> sampleElement (const juce::String& name, const juce::String& text)
{
    auto element = std::make_unique<juce::XmlElement> ("SAMPLE");
    element->setAttribute ("name", name);
    element->addTextElement (text);
    return element;
}

/** A group file of the voice patch carrying `wav` under its digest name. */
std::unique_ptr<juce::XmlElement> groupWithSample (const juce::MemoryBlock& wav)
{
    const auto name = libraryName (wav);
    auto root = makeSavedGroupXml (voicePatch (sampleLibraryPrefix + name));
    // addChildElement takes ownership of the raw pointer, hence the release().
    root->addChildElement (
        sampleElement (name, juce::Base64::toBase64 (wav.getData(), wav.getSize())).release());
    return root;
}

// Patches are compared through their XML text, so a difference shows up in readable form. What
// writePatchXml leaves out is not compared.
juce::String patchText (const Patch& patch)
{
    DocumentState state;
    state.patch = patch;
    return writePatchXml (state, {})->toString();
}

// Members are initialised in order of declaration, so `temporary` has to come first: the other two
// take their paths from it.
struct GroupFiles : ::testing::Test
{
    test::TemporaryFolder temporary;
    juce::File file = temporary.get().getChildFile ("Voice.nodewharf-group");
    juce::File samples = temporary.get().getChildFile ("Samples");

    juce::String read (SavedGroupContents& out, bool writeSamples)
    {
        return readSavedGroup (juce::URL (file), out, writeSamples, samples);
    }
};
} // namespace

TEST_F (GroupFiles, AGroupWithItsSampleComesBackAsItWasSaved)
{
    const auto wav = toneWav();
    const auto reference = sampleLibraryPrefix + libraryName (wav);
    ASSERT_EQ (writeSavedGroupFile (file, *groupWithSample (wav)), "");

    // The patch file's text form: declaration, an empty line, the root, CR LF throughout.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                  "<NodewharfSavedGroup version=\"1\">\r\n"));
    // With each CR LF pair removed, an LF that remains would be a line ending without its CR.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_TRUE (text.endsWith ("</NodewharfSavedGroup>\r\n"));
    // Counting everything in the folder also catches a temporary file left beside the target.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    SavedGroupContents preview;
    ASSERT_EQ (read (preview, false), "");
    EXPECT_EQ (patchText (preview.patch), patchText (voicePatch (reference)));
    // A preview leaves the player without audio for the carried sample, while the SAMPLE element
    // stays in the returned tree.
    EXPECT_EQ (preview.patch.modules[1].sample, nullptr);
    EXPECT_NE (preview.root->getChildByName ("SAMPLE"), nullptr);
    EXPECT_FALSE (samples.exists()) << "a preview writes nothing";

    SavedGroupContents inserted;
    ASSERT_EQ (read (inserted, true), "");
    const auto stored = resolveSampleReference (reference, samples);
    juce::MemoryBlock storedBytes;
    ASSERT_TRUE (stored.loadFileAsData (storedBytes));
    EXPECT_EQ (storedBytes, wav);
    ASSERT_NE (inserted.patch.modules[1].sample, nullptr);
    EXPECT_EQ (inserted.patch.modules[1].sample->audio.getNumSamples(), 441);
    EXPECT_FALSE (inserted.patch.modules[1].sample->octaves.empty());
    // This compares pointers, not audio: both players have to share one object.
    EXPECT_EQ (inserted.patch.modules[1].sample, inserted.patch.modules[2].sample) << "one decoded copy";
    EXPECT_EQ (samples.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary left";
}

TEST_F (GroupFiles, ExtractionReusesTheSameContentAndReplacesOther)
{
    const auto wav = toneWav();
    ASSERT_EQ (writeSavedGroupFile (file, *groupWithSample (wav)), "");
    const auto stored = resolveSampleReference (sampleLibraryPrefix + libraryName (wav), samples);

    SavedGroupContents first;
    ASSERT_EQ (read (first, true), "");
    // Months count from 0 in juce::Time, so this is 1 January 2001. A rewrite would move the time
    // to the present, so finding the old one afterwards shows that the file was left alone.
    const auto old = juce::Time (2001, 0, 1, 0, 0);
    ASSERT_TRUE (stored.setLastModificationTime (old));
    SavedGroupContents again;
    ASSERT_EQ (read (again, true), "");
    EXPECT_EQ (stored.getLastModificationTime(), old) << "the same content is not rewritten";

    // The name is still right but the five bytes are not, so the next read must judge the file by
    // its content and not by its presence.
    ASSERT_TRUE (stored.replaceWithData ("other", 5));
    SavedGroupContents replaced;
    ASSERT_EQ (read (replaced, true), "");
    juce::MemoryBlock storedBytes;
    stored.loadFileAsData (storedBytes);
    EXPECT_EQ (storedBytes, wav);
}

TEST_F (GroupFiles, SamplesTheGroupDoesNotCarryAreLookedUpAndMayBeMissing)
{
    const auto elsewhere = temporary.get().getChildFile ("elsewhere.wav");
    const auto wav = toneWav (0.25f);
    ASSERT_TRUE (elsewhere.replaceWithData (wav.getData(), wav.getSize()));
    auto patch = voicePatch (elsewhere.getFullPathName());
    // Player 2 now refers to an existing file by its full path and player 3 to a library file that
    // does not exist. The group carries neither, and a missing sample is no error: the read
    // succeeds, leaves the pointer null and keeps the path.
    patch.modules[2].samplePath = sampleLibraryPrefix + juce::String ("missing.wav");
    ASSERT_EQ (writeSavedGroupFile (file, *makeSavedGroupXml (patch)), "");

    SavedGroupContents contents;
    ASSERT_EQ (read (contents, true), "");
    ASSERT_NE (contents.patch.modules[1].sample, nullptr);
    EXPECT_EQ (contents.patch.modules[2].sample, nullptr);
    EXPECT_EQ (contents.patch.modules[2].samplePath, "sample-library:missing.wav");
}

TEST_F (GroupFiles, AnUnknownSampleLibraryRefusesExtractionAndWritesNowhere)
{
    ASSERT_EQ (writeSavedGroupFile (file, *groupWithSample (toneWav())), "");
    // With an empty library folder the sample name could end up as a path relative to the working
    // directory, so the entries there are counted before and after.
    const auto working = juce::File::getCurrentWorkingDirectory();
    const auto before = working.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    SavedGroupContents contents;
    EXPECT_EQ (readSavedGroup (juce::URL (file), contents, true, {}),
               "Could not write the sample included with the saved group.");
    EXPECT_EQ (contents.root, nullptr);
    EXPECT_EQ (working.getNumberOfChildFiles (juce::File::findFilesAndDirectories), before);
}

TEST_F (GroupFiles, MalformedFilesAreRefusedWithTheirText)
{
    const auto wav = toneWav();
    const auto name = libraryName (wav);
    const auto base64 = juce::Base64::toBase64 (wav.getData(), wav.getSize());
    // The group plays `played`; its SAMPLE elements are the given (name, text) pairs.
    const auto withSamples =
        [] (const juce::String& played, std::vector<std::pair<juce::String, juce::String>> elements)
    {
        auto root = makeSavedGroupXml (voicePatch (sampleLibraryPrefix + played));
        for (const auto& [sampleName, text] : elements)
            root->addChildElement (sampleElement (sampleName, text).release());
        return root->toString();
    };
    // The group plays the very name it carries, so a refusal comes from the name or the content
    // and not from an unused sample.
    const auto withSample = [&] (const juce::String& sampleName, const juce::String& text) {
        return withSamples (sampleName, { { sampleName, text } });
    };
    const auto groupText = [] (const Patch& patch) { return makeSavedGroupXml (patch)->toString(); };
    // Starts from a valid group without samples and applies one edit, so the expected result
    // depends on that edit alone.
    const auto edited = [&] (std::function<void (juce::XmlElement&)> edit)
    {
        auto root = makeSavedGroupXml (voicePatch ({}));
        edit (*root);
        return root->toString();
    };
    const auto digest = name.substring (0, 32);

    struct Case
    {
        const char* what;
        juce::String text;
        juce::String message;
    };
    // An empty message means the text is accepted. The 32 digits and a hyphen make 33 characters,
    // which is refused because something must follow the hyphen. An upper-case digest passes the
    // name check but differs from the lower-case digest of the bytes, so it fails as a bad sample.
    // Dropping the last Base64 character leaves a length that is not a multiple of four.
    const Case cases[] = {
        { "not XML", "a saved group", notAGroup },
        { "another root", edited ([] (juce::XmlElement& root) { root.setTagName ("NodewharfPreset"); }),
          notAGroup },
        { "the root tag in other letters",
          edited ([] (juce::XmlElement& root) { root.setTagName ("nodewharfsavedgroup"); }), "" },
        { "version 2", edited ([] (juce::XmlElement& root) { root.setAttribute ("version", 2); }),
          notAGroup },
        { "no version", edited ([] (juce::XmlElement& root) { root.removeAttribute ("version"); }),
          notAGroup },
        { "a document type that could expand entities",
          "<!DOCTYPE g [<!ENTITY a \"aaaa\">]>" + groupText (voicePatch ({})), notAGroup },
        { "no patch element", "<NodewharfSavedGroup version=\"1\"/>", notASelection },
        { "a snapshot in the patch element",
          edited ([] (juce::XmlElement& root)
                  { root.getChildByName ("Nodewharf")->createNewChildElement ("SNAPSHOT"); }),
          notASelection },
        { "a second patch element is not read",
          edited ([] (juce::XmlElement& root) { root.createNewChildElement ("Nodewharf"); }), "" },
        { "a patch the patch reader refuses",
          edited ([] (juce::XmlElement& root)
                  { root.getChildByName ("Nodewharf")->setAttribute ("schema", 2); }),
          "This is not a supported Nodewharf patch." },
        { "no modules", groupText ({}), "The saved group contains no modules." },
        { "the valid sample", withSample (name, base64), "" },
        { "a name of exactly 33 characters", withSample (digest + "-", base64), badReference },
        { "no hyphen after the digest", withSample (digest + "_tone.wav", base64), badReference },
        { "a name with a path", withSample (digest + "-x/../../tone.wav", base64), badReference },
        { "a name with a backslash", withSample (digest + "-a\\..\\tone.wav", base64), badReference },
        { "a sample no module plays", withSamples (name, { { libraryName (wav, "other.wav"), base64 } }),
          badReference },
        { "the same sample twice", withSamples (name, { { name, base64 }, { name, base64 } }), badReference },
        { "an upper-case digest", withSample (digest.toUpperCase() + "-tone.wav", base64), badSample },
        { "Base64 broken by a line break",
          withSample (name, base64.substring (0, 8) + "\n" + base64.substring (8)), badSample },
        { "an empty sample", withSample (name, {}), badSample },
        { "Base64 that ends inside a group", withSample (name, base64.dropLastCharacters (1)), badSample },
        { "bytes that are not the digest's", withSample (name, juce::Base64::toBase64 ("other bytes", 11)),
          badSample },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (file.replaceWithText (c.text));
        SavedGroupContents out;
        // One module is put in beforehand so that an untouched result can be told from a filled
        // one: the count is 1 after a refusal and 3 after the voice patch is read.
        out.patch.modules.push_back (makeModuleRecord (kind::oscillator, 7, {}));
        // This is a preview, yet the SAMPLE cases are refused all the same: samples are checked
        // even when none will be written.
        EXPECT_EQ (readSavedGroup (juce::URL (file), out, false, samples), c.message);
        // A refusal leaves the result as it was.
        EXPECT_EQ (out.root == nullptr, c.message.isNotEmpty());
        EXPECT_EQ (out.patch.modules.size(), c.message.isEmpty() ? 3u : 1u);
    }
}

TEST_F (GroupFiles, OnlyLocalRegularFilesOfAtMostTheBoundAreOpened)
{
    // One byte above the bound is the smallest size that must be refused.
    const auto big = temporary.get().getChildFile ("Big.nodewharf-group");
    big.create();
    // Sparse: the size is refused before anything is read.
    std::filesystem::resize_file (big.getFullPathName().toStdString(),
                                  (std::uintmax_t) kMaxSavedGroupFileBytes + 1);

    struct Case
    {
        const char* what;
        juce::URL source;
        const char* message;
    };
    // `file` is not written in this test, which makes it the missing one. A folder and a web
    // address get the same text as a missing file, while the size has a text of its own.
    const Case cases[] = {
        { "a missing file", juce::URL (file), "Could not open the saved group." },
        { "a folder", juce::URL (temporary.get()), "Could not open the saved group." },
        { "a web address", juce::URL ("http://127.0.0.1:9/Voice.nodewharf-group"),
          "Could not open the saved group." },
        { "one byte over the bound", juce::URL (big), "The saved group is too large." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SavedGroupContents out;
        EXPECT_EQ (readSavedGroup (c.source, out, false, samples), c.message);
    }
}

TEST_F (GroupFiles, WritingReplacesTheTargetWhole)
{
    ASSERT_TRUE (file.replaceWithText ("old"));
    ASSERT_EQ (writeSavedGroupFile (file, *makeSavedGroupXml (voicePatch ({}))), "");
    SavedGroupContents contents;
    EXPECT_EQ (read (contents, false), "");
    // One entry means that the old file was replaced and no temporary stayed behind. The count has
    // to come before the next step, which adds a folder.
    EXPECT_EQ (temporary.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    const auto inFolder = temporary.get().getChildFile ("new/deeper/Voice.nodewharf-group");
    EXPECT_EQ (writeSavedGroupFile (inFolder, *makeSavedGroupXml (voicePatch ({}))), "");
    EXPECT_TRUE (inFolder.existsAsFile());

    // The parent here is a regular file, so no folder can be made in its place. The write has to
    // report that and leave the parent as a file.
    const auto underAFile = file.getChildFile ("Voice.nodewharf-group");
    EXPECT_NE (writeSavedGroupFile (underAFile, *makeSavedGroupXml (voicePatch ({}))), "");
    EXPECT_TRUE (file.existsAsFile());
}
