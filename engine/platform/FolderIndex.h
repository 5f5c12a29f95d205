#pragma once
// Which files a folder holds, from one listing of the folder instead of a look at each name: the
// asset lookup tries a path with each extension it knows, and a look at a name that is not there
// costs a call into the system as much as one that is.
//
// A listing is kept while the folder's modification time stays as it was when listed. The system
// stamps folders with a coarse clock, so a folder changed within the last moments may change again
// under the same stamp: its listing is not trusted, and its names are looked at one by one.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

class FolderIndex {
public:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Names = std::unordered_set<std::string, NameHash, std::equal_to<>>;

    /// True when `folder` holds `name` and it is not a folder (a file, a link to a file).
    bool HasFile(const std::string& folder, std::string_view name);
    /// The names of the files `folder` holds, for asking after several names with one look at the
    /// folder; null when it has no listing to trust (missing, or changed a moment ago): then each
    /// name is asked after by HasFile. Valid until the next call.
    const Names* Listing(const std::string& folder);
    /// Drops every listing.
    void Clear() { folders_.clear(); }

private:
    struct Listed {
        std::int64_t stampSeconds = 0;
        std::int64_t stampNanoseconds = 0;
        bool trusted = false;
        Names files;
    };
    std::map<std::string, Listed, std::less<>> folders_;
};

} // namespace engine
