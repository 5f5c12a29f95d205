#include "engine/core/Value.h"

namespace engine {

const char* Value::KindName() const {
    static const char* const names[] = {"none",    "bool",  "int",    "float", "string",
                                        "Vector3", "Color", "object", "pair"};
    return names[v_.index()];
}

} // namespace engine
