#pragma once

// The kernels of the tone family's filters, equalisers and dynamics, for the family's render arms. Their
// names are the kernels' own: the Drops VCF's routines are the wake filter's, the Bass Mono's state is
// `BassMonoState`, the Brevo shows its effective tilt and cutoff, and the parametric EQ takes a mask of
// patched CV inputs rather than a count.
#include "dsp/AllPassFilter.h"
#include "dsp/BassMono.h"
#include "dsp/Brevo.h"
#include "dsp/Cassette.h"
#include "dsp/CombResonator.h"
#include "dsp/DropsVcf.h"
#include "dsp/GraphicEq.h"
#include "dsp/IronVcf.h"
#include "dsp/LadderFilter.h"
#include "dsp/Limiter.h"
#include "dsp/ParametricEq.h"
#include "dsp/QuadPeakFilter.h"
#include "dsp/WavetableFilter.h"
