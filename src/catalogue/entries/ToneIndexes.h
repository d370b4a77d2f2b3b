#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the filters and equalisers (see ToneEntries.cpp). A socket
// is its index in the descriptor's list and a parameter its value slot, so every number here is stored in
// patches; never change one. A display value is shown on the control that the input of the same index
// modulates.

/** Multimode Filter (kind 2). */
namespace multimodeFilterModule
{
enum Input
{
    left,
    freq,
    res,
    right
};
constexpr int inputCount = 4;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    cutoff,
    resonance,
    mode
};
constexpr int paramCount = 3;

/** The cutoff in Hz and the resonance, each with its CV. */
enum Display
{
    cutoffShown = freq,
    resonanceShown = res
};
constexpr int displayCount = 3;
} // namespace multimodeFilterModule

/** Quad Peak Filter (kind 13). */
namespace quadPeakFilterModule
{
enum Input
{
    left,
    right,
    freq,
    spreadLCv,
    spreadRCv
};
constexpr int inputCount = 5;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    cutoff,
    resonance,
    spreadL,
    spreadR,
    mode,
    drive
};
constexpr int paramCount = 6;

enum Display
{
    cutoffShown = freq,
    spreadLShown = spreadLCv,
    spreadRShown = spreadRCv
};
constexpr int displayCount = 5;
} // namespace quadPeakFilterModule

/** Comb Resonator (kind 14): its outputs alternate dry and wet per side. */
namespace combResonatorModule
{
enum Input
{
    left,
    pitch,
    feedbackCv,
    ping,
    right
};
constexpr int inputCount = 5;

enum Output
{
    leftOut,
    wetLeft,
    rightOut,
    wetRight
};
constexpr int outputCount = 4;

enum Param
{
    frequency,
    feedback,
    damping,
    polarity,
    mix,
    drive
};
constexpr int paramCount = 6;

/** The spacing in Hz as PITCH moves it, and the feedback. */
enum Display
{
    frequencyShown = pitch,
    feedbackShown = feedbackCv
};
constexpr int displayCount = 3;
} // namespace combResonatorModule

/** Iron VCF (kind 25): its outputs alternate low-pass and band-pass per side. */
namespace ironFilterModule
{
enum Input
{
    left,
    fm,
    res,
    driveCv,
    ping,
    right
};
constexpr int inputCount = 6;

enum Output
{
    lowPassLeft,
    bandPassLeft,
    lowPassRight,
    bandPassRight
};
constexpr int outputCount = 4;

enum Param
{
    cutoff,
    resonance,
    drive,
    instability,
    bias,
    level
};
constexpr int paramCount = 6;

enum Display
{
    cutoffShown = fm,
    resonanceShown = res,
    driveShown = driveCv
};
constexpr int displayCount = 4;

/** The cutoff and resonance it filters with; 0 while bypassed. */
enum Readout
{
    cutoffReadout,
    resonanceReadout
};
constexpr int readoutCount = 2;
} // namespace ironFilterModule

/** Ladder Filter (kind 82). */
namespace ladderFilterModule
{
enum Input
{
    left,
    right,
    freq,
    res,
    driveCv
};
constexpr int inputCount = 5;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    cutoff,
    resonance,
    drive
};
constexpr int paramCount = 3;

enum Display
{
    cutoffShown = freq,
    resonanceShown = res,
    driveShown = driveCv
};
constexpr int displayCount = 5;
} // namespace ladderFilterModule

/** Drops VCF (kind 85): low-pass, band-pass and high-pass for L, then the same for R. */
namespace wakeFilterModule
{
enum Input
{
    left,
    pitch,
    fm,
    res,
    levelCv,
    right
};
constexpr int inputCount = 6;

enum Output
{
    lowPassLeft,
    bandPassLeft,
    highPassLeft,
    lowPassRight,
    bandPassRight,
    highPassRight
};
constexpr int outputCount = 6;

enum Param
{
    cutoff,
    resonance,
    drive,
    fmAmount,
    level,
    slope
};
constexpr int paramCount = 6;

/** The cutoff (on PITCH and on FM), the resonance and the low-pass level. */
enum Display
{
    pitchShown = pitch,
    fmShown = fm,
    resonanceShown = res,
    levelShown = levelCv
};
constexpr int displayCount = 5;
} // namespace wakeFilterModule

/** Wavetable Filter (kind 86). */
namespace wavetableFilterModule
{
enum Input
{
    left,
    right,
    positionCv,
    frequencyCv,
    mixCv
};
constexpr int inputCount = 5;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    position,
    frequency,
    mix
};
constexpr int paramCount = 3;

enum Display
{
    positionShown = positionCv,
    frequencyShown = frequencyCv,
    mixShown = mixCv
};
constexpr int displayCount = 5;
} // namespace wavetableFilterModule

/** All-Pass Filter (kind 91). */
namespace allPassFilterModule
{
enum Input
{
    left,
    right,
    timeCv,
    coefficientCv
};
constexpr int inputCount = 4;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    time,
    coefficient
};
constexpr int paramCount = 2;

/** The delay in seconds and the coefficient, each with its CV. */
enum Display
{
    timeShown = timeCv,
    coefficientShown = coefficientCv
};
constexpr int displayCount = 4;
} // namespace allPassFilterModule

/** 10-Band EQ (kind 92): the ten gains, then the ten Qs, band 0 at 31.5 Hz. */
namespace graphicEqModule
{
enum Input
{
    left,
    right
};
constexpr int inputCount = 2;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

constexpr int bandCount = 10;
constexpr int gainParam (int band)
{
    return band;
}
constexpr int qParam (int band)
{
    return bandCount + band;
}
constexpr int paramCount = 2 * bandCount;
} // namespace graphicEqModule

/** 4-Band Parametric EQ (kind 99): per band a frequency, a gain and a Q, each with its CV input; then the
    four bypass switches. */
namespace parametricEqModule
{
constexpr int bandCount = 4;
/** The three values of a band, in the order of its parameters and of its CV inputs. */
enum BandValue
{
    bandFrequency,
    bandGain,
    bandQ
};
constexpr int valuesPerBand = 3;

enum Input
{
    left,
    right,
    firstBandCv
};
constexpr int bandCv (int band, int value)
{
    return firstBandCv + valuesPerBand * band + value;
}
constexpr int inputCount = firstBandCv + valuesPerBand * bandCount;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

constexpr int bandParam (int band, int value)
{
    return valuesPerBand * band + value;
}
constexpr int bypassParam (int band)
{
    return valuesPerBand * bandCount + band;
}
constexpr int paramCount = (valuesPerBand + 1) * bandCount;

/** Each band value with its CV. */
constexpr int bandShown (int band, int value)
{
    return bandCv (band, value);
}
constexpr int displayCount = inputCount;
} // namespace parametricEqModule

/** Brevo (kind 100). */
namespace brevoModule
{
enum Input
{
    left,
    right,
    tiltCv,
    cutoffCv
};
constexpr int inputCount = 4;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    tilt,
    pivot,
    shelfType,
    softClip
};
constexpr int paramCount = 4;

/** The tilt in dB and the cutoff in Hz in effect, each with its CV. */
enum Display
{
    tiltShown = tiltCv,
    cutoffShown = cutoffCv
};
constexpr int displayCount = 4;
} // namespace brevoModule
} // namespace nodewharf
