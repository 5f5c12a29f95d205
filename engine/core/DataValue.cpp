#include "engine/core/DataValue.h"

#include "engine/core/DataValueText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;
using simdjson::dom::element;
using simdjson::dom::element_type;

detail::JsonType TypeOfJson(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return detail::JsonType::Null;
    case Json::value_t::boolean:
        return detail::JsonType::Bool;
    case Json::value_t::number_integer:
        return detail::JsonType::Int;
    case Json::value_t::number_unsigned:
        return detail::JsonType::Unsigned;
    case Json::value_t::number_float:
        return detail::JsonType::Float;
    case Json::value_t::string:
        return detail::JsonType::String;
    case Json::value_t::array:
        return detail::JsonType::Array;
    case Json::value_t::object:
        return detail::JsonType::Object;
    default:
        return detail::JsonType::Other;
    }
}

detail::JsonType TypeOfElement(element e) {
    switch (e.type()) {
    case element_type::OBJECT:
        return detail::JsonType::Object;
    case element_type::ARRAY:
        return detail::JsonType::Array;
    case element_type::INT64:
        // nlohmann reads an integer without a sign as unsigned
        return e.get_int64().value_unsafe() >= 0 ? detail::JsonType::Unsigned : detail::JsonType::Int;
    case element_type::UINT64:
        return detail::JsonType::Unsigned;
    case element_type::DOUBLE:
        return detail::JsonType::Float;
    case element_type::STRING:
        return detail::JsonType::String;
    case element_type::BOOL:
        return detail::JsonType::Bool;
    case element_type::NULL_VALUE:
        break;
    }
    return detail::JsonType::Null;
}

/// Keys in the order of nlohmann's map (bytes compared unsigned), compared here inline: a node's
/// keys are short, and a call into the library's compare costs more than the compare.
bool KeyLess(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
}

/// Whether two keys are the same bytes: their lengths and first bytes, which tell most keys apart,
/// before a call to compare the rest.
bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

/// A member of an object read in place.
struct Member {
    std::string_view key;
    element value;
};

/// The members of an object in the order nlohmann keeps them: by key, a key given twice once with
/// its last value. Small objects (nearly all) sort on the stack.
template <class F>
void VisitSorted(simdjson::dom::object object, F&& visit) {
    constexpr size_t kOnStack = 24;
    // Left unmade until filled: a node visits its members often, and most have a few.
    union Slots {
        Slots() {}
        Member items[kOnStack];
    } onStack;
    std::vector<Member> onHeap;
    const size_t count = object.size();
    Member* members = onStack.items;
    if (count > kOnStack) {
        onHeap.resize(count);
        members = onHeap.data();
    }
    size_t n = 0;
    bool sorted = true;
    for (auto [key, value] : object) {
        if (n > 0 && !KeyLess(members[n - 1].key, key))
            sorted = false;
        new (&members[n++]) Member{key, value};
    }
    if (!sorted) {
        // Insertion: a node's few keys are sorted in place, without the buffer a library sort takes,
        // and keys that compare equal keep the order of the text.
        for (size_t i = 1; i < n; ++i) {
            const Member held = members[i];
            size_t j = i;
            for (; j > 0 && KeyLess(held.key, members[j - 1].key); --j)
                members[j] = members[j - 1];
            members[j] = held;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n && SameKey(members[i + 1].key, members[i].key))
            continue; // a later value of the same key replaces this one
        visit(members[i].key, members[i].value);
    }
}

} // namespace

namespace detail {

bool HasNegativeZero(std::string_view text) {
    for (size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        const char next = at + 2 < text.size() ? text[at + 2] : ' ';
        if (next == ',' || next == ']' || next == '}' || next == ' ' || next == '\n' || next == '\r' ||
            next == '\t')
            return true;
    }
    return false;
}

void FillJson(element value, Json& out) {
    switch (value.type()) {
    case element_type::OBJECT: {
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        const simdjson::dom::object object = value.get_object().value_unsafe();
        for (auto [key, member] : object) {
            // A key given again finds its first entry, whose value is then replaced.
            auto it = members.emplace_hint(members.end(), std::piecewise_construct, std::forward_as_tuple(key),
                                           std::forward_as_tuple());
            FillJson(member, it->second);
        }
        return;
    }
    case element_type::ARRAY: {
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        simdjson::dom::array array = value.get_array().value_unsafe();
        items.resize(array.size());
        size_t at = 0;
        for (element item : array)
            FillJson(item, items[at++]);
        return;
    }
    case element_type::INT64: {
        const int64_t v = value.get_int64().value_unsafe();
        if (v >= 0)
            out = static_cast<Json::number_unsigned_t>(v);
        else
            out = static_cast<Json::number_integer_t>(v);
        return;
    }
    case element_type::UINT64:
        out = static_cast<Json::number_unsigned_t>(value.get_uint64().value_unsafe());
        return;
    case element_type::DOUBLE:
        out = value.get_double().value_unsafe();
        return;
    case element_type::STRING:
        out = std::string(value.get_string().value_unsafe());
        return;
    case element_type::BOOL:
        out = value.get_bool().value_unsafe();
        return;
    case element_type::NULL_VALUE:
        break;
    }
    out = nullptr;
}

} // namespace detail

detail::JsonType DataValue::type() const {
    if (json_)
        return TypeOfJson(*json_);
    if (!inText_)
        return detail::JsonType::Null;
    return TypeOfElement(DataValueAccess::Element(*this));
}

bool DataValue::AsBool() const {
    if (json_)
        return json_->get<bool>();
    return DataValueAccess::Element(*this).get_bool().value_unsafe();
}

std::int64_t DataValue::AsInt() const {
    if (json_)
        return json_->get<std::int64_t>();
    const element e = DataValueAccess::Element(*this);
    switch (e.type()) {
    case element_type::INT64:
        return e.get_int64().value_unsafe();
    case element_type::UINT64:
        return static_cast<std::int64_t>(e.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return static_cast<std::int64_t>(e.get_double().value_unsafe());
    default:
        return 0;
    }
}

std::uint64_t DataValue::AsUnsigned() const {
    if (json_)
        return json_->get<std::uint64_t>();
    const element e = DataValueAccess::Element(*this);
    switch (e.type()) {
    case element_type::INT64:
        return static_cast<std::uint64_t>(e.get_int64().value_unsafe());
    case element_type::UINT64:
        return e.get_uint64().value_unsafe();
    case element_type::DOUBLE:
        return static_cast<std::uint64_t>(e.get_double().value_unsafe());
    default:
        return 0;
    }
}

double DataValue::AsNumber() const {
    if (json_)
        return json_->get<double>();
    const element e = DataValueAccess::Element(*this);
    switch (e.type()) {
    case element_type::INT64:
        return static_cast<double>(e.get_int64().value_unsafe());
    case element_type::UINT64:
        return static_cast<double>(e.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return e.get_double().value_unsafe();
    default:
        return 0.0;
    }
}

std::string_view DataValue::AsString() const {
    if (json_)
        return json_->get_ref<const std::string&>();
    return DataValueAccess::Element(*this).get_string().value_unsafe();
}

std::size_t DataValue::size() const {
    if (json_)
        return json_->is_structured() ? json_->size() : 0;
    if (!inText_)
        return 0;
    const element e = DataValueAccess::Element(*this);
    if (e.is_array())
        return e.get_array().value_unsafe().size();
    if (e.is_object()) {
        // a key given twice counts once, as nlohmann keeps it
        size_t count = 0;
        VisitSorted(e.get_object().value_unsafe(), [&count](std::string_view, element) { ++count; });
        return count;
    }
    return 0;
}

bool DataValue::Find(std::string_view key, DataValue& out) const {
    if (json_) {
        if (!json_->is_object())
            return false;
        const auto& members = json_->get_ref<const Json::object_t&>();
        auto it = members.find(key);
        if (it == members.end())
            return false;
        out = DataValue(it->second);
        return true;
    }
    if (!inText_)
        return false;
    const element e = DataValueAccess::Element(*this);
    if (!e.is_object())
        return false;
    bool found = false;
    const simdjson::dom::object object = e.get_object().value_unsafe();
    for (auto [name, value] : object) {
        if (SameKey(name, key)) {
            out = DataValueAccess::Make(value); // the last of a key given twice
            found = true;
        }
    }
    return found;
}

DataValue DataValue::Item(std::size_t index) const {
    if (json_)
        return DataValue((*json_)[index]);
    const element e = DataValueAccess::Element(*this);
    size_t at = 0;
    const simdjson::dom::array array = e.get_array().value_unsafe();
    for (element item : array)
        if (at++ == index)
            return DataValueAccess::Make(item);
    return DataValue();
}

bool DataValue::ReadNumbers(double* out, std::size_t count) const {
    if (json_) {
        if (!json_->is_array() || json_->size() != count)
            return false;
        for (const Json& item : *json_) {
            if (!item.is_number())
                return false;
            *out++ = item.get<double>();
        }
        return true;
    }
    if (!inText_)
        return false;
    const element e = DataValueAccess::Element(*this);
    if (!e.is_array())
        return false;
    std::size_t n = 0;
    const simdjson::dom::array array = e.get_array().value_unsafe();
    for (element item : array) {
        if (n == count)
            return false;
        switch (item.type()) {
        case element_type::INT64:
            out[n] = static_cast<double>(item.get_int64().value_unsafe());
            break;
        case element_type::UINT64:
            out[n] = static_cast<double>(item.get_uint64().value_unsafe());
            break;
        case element_type::DOUBLE:
            out[n] = item.get_double().value_unsafe();
            break;
        default:
            return false;
        }
        ++n;
    }
    return n == count;
}

void DataValue::ForEachMember(MemberVisitor visit, void* context) const {
    if (json_) {
        if (!json_->is_object())
            return;
        for (const auto& [key, value] : json_->get_ref<const Json::object_t&>())
            visit(context, key, DataValue(value));
        return;
    }
    if (!inText_)
        return;
    const element e = DataValueAccess::Element(*this);
    if (!e.is_object())
        return;
    VisitSorted(e.get_object().value_unsafe(), [visit, context](std::string_view key, element value) {
        visit(context, key, DataValueAccess::Make(value));
    });
}

void DataValue::ForEachMemberAsWritten(MemberVisitor visit, void* context) const {
    if (json_ || !inText_) {
        ForEachMember(visit, context);
        return;
    }
    const element e = DataValueAccess::Element(*this);
    if (!e.is_object())
        return;
    const simdjson::dom::object object = e.get_object().value_unsafe();
    for (auto [key, value] : object)
        visit(context, key, DataValueAccess::Make(value));
}

void DataValue::ForEachItem(ItemVisitor visit, void* context) const {
    if (json_) {
        if (!json_->is_array())
            return;
        for (const Json& item : *json_)
            visit(context, DataValue(item));
        return;
    }
    if (!inText_)
        return;
    const element e = DataValueAccess::Element(*this);
    if (!e.is_array())
        return;
    const simdjson::dom::array array = e.get_array().value_unsafe();
    for (element item : array)
        visit(context, DataValueAccess::Make(item));
}

nlohmann::json DataValue::ToJson() const {
    if (json_)
        return *json_;
    Json out;
    if (inText_)
        detail::FillJson(DataValueAccess::Element(*this), out);
    return out;
}

namespace {

using TapeWord = std::uint64_t;

char TapeType(TapeWord word) {
    return static_cast<char>(word >> 56);
}
TapeWord TapePayload(TapeWord word) {
    return word & ((TapeWord{1} << 56) - 1);
}
/// A container's count as its opening word keeps it: saturated at 24 bits.
constexpr TapeWord kCountMask = 0xFFFFFF;

std::atomic<const CookedSource*> cookedSource{nullptr};

/// The deepest nesting a parse leaves (simdjson's own bound).
constexpr std::size_t kMaxTapeDepth = simdjson::DEFAULT_MAX_DEPTH;

/// The fault of the words after the root's start, "" when there is none; `i` the word it lies at.
/// One pass, a few compares a word, strings (most words) first: each load of a cooked file
/// checks all its words.
const char* WalkTape(const TapeWord* tape, std::size_t words, const std::uint8_t* strings, std::size_t bytes,
                     std::size_t& i) {
    struct Open {
        std::size_t at;
        std::size_t items; // an object's keys and values, an array's values
        bool object;
    };
    // Made once a thread: every cooked file's check walks it.
    thread_local std::vector<Open> held(kMaxTapeDepth);
    Open* const stack = held.data();
    std::size_t depth = 0;
    // The container the walk is in: at first the root, which holds one value.
    std::size_t at = 0;
    std::size_t items = 0;
    bool object = false;
    constexpr std::size_t kStringHead = sizeof(std::uint32_t) + 1; // its length before, a 0 after
    // The last offset a string may start at; below 0 when no string fits (a payload never does).
    const std::int64_t lastStart = static_cast<std::int64_t>(bytes) - static_cast<std::int64_t>(kStringHead);
    const std::size_t last = words - 1;
    for (i = 1; i < last; ++i) {
        const TapeWord word = tape[i];
        const char type = TapeType(word);
        const TapeWord payload = TapePayload(word); // below 2^56: a signed compare holds it
        if (type == '"') {
            const std::int64_t start = static_cast<std::int64_t>(payload);
            if (start > lastStart)
                return "a string beyond the string bytes";
            std::uint32_t length = 0;
            std::memcpy(&length, strings + payload, sizeof length);
            if (static_cast<std::int64_t>(length) > lastStart - start || strings[payload + sizeof length + length] != 0)
                return "a string beyond the string bytes";
            ++items;
            continue;
        }
        if (object && (items & 1u) == 0 && type != '}')
            return "an object's key is not a string";
        switch (type) {
        case 'l':
        case 'u':
        case 'd':
            if (payload != 0 || i + 1 >= last)
                return "a number cut short";
            ++i; // its value
            ++items;
            break;
        case 't':
        case 'f':
        case 'n':
            if (payload != 0)
                return "a constant with a payload";
            ++items;
            break;
        case '{':
        case '[':
            if (depth == kMaxTapeDepth)
                return "nested deeper than a parse leaves";
            stack[depth++] = {at, items + 1, object};
            at = i;
            items = 0;
            object = type == '{';
            break;
        case '}':
        case ']': {
            if (depth == 0 || object != (type == '}'))
                return "a container's end without its start";
            if (object && (items & 1u) != 0)
                return "a key without its value";
            const TapeWord start = tape[at];
            const std::size_t count = object ? items / 2 : items;
            if (payload != at || (start & 0xFFFFFFFFu) != i + 1 ||
                ((start >> 32) & kCountMask) != std::min<std::size_t>(count, kCountMask))
                return "a container's start and end do not match";
            const Open& outer = stack[--depth];
            at = outer.at;
            items = outer.items;
            object = outer.object;
            break;
        }
        default:
            return "an unknown word";
        }
    }
    if (depth != 0)
        return "a container left open";
    if (items != 1)
        return "not one value at the root";
    return "";
}

/// Whether `tape` is what a parse leaves, so that every walk simdjson makes over it stays inside
/// its buffers: one root around one value, each container closed where its opening word says and
/// pointing back to it with its count, objects of string keys each with a value, strings inside
/// the string bytes and ended, numbers whole.
bool CheckTape(const TapeWord* tape, std::size_t words, const std::uint8_t* strings, std::size_t bytes,
               std::string& why) {
    std::size_t i = 0;
    const char* fault = "";
    if (words < 3 || words > 0xFFFFFFFFu)
        fault = "fewer words than a root and a value, or more than a parse leaves";
    else if (TapeType(tape[0]) != 'r' || (TapePayload(tape[0]) & 0xFFFFFFFFu) != words)
        fault = "the root does not span the words";
    else if (i = words - 1; tape[words - 1] != (TapeWord{'r'} << 56))
        fault = "the words do not end with the root's end";
    else
        fault = WalkTape(tape, words, strings, bytes, i);
    if (*fault == '\0')
        return true;
    why = std::string(fault) + " at word " + std::to_string(i);
    return false;
}

} // namespace

struct DataDocument::Held {
    simdjson::dom::document document;
    element root;
    /// The words and string bytes in use; 0 until counted (a parse leaves capacity beyond them).
    std::size_t words = 0;
    std::size_t bytes = 0;

    void Count() {
        if (words != 0)
            return;
        const TapeWord* tape = document.tape.get();
        words = static_cast<std::size_t>(TapePayload(tape[0]) & 0xFFFFFFFFu);
        for (std::size_t i = 1; i + 1 < words; ++i) {
            const char type = TapeType(tape[i]);
            if (type == '"') {
                std::uint32_t length = 0;
                const TapeWord at = TapePayload(tape[i]);
                std::memcpy(&length, document.string_buf.get() + at, sizeof length);
                bytes = std::max<std::size_t>(bytes, at + sizeof length + length + 1);
            } else if (type == 'l' || type == 'u' || type == 'd') {
                ++i;
            }
        }
    }
};

DataDocument::DataDocument() : held_(std::make_unique<Held>()) {}
DataDocument::~DataDocument() = default;

namespace {
std::mutex cookedSourcesLock;
std::vector<const CookedSource*>& CookedSources() {
    static std::vector<const CookedSource*> sources;
    return sources;
}
} // namespace

void DataDocument::AddCookedSource(const CookedSource* source) {
    const std::lock_guard<std::mutex> hold(cookedSourcesLock);
    CookedSources().push_back(source);
    cookedSource.store(source);
}

void DataDocument::RemoveCookedSource(const CookedSource* source) {
    const std::lock_guard<std::mutex> hold(cookedSourcesLock);
    auto& sources = CookedSources();
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
    cookedSource.store(sources.empty() ? nullptr : sources.back());
}

std::shared_ptr<const DataDocument> DataDocument::Read(std::string_view text) {
    if (const CookedSource* source = cookedSource.load(std::memory_order_relaxed))
        if (auto cooked = source->Find(text))
            return cooked;
    return Parse(text);
}

std::shared_ptr<const DataDocument> DataDocument::Parse(std::string_view text) {
    if (detail::HasNegativeZero(text))
        return nullptr;
    // One parser a thread: its buffers are made once instead of for every file; the values live
    // in the document, which the parser no longer needs once it has read the text.
    thread_local simdjson::dom::parser parser;
    std::shared_ptr<DataDocument> document(new DataDocument());
    // The parser copies the text into its own padded buffer, kept from file to file, rather than
    // into a padded copy made and freed for each.
    if (parser.parse_into_document(document->held_->document, text.data(), text.size(), true)
            .get(document->held_->root) != simdjson::SUCCESS)
        return nullptr;
    return document;
}

std::shared_ptr<const DataDocument> DataDocument::FromTape(std::unique_ptr<std::uint64_t[]> tape, std::size_t words,
                                                           std::unique_ptr<std::uint8_t[]> strings, std::size_t bytes,
                                                           std::string& why) {
    if (!tape || (!strings && bytes != 0) || !CheckTape(tape.get(), words, strings.get(), bytes, why))
        return nullptr;
    std::shared_ptr<DataDocument> document(new DataDocument());
    Held& held = *document->held_;
    held.document.tape = std::move(tape);
    held.document.string_buf = strings ? std::move(strings) : std::make_unique<std::uint8_t[]>(1);
    held.words = words;
    held.bytes = bytes;
    // The root's value is the word after the root's start, as a parse hands it out.
    held.root = held.document.root();
    return document;
}

std::string_view DataDocument::Tape() const {
    held_->Count();
    return {reinterpret_cast<const char*>(held_->document.tape.get()), held_->words * sizeof(TapeWord)};
}

std::string_view DataDocument::Strings() const {
    held_->Count();
    return {reinterpret_cast<const char*>(held_->document.string_buf.get()), held_->bytes};
}

DataValue DataDocument::Root() const {
    return DataValueAccess::Make(held_->root);
}

} // namespace engine
