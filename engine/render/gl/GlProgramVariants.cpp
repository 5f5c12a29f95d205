/*
 * Keeps programs made from one fragment source with different switches defined, and picks one by a
 * bit key. Init builds the one with every switch on and must succeed before Use, which falls back
 * on it. The others are built when first asked for.
 */
#include "engine/render/gl/GlProgramVariants.h"

#include "engine/base/Log.h"

#include <string>

namespace engine::gl {

bool GlProgramVariants::Init(std::string_view name, std::string_view vertex, std::string_view fragment,
                             std::vector<std::string> switches, std::string& error) {
    name_ = name;
    vertex_ = vertex;
    fragment_ = fragment;
    switches_ = std::move(switches);
    variants_.clear();
    variants_.resize(static_cast<size_t>(fullKey()) + 1);
    std::string source = "#version 330 core\n";
    for (const std::string& define : switches_)
        source += "#define " + define + " 1\n";
    source += fragment_;
    auto program = std::make_unique<GlProgram>();
    if (!program->Build(name_, vertex_, source, error))
        return false;
    variants_.back().program = std::move(program);
    return true;
}

// Bit i of the key defines switch i: key 5, binary 101, defines the first and third.
GlProgram* GlProgramVariants::Build(unsigned key) {
    Variant& variant = variants_[key];
    std::string source = "#version 330 core\n";
    std::string named;
    for (size_t i = 0; i < switches_.size(); ++i)
        if (key & (1u << i)) {
            source += "#define " + switches_[i] + " 1\n";
            named += named.empty() ? switches_[i] : " " + switches_[i];
        }
    source += fragment_;
    auto program = std::make_unique<GlProgram>();
    std::string error;
    if (!program->Build(name_ + " (" + named + ")", vertex_, source, error)) {
        Log::Error("[Window] {}; drawn with the program that has every switch on", error);
        // Later uses of this key go straight to the full program instead of compiling and logging
        // again.
        variant.refused = true;
        return nullptr;
    }
    variant.program = std::move(program);
    return variant.program.get();
}

GlProgram& GlProgramVariants::Use(unsigned key, unsigned stamp, bool& fresh) {
    if (key >= variants_.size() || variants_[key].refused)
        key = fullKey();
    Variant* variant = &variants_[key];
    if (!variant->program && !Build(key))
        variant = &variants_[fullKey()];
    // Judged on the program really bound: keys that fell back share one stamp, so only the first
    // of them is fresh. The flag makes a first use fresh whatever the stamp.
    fresh = !variant->stamped || variant->stamp != stamp;
    variant->stamp = stamp;
    variant->stamped = true;
    variant->program->Use();
    return *variant->program;
}

} // namespace engine::gl
