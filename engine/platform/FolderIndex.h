#pragma once
// Which files a folder holds, from one listing of the folder instead of a look at each name: the
// asset lookup tries a path with each extension it knows, and a look at a name that is not there
// costs a call into the system as much as one that is.
//
// A listing is kept while the folder's modification time stays as it was when listed. The system
// stamps folders with a coarse clock, so a folder changed within the last moments may change again
// under the same stamp: its listing is not trusted, and its names are looked at one by one.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class FolderIndex {
public:
    FolderIndex() = default;
    // It keeps a pointer into its own map.
    FolderIndex(const FolderIndex&) = delete;
    FolderIndex& operator=(const FolderIndex&) = delete;

    /// A folder's file names, sorted, in one block of text: listing a folder makes no string per
    /// name, and the names that begin alike (an asset's stem with each of its extensions) stand
    /// side by side, found by one search.
    class Names {
    public:
        bool Has(std::string_view name) const;
        /// Each name that begins with `prefix`, in sorted order; stops when `visit` returns false.
        template <class F>
        void ForEachStartingWith(std::string_view prefix, F&& visit) const {
            for (std::size_t i = LowerBound(prefix); i < spans_.size(); ++i) {
                const std::string_view name = At(i);
                if (name.substr(0, prefix.size()) != prefix || !visit(name))
                    return;
            }
        }
        void Add(std::string_view name);
        void Reserve();
        /// Sorts the names added; done once the listing is read.
        void Sort();

    private:
        std::string_view At(std::size_t i) const {
            return {text_.data() + spans_[i].first, spans_[i].second};
        }
        std::size_t LowerBound(std::string_view name) const;
        std::string text_;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spans_; // offset and size in text_
    };

    /// True when `folder` holds `name` and it is not a folder (a file, a link to a file).
    bool HasFile(const std::string& folder, std::string_view name);
    /// The names of the files `folder` holds, for asking after several names with one look at the
    /// folder; null when it has no listing to trust (missing, or changed a moment ago): then each
    /// name is asked after by HasFile. Valid until the next call.
    const Names* Listing(const std::string& folder);
    /// Drops every listing.
    void Clear() {
        folders_.clear();
        last_ = nullptr;
    }

private:
    struct Listed {
        std::int64_t stampSeconds = 0;
        std::int64_t stampNanoseconds = 0;
        Names files;
    };
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // By hash: the folders' names are long and mostly begin alike.
    using Folders = std::unordered_map<std::string, Listed, PathHash, std::equal_to<>>;
    Folders folders_;
    Folders::value_type* last_ = nullptr; // the folder of the last listing given
};

} // namespace engine
