#pragma once
// MD5 digest of a byte string, used to check that a file on disk holds what was written.

#include <string>
#include <string_view>

namespace engine {

/// MD5 (RFC 1321) of `bytes` as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

} // namespace engine
