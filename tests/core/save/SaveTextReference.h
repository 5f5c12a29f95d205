#pragma once
// The store's save and load done the plain, slow way (split the whole text at '#', replace every
// piece with the key, append when none had it, join, merge "##" into "#"), and a session runner that
// plays a byte string as a sequence of saves and loads against both this and the real store, and
// the plain reading of a whole store text. Shared by the mutation test and the fuzz target.

#include "core/save/AndroidSerializer.h"
#include "core/save/IPlatformSerializer.h"
#include "core/save/SerializerAPI.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisal::test {

inline std::vector<std::string> SplitAtHash(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('#', start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

class ReferenceSaveText {
public:
    std::string text;

    void Save(std::string_view key, std::string_view value) {
        std::string entry = SaveText::Escape(key) + "%" + SaveText::Escape(value);
        std::string built;
        bool found = false;
        for (const std::string& piece : SplitAtHash(text)) {
            if (SaveText::Unescape(SaveText::KeyPart(piece)) == key) {
                built += entry;
                found = true;
            } else {
                built += piece;
            }
            built += "#";
        }
        if (!found) {
            built += entry;
            built += '#';
        }
        // One pass from the left, as a plain replace-all does.
        text.clear();
        for (std::size_t i = 0; i < built.size();) {
            if (built.compare(i, 2, "##") == 0) {
                text += "#";
                i += 2;
            } else {
                text += built[i++];
            }
        }
    }

    std::optional<std::string> Find(std::string_view key) const {
        std::vector<std::string> pieces = SplitAtHash(text);
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
            if (SaveText::Unescape(SaveText::KeyPart(pieces[i])) == key)
                return SaveText::Unescape(SaveText::ValuePart(pieces[i]));
        return std::nullopt;
    }
};

/// Whether `text` is a whole store text, the plain way: it can be a store's text at all (checked by
/// the store's own WhyNotAStoreText: no NUL byte, UTF-8, the "Init" entry first), and once its
/// byte-order mark and trailing white space are gone it ends with '#' and every piece before that
/// '#' is blank or holds a '%'.
inline bool ReferenceReadsAsStoreText(std::string_view text) {
    if (!AndroidSerializer::WhyNotAStoreText(text).empty())
        return false;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::size_t end = text.find_last_not_of(" \t\n\v\f\r");
    if (end == std::string_view::npos || text[end] != '#')
        return false;
    std::vector<std::string> pieces = SplitAtHash(text.substr(0, end));
    for (const std::string& piece : pieces)
        if (piece.find('%') == std::string::npos &&
            piece.find_first_not_of(" \t\n\v\f\r") != std::string::npos)
            return false;
    return true;
}

/// Checks the store's ReadsAsStoreText on `start` against the plain way, and that a whole start
/// stays whole as the store writes it after a session's saves (`final`, the store's text then):
/// otherwise a file the game wrote would not count as whole when a crash leaves it as the only
/// copy. A save of bytes that are not UTF-8 is the one way out. Returns what differed, or "".
inline std::string CheckWholeStoreText(std::string_view start, std::string_view final) {
    bool whole = AndroidSerializer::ReadsAsStoreText(start);
    if (whole != ReferenceReadsAsStoreText(start))
        return fmt::format("ReadsAsStoreText('{}') is {}", start, whole);
    std::size_t end = final.find_last_not_of(" \t\n\v\f\r");
    std::string written = std::string(final.substr(0, end == std::string_view::npos ? 0 : end + 1)) + "\n";
    if (whole && !AndroidSerializer::ReadsAsStoreText(written) &&
        AndroidSerializer::WhyNotAStoreText(written) != "it is not UTF-8 text")
        return fmt::format("the whole text '{}' was written as '{}', which is not whole", start, written);
    return {};
}

/// A back end that keeps nothing, for stores that only exercise the text.
class NullPlatformSerializer final : public IPlatformSerializer {
public:
    char SplitterEnd() const override { return '#'; }
    char SplitterMiddle() const override { return '%'; }
    void OnScreenshot() override {}
    bool NewGame() override { return true; }
    void CreateNewFile(std::function<void()>) override {}
    void ReadSerializedObjectAsync(std::function<void(std::string)> onDone) override { onDone(""); }
    void WriteSerializedObject(std::string_view, std::function<void(bool)> onFileWritten) override {
        onFileWritten(true);
    }
    engine::Routine DeleteAll() override { co_return; }
    std::string Description() const override { return "NullPlatformSerializer"; }
};

/// Reads small numbers and short strings from a byte string; runs dry into zeros.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool Empty() const { return at_ >= bytes_.size(); }
    std::uint8_t Byte() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }
    /// Up to `most` characters from an alphabet rich in the store's special characters.
    std::string Word(std::size_t most) {
        static constexpr std::string_view kAlphabet = "ab%#&;+-.1eE \n";
        std::size_t length = Byte() % (most + 1);
        std::string word;
        for (std::size_t i = 0; i < length; ++i) {
            std::uint8_t b = Byte();
            // Mostly the alphabet, sometimes any byte, so escapes and raw UTF-8 both turn up.
            word += b < 200 ? kAlphabet[b % kAlphabet.size()] : static_cast<char>(b);
        }
        return word;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

/// Plays `bytes` as: a starting text (up to the first zero byte), then operations. Returns "" when the
/// indexed store and the plain way agree all along, else what differed. Typed loads only have to
/// survive whatever text they meet, and give finite numbers. `finalText`, when given, receives the
/// store's text at the end.
inline std::string CompareSaveSession(std::string_view bytes, std::string* finalText = nullptr) {
    std::size_t split = bytes.find('\0');
    std::string_view start = bytes.substr(0, split);
    ByteReader ops(split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1));

    ReferenceSaveText reference;
    reference.text = std::string(start);
    std::shared_ptr<SerializerAPI> store =
        SerializerAPI::Create(SaveFileType::GAME, std::make_unique<NullPlatformSerializer>());
    store->InitializeSaveCache(start);

    for (int step = 0; !ops.Empty() && step < 400; ++step) {
        std::uint8_t op = ops.Byte();
        std::string key;
        if (op & 0x80) {
            // A key already in the text, so that replacing and merging get exercised.
            std::vector<std::string> pieces = SplitAtHash(reference.text);
            key = SaveText::Unescape(SaveText::KeyPart(pieces[ops.Byte() % pieces.size()]));
        } else {
            key = ops.Word(6);
        }
        if (key.empty())
            key = "k";
        switch (op % 4) {
        case 0:
        case 1: {
            std::string value = ops.Word(10);
            reference.Save(key, value);
            store->OnSave(key, value);
            std::string text = store->SerializedText();
            if (text != reference.text)
                return fmt::format("after saving '{}'='{}' the text is\n'{}'\nnot\n'{}'", key, value, text,
                                   reference.text);
            break;
        }
        case 2: {
            std::string expected = reference.Find(key).value_or("");
            std::string loaded = store->OnLoadString(key);
            if (loaded != expected)
                return fmt::format("loading '{}' gives '{}', not '{}'", key, loaded, expected);
            break;
        }
        default: {
            int asInt = store->OnLoadInt(key);
            float asFloat = store->OnLoadFloat(key);
            bool asBool = store->OnLoadBool(key);
            engine::Vector3 asVector = store->OnLoadVector3(key);
            if (asBool && asInt != 1)
                return fmt::format("'{}' loads as true but as the integer {}", key, asInt);
            if (!std::isfinite(asFloat) || !std::isfinite(asVector.x) || !std::isfinite(asVector.y) ||
                !std::isfinite(asVector.z))
                return fmt::format("'{}' loads as a number that is not finite", key);
            break;
        }
        }
    }
    if (store->AllSaves() != SplitAtHash(reference.text))
        return "the pieces are not the text split at '#'";
    if (finalText)
        *finalText = store->SerializedText();
    return {};
}

} // namespace brisal::test
