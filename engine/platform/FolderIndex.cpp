#include "engine/platform/FolderIndex.h"

#include <algorithm>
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

bool FolderIndex::Names::Has(std::string_view name) const {
    const std::size_t i = LowerBound(name);
    return i < spans_.size() && At(i) == name;
}

void FolderIndex::Names::Add(std::string_view name) {
    spans_.emplace_back(static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(name.size()));
    text_ += name;
}

void FolderIndex::Names::Reserve() {
    // Most asset folders hold a few dozen names: one allocation each for the text and the spans.
    text_.reserve(1024);
    spans_.reserve(64);
}

void FolderIndex::Names::Sort() {
    std::sort(spans_.begin(), spans_.end(), [this](const auto& a, const auto& b) {
        return std::string_view(text_.data() + a.first, a.second) <
               std::string_view(text_.data() + b.first, b.second);
    });
}

std::size_t FolderIndex::Names::LowerBound(std::string_view name) const {
    std::size_t low = 0, high = spans_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (At(middle) < name)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool FolderIndex::HasFile(const std::string& folder, std::string_view name) {
    if (const Names* names = Listing(folder))
        return names->Has(name);
    return IsFileAt(folder + "/" + std::string(name));
}

const FolderIndex::Names* FolderIndex::Listing(const std::string& folder) {
    struct stat info {};
    // Paths read one after another mostly share their folder: the last one listed is asked first.
    Folders::value_type* known = last_ && last_->first == folder ? last_ : nullptr;
    if (!known)
        if (auto it = folders_.find(folder); it != folders_.end())
            known = &*it;
    auto forget = [&] {
        if (known) {
            if (known == last_)
                last_ = nullptr;
            folders_.erase(folders_.find(folder));
        }
    };
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        forget();
        return nullptr;
    }
    if (!known || known->second.stampSeconds != info.st_mtim.tv_sec ||
        known->second.stampNanoseconds != info.st_mtim.tv_nsec) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // Only trusted listings are kept.
        if (Nanoseconds(now) - Nanoseconds(info.st_mtim) <= kSettledNanoseconds) {
            forget();
            return nullptr;
        }
        Listed listing;
        listing.files.Reserve();
        listing.stampSeconds = info.st_mtim.tv_sec;
        listing.stampNanoseconds = info.st_mtim.tv_nsec;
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
            listing.files.Add(entryName);
        }
        ::closedir(dir);
        listing.files.Sort();
        known = &*folders_.insert_or_assign(folder, std::move(listing)).first;
    }
    // A map's entries stay where they are as it grows: the pointer holds until the entry is erased.
    last_ = known;
    return &known->second.files;
}

} // namespace engine
