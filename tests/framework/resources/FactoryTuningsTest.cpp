/*
 * Walks the embedded resources, picks those whose original name ends in .scl and feeds the text of
 * each to the tuning builder. A scale passes when the builder returns no error text, entry 69 is
 * 440 Hz and every table entry is finite and not negative.
 */
#include "assets/ScalaTuning.h"
#include "framework/resources/BinaryData.h"

#include <gtest/gtest.h>

#include <cmath>

// Every factory tuning the processor copies into the user's Scala folder must load as a scale.
TEST (FactoryTunings, EveryEmbeddedScaleBuildsATuningTable)
{
    int scales = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String fileName (BinaryData::originalFilenames[i]);
        if (! fileName.endsWith (".scl"))
            continue;

        SCOPED_TRACE (fileName.toStdString());
        int size = 0;
        const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        ASSERT_NE (data, nullptr);

        nodewharf::TuningSettings settings;
        settings.enabled = true;
        settings.scaleName = fileName;
        settings.sclText = juce::String::fromUTF8 (data, size);

        nodewharf::TuningTable table;
        nodewharf::fillTwelveTetTable (table);
        EXPECT_EQ (nodewharf::buildTuningTable (settings, table), juce::String());
        EXPECT_NEAR (table[69], 440.0, 1.0e-9) << "the A reference sounds 440 Hz";
        for (auto hz : table)
            EXPECT_TRUE (std::isfinite (hz) && hz >= 0.0);
        ++scales;
    }
    // The exact count keeps the test from passing when the loop finds no scales, so adding or
    // removing an embedded scale means changing this number.
    EXPECT_EQ (scales, 12);
}
