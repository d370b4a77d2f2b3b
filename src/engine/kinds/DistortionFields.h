#pragma once

namespace nodewharf
{
/** Waveshaper (kind 16). */
struct WaveshaperSettings
{
    float drive = 0.0f, fold = 0.0f, tone = 0.0f, mix = 0.0f;
    bool asymmetric = false;
    bool valid = false;
};

/** What the rate set-up works out for the distortions, kept in their records (`RuntimeModule::distortion`). */
struct DistortionRecordFields
{
    WaveshaperSettings waveshaperSettings;
};
} // namespace nodewharf
