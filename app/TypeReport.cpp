/*
 * Turns the types a life cycle recorded as woken into sorted names, and a set of names into one
 * text written in a single call; the two functions share no state.
 */
#include "app/TypeReport.h"

#include "engine/core/Component.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/TypeInfo.h"

#include <algorithm>

namespace brisal {

std::vector<std::string> WokeTypeNames(const engine::LifeCycle& life) {
    std::vector<std::string> names;
    names.reserve(life.WokeTypes().size());
    for (const engine::TypeInfo* type : life.WokeTypes())
        names.push_back(type->Name());
    std::sort(names.begin(), names.end());
    return names;
}

engine::Status WriteTypeReport(const std::string& path, const std::set<std::string>& types) {
    std::string text;
    // An empty set leaves the text empty, and it is still written.
    for (const std::string& name : types)
        text += name + '\n';
    return engine::Files::WriteAllText(path, text);
}

} // namespace brisal
