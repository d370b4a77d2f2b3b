/*
 * Checks how quick changes of one parameter join into a single undo step, and how the short
 * readout of a changed value is announced, drawn and ended. Time is the rig's clockMs, which the
 * tests advance by hand and pass to expireParameterGestureAndFlash, so no test waits for real
 * time. A gesture ends by a pause, by a change of parameter, by a press, by the pointer leaving,
 * or with the canvas itself, and the number of undo steps shows where it ended.
 */
#include "CanvasEditingRig.h"

#include "catalogue/entries/ModulationIndexes.h"
#include "support/RecordingGraphicsContext.h"

namespace nodewharf
{
namespace
{
using namespace adsrModule;

class ParameterGesture : public test::CanvasEditingRig
{
protected:
    // Two tests call this again in their loops, so that each case starts from newly loaded modules
    // with their curves at 0.
    void SetUp() override
    {
        Patch patch;
        addModule (patch, kind::adsr, 1);
        addModule (patch, kind::ahd, 2).x = 600.0f;
        load (patch);
    }

    float value (int parameter) const { return module (1).values[(size_t) parameter]; }

    // Counting empties the undo history, so the document is back at its loaded values afterwards.
    // The limit of 20 ends the loop even if undoing never runs out.
    int undoSteps()
    {
        int steps = 0;
        for (; document.canUndo() && steps < 20; ++steps)
            document.undo();
        return steps;
    }

    /** One wheel step of the attack curve after `gapMs`, as the timer would see it. */
    void wheelStep (double gapMs, float curve, int parameter = attackCurve)
    {
        clockMs += gapMs;
        // The expiry has to run before the new value is set: it closes the old step if the gap was
        // long enough, and otherwise the value joins that step.
        canvas->expireParameterGestureAndFlash (clockMs);
        canvas->setParameterInGesture (1, parameter, curve);
    }

    void finishGesture()
    {
        // 1000 ms is well beyond the idle time of 250 ms, so an open gesture is closed here.
        clockMs += 1000.0;
        canvas->expireParameterGestureAndFlash (clockMs);
    }
};

TEST_F (ParameterGesture, StepsOfOneParameterMergeUntilAPauseOfTheirIdleTime)
{
    struct Case
    {
        std::vector<double> gaps;
        int undoSteps;
    };
    // A gap of 249 ms still merges and one of 250 ms does not. In the last case the first value
    // stands alone, the next three join, and the 300 ms gap parts off the fifth, which makes 3
    // steps.
    const Case cases[] = {
        { { 0, 50, 50, 50, 50 }, 1 },
        { { 0, 249, 249, 249, 249 }, 1 },
        { { 0, 50, 251, 50, 50 }, 2 },
        { { 0, 250, 50, 50, 300 }, 3 },
    };
    for (const auto& c : cases)
    {
        SetUp();
        float curve = 0.0f;
        for (const auto gap : c.gaps)
        {
            curve += 0.1f;
            wheelStep (gap, curve);
            EXPECT_FLOAT_EQ (findModuleById (canvas->getState().patch, 1)->values[attackCurve], curve)
                << "the copy shows the value before any change message";
        }
        finishGesture();
        // Module 0 means that no gesture is open.
        EXPECT_EQ (canvas->getParameterGesture().gestureModule, 0);
        EXPECT_EQ (undoSteps(), c.undoSteps) << c.gaps[2];
        EXPECT_FLOAT_EQ (value (attackCurve), 0.0f);
    }
}

TEST_F (ParameterGesture, AnotherParameterClosesTheFirstStepAndAnEndedGestureStartsAfresh)
{
    // The gaps of 20 ms are too short to end a gesture, so the three steps undone below come only
    // from the change of parameter and from the explicit end.
    wheelStep (0, 0.2f, attackCurve);
    wheelStep (20, 0.3f, attackCurve);
    wheelStep (20, -0.4f, decayCurve);
    wheelStep (20, -0.5f, decayCurve);
    canvas->endParameterGesture();
    EXPECT_EQ (canvas->getParameterGesture().gestureParameter, -1);
    wheelStep (20, -0.6f, decayCurve);
    finishGesture();

    document.undo();
    EXPECT_FLOAT_EQ (value (decayCurve), -0.5f) << "ending the gesture closed its step";
    document.undo();
    EXPECT_FLOAT_EQ (value (decayCurve), 0.0f);
    EXPECT_FLOAT_EQ (value (attackCurve), 0.3f) << "the attack curve has a step of its own";
    document.undo();
    EXPECT_FLOAT_EQ (value (attackCurve), 0.0f);
    EXPECT_FALSE (document.canUndo());
}

TEST_F (ParameterGesture, APressOrThePointerLeavingEndsTheGesture)
{
    // The click falls on empty canvas and must add no undo step of its own, since the count below
    // allows only the two value changes.
    const std::function<void()> endings[] = {
        [this] {
            click ({ 1500.0f, 900.0f });
        },
        [this] {
            canvas->handleMouseExit (event ({ 1500.0f, 900.0f }, 0, false, 0));
        },
    };
    for (const auto& ending : endings)
    {
        SetUp();
        wheelStep (0, 0.2f);
        ending();
        EXPECT_EQ (canvas->getParameterGesture().gestureModule, 0);
        wheelStep (20, 0.3f);
        finishGesture();
        EXPECT_EQ (undoSteps(), 2);
    }
}

TEST_F (ParameterGesture, EachStepRepaintsItsModule)
{
    juce::RectangleList<int> repainted;
    canvas->onRepaintArea = [&] (juce::Rectangle<int> area) { repainted.add (area); };
    wheelStep (0, 0.2f);
    wheelStep (20, 0.3f);
    test::pumpMessages();
    const auto face = canvas->moduleScreenBounds (1);
    // The repaints may come in several pieces; together they have to cover the face, rounded
    // outwards to whole pixels.
    EXPECT_TRUE (repainted.containsRectangle (face.getSmallestIntegerContainer())) << face.toString();
}

TEST_F (ParameterGesture, ACanvasDestroyedMidGestureClosesItsStep)
{
    wheelStep (0, 0.2f);
    canvas.reset();
    // If the gesture's step were still open, this edit could join it and the one undo would take
    // back the attack curve as well.
    document.setParameterValue (1, decayCurve, 0.4f);
    document.undo();
    EXPECT_FLOAT_EQ (value (attackCurve), 0.2f) << "the gesture's step was closed before the next edit";
    EXPECT_FLOAT_EQ (value (decayCurve), 0.0f);
}

TEST_F (ParameterGesture, ARefusedValueStillRefreshesTheCopyAndLeavesNoStep)
{
    // Neither call can change the document: the first value is not a number, and the patch has no
    // module 7.
    canvas->setParameterInGesture (1, attackCurve, std::numeric_limits<float>::quiet_NaN());
    canvas->setParameterInGesture (7, attackCurve, 0.5f);
    finishGesture();
    EXPECT_FALSE (document.canUndo());
    EXPECT_FLOAT_EQ (value (attackCurve), 0.0f);
}

TEST_F (ParameterGesture, TheFlashAnnouncesTheNameAndTheCompactValue)
{
    struct Case
    {
        int32_t module;
        int parameter;
        float value;
        const char* text;
    };
    // The compact form drops needless zeros and the sign of a rounded zero: -0.001 reads 0 and 1.0
    // reads 1. Module 2 is of another kind, so its attack curve is addressed by that kind's own
    // index.
    const Case cases[] = {
        { 1, attackCurve, 0.5f, "Attack Curve: 0.5" },
        { 1, decayCurve, -0.001f, "Decay Curve: 0" },
        { 1, releaseCurve, -0.25f, "Release Curve: -0.25" },
        { 1, releaseCurve, 1.0f, "Release Curve: 1" },
        { 2, dahdModule::attackCurve, -1.0f, "Attack Curve: -1" },
    };
    for (const auto& c : cases)
    {
        document.setParameterValue (c.module, c.parameter, c.value);
        // The value was set in the document, so the canvas's copy has to catch up before the flash
        // reads it.
        test::pumpMessages();
        canvas->flashParameterValue (c.module, c.parameter);
        EXPECT_TRUE (saidLast (juce::String (c.text) + ". Double-click the segment to reset to linear."))
            << announced.joinIntoString ("|");
    }

    announced.clear();
    canvas->flashParameterValue (9, attackCurve);
    canvas->flashParameterValue (1, 200);
    EXPECT_TRUE (announced.isEmpty()) << "a missing module or parameter announces nothing";
    // The last case flashed module 2, so a 1 here shows that the call for parameter 200 set the
    // flash and its end time even though it announced nothing.
    EXPECT_EQ (canvas->getParameterGesture().flashModule, 1);
    EXPECT_DOUBLE_EQ (canvas->getParameterGesture().flashUntil, clockMs + 1200.0);
}

TEST_F (ParameterGesture, ASecondFlashRestartsTheTimeAndThePainterMarksTheParameter)
{
    document.setParameterValue (1, attackCurve, 0.5f);
    test::pumpMessages();
    // Paints the module into a recorder and searches the recorded text. The drawn readout has no
    // colon, unlike the announced one.
    const auto readoutDrawn = [this]
    {
        test::RecordingGraphicsContext recorder (2000, 2000);
        {
            juce::Graphics g (recorder);
            canvas->paintModule (g, *findModuleById (canvas->getState().patch, 1));
        }
        return recorder.findText ("Attack Curve 0.5") != nullptr;
    };
    EXPECT_FALSE (readoutDrawn());

    canvas->flashParameterValue (1, attackCurve);
    EXPECT_TRUE (readoutDrawn());
    clockMs += 500.0;
    canvas->flashParameterValue (1, attackCurve);
    // This is 1699 ms after the first flash, which alone would have ended at 1200, and 1 ms before
    // the second one ends at 500 + 1200 = 1700.
    clockMs += 1199.0;
    canvas->expireParameterGestureAndFlash (clockMs);
    EXPECT_TRUE (readoutDrawn()) << "1200 ms count from the second flash";
    clockMs += 1.0;
    canvas->expireParameterGestureAndFlash (clockMs);
    EXPECT_EQ (canvas->getParameterGesture().flashModule, 0);
    EXPECT_FALSE (readoutDrawn());
}
} // namespace
} // namespace nodewharf
