#include "faces/SlewFaces.h"

#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

const Rect face (10.0f, 20.0f, 200.0f, 100.0f);

/** The fills of the two strokes the Slew draws, input first. */
std::vector<const Recorder::Entry*> slewStrokes (const ModuleDisplaySnapshot& s, bool live)
{
    static Recorder recorder (400, 300);
    recorder.clear();
    {
        juce::Graphics g (recorder);
        paintSlewFace (g, face, makeModuleRecord (kind::slew, 1, {}), s, live);
    }
    return recorder.fills();
}

TEST (SlewFaces, AFlatHistoryRunsAcrossTheMiddle)
{
    ModuleDisplaySnapshot s;
    s.moduleId = 1;
    s.historyA.fill (3.0f);
    s.historyB.fill (3.0f);
    const auto strokes = slewStrokes (s, true);
    ASSERT_EQ (strokes.size(), 2u);
    const float middle = face.getY() + 1.0f + (face.getHeight() - 2.0f) / 2.0f;
    for (const auto* stroke : strokes)
        EXPECT_NEAR (stroke->bounds.getCentreY(), middle, 0.5f);
}

TEST (SlewFaces, WithoutLiveDataItShowsTheDemonstrationStep)
{
    const auto strokes = slewStrokes ({}, false);
    ASSERT_EQ (strokes.size(), 2u);
    // The input spans the whole range; the output ramps from the bottom to the top.
    const float top = face.getY() + 1.0f, bottom = face.getY() + face.getHeight() - 1.0f;
    for (const auto* stroke : strokes)
    {
        EXPECT_NEAR (stroke->bounds.getY(), top, 1.0f);
        EXPECT_NEAR (stroke->bounds.getBottom(), bottom, 1.0f);
    }
}

TEST (SlewFaces, SlopePairScalesALoudHistoryAndShowsItsModes)
{
    auto module = makeModuleRecord (kind::slopePair, 1, {});
    ModuleDisplaySnapshot s;
    s.moduleId = 1;
    for (size_t i = 0; i < s.historyA.size(); ++i)
        s.historyA[i] = 2.0f * (float) i / 47.0f;
    s.outputValues[0] = 2.0f;
    Recorder recorder (400, 300);
    {
        juce::Graphics g (recorder);
        paintSlopePairFace (g, face, module, s, true);
    }
    EXPECT_NE (recorder.findText ("2"), nullptr);
    // The recorder keeps one blank of a run of them.
    const auto mode = getModuleDescriptor (module)->parameters[8].valueToText (module.values[8]);
    EXPECT_NE (recorder.findText ("A " + mode), nullptr) << recorder.describe();
    // A history reaching 2 is halved: contour A peaks 0.44 of the graph height above its centre.
    const float gh = face.getHeight() - 15.0f - 4.0f, yc = face.getY() + 15.0f + gh / 2.0f;
    float highest = 1e9f;
    for (const auto* f : recorder.fills())
        if (f->bounds.getX() < face.getCentreX() && f->bounds.getWidth() > 50.0f)
            highest = std::min (highest, f->bounds.getY());
    EXPECT_NEAR (highest, yc - gh * 0.44f, 1.0f);
}
} // namespace
} // namespace nodewharf
