#include "engine/scene/SceneText.h"

#include "engine/assets/JsonText.h"
#include "engine/core/DataValueText.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

/// The kind name of a value from its first event, as the field readers name kinds.
std::string KindOf(const Json& sample) {
    return detail::JsonKind(sample);
}

/// Builds each entry of the top object's "objects" array as a value of its own.
class EntryReader final : public nlohmann::json_sax<Json> {
public:
    EntryReader(const std::function<void(const Json&)>& onEntry, SceneText::Shape& shape)
        : onEntry_(onEntry), shape_(shape) {}

    bool null() override { return Value(Json(nullptr)); }
    bool boolean(bool v) override { return Value(Json(v)); }
    bool number_integer(number_integer_t v) override { return Value(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
    bool string(string_t& v) override { return Value(Json(std::move(v))); }
    bool binary(binary_t& v) override { return Value(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (!building_.empty())
            key_ = std::move(k);
        else if (depth_ == 1 && topIsObject)
            objectsNext_ = k == "objects";
        return true;
    }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& ex) override {
        position = at;
        message = ex.what();
        syntax = dynamic_cast<const nlohmann::json::parse_error*>(&ex) != nullptr;
        return false;
    }

    std::size_t position = 0;
    std::string message;
    bool syntax = false;
    /// The kind of the value at the top, from its first event; only an object is a scene.
    std::string topKind;
    bool topIsObject = false;

private:
    void NoteTop(const Json& sample) {
        if (topKind.empty()) {
            topKind = KindOf(sample);
            topIsObject = sample.is_object();
        }
    }
    /// A value at the current place: inside an entry, an entry of its own, or outside both.
    bool Value(Json value) {
        NoteTop(value);
        if (!building_.empty()) {
            Insert(std::move(value));
            return true;
        }
        if (InObjects()) {
            onEntry_(value);
        } else if (TakesObjectsValue()) {
            shape_.objectsKind = KindOf(value);
        }
        return true;
    }
    bool Open(Json container) {
        NoteTop(container);
        if (!building_.empty()) {
            building_.push_back(&Insert(std::move(container)));
        } else if (InObjects()) {
            entry_ = std::move(container);
            building_.push_back(&entry_);
        } else if (TakesObjectsValue()) {
            if (container.is_array())
                objectsDepth_ = depth_ + 1;
            else
                shape_.objectsKind = KindOf(container);
        }
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        if (!building_.empty()) {
            building_.pop_back();
            if (building_.empty()) {
                onEntry_(entry_);
                entry_ = Json(); // the entry's memory goes before the next is read
            }
        } else if (objectsDepth_ != 0 && depth_ + 1 == objectsDepth_) {
            objectsDepth_ = 0;
        }
        return true;
    }
    Json& Insert(Json value) {
        Json& parent = *building_.back();
        if (parent.is_object()) {
            // A key given twice keeps its last value, as the whole-file parse did.
            auto& members = parent.get_ref<Json::object_t&>();
            auto [it, fresh] = members.try_emplace(std::move(key_));
            it->second = std::move(value);
            return it->second;
        }
        parent.push_back(std::move(value));
        return parent.back();
    }
    /// The next value is an entry of the objects array.
    bool InObjects() const { return objectsDepth_ != 0 && depth_ == objectsDepth_; }
    /// The next value is the one under the top object's "objects" key.
    bool TakesObjectsValue() {
        if (depth_ != 1 || !objectsNext_)
            return false;
        objectsNext_ = false;
        shape_.hasObjects = true;
        shape_.objectsKind.clear();
        return true;
    }

    const std::function<void(const Json&)>& onEntry_;
    SceneText::Shape& shape_;
    int depth_ = 0;         // containers open
    int objectsDepth_ = 0;  // depth inside the objects array; 0 outside it
    bool objectsNext_ = false;
    std::vector<Json*> building_;
    Json entry_;
    std::string key_;
};

Json ToJson(simdjson::dom::element value) {
    Json out;
    detail::FillJson(value, out);
    return out;
}

} // namespace

namespace {

/// The fast read: simdjson checks the whole text first, then each entry is handed over in place.
/// False, having handed nothing over, when simdjson refuses the text or its top is no object;
/// nlohmann's parser then reads it, so that faults are described as they always were.
bool ForEachObjectFast(std::string_view text, const std::function<void(const DataValue&)>& onValue,
                       SceneText::Shape& shape) {
    // A document of its own per read (cooked, or parsed into one): an entry's build may read
    // another scene file meanwhile.
    const auto document = DataDocument::Read(text);
    if (!document)
        return false;
    const simdjson::dom::element top = DataValueAccess::Element(document->Root());
    if (!top.is_object())
        return false;
    for (auto [key, value] : simdjson::dom::object(top)) {
        if (key != "objects")
            continue;
        shape.hasObjects = true;
        shape.objectsKind.clear();
        if (!value.is_array()) {
            shape.objectsKind = KindOf(ToJson(value));
            continue;
        }
        for (simdjson::dom::element entry : simdjson::dom::array(value))
            onValue(DataValueAccess::Make(entry));
    }
    return true;
}

} // namespace

bool JsonText::ReadFast(std::string_view text, nlohmann::json& out) {
    if (detail::HasNegativeZero(text))
        return false;
    // One parser a thread, kept for texts of a usual size: its buffers are made once instead of for
    // every asset file, and no other text is read before the whole value is taken. A rare large
    // text gets a parser of its own, so its buffers do not stay.
    constexpr size_t kKeptParserBytes = 256u * 1024u;
    thread_local simdjson::dom::parser kept;
    simdjson::dom::parser once;
    simdjson::dom::parser& parser = text.size() <= kKeptParserBytes ? kept : once;
    const simdjson::padded_string padded(text);
    simdjson::dom::element top;
    if (parser.parse(padded).get(top) != simdjson::SUCCESS)
        return false;
    detail::FillJson(top, out);
    return true;
}

std::string SceneText::ForEachObject(std::string_view text, const std::function<void(const DataValue&)>& onValue,
                                     const std::function<void(const nlohmann::json&)>& onEntry, Shape& shape) {
    shape = Shape{};
    if (ForEachObjectFast(text, onValue, shape))
        return {};
    EntryReader reader(onEntry, shape);
    if (!Json::sax_parse(text, &reader)) {
        // The parser's message gives the line and column.
        if (reader.syntax)
            return "malformed JSON: " + reader.message;
        // A number beyond range and the like: their messages give no place, so give the line.
        size_t end = std::min(reader.position, text.size());
        size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
        return "malformed JSON at line " + std::to_string(line) + ": " + reader.message;
    }
    if (!reader.topIsObject)
        return "expected a JSON object {\"objects\": [...]}, got " + reader.topKind;
    return {};
}

} // namespace engine
