/*
 * Takes the operations table through register, query and deregister with the null client it hands
 * out, and expects 440 Hz for note 69.
 */
#include "assets/MtsEspClient.h"

#include <gtest/gtest.h>

using namespace nodewharf;

TEST (MtsEspClient, ReportsNoTuningSource)
{
    const auto& ops = getMtsEspClientOps();
    auto* client = ops.registerClient();
    EXPECT_EQ (client, nullptr);
    EXPECT_FALSE (ops.hasMaster (client));
    EXPECT_FALSE (ops.shouldFilterNote (client, 60, 0));
    EXPECT_DOUBLE_EQ (ops.noteToFrequency (client, 69, -1), 440.0);
    ops.deregisterClient (client);
}
