#pragma once

#include "dsp/ClockUtility.h"
#include "dsp/LogicComparator.h"
#include "dsp/SampleHold.h"
#include "dsp/SequentialSwitch.h"
#include "dsp/SnapshotSwitch.h"

#include <memory>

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
    /** Clock utility (kind 49), while not bypassed: about 8 KB with its pulse queue. */
    std::unique_ptr<ClockUtilityState> clockUtility;
};
} // namespace nodewharf
