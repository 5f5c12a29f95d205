// libFuzzer target for the save store's text: the input is a starting text (up to its first zero
// byte) and a string of saves and loads. The indexed store must agree with the whole-text algorithm,
// no typed load may crash on any text or give a number that is not finite, the test of a whole
// store text must agree with the plain one, and a whole text must stay whole through the saves.

#include "tests/core/save/SaveTextReference.h"

#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string final;
    std::string difference = brisal::test::CompareSaveSession(input, &final);
    if (difference.empty())
        difference = brisal::test::CheckWholeStoreText(input.substr(0, input.find('\0')), final);
    if (!difference.empty()) {
        std::fprintf(stderr, "save store mismatch: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
