/*
 * Compares fully resolved paths as text: the constructor resolves the folder once, and Check
 * resolves each path and tests it against that prefix.
 */
#include "engine/platform/FolderBoundary.h"

#include <fmt/format.h>

#include <climits>
#include <cstdlib>

namespace engine {

namespace {
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}
} // namespace

FolderBoundary::FolderBoundary(const std::filesystem::path& folder) : inside_(RealPath(folder.native())) {
    // The closing slash makes the prefix end at a whole name: '/data/' does not match
    // '/database/x'. The root folder already ends in one.
    if (!inside_.empty() && inside_.back() != '/')
        inside_ += '/';
}

Status FolderBoundary::Check(const std::string& path) const {
    if (inside_.empty())
        return {};
    const std::string real = RealPath(path);
    if (real.empty() || real.starts_with(inside_))
        return {};
    return FileError{FileErrorKind::NotRegular,
                     fmt::format("cannot read '{}': it leads to '{}', outside the folder '{}'", path, real,
                                 inside_.substr(0, inside_.size() > 1 ? inside_.size() - 1 : 1)),
                     0};
}

} // namespace engine
