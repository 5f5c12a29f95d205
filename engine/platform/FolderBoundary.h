#pragma once
// The files a folder's names lead to stay inside it: a symbolic link in the folder (or one of its
// subfolders) to somewhere else is refused, as a ".." in a name is. The folder's own real path is
// resolved once, when the boundary is made, so a folder that is itself reached through a link is
// fine, and each check resolves only the file's path.

#include "engine/platform/Files.h"

#include <filesystem>
#include <string>

namespace engine {

class FolderBoundary {
public:
    explicit FolderBoundary(const std::filesystem::path& folder);

    /// Success when `path` leads to a place inside the folder, or to nothing (the read that
    /// follows tells what is missing); a NotRegular failure naming the path, where it leads and the
    /// folder when it leaves.
    Status Check(const std::filesystem::path& path) const { return Check(path.native()); }
    /// As above, for a path kept as text.
    Status Check(const std::string& path) const;

private:
    std::string inside_; // the folder's real path and a '/'; empty when it has none (it is missing)
};

} // namespace engine
