#pragma once
// A text read the two ways the data readers are handed it: as the nlohmann value its parser builds
// (data made in code, a text simdjson refuses) and where simdjson read it (every shipped file). A
// reader must give the same values and the same errors either way.

#include "engine/base/Log.h"
#include "engine/core/DataValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brisal::test {

/// Calls `read(value)` with the text as a JSON value, then as read in place, and expects the two
/// calls to return the same (an error text, say).
template <class Read>
void ExpectSameBothWays(std::string_view text, Read&& read) {
    const nlohmann::json json = nlohmann::json::parse(text);
    const std::shared_ptr<const engine::DataDocument> document = engine::DataDocument::Read(text);
    ASSERT_TRUE(document) << text;
    const auto asJson = read(engine::DataValue(json));
    const auto inPlace = read(document->Root());
    EXPECT_EQ(asJson, inPlace) << text;
}

/// The lines logged while `run` runs, for a reader that reports its faults in the log.
template <class Run>
std::vector<std::string> LinesLoggedBy(Run&& run) {
    engine::LogCapture log;
    run();
    std::vector<std::string> texts;
    for (const auto& line : log.Lines())
        texts.push_back(line.text);
    return texts;
}

} // namespace brisal::test
