#pragma once

// The granular kernels and their grain scheduling live in dsp; the engine's state records include them
// through this header.
#include "dsp/GranularFx.h"
#include "dsp/GranularOscillator.h"
