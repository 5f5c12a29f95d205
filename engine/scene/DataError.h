#pragma once
// The one wording of an error in data read from a file, shared by scene, prefab and asset readers
// so that every message names its place the same way:
//   Scene data 'data/scenes/Meadows.json', object 'Lever/Handle', component 'Lever', field 'TimeOut': ...
//   Asset 'Audio/Wind', field 'volume': ...

#include <string>
#include <string_view>

namespace engine {

/// Where in a data file a problem lies; empty parts are left out of the message.
struct DataPlace {
    std::string_view objectPath;
    std::string_view component;
    std::string_view field;
};

/// "<kind> '<source>'[, object '...'][, component '...'][, field '...']: <message>".
std::string DataErrorText(std::string_view kind, std::string_view source, const DataPlace& place,
                          std::string_view message);

} // namespace engine
