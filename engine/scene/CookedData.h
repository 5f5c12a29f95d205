#pragma once
// The cooked form of the data's JSON files: for each text, the words and string bytes simdjson's
// parse of it leaves, written once by `brisal --cook-data` (scripts/cook_data.sh) into the data
// folder's "cooked" folder, so that a load takes the parse's result from the file instead of
// parsing. A file is named by the 64-bit XXH3 digest of the text it was cooked from and records
// that digest and the text's size: a text edited since has another digest, finds no file and is
// parsed as before. A file that is there but broken is one logged error naming it, and the text
// is parsed.

#include "engine/core/DataValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class CookedData {
public:
    /// The folder under the data folder that holds the cooked files.
    static constexpr std::string_view kFolder = "cooked";
    /// The folders under the data folder whose JSON files are cooked.
    static constexpr std::string_view kCookedFolders[] = {"scenes", "assets"};

    /// The digest a cooked file records and is named by.
    static std::uint64_t Digest(std::string_view text);
    /// The name of the cooked file of `text` ("0123456789abcdef.tape").
    static std::string FileName(std::string_view text);
    /// The cooked file of `text`; empty when it has none (a text simdjson refuses, or one that
    /// nlohmann's parser reads another way, is parsed at each load as before).
    static std::string Cook(std::string_view text);
    /// Every cooked file of the data folder `dataPath`, by name, as the cook writes them; false,
    /// with why, when a JSON file cannot be read.
    static bool CookAll(const std::string& dataPath, std::map<std::string, std::string>& out, std::string& why);
    /// Writes what CookAll gives into the cooked folder and removes cooked files no text has any
    /// more; false, with why, when a file cannot be written.
    static bool WriteAll(const std::string& dataPath, std::string& why, std::size_t& written);

    /// The document of `text` from the cooked file `file` (its bytes `bytes`); null, with why,
    /// when the file is not the cooked form of exactly that text or is broken.
    static std::shared_ptr<const DataDocument> Load(std::string_view text, std::string_view bytes, std::string& why);
};

/// The cooked folder of a data folder, asked by DataDocument::Read for each text it reads while
/// it is the source set (SceneManagerState sets its engine's).
class CookedFolder final : public CookedSource {
public:
    explicit CookedFolder(std::string folder) : folder_(std::move(folder)) {}
    std::shared_ptr<const DataDocument> Find(std::string_view text) const override;

private:
    std::string folder_;
};

} // namespace engine
