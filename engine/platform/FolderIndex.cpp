#include "engine/platform/FolderIndex.h"

#include <ctime>

#include <dirent.h>
#include <sys/stat.h>

namespace engine {

namespace {

/// Longer than any coarse clock tick of the system's file times.
constexpr std::int64_t kSettledNanoseconds = 200'000'000;

bool IsFileAt(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

bool FolderIndex::HasFile(const std::string& folder, std::string_view name) {
    if (const Names* names = Listing(folder))
        return names->find(name) != names->end();
    return IsFileAt(folder + "/" + std::string(name));
}

const FolderIndex::Names* FolderIndex::Listing(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        folders_.erase(folder);
        return nullptr;
    }
    auto it = folders_.find(folder);
    if (it == folders_.end() || it->second.stampSeconds != info.st_mtim.tv_sec ||
        it->second.stampNanoseconds != info.st_mtim.tv_nsec || !it->second.trusted) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        Listed listing;
        listing.stampSeconds = info.st_mtim.tv_sec;
        listing.stampNanoseconds = info.st_mtim.tv_nsec;
        listing.trusted = Nanoseconds(now) - Nanoseconds(info.st_mtim) > kSettledNanoseconds;
        if (!listing.trusted) {
            folders_.erase(folder);
            return nullptr;
        }
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return nullptr;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view entryName = entry->d_name;
            if (entryName == "." || entryName == "..")
                continue;
            if (entry->d_type == DT_DIR)
                continue;
            // A link or an entry of unknown kind counts as a file only when what it leads to is one.
            if (entry->d_type != DT_REG && !IsFileAt(folder + "/" + std::string(entryName)))
                continue;
            listing.files.emplace(entryName);
        }
        ::closedir(dir);
        it = folders_.insert_or_assign(folder, std::move(listing)).first;
    }
    return &it->second.files;
}

} // namespace engine
