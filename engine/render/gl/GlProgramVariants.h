#pragma once
// One program source built once for each set of switches it is drawn with. A software driver
// shades every branch of a program for every pixel whatever its uniforms say, so what a draw
// does not use is compiled away (`#define` of each switch that is on) instead of skipped at run
// time. The source keeps its uniform choices inside each switch, so the program with every
// switch on draws any set correctly: it is built first and stands in for a set the driver refuses.

#include "engine/render/gl/GlProgram.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

class GlProgramVariants {
public:
    /// Builds the program with every switch on; false with `error` set when the driver refuses
    /// it. `fragment` is the stage's body, without its version line; switch i is `switches[i]`.
    bool Init(std::string_view name, std::string_view vertex, std::string_view fragment,
              std::vector<std::string> switches, std::string& error);

    /// Puts the program for `key` (bit i: switch i on) in use, building it the first time.
    /// `fresh` is true when it was not used since `stamp` changed: its shared uniforms (a
    /// camera's, a frame's) are then to be set again.
    GlProgram& Use(unsigned key, unsigned stamp, bool& fresh);

    /// Every switch on.
    unsigned fullKey() const { return (1u << switches_.size()) - 1u; }

private:
    struct Variant {
        std::unique_ptr<GlProgram> program;
        bool refused = false;
        unsigned stamp = 0;
        bool stamped = false;
    };
    GlProgram* Build(unsigned key);

    std::string name_;
    std::string vertex_;
    std::string fragment_;
    std::vector<std::string> switches_;
    std::vector<Variant> variants_;
};

} // namespace engine::gl
