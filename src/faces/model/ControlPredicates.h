#pragma once

#include "catalogue/Kind.h"
#include "document/ModuleRecord.h"

namespace nodewharf
{
// How a face shows each parameter: whether at all, and as a knob, a switch, a button, a segmented choice, a
// stepped control or a selector with captions around it. Pure; any thread.

/** False for the parameters a face keeps off its panel. */
bool isControlVisible (Kind kind, int param);

/** Push buttons: clock-source switches of the transport row and the kinds' own buttons. */
bool isButtonControl (Kind kind, int param);

/** Controls drawn as a switch of stacked options. */
bool isSwitchControl (Kind kind, int param);

/** Controls whose options are segments that a click picks. */
bool isSegmentedChoice (Kind kind, int param);

/** Controls that show their value as discrete steps. */
bool isDiscreteChoiceControl (Kind kind, int param);

/** Rotary selectors of the test instruments with their options written around the knob. */
bool hasOptionCaptions (Kind kind, int param);

/** The test instruments' groups of lit push buttons. */
bool isInstrumentPushButtonGroup (Kind kind, int param);

/** The parameter that control `control` (-1 for none) edits in the module's present state: controls that one
    setting joins edit the first of them. */
int editedParameter (const ModuleRecord& module, int control);
} // namespace nodewharf
