/*
 * Maps type names to factories in one shared table: Register fills it, and Create runs the
 * matching factory for a new instance.
 */
#include "engine/animation/StateMachineBehaviour.h"

#include <map>

namespace engine {

namespace {
// Built on first call, so registrations running during static initialization find it ready;
// std::less<> allows string_view lookups without building a string.
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> factories;
    return factories;
}
} // namespace

bool StateMachineBehaviour::Register(std::string typeName, Factory factory) {
    Factories()[std::move(typeName)] = std::move(factory);
    return true;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

bool StateMachineBehaviour::IsRegistered(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

} // namespace engine
