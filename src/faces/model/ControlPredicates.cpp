#include "faces/model/ControlPredicates.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/KindIndexes.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/FaceValues.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/SequencerAreas.h"

namespace nodewharf
{
using namespace kind;

namespace
{
// Kinds whose parameters are knobs unless a rule names them.
bool isKnobPanelKind (Kind k)
{
    return isStepSequencerKind (k) || isTestEquipmentKind (k);
}

// Switches that are not decided by their choice count and height.
bool isNamedSwitch (Kind k, int n)
{
    switch (k)
    {
        case vca:
            return n == vcaModule::response;
        case diode:
            return n == diodeModule::diodeType;
        case noise:
            return n == noiseModule::colour;
        case visualizer:
            return n == visualizerModule::palette;
        case resonator:
            return n == resonatorModule::transient || n == resonatorModule::chorus;
        case arpeggiator:
            return n == arpeggiatorModule::order;
        case quantizer:
            return n == quantizerModule::rounding;
        case pitchShifter:
            return n == pitchShifterModule::formantMode || n == pitchShifterModule::mode;
        case complexOscillator:
            return n == complexOscillatorModule::range;
        default:
            return false;
    }
}

bool isExcludedSwitch (Kind k, int n)
{
    if (n == syncControlIndex (k))
        return true;
    switch (k)
    {
        case samplePlayer:
            return n == samplePlayerModule::mode;
        case ringModulator:
            return n == ringModulatorModule::shape;
        case combResonator:
            return n == combResonatorModule::polarity;
        case envelopeFollower:
            return n == envelopeFollowerModule::mode;
        default:
            return false;
    }
}

// The general rule of discrete controls: any choice parameter but the division after a tempo-sync switch.
bool isDiscreteByChoices (Kind k, int n)
{
    const auto sync = syncControlIndex (k);
    return getParameterSpec (k, n).choices.size() > 0 && ! (sync >= 0 && n == sync + 1);
}
} // namespace

bool isControlVisible (Kind k, int n)
{
    switch (k)
    {
        case adsr:
            return n < adsrModule::attackCurve || n == adsrModule::level;
        case samplePlayer:
            return n < samplePlayerModule::start;
        case random:
            return ! isKindOneOf (
                n, { randomModule::offset, randomModule::loop, randomModule::mutation, randomModule::seed });
        case decimator:
            return n != decimatorModule::sync;
        case cvMixer:
            return n != cvMixerModule::offset;
        case krohnHite3550:
            return n != krohnHite3550Module::response;
        case vintageScope:
            return n != vintageScopeModule::coupling;
        case bk1405:
            return n != bk1405Module::stop;
        case ahd:
            return n < dahdModule::attackCurve || n == dahdModule::delay;
        case slew:
            return n != slewModule::time;
        case flanger:
            return ! isKindOneOf (n, { flangerModule::center, flangerModule::width, flangerModule::curve });
        case randomNotes:
            return n != randomNotesModule::mode;
        case cvShaper:
            return n < cvShaperModule::pointCount;
        default:
            return true;
    }
}

bool isButtonControl (Kind k, int n)
{
    if (isClockSourceParam (k, n))
        return true;
    switch (k)
    {
        case midi:
            return n == midiInModule::legato;
        case vca:
            return n == vcaModule::gainUnit;
        case advancedLfo:
            return n == advancedLfoModule::keyReset;
        case geigerCounter:
            return n == geigerCounterModule::style;
        case arpeggiator:
            return n == arpeggiatorModule::barReset;
        case sequentialSwitch:
            return n == sequentialSwitchModule::direction;
        case chorus:
            return n == chorusModule::mode || n == chorusModule::model;
        case pitchRelay:
            return n == pitchRelayModule::direction;
        case cassette:
            return n == cassetteModule::tape;
        case midiRange:
            return n == midiRangeModule::selection;
        case randomNotes:
            return n == randomNotesModule::selection;
        default:
            return false;
    }
}

bool isSwitchControl (Kind k, int n)
{
    if (isNoteKeyParam (k, n))
        return false;
    if (isButtonControl (k, n) || isNamedSwitch (k, n))
        return true;
    if (isKnobPanelKind (k) || isExcludedSwitch (k, n))
        return false;
    return getParameterSpec (k, n).choices.size() == 2 && getControlBounds (k, n).getHeight() >= 76.0f;
}

bool isSegmentedChoice (Kind k, int n)
{
    if (isSwitchControl (k, n))
        return true;
    switch (k)
    {
        case trioAg203:
            return n == trioAg203Module::range || n == trioAg203Module::wave;
        case bk2107:
            return n == bk2107Module::function;
        case par124a:
            return n == par124aModule::mode || n == par124aModule::slope;
        case oscillator:
            return n == oscillatorModule::wave;
        case noise:
            return n == noiseModule::colour;
        case lfo:
            return n == lfoModule::wave;
        case stepSequencer:
            return n == stepSequencerModule::direction;
        case samplePlayer:
            return n == samplePlayerModule::mode;
        case ringModulator:
            return n == ringModulatorModule::shape;
        case patternBuilder:
            return n == patternBuilderModule::direction;
        case combResonator:
            return n == combResonatorModule::polarity;
        case random:
            return n == randomModule::motion;
        case envelopeFollower:
            return n == envelopeFollowerModule::mode;
        case arpeggiator:
            return n == arpeggiatorModule::direction;
        case clockUtility:
            return n == clockUtilityModule::ratio;
        case complexOscillator:
            return n == complexOscillatorModule::modWave;
        default:
            return false;
    }
}

bool isDiscreteChoiceControl (Kind k, int n)
{
    switch (k)
    {
        case trioAg203:
            return n == trioAg203Module::range || n == trioAg203Module::wave;
        case bk2107:
            return n == bk2107Module::function;
        case krohnHite3550:
            return n == krohnHite3550Module::response;
        case vintageScope:
            return isKindOneOf (
                n, { vintageScopeModule::mode, vintageScopeModule::coupling, vintageScopeModule::hold });
        case bk1405:
            return false;
        case bk1024:
            return n == bk1024Module::stop;
        case hp3581a:
            return isKindOneOf (n, { hp3581aModule::scale, hp3581aModule::afc, hp3581aModule::retrace });
        case par124a:
            return n == par124aModule::mode || n == par124aModule::slope;
        case springReverb:
            return n == springReverbModule::springs || isDiscreteByChoices (k, n);
        case pinSequencer4030:
        {
            using namespace pinSequencer4030Module;
            return n == run || (n >= firstPin && n < firstPulse) || (n >= firstSync && n < firstDivision);
        }
        case geigerCounter:
            return isKindOneOf (
                n, { geigerCounterModule::style, geigerCounterModule::run, geigerCounterModule::host });
        case pads:
        case pads4:
        case pads8:
            return true;
        default:
            return isDiscreteByChoices (k, n);
    }
}

bool hasOptionCaptions (Kind k, int n)
{
    switch (k)
    {
        case bk1405:
            return n == bk1405Module::mode || n == bk1405Module::speed;
        case bk1024:
            return isKindOneOf (n,
                                { bk1024Module::bandwidth, bk1024Module::attenuator, bk1024Module::speed });
        case bk2107:
            return n == bk2107Module::selectivity;
        case trioAg203:
            return n == trioAg203Module::attenuator;
        default:
            return false;
    }
}

bool isInstrumentPushButtonGroup (Kind k, int n)
{
    switch (k)
    {
        case trioAg203:
            return n == trioAg203Module::range || n == trioAg203Module::wave;
        case bk2107:
            return n == bk2107Module::function;
        case par124a:
            return n == par124aModule::mode || n == par124aModule::slope;
        default:
            return false;
    }
}

int editedParameter (const ModuleRecord& module, int control)
{
    return module.kind == kind::slew
               ? slewModule::editedParameter (control, module.values[slewModule::timing])
               : control;
}
} // namespace nodewharf
