// The main of every test program: the game's types are registered once, as brisal's main does,
// before any test makes an engine.

#include "app/GameTypes.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
