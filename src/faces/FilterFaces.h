#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the filter kinds: the response displays of the Multimode Filter, Iron VCF and Drops VCF, the
// resonant filters' response plots, the 10-Band EQ's graph and sliders, the 4-Band Parametric EQ's and Brevo's graphs, the Limiter's input and
// gain-reduction histories, and the Cassette's picture, tape row and socket order. Panel units; message
// thread.
namespace filterFaces
{
extern const KindFace filter;
extern const KindFace quadPeakFilter;
extern const KindFace combResonator;
extern const KindFace ironFilter;
extern const KindFace ladderFilter;
extern const KindFace wakeFilter;
extern const KindFace graphicEq;
extern const KindFace parametricEq;
extern const KindFace brevo;
extern const KindFace limiter;
extern const KindFace cassette;
} // namespace filterFaces
} // namespace nodewharf
