/*
 * Joins successive changes of one parameter into a single undo step and times the value that is
 * flashed after a change. Both live in parameterGesture, where a module id of 0 means that nothing
 * is active. Setting a value opens or extends the gesture, and it closes when another parameter is
 * set, when endParameterGesture is called, or when expireParameterGestureAndFlash finds its
 * deadline passed. That last method therefore has to be called repeatedly, with times from the
 * same clock as now().
 */
#include "canvas/PatchCanvas.h"

#include "canvas/ParameterEntry.h"

#include "catalogue/ValueTexts.h"
#include "document/RecordHelpers.h"

namespace nodewharf
{
void PatchCanvas::setParameterInGesture (int32_t moduleId, int parameterIndex, float value)
{
    auto& gesture = parameterGesture;
    if (moduleId != gesture.gestureModule || parameterIndex != gesture.gestureParameter)
    {
        // Every parameter gets an undo step of its own.
        if (gesture.gestureModule != 0)
            document.endTransaction();
        gesture.gestureExpiry = 0.0;
        gesture.gestureModule = moduleId;
        gesture.gestureParameter = parameterIndex;
    }
    document.beginTransaction();
    document.setParameterValue (moduleId, parameterIndex, value);
    // Each value pushes the deadline back, so a steady drag stays one step: a value set at 1000 ms
    // expires at 1000 + idleMs.
    gesture.gestureExpiry = now() + ParameterGestureState::idleMs;
    // The next paint shows the value without waiting for the change message, which then finds the copy
    // unchanged and repaints nothing.
    takeStateCopy();
    repaintArea (moduleScreenBounds (moduleId).getSmallestIntegerContainer());
}

void PatchCanvas::endParameterGesture()
{
    // The id check pairs endTransaction with an open gesture; without one, the call only resets
    // the fields.
    if (parameterGesture.gestureModule != 0)
        document.endTransaction();
    parameterGesture.gestureModule = 0;
    parameterGesture.gestureParameter = -1;
    parameterGesture.gestureExpiry = 0.0;
}

void PatchCanvas::flashParameterValue (int32_t moduleId, int parameterIndex)
{
    markFlashedParameter (moduleId, parameterIndex);
    if (const auto* module = findModuleById (state.patch, moduleId))
    {
        const auto& parameters = getModuleDescriptor (*module)->parameters;
        // The index is checked before it reaches the name and the value; one out of range
        // announces nothing.
        if (parameterIndex >= 0 && (size_t) parameterIndex < parameters.size())
            announce (parameters[(size_t) parameterIndex].name + ": "
                      + ui::formatCompactNumber (module->values[(size_t) parameterIndex])
                      + ". Double-click the segment to reset to linear.");
    }
    repaint();
}

// Unlike flashParameterValue, the text comes from the effective spec, which takes the module and
// the current sample rate into account.
void PatchCanvas::flashControlValue (int32_t moduleId, int control)
{
    markFlashedParameter (moduleId, control);
    if (const auto* module = findModuleById (state.patch, moduleId))
    {
        const auto& parameters = getModuleDescriptor (*module)->parameters;
        if (control >= 0 && (size_t) control < parameters.size())
            announce (parameters[(size_t) control].name + ": "
                      + effectiveParameterSpec (*module, control,
                                                exchange.sampleRate.load (std::memory_order_relaxed))
                            .valueToText (module->values[(size_t) control]));
    }
    repaint();
}

// There is one flash at a time: a new mark replaces the old and restarts its time. Callers do the
// repaint.
void PatchCanvas::markFlashedParameter (int32_t moduleId, int parameterIndex)
{
    parameterGesture.flashModule = moduleId;
    parameterGesture.flashParameter = parameterIndex;
    parameterGesture.flashUntil = now() + ParameterGestureState::flashMs;
}

void PatchCanvas::expireParameterGestureAndFlash (double nowMs)
{
    if (parameterGesture.gestureModule != 0 && nowMs >= parameterGesture.gestureExpiry)
        endParameterGesture();
    // The flash needs a repaint to disappear from the canvas, whereas ending a gesture changes
    // nothing drawn here.
    if (parameterGesture.flashModule != 0 && nowMs >= parameterGesture.flashUntil)
    {
        parameterGesture.flashModule = 0;
        parameterGesture.flashParameter = -1;
        repaint();
    }
}
} // namespace nodewharf
