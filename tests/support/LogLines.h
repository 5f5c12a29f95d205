#pragma once
// Finding logged errors by what they must say, for tests of bad data: a line counts when it holds
// every fragment (file, object, field, complaint) in any order.

#include "engine/base/Log.h"

#include <initializer_list>
#include <string_view>

namespace brisal::test {

/// Error lines of `log` holding every fragment.
inline int Errors(const engine::LogCapture& log, std::initializer_list<std::string_view> fragments) {
    int n = 0;
    for (const auto& line : log.Lines()) {
        bool all = line.level == engine::LogLevel::Error;
        for (std::string_view f : fragments)
            all = all && line.text.find(f) != std::string::npos;
        n += all;
    }
    return n;
}

} // namespace brisal::test
