#include "core/options/Localisations.h"

#include "core/options/GameOptions.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Localisations)

engine::SingletonRef<Localisations> Localisations::Instance;

void LocalisationStruct::Reflect(engine::StructBuilder<LocalisationStruct>& s) {
    ENGINE_STRUCT_FIELD(ID);
    ENGINE_STRUCT_FIELD(Language);
}

void Localisations::Reflect(engine::TypeBuilder<Localisations>& t) {
    ENGINE_FIELD(LocalisationList);
    ENGINE_FIELD(Tables);
}

namespace {

// Why a record cannot be used; "" when it can.
std::string RecordError(const nlohmann::json& record) {
    if (!record.is_object())
        return "expected an object with 'ID' and 'Language'";
    if (!record.contains("ID") || !record["ID"].is_string())
        return "'ID' must be a text";
    if (!record.contains("Language") || !record["Language"].is_array())
        return "'Language' must be an array of texts";
    for (const auto& text : record["Language"])
        if (!text.is_string())
            return "'Language' must be an array of texts";
    return {};
}

} // namespace

void RegisterLocalisationAssets() {
    engine::AssetCache::RegisterKind("LocalisationTable",
                                     [](const nlohmann::json& data, const engine::AssetSource& source,
                                        std::string& error) -> std::shared_ptr<engine::Asset> {
                                         if (!data.contains("entries") || !data["entries"].is_array()) {
                                             error = "field 'entries': expected an array of records";
                                             return nullptr;
                                         }
                                         return LocalisationTable::FromJson(data, source.filePath);
                                     });
}

std::shared_ptr<LocalisationTable> LocalisationTable::FromJson(const nlohmann::json& data,
                                                               std::string_view source) {
    auto table = std::make_shared<LocalisationTable>();
    if (data.contains("languages") && data["languages"].is_array())
        for (const auto& name : data["languages"])
            if (name.is_string())
                table->languages.push_back(name.get<std::string>());
    if (!data.contains("entries") || !data["entries"].is_array())
        return table;
    const nlohmann::json& entries = data["entries"];
    for (size_t i = 0; i < entries.size(); ++i) {
        const nlohmann::json& record = entries[i];
        if (std::string why = RecordError(record); !why.empty()) {
            engine::Log::Error("[Localisations] {}: entries[{}]: {}; record skipped", source, i, why);
            continue;
        }
        LocalisationStruct entry;
        entry.ID = record["ID"].get<std::string>();
        for (const auto& text : record["Language"])
            entry.Language.push_back(text.get<std::string>());
        table->entries.push_back(std::move(entry));
    }
    return table;
}

void Localisations::Awake() {
    Instance.Claim(this);
    for (const auto& table : Tables)
        if (table)
            LocalisationList.insert(LocalisationList.end(), table->entries.begin(), table->entries.end());
}

void Localisations::OnDestroy() {
    Instance.Release(this);
}

std::string Localisations::Lookup(const std::vector<LocalisationStruct>& list, std::string_view id,
                                  int language) {
    if (language < 0)
        return {};
    for (const LocalisationStruct& record : list)
        if (record.ID == id && language < static_cast<int>(record.Language.size()))
            return record.Language[static_cast<size_t>(language)];
    return {};
}

std::string Localisations::OnGetLocalisation(std::string_view id) const {
    // Without the game options the first language stands in (menus built before the root).
    const int language = GameOptions::Instance ? GameOptions::Instance->CurrentLanguage : 0;
    return Lookup(LocalisationList, id, language);
}

} // namespace brisal
