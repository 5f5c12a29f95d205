/*
 * Cuts scene names out of the build's scene paths and finds them by index, by build order or by a
 * part of the name. An empty string means no result.
 */
#include "core/flow/SceneUtilityEx.h"

#include "engine/scene/SceneManager.h"

namespace brisal {

std::string SceneUtilityEx::GetSceneNameFromScenePath(std::string_view scenePath) {
    // The last dot counts, so "Levels/1. MainMenu.unity" gives "1. MainMenu", while "a.b/Cave" has
    // its dot before `begin` and gives "Cave".
    size_t slash = scenePath.rfind('/');
    size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = scenePath.rfind('.');
    // A dot only in the folders leaves the whole file name.
    if (dot == std::string_view::npos || dot < begin)
        return std::string(scenePath.substr(begin));
    return std::string(scenePath.substr(begin, dot - begin));
}

std::string SceneUtilityEx::GetSceneNameByBuildIndex(int buildIndex) {
    std::string path = engine::SceneManager::GetScenePathByBuildIndex(buildIndex);
    return path.empty() ? std::string() : GetSceneNameFromScenePath(path);
}

std::string SceneUtilityEx::GetNextSceneName() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active)
        return "";
    int next = active->buildIndex() + 1;
    // An active scene outside the build has a negative index; without this test -1 + 1 = 0 would
    // name the first scene.
    if (active->buildIndex() < 0 || next >= engine::SceneManager::sceneCountInBuildSettings())
        return "";
    return GetSceneNameByBuildIndex(next);
}

std::string SceneUtilityEx::GetSceneNameContaining(std::string_view part) {
    int count = engine::SceneManager::sceneCountInBuildSettings();
    for (int i = 0; i < count; ++i) {
        std::string name = GetSceneNameByBuildIndex(i);
        // An empty `part` matches at once and returns the name at index 0.
        if (name.find(part) != std::string::npos)
            return name;
    }
    return "";
}

} // namespace brisal
