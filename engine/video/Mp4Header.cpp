#include "engine/video/Mp4Header.h"

#include "engine/platform/Files.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

uint64_t Be(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

bool ReadAt(std::istream& in, uint64_t offset, unsigned char* out, size_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
}

uint64_t StreamSize(std::istream& in) {
    in.clear();
    in.seekg(0, std::ios::end);
    std::streamoff end = in.tellg();
    return end > 0 ? static_cast<uint64_t>(end) : 0;
}

struct Box {
    uint64_t start = 0;
    uint64_t body = 0; // first byte after the header
    uint64_t end = 0;
    std::string type;
};

// Beyond this many boxes on one level the data is not a real movie.
constexpr int kMaxBoxes = 1 << 16;

class BoxReader {
public:
    BoxReader(std::istream& in, std::string& error) : in_(in), error_(error) {}

    // Reads the box at `offset` of a parent that ends at `end`. Top-level type codes must be text,
    // which tells random data from a movie at its first bytes.
    bool Read(uint64_t offset, uint64_t end, bool topLevel, Box& box) {
        std::array<unsigned char, 16> h{};
        if (end - offset < 8 || !ReadAt(in_, offset, h.data(), 8))
            return Fail(fmt::format("box header at byte {} is cut short", offset));
        box.type.assign(reinterpret_cast<const char*>(h.data() + 4), 4);
        for (char c : box.type)
            if (topLevel && (c < 0x20 || c > 0x7e))
                return Fail(fmt::format("the bytes at {} are not a box type", offset + 4));
        uint64_t size = Be(h.data(), 4);
        uint64_t header = 8;
        if (size == 1) {
            if (end - offset < 16 || !ReadAt(in_, offset + 8, h.data() + 8, 8))
                return Fail(
                    fmt::format("box '{}' at byte {}: its 64-bit size is cut short", box.type, offset));
            size = Be(h.data() + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = end - offset; // runs to the end of its parent
        }
        if (size < header)
            return Fail(fmt::format("box '{}' at byte {} has an impossible size {}", box.type, offset, size));
        if (size > end - offset)
            return Fail(fmt::format("box '{}' at byte {} needs {} bytes but only {} remain: the file is "
                                    "cut short",
                                    box.type, offset, size, end - offset));
        box.start = offset;
        box.body = offset + header;
        box.end = offset + size;
        return true;
    }

    // Finds the first child of type `type` in [begin, end); false (error set) when absent or broken.
    bool Find(uint64_t begin, uint64_t end, const char* type, bool topLevel, const char* where, Box& out) {
        uint64_t offset = begin;
        for (int n = 0; n < kMaxBoxes && offset < end; ++n) {
            if (!Read(offset, end, topLevel, out)) {
                // A file whose very first box is broken is not a damaged movie but something else.
                if (topLevel && offset == 0)
                    error_ = "not an MP4 file: " + error_;
                return false;
            }
            if (out.type == type)
                return true;
            offset = out.end;
        }
        return Fail(offset < end ? fmt::format("too many boxes in {}", where)
                                 : fmt::format("no '{}' box in {}", type, where));
    }

    bool ReadBody(const Box& box, unsigned char* out, size_t n) {
        if (box.end - box.body < n || !ReadAt(in_, box.body, out, n))
            return Fail(fmt::format("'{}' box at byte {} is too short ({} bytes)", box.type, box.start,
                                    box.end - box.body));
        return true;
    }

    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

private:
    std::istream& in_;
    std::string& error_;
};

// Fragmented movies leave mvhd's duration at 0 and give the whole length in moov/mvex/mehd.
uint64_t FragmentDuration(BoxReader& reader, const Box& moov) {
    Box mvex, mehd;
    if (!reader.Find(moov.body, moov.end, "mvex", false, "moov", mvex) ||
        !reader.Find(mvex.body, mvex.end, "mehd", false, "mvex", mehd))
        return 0;
    std::array<unsigned char, 12> b{};
    if (!reader.ReadBody(mehd, b.data(), 4))
        return 0;
    int bytes = b[0] == 1 ? 8 : 4;
    if (!reader.ReadBody(mehd, b.data(), 4 + static_cast<size_t>(bytes)))
        return 0;
    return Be(b.data() + 4, bytes);
}

} // namespace

bool ReadMovieHeader(std::istream& in, MovieHeader& out, std::string& error) {
    const uint64_t size = StreamSize(in);
    if (size == 0) {
        error = "the file is empty";
        return false;
    }
    BoxReader reader(in, error);
    Box moov, mvhd;
    if (!reader.Find(0, size, "moov", true, "the file", moov) ||
        !reader.Find(moov.body, moov.end, "mvhd", false, "the 'moov' box", mvhd))
        return false;

    // Full box: version (1 byte) and flags (3), then creation and modification times, the time
    // scale and the duration, 32-bit in version 0 and 64-bit in version 1.
    std::array<unsigned char, 32> b{};
    if (!reader.ReadBody(mvhd, b.data(), 4))
        return false;
    MovieHeader header;
    header.version = b[0];
    if (header.version > 1)
        return reader.Fail(fmt::format("'mvhd' box version {} is unknown", header.version));
    const int wide = header.version == 1 ? 8 : 4;
    const size_t needed = 4 + 2 * static_cast<size_t>(wide) + 4 + static_cast<size_t>(wide);
    if (!reader.ReadBody(mvhd, b.data(), needed))
        return false;
    header.timescale = static_cast<uint32_t>(Be(b.data() + 4 + 2 * wide, 4));
    header.duration = Be(b.data() + 8 + 2 * wide, wide);
    if (header.timescale == 0)
        return reader.Fail("'mvhd' box gives a time scale of 0");
    const uint64_t unknown = header.version == 1 ? ~uint64_t{0} : 0xffffffffu;
    if (header.duration == unknown)
        return reader.Fail("'mvhd' box leaves the duration unknown");
    if (header.duration == 0) {
        std::string kept = error; // a missing mvex is no error
        header.duration = FragmentDuration(reader, moov);
        error = std::move(kept);
    }
    out = header;
    return true;
}

bool ReadMovieHeaderFile(const std::string& path, MovieHeader& out, std::string& error) {
    std::ifstream in;
    return Files::OpenBinary(path, in, error) && ReadMovieHeader(in, out, error);
}

} // namespace engine
