#pragma once

// The named sockets, parameters and display values of every kind, for code that reaches across the families.
// Code about one family includes that family's header.
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/PercussionIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
