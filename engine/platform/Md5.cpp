#include "engine/platform/Md5.h"

#include <md5.h>

namespace engine {

std::string Md5Hex(std::string_view bytes) {
    // libmd's digest needs no start-up and no algorithm lookup: a save's check costs only the
    // hashing itself, the first one in a process as much as the rest.
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(MD5_DIGEST_LENGTH * 2);
    for (uint8_t byte : digest) {
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0f]);
    }
    return hex;
}

} // namespace engine
