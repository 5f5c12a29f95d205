#pragma once
// The movie length an MP4 (ISO base media) file states in its own header: the boxes are walked
// from the top level to moov/mvhd, which holds the time scale and the duration (versions 0 and
// 1). Only box headers and the mvhd payload are read, wherever moov sits in the file.

#include <cstdint>
#include <istream>
#include <string>

namespace engine {

/// What the movie header box says.
struct MovieHeader {
    /// Box version: 0 has 32-bit times, 1 has 64-bit times.
    int version = 0;
    /// Time units per second.
    uint32_t timescale = 0;
    /// Length in time units.
    uint64_t duration = 0;

    /// Length in seconds.
    double Seconds() const { return timescale ? static_cast<double>(duration) / timescale : 0.0; }
};

/// Reads the movie header of an MP4 stream; false with `error` set when the stream is not one,
/// is cut short or has no readable movie header. Any byte content is safe to pass.
bool ReadMovieHeader(std::istream& in, MovieHeader& out, std::string& error);
/// ReadMovieHeader on a file; a missing or unreadable file is an error too.
bool ReadMovieHeaderFile(const std::string& path, MovieHeader& out, std::string& error);

} // namespace engine
