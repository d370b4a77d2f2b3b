#pragma once

#include "dsp/Diffuser.h"
#include "dsp/HallReverb.h"
#include "dsp/RoomReverb.h"
#include "dsp/SpringReverb.h"
#include "dsp/SpringReverbOutput.h"

#include <array>
#include <memory>

namespace nodewharf
{
/** What the rate set-up works out for the reverbs, kept in their records (`RuntimeModule::reverbs`). */
struct ReverbRecordFields
{
    /** Spring reverb: the sixteen settings of its tank. */
    SpringSettings springSettings {};
    /** Spring reverb: the dispersion and damping the tank last took; a negative dispersion asks the next
        block start to push the settings. */
    float springDispersion = -1.0f;
    float springDamping = -1.0f;
};

/** What a reverb voice keeps in its processing state (`GraphEngine::Runtime::reverbs`); each is made only
    while the module is not bypassed. */
struct ReverbStateFields
{
    /** Diffuser (kind 21). */
    std::unique_ptr<DiffuserState> diffuser;
    /** Spring reverb (kind 43): the tank and its hum and hiss stage. */
    std::unique_ptr<SpringReverbState> springTank;
    std::unique_ptr<SpringReverbOutput> springOutput;
    /** Room reverb (kind 70). */
    std::unique_ptr<RoomReverbState> roomReverb;
    /** Hall reverb (kind 104). */
    std::unique_ptr<HallReverbState> hallReverb;
};
} // namespace nodewharf
