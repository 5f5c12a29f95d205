#pragma once
// Log lines that name a store's text carry only its beginning: a store can grow to megabytes, and
// a log that copies it at every read and write costs more than the write itself.

#include <cstddef>
#include <string>
#include <string_view>

namespace brisal {

/// Bytes of a text that a log line carries at most.
inline constexpr std::size_t kLogExcerptBytes = 1024;

/// `text` itself when it fits in kLogExcerptBytes; otherwise its beginning, cut at a character
/// boundary, followed by "… " and the whole size ("… 10,485,760 bytes").
std::string LogExcerpt(std::string_view text);

/// `value` with a comma between groups of three digits ("10,485,760").
std::string WithThousands(std::size_t value);

} // namespace brisal
