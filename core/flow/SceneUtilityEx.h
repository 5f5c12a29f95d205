#pragma once
// Names of the scenes of the build.

#include <string>
#include <string_view>

namespace brisal {

class SceneUtilityEx {
public:
    /// The part of `scenePath` between its last '/' and its last '.'.
    static std::string GetSceneNameFromScenePath(std::string_view scenePath);
    /// The name of the scene at `buildIndex` of the build; "" when there is none.
    static std::string GetSceneNameByBuildIndex(int buildIndex);
    /// The name of the scene after the active one in build order; "" when the active one is last.
    static std::string GetNextSceneName();
    /// The name of the first build scene whose name contains `part`; "" when none does.
    static std::string GetSceneNameContaining(std::string_view part);
};

} // namespace brisal
