/*
 * Checks the texts the browser shows for a module kind: its short description, the section it is
 * listed under and its display name. Description and name also depend on the label style, and a
 * style without its own text has to fall back to the ordinary one. Each test uses fixed cases and
 * then, where the catalogue is the source of a text, compares with the catalogue itself.
 */
#include "browser/model/ModuleTexts.h"
#include "catalogue/ModuleCatalogue.h"

#include <gtest/gtest.h>

using namespace nodewharf;

TEST (ModuleTexts, BlurbsFollowTheLabelStyleWhereTheyHaveTwoTexts)
{
    struct Case
    {
        Kind kind;
        int style;
        const char* blurb;
    };
    // The amplifier has two texts: the descriptive style gets its own, while a style not chosen
    // yet reads like the hardware one. Kinds with a single text give it for the style asked. The
    // last four rows have no description and must give an empty string, even for -1.
    const Case cases[] = {
        { kind::vca, labelStyle::hardware, "Stereo CV-controlled gain" },
        { kind::vca, labelStyle::notChosen, "Stereo CV-controlled gain" },
        { kind::vca, labelStyle::descriptive, "Change stereo gain with a control signal" },
        { kind::slew, labelStyle::descriptive, "Smooth changes in pitch (portamento) or control signals" },
        { kind::quantizer, labelStyle::hardware, "Scales, custom notes & CV to pitch" },
        { kind::oscillator, labelStyle::descriptive, "Classic waveforms" },
        { kind::cassette, labelStyle::hardware, "Stereo tape wobble, saturation, hiss & dropouts" },
        { kind::audioInput, labelStyle::hardware, "" },
        { kind::externalModule, labelStyle::descriptive, "" },
        { 106, labelStyle::hardware, "" },
        { -1, labelStyle::hardware, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (moduleBlurb (c.kind, c.style), juce::String (c.blurb)) << c.kind << " style " << c.style;
    // For this kind the text comes from the catalogue, so the check follows a change of wording
    // there.
    EXPECT_EQ (moduleBlurb (kind::text, labelStyle::hardware),
               findModuleDescriptor (kind::text)->description);
}

TEST (ModuleTexts, SectionsComeFromTheTableOrTheCatalogueCategory)
{
    struct Case
    {
        Kind kind;
        const char* section;
    };
    // A kind may be given that is no ordinary module: 106 and the external module still get a
    // section, so the caller has no empty result to handle.
    const Case cases[] = {
        { kind::midi, "Utilities" },
        { 106, "Utilities" },
        { kind::externalModule, "Utilities" },
        { kind::oscillator, "Generators" },
        { kind::clapper, "Percussion" },
        { kind::brevo, "Filters" },
        { kind::cvShaper, "Modulation" },
        { kind::patternBuilder, "Sequencers" },
        { kind::passiveMixer, "Mixers" },
        { kind::cassette, "Effects" },
        { kind::geigerCounter, "Test Equipment" },
        { kind::vca, "Signal Tools" },
        { kind::rectifier, "Signal Tools" },
        { kind::pads4, "Controllers" },
        { kind::snapshotSwitch, "Controllers" },
    };
    // The fixed cases check which section is right. The loop after them only checks that a section
    // exists, but does so for every kind in the catalogue.
    for (const auto& c : cases)
        EXPECT_EQ (browserSectionForKind (c.kind), juce::String (c.section)) << c.kind;

    // Every listed kind lands in one of the eleven sections.
    for (const auto& descriptor : getModuleCatalogue())
        EXPECT_TRUE (browserSectionNames().contains (browserSectionForKind (descriptor.kind)))
            << descriptor.id;
}

TEST (ModuleTexts, OnlyTheDescriptiveStyleRenamesTheVcaAndTheCvMixer)
{
    // Both results are used without a null check, so these kinds have to stay in the catalogue.
    const auto& vca = *findModuleDescriptor (kind::vca);
    const auto& cvMixer = *findModuleDescriptor (kind::cvMixer);
    EXPECT_EQ (getModuleDisplayName (vca, labelStyle::descriptive), "Amplifier");
    EXPECT_EQ (getModuleDisplayName (cvMixer, labelStyle::descriptive), "Control Mixer");
    // Without the descriptive style the catalogue name is used, and a style not chosen yet counts
    // as no wish for other names.
    for (const auto style : { labelStyle::notChosen, labelStyle::hardware })
    {
        EXPECT_EQ (getModuleDisplayName (vca, style), vca.name);
        EXPECT_EQ (getModuleDisplayName (cvMixer, style), cvMixer.name);
    }
    // Stands for the kinds without a second name: even the descriptive style leaves the catalogue
    // name as it is.
    const auto& filter = *findModuleDescriptor (kind::filter);
    EXPECT_EQ (getModuleDisplayName (filter, labelStyle::descriptive), filter.name);
}
