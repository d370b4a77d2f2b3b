#pragma once

#include "dsp/LogicComparator.h"
#include "dsp/SampleHold.h"
#include "dsp/SequentialSwitch.h"
#include "dsp/SnapshotSwitch.h"

namespace nodewharf
{
/** What a signal tool voice keeps in its processing state (`GraphEngine::Runtime::signalTools`). */
struct SignalToolStateFields
{
    /** Logic comparator (kind 50). */
    LogicState logic;
    /** Sample & hold (kind 51). */
    SampleHoldState sampleHold;
    /** Sequential switch (kind 52). */
    SwitchState sequentialSwitch;
    /** Snapshot switch (kind 102). */
    SnapshotSwitchState snapshotSwitch;
};
} // namespace nodewharf
