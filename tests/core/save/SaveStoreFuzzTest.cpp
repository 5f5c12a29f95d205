// Seeded random mutations of store texts and operation strings: the indexed store must agree with
// the whole-text algorithm, no load may fail on any input, and a whole store text must be told
// apart as the plain way does and stay whole through the saves. The fuzz target runs the same.

#include "tests/core/save/SaveTextReference.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace brisal::test {
namespace {

const char* const kSeeds[] = {
    "Init%1#\n#CurrentGameState%3#PlayerLocation%-9999+-9999+-9999#\n",
    "Init%1#\n#A%1#\n#B%2#\n#C%3#\n",
    "Init%1#\n#Name%Tom &amp; Jerry#Gate&num;2%1#&#35;%x#v%1E+10+-2.5+0#\n",
    "##A%1###B%%#%#",
    "",
};

std::string Mutate(std::string text, std::mt19937& random) {
    static constexpr char kInteresting[] = {'#', '%', '&', ';', '+', 'E', '\n', '\0', '1', '-', '.', '\xff'};
    std::uniform_int_distribution<int> pick(0, 255);
    int edits = 1 + pick(random) % 8;
    for (int i = 0; i < edits; ++i) {
        std::size_t at = text.empty() ? 0 : static_cast<std::size_t>(pick(random)) % (text.size() + 1);
        char c = pick(random) < 160 ? kInteresting[pick(random) % sizeof kInteresting]
                                    : static_cast<char>(pick(random));
        switch (pick(random) % 3) {
        case 0:
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
            break;
        case 1:
            if (at < text.size())
                text[at] = c;
            break;
        default:
            if (at < text.size())
                text.erase(at, 1 + static_cast<std::size_t>(pick(random)) % 4);
            break;
        }
    }
    return text;
}

TEST(SaveStoreFuzz, MutatedTextsAndOperationsAgreeWithTheWholeTextAlgorithm) {
    engine::LogLevel printed = engine::Log::PrintLevel();
    engine::Log::SetPrintLevel(engine::LogLevel::None); // malformed values are logged by design
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::string input = Mutate(kSeeds[round % std::size(kSeeds)], random);
        input.push_back('\0');
        int operations = byte(random);
        for (int i = 0; i < operations; ++i)
            input.push_back(static_cast<char>(byte(random)));
        std::string final;
        std::string difference = CompareSaveSession(input, &final);
        if (difference.empty())
            difference = CheckWholeStoreText(input.substr(0, input.find('\0')), final);
        ASSERT_EQ(difference, "") << "round " << round;
    }
    engine::Log::SetPrintLevel(printed);
}

} // namespace
} // namespace brisal::test
