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
    if (const Contents* files = Listing(folder))
        return files->names.find(name) != files->names.end();
    return IsFileAt(folder + "/" + std::string(name));
}

const FolderIndex::Contents* FolderIndex::Listing(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (auto gone = folders_.find(folder); gone != folders_.end())
            folders_.erase(gone);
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
            if (it != folders_.end())
                folders_.erase(it);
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
            listing.files.names.emplace(entryName);
        }
        ::closedir(dir);
        it = folders_.insert_or_assign(folder, std::move(listing)).first;
        // The stems view the names where they now stay (a set's nodes do not move).
        Contents& files = it->second.files;
        files.stems.reserve(files.names.size());
        for (const std::string& name : files.names)
            if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos)
                files.stems.emplace(std::string_view(name).substr(0, dot), std::string_view(name).substr(dot));
    }
    return &it->second.files;
}

} // namespace engine
