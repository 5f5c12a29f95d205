// libFuzzer target for the save store's text: the input is a starting text (up to its first zero
// byte) and a string of saves and loads. The indexed store must agree with the whole-text algorithm,
// and no typed load may crash on any text.

#include "tests/core/save/SaveTextReference.h"

#include "app/GameTypes.h"
#include "core/save/AndroidSerializer.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    brisal::RegisterGameTypes();
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string difference = brisal::test::CompareSaveSession(input);
    if (!difference.empty()) {
        std::fprintf(stderr, "save store mismatch: %s\n", difference.c_str());
        std::abort();
    }
    brisal::AndroidSerializer::ReadsAsStoreText(input);
    return 0;
}
