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

// Switches that are not decided by their choice count and height, and choices that are no switch.
bool isNamedSwitch (Kind k, int n)
{
    return hasParameterFace (k, n, parameterFace::namedSwitch);
}

bool isExcludedSwitch (Kind k, int n)
{
    return n == syncControlIndex (k) || hasParameterFace (k, n, parameterFace::notSwitch);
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
    return ! hasParameterFace (k, n, parameterFace::hidden);
}

bool isButtonControl (Kind k, int n)
{
    return isClockSourceParam (k, n) || hasParameterFace (k, n, parameterFace::button);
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
    return isSwitchControl (k, n) || hasParameterFace (k, n, parameterFace::segmented);
}

bool isDiscreteChoiceControl (Kind k, int n)
{
    if (hasParameterFace (k, n, parameterFace::discrete))
        return true;
    return ! isTestEquipmentKind (k) && isDiscreteByChoices (k, n);
}

bool hasOptionCaptions (Kind k, int n)
{
    return hasParameterFace (k, n, parameterFace::optionCaptions);
}

bool isInstrumentPushButtonGroup (Kind k, int n)
{
    return hasParameterFace (k, n, parameterFace::pushButtonGroup);
}

int editedParameter (const ModuleRecord& module, int control)
{
    return module.kind == kind::slew
               ? slewModule::editedParameter (control, module.values[slewModule::timing])
               : control;
}
} // namespace nodewharf
