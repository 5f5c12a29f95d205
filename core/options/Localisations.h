#pragma once
// The game's table of localised texts: one record per text identifier, one text per language in the
// order of the language option. Lives on the persistent root; everything reaches it through Instance.

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/DataValue.h"
#include "engine/core/SingletonRef.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
template <class S>
class StructBuilder;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// One localised text: its identifier and its text in each language.
struct LocalisationStruct {
    /// The identifier widgets and code look the text up by.
    std::string ID;
    /// One text per language, indexed by GameOptions::CurrentLanguage.
    std::vector<std::string> Language;

    static void Reflect(engine::StructBuilder<LocalisationStruct>& s);
};

/// A table of localised texts kept as a data asset:
/// {"kind": "LocalisationTable", "languages": ["English", ...], "entries": [{"ID": ..., "Language": [...]}]}.
class LocalisationTable : public engine::Asset {
public:
    /// The languages' names, in the order of each record's texts (informative).
    std::vector<std::string> languages;
    /// The records, in file order.
    std::vector<LocalisationStruct> entries;

    const char* Kind() const override { return "LocalisationTable"; }
    /// Reads a table; malformed records are skipped with one logged error each, naming `source`.
    static std::shared_ptr<LocalisationTable> FromJson(const engine::DataValue& data, std::string_view source);
};

class Localisations : public engine::Component {
    ENGINE_COMPONENT(Localisations, engine::Component)
public:
    /// The first table created; null when there is none.
    static engine::SingletonRef<Localisations> Instance;

    /// The records searched by OnGetLocalisation, in order (set in the scene, then the tables appended).
    std::vector<LocalisationStruct> LocalisationList;
    /// Tables whose records are appended to LocalisationList at creation.
    std::vector<std::shared_ptr<LocalisationTable>> Tables;

    static void Reflect(engine::TypeBuilder<Localisations>& t);

    /// The text of `id` in the current language; "" when no record has a text for it in that language.
    std::string OnGetLocalisation(std::string_view id) const;
    /// The first text of `id` in `language` among `list`; "" when none.
    static std::string Lookup(const std::vector<LocalisationStruct>& list, std::string_view id, int language);

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Makes "LocalisationTable" records loadable; from RegisterCoreTypes.
void RegisterLocalisationAssets();

} // namespace brisal
