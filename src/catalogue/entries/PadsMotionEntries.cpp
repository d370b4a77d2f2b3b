/*
 * Builds the descriptors of the pad grids, the two motion controllers and the CV Shaper, and hands
 * them over as one vector. The builders share no mutable state: each fills a fresh
 * ModuleDescriptor and returns it. A socket or parameter gets its number from the order in which
 * it is pushed, so that order has to match the enums and index functions in PadsMotionIndexes.h;
 * nothing in the builders compares the two. Face marks are applied after the parameter list they
 * index is filled.
 */
#include "catalogue/KindTraits.h"
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/PadsMotionIndexes.h"

namespace nodewharf
{
namespace
{
/** Any of the three pad types; the pad count follows from the kind. */
ModuleDescriptor makePads (Kind kind, const juce::String& id)
{
    // This count sizes both the outputs and the parameters, so it has to equal padCount in the
    // matching namespace: 16, 4 or 8.
    const int pads = padCountForKind (kind);

    ModuleDescriptor d;
    d.kind = kind;
    // The id tells the three pad types apart, as name and label are the same for all of them.
    d.id = id;
    d.name = "Pads";
    d.category = "Controllers";
    d.description =
        "Drag the orange corner to add pads, or click it to choose a grid of 4, 8 or 16. Each pad has "
        "an editable note. The pads share note, gate and 5 ms trigger outputs. Each pad also has its "
        "own note and 5 ms trigger outputs.";
    d.label = "PADS";
    d.colour = 0xFFE3B4C9;
    d.outputs = { makeControlPortSpec ("NOTE"), spec::gate ("GATE"), spec::gate ("TRIG") };

    // Notes and triggers need separate loops, because padTriggerOutput() expects the triggers
    // after the whole block of pad notes. With four pads, N1 to N4 take outputs 3 to 6 and T1 to
    // T4 take 7 to 10; a single loop would put T1 on output 4, where N2 belongs.
    for (int k = 1; k <= pads; ++k)
        d.outputs.push_back (makeControlPortSpec ("N" + juce::String (k)));
    for (int k = 1; k <= pads; ++k)
        d.outputs.push_back (spec::gate ("T" + juce::String (k)));

    for (int k = 1; k <= pads; ++k)
    {
        const juce::String number (k);
        // Labels count from 1 and slots from 0, so pad 1 is parameter 0. The defaults rise by a
        // semitone per pad: pad 1 starts at note 36 and pad 16 at 51.
        d.parameters.push_back (
            spec::stepped ("note" + number, "Pad " + number, "note", 0.0f, 127.0f, (float) (35 + k)));
    }
    markParametersFrom (d, parameterFace::discrete, 0);
    return d;
}

/** Tilt or Motion: one output and one manual value per axis, after the shared source, depth and smoothing. */
ModuleDescriptor makeMotionController (Kind kind)
{
    // Keeps an output's label beside the id and name of its manual value, so the two lists cannot
    // fall out of step.
    struct Axis
    {
        const char* output;
        const char* id;
        const char* name;
    };
    static const Axis tiltAxes[] = { { "X", "x", "X" }, { "Y", "y", "Y" }, { "Z", "z", "Z" } };
    static const Axis motionAxes[] = { { "ACC X", "accelX", "Accel X" }, { "ACC Y", "accelY", "Accel Y" },
                                       { "ACC Z", "accelZ", "Accel Z" }, { "GYRO X", "gyroX", "Gyro X" },
                                       { "GYRO Y", "gyroY", "Gyro Y" },  { "GYRO Z", "gyroZ", "Gyro Z" } };
    // A name before "::" is not looked up among variables, so the parameter `kind` does not get in
    // the way of kind::tilt. Any kind other than tilt builds Motion.
    const bool tilt = kind == kind::tilt;

    ModuleDescriptor d;
    d.kind = kind;
    d.id = tilt ? "tilt" : "motion";
    d.name = tilt ? "Tilt" : "Motion";
    d.category = "Controllers";
    d.description =
        tilt ? "Turn the direction of gravity on an iPhone or iPad into three bipolar CV signals. A "
               "face-up device has neutral X and Y."
             : "Turn motion on an iPhone or iPad into three acceleration and three rotation-speed CV "
               "signals. The acceleration outputs omit gravity.";
    d.label = tilt ? "TILT" : "MOTION";
    d.colour = 0xFFB8CBB6;
    // These three settings must stay in front: manualParam() adds the output's number to slot 3,
    // so GYRO X, output 3, has its manual value in parameter 6. Source starts on choice 1,
    // "Manual".
    d.parameters = { spec::choice ("source", "Source", 1.0f, { "Device", "Manual" }),
                     spec::value ("depth", "Depth", "%", 0.0f, 4.0f, 1.0f),
                     spec::value ("smoothing", "Smooth", "ms", 0.0f, 500.0f, 30.0f) };

    // Generic and by reference because the two arrays differ in type, with three and six entries.
    // Passed by value they would decay to pointers, which a range-based for cannot walk.
    auto addAxes = [&d] (const auto& axes)
    {
        for (auto& axis : axes)
        {
            d.outputs.push_back (spec::control (axis.output));
            d.parameters.push_back (spec::value (axis.id, axis.name, "%", -1.0f, 1.0f, 0.0f));
        }
    };

    if (tilt)
        addAxes (tiltAxes);
    else
        addAxes (motionAxes);
    return d;
}

// All nine points have their slots from the start, and `pointCount` says how many are in use, so
// editing the curve leaves the parameter list unchanged.
ModuleDescriptor makeCvShaper()
{
    constexpr int maximumPoints = cvShaperModule::maxPoints;

    ModuleDescriptor d;
    d.kind = kind::cvShaper;
    d.id = "cv-shaper";
    d.name = "CV Shaper";
    d.category = "Modulation";
    d.description =
        "Map incoming CV through an editable transfer curve. Click or tap to add points and drag to "
        "move them. Right-click or touch and hold an interior point to remove it. The live dot shows "
        "the input and mapped output.";
    d.label = "CV SHAPE";
    d.colour = 0xFFB6A8E8;
    d.inputs = { spec::control ("IN") };
    d.outputs = { spec::control ("OUT") };
    d.parameters = {
        spec::choice ("range", "Range", 1.0f, { "Unipolar", "Bipolar" }),
        spec::choice ("preset", "Preset", 0.0f,
                      { "Linear", "Ease In", "Ease Out", "S-Curve", "Invert", "Custom" }),
        spec::stepped ("pointCount", "Point Count", {}, 2.0f, (float) maximumPoints, 2.0f),
    };

    // Input and output alternate per point; a new module has two points, from (0, 0) to (1, 1).
    for (int k = 1; k <= maximumPoints; ++k)
    {
        const juce::String number (k);
        // Serves as both coordinates: point 2 starts at (1, 1) and the others at (0, 0). Points 3
        // to 9 lie beyond the default count of 2.
        const float value = k == 2 ? 1.0f : 0.0f;
        d.parameters.push_back (
            spec::value ("pointX" + number, "Point " + number + " Input", {}, 0.0f, 1.0f, value));
        // Y must directly follow its X, as pointYParam() is pointXParam() plus one. The first
        // point takes slots 3 and 4, the ninth 19 and 20, which completes the 21 parameters.
        d.parameters.push_back (
            spec::value ("pointY" + number, "Point " + number + " Output", {}, 0.0f, 1.0f, value));
    }
    // Starts at slot 2, so the count and all coordinates are marked while Range and Preset in
    // slots 0 and 1 are not.
    markParametersFrom (d, parameterFace::hidden, cvShaperModule::pointCount);
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makePadsMotionEntries()
{
    // Kind and id must be paired correctly here; makePads() takes both as given.
    return { makePads (kind::pads, "pads"),       makePads (kind::pads4, "pads-4"),
             makePads (kind::pads8, "pads-8"),    makeMotionController (kind::tilt),
             makeMotionController (kind::motion), makeCvShaper() };
}
} // namespace nodewharf
