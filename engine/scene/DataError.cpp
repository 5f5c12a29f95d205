/*
 * Joins the kind, source, place and message of a data error into one line, skipping the place
 * parts that are empty.
 */
#include "engine/scene/DataError.h"

namespace engine {

std::string DataErrorText(std::string_view kind, std::string_view source, const DataPlace& place,
                          std::string_view message) {
    std::string text;
    // The labels, quotes and colon take at most 40 characters with every part given, so 48 spare
    // ones cover them in one allocation.
    text.reserve(kind.size() + source.size() + place.objectPath.size() + place.component.size() +
                 place.field.size() + message.size() + 48);
    auto part = [&text](std::string_view label, std::string_view value) {
        text += label;
        text += " '";
        text += value;
        text += '\'';
    };
    part(kind, source);
    if (!place.objectPath.empty())
        part(", object", place.objectPath);
    if (!place.component.empty())
        part(", component", place.component);
    if (!place.field.empty())
        part(", field", place.field);
    text += ": ";
    text += message;
    return text;
}

} // namespace engine
