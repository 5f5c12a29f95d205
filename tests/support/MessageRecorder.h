#pragma once
// What a test probe records of the messages its object receives: each message's name in order of
// arrival, with what it carried when the probe keeps that. A probe is a behaviour whose handlers
// call Record; it derives from both (the behaviour first).

#include <string>
#include <string_view>
#include <vector>

namespace brisal::test {

/// The argument of a recorder that keeps none.
struct NoArgument {
    bool operator==(const NoArgument&) const = default;
};

template <class Argument = NoArgument>
class MessageRecorder {
public:
    struct Received {
        std::string message;
        Argument argument{};
    };
    /// Everything received since the last Take, oldest first.
    std::vector<Received> received;

    void Record(std::string message, Argument argument = {}) {
        received.push_back({std::move(message), std::move(argument)});
    }
    /// How many of the messages received since the last Take were `message`.
    int Count(std::string_view message) const {
        int n = 0;
        for (const Received& r : received)
            n += r.message == message;
        return n;
    }
    /// The message names received so far, then forgets them.
    std::vector<std::string> Take() {
        std::vector<std::string> names;
        for (const Received& r : received)
            names.push_back(r.message);
        received.clear();
        return names;
    }
};

} // namespace brisal::test
