/*
 * Turns table assets into records and answers text lookups from them. The registered loader checks
 * that a file has an entries array and hands it to FromJson, which keeps the well-formed records.
 * Awake then copies the records of the assigned tables behind those set in the scene, and
 * OnGetLocalisation searches that one list in order, using the game options' current language.
 * Tables must therefore be assigned before Awake runs.
 */
#include "core/options/Localisations.h"

#include "core/options/GameOptions.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"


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

bool IsArrayOfTexts(const engine::DataValue& value) {
    if (!value.IsArray())
        return false;
    // The visit has no early exit, so the flag gathers the result over all items. An empty array
    // passes, which gives a record that Lookup can never match.
    bool texts = true;
    value.ForEachItem([&texts](const engine::DataValue& text) { texts = texts && text.IsString(); });
    return texts;
}

// Why a record cannot be used; "" when it can.
std::string RecordError(const engine::DataValue& record, engine::DataValue& id, engine::DataValue& language) {
    // The checks run in this order and fill the two output values on the way, so the caller may
    // use them only when the result is empty.
    if (!record.IsObject())
        return "expected an object with 'ID' and 'Language'";
    if (!record.Find("ID", id) || !id.IsString())
        return "'ID' must be a text";
    if (!record.Find("Language", language) || !IsArrayOfTexts(language))
        return "'Language' must be an array of texts";
    return {};
}

} // namespace

void RegisterLocalisationAssets() {
    engine::AssetCache::RegisterDataKind("LocalisationTable",
                                         [](const engine::DataValue& data, const engine::AssetSource& source,
                                            std::string& error) -> std::shared_ptr<engine::Asset> {
                                             engine::DataValue entries;
                                             // Rejects the whole asset with an error, whereas
                                             // FromJson on its own returns a table without entries
                                             // for the same data.
                                             if (!data.Find("entries", entries) || !entries.IsArray()) {
                                                 error = "field 'entries': expected an array of records";
                                                 return nullptr;
                                             }
                                             return LocalisationTable::FromJson(data, source.filePath);
                                         });
}

std::shared_ptr<LocalisationTable> LocalisationTable::FromJson(const engine::DataValue& data,
                                                               std::string_view source) {
    auto table = std::make_shared<LocalisationTable>();
    if (engine::DataValue languages; data.Find("languages", languages) && languages.IsArray())
        languages.ForEachItem([&table](const engine::DataValue& name) {
            if (name.IsString())
                table->languages.emplace_back(name.AsString());
        });
    engine::DataValue entries;
    if (!data.Find("entries", entries) || !entries.IsArray())
        return table;
    table->entries.reserve(entries.size());
    size_t i = 0;
    entries.ForEachItem([&](const engine::DataValue& record) {
        // Counted before the check, so skipped records keep their place: if entries[1] is bad, the
        // next record is still reported as entries[2].
        const size_t at = i++;
        engine::DataValue id, language;
        if (std::string why = RecordError(record, id, language); !why.empty()) {
            engine::Log::Error("[Localisations] {}: entries[{}]: {}; record skipped", source, at, why);
            // Leaves only this visit; the records after it are still read.
            return;
        }
        LocalisationStruct entry;
        entry.ID = id.AsString();
        entry.Language.reserve(language.size());
        language.ForEachItem([&entry](const engine::DataValue& text) { entry.Language.emplace_back(text.AsString()); });
        table->entries.push_back(std::move(entry));
    });
    return table;
}

void Localisations::Awake() {
    Instance.Claim(this);
    // Unset tables are passed over. Records are copied in table order after the scene's own, so
    // for a repeated ID the scene's text is found first.
    for (const auto& table : Tables)
        if (table)
            LocalisationList.insert(LocalisationList.end(), table->entries.begin(), table->entries.end());
}

void Localisations::OnDestroy() {
    Instance.Release(this);
}

std::string Localisations::Lookup(const std::vector<LocalisationStruct>& list, std::string_view id,
                                  int language) {
    // A negative index would pass the signed size comparison below and then turn into a huge
    // unsigned index.
    if (language < 0)
        return {};
    // A record too short for the language doesn't end the search. For language 2, a record with
    // two texts is passed over and a later one with the same ID and three texts supplies the
    // answer.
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
