#pragma once
// The text form of a stored list of names ("savedKnownAbilities", "savedKnownFabrics",
// "savedKnownBodyParts"): each non-empty name followed by ";".

#include <string>
#include <string_view>
#include <vector>

namespace brisal {

/// The non-empty pieces of `text` between ";", in order (duplicates stay).
std::vector<std::string> SplitStoredList(std::string_view text);
/// The stored text of `names`: each non-empty name followed by ";".
std::string JoinStoredList(const std::vector<std::string>& names);

} // namespace brisal
