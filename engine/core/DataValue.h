#pragma once
// A value of scene or asset data as the field readers see it: a nlohmann value, or a value of a
// text simdjson read, looked at where it stands in simdjson's buffer so that no JSON value is
// built for it. Either way it reads as nlohmann's parser reads the same text: an integer without a
// sign is unsigned, an object's members come in the order of their keys and a key given twice
// once, with its last value. Cheap to copy; valid while the value or document it views lives.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

namespace detail {
/// The kinds of JSON value the field readers tell apart.
enum class JsonType : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object, Other };
} // namespace detail

class DataValue {
public:
    /// A null value.
    DataValue() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): every JSON value is data to read
    DataValue(const nlohmann::json& json) : json_(&json) {}

    detail::JsonType type() const;
    bool IsObject() const { return type() == detail::JsonType::Object; }
    bool IsArray() const { return type() == detail::JsonType::Array; }
    bool IsString() const { return type() == detail::JsonType::String; }
    bool IsNull() const { return type() == detail::JsonType::Null; }

    /// The value as each kind; only valid for a value of that kind (a number for the three numbers).
    bool AsBool() const;
    std::int64_t AsInt() const;
    std::uint64_t AsUnsigned() const;
    double AsNumber() const;
    std::string_view AsString() const;

    /// Items of an array, members of an object; 0 for anything else.
    std::size_t size() const;
    /// The member `key` of an object (its last value when given twice); false when there is none.
    bool Find(std::string_view key, DataValue& out) const;
    bool Contains(std::string_view key) const {
        DataValue ignored;
        return Find(key, ignored);
    }
    /// Item `index` of an array (which must have it); simdjson's arrays walk the items before it.
    DataValue Item(std::size_t index) const;
    /// For an array of exactly `count` numbers, each as AsNumber gives it, in one walk; false (and
    /// `out` partly written) for anything else, which the caller then reads item by item.
    bool ReadNumbers(double* out, std::size_t count) const;

    using MemberVisitor = void (*)(void* context, std::string_view key, const DataValue& value);
    using ItemVisitor = void (*)(void* context, const DataValue& item);
    /// Each member of an object in the order of the keys, a key given twice once with its last value.
    void ForEachMember(MemberVisitor visit, void* context) const;
    /// Each member of an object as the text gives them: a key given twice comes twice, the last
    /// last (nlohmann's values come in the order of their keys). For a reader that keeps the last
    /// value of each key it looks for, which then need not be sorted.
    void ForEachMemberAsWritten(MemberVisitor visit, void* context) const;
    /// Each item of an array, in order.
    void ForEachItem(ItemVisitor visit, void* context) const;
    template <class F>
    void ForEachMember(F&& visit) const {
        using V = std::remove_reference_t<F>;
        ForEachMember([](void* c, std::string_view k, const DataValue& v) { (*static_cast<V*>(c))(k, v); },
                      static_cast<void*>(&visit));
    }
    template <class F>
    void ForEachMemberAsWritten(F&& visit) const {
        using V = std::remove_reference_t<F>;
        ForEachMemberAsWritten(
            [](void* c, std::string_view k, const DataValue& v) { (*static_cast<V*>(c))(k, v); },
            static_cast<void*>(&visit));
    }
    template <class F>
    void ForEachItem(F&& visit) const {
        using V = std::remove_reference_t<F>;
        ForEachItem([](void* c, const DataValue& v) { (*static_cast<V*>(c))(v); }, static_cast<void*>(&visit));
    }

    /// The value built as nlohmann's parser builds it from the same text.
    nlohmann::json ToJson() const;
    /// The nlohmann value viewed; null for a value read in place.
    const nlohmann::json* json() const { return json_; }

private:
    friend struct DataValueAccess;
    const nlohmann::json* json_ = nullptr;
    bool inText_ = false;
    alignas(8) unsigned char element_[16] = {};
};

class DataDocument;

/// Documents kept ready for texts (a folder of cooked files): asked before a text is parsed.
class CookedSource {
public:
    virtual ~CookedSource() = default;
    /// The document of `text` when one is kept for exactly that text; null otherwise.
    virtual std::shared_ptr<const DataDocument> Find(std::string_view text) const = 0;
};

/// A JSON text read by simdjson and kept, so that its values are read in place for as long as
/// something holds it (a prefab's tree, built again by each Instantiate).
class DataDocument {
public:
    /// The text's document; null when simdjson refuses the text or it holds a number "-0" (which
    /// nlohmann reads as signed, simdjson as unsigned): nlohmann's parser reads those. A cooked
    /// document of the same text, when the source set holds one, is taken instead of a parse.
    static std::shared_ptr<const DataDocument> Read(std::string_view text);
    /// Read as above, never from a cooked source: what the cook writes.
    static std::shared_ptr<const DataDocument> Parse(std::string_view text);
    /// Sources asked by Read: the one added last of those still there (engines made inside
    /// others each add their own and remove it at their end, in whatever order they end).
    static void AddCookedSource(const CookedSource* source);
    static void RemoveCookedSource(const CookedSource* source);

    /// A document from the words and string bytes a parse left (`Tape`, `Strings`), checked
    /// whole first so that no walk over it leaves its buffers: null, with why in `why`, when they
    /// are not what a parse leaves.
    static std::shared_ptr<const DataDocument> FromTape(std::unique_ptr<std::uint64_t[]> tape, std::size_t words,
                                                        std::unique_ptr<std::uint8_t[]> strings, std::size_t bytes,
                                                        std::string& why);
    /// The document's words and string bytes, as FromTape takes them.
    std::string_view Tape() const;
    std::string_view Strings() const;

    ~DataDocument();
    DataDocument(const DataDocument&) = delete;
    DataDocument& operator=(const DataDocument&) = delete;

    DataValue Root() const;

private:
    DataDocument();
    struct Held;
    std::unique_ptr<Held> held_;
};

} // namespace engine
