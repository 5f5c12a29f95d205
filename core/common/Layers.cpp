/*
 * Moves an object tree to one layer by recursion.
 */
#include "core/common/Layers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace brisal::layers {

// `transform` must not be null; a childless one ends the recursion.
void SetLayerDeep(engine::Transform* transform, int layer) {
    transform->gameObject()->SetLayer(layer);
    for (int i = 0; i < transform->childCount(); ++i)
        SetLayerDeep(transform->GetChild(i), layer);
}

} // namespace brisal::layers
