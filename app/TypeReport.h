#pragma once
// The component types a run woke, as `--report-types FILE` writes them: each registered type name
// once, one a line, sorted, so reports of two runs compare and merge line by line.

#include "engine/platform/Files.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class LifeCycle;
}

namespace brisal {

/// The names of the types whose components woke in that life cycle, sorted.
std::vector<std::string> WokeTypeNames(const engine::LifeCycle& life);

/// Writes the names, one a line, in their set's (sorted) order.
engine::Status WriteTypeReport(const std::string& path, const std::set<std::string>& types);

} // namespace brisal
