#include "characters/camera/RandomPositionBehaviour.h"

#include "characters/camera/LookAtBehaviour.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"

#include <algorithm>

namespace brisal {

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(RandomPositionBehaviour)

void RandomPositionBehaviour::Reflect(engine::TypeBuilder<RandomPositionBehaviour>& t) {
    ENGINE_FIELD(ThisRenderTexture);
    ENGINE_FIELD(thisRawImage);
    ENGINE_FIELD(thisGroup);
    ENGINE_FIELD(maxPositionRetries);
    ENGINE_FIELD(maxLookatRetries);
}

void RandomPositionBehaviour::Start() {
    TakeParts();
    previousPosition = Vector3(-999.0f);
    if (thisRawImage && ThisRenderTexture)
        thisRawImage->texture = ThisRenderTexture;
}

void RandomPositionBehaviour::TakeParts() {
    if (!CameraWrapper)
        CameraWrapper = gameObject();
    if (!thisLookatBehaviour)
        thisLookatBehaviour = GetComponent<LookAtBehaviour>();
}

LookAtBehaviour* RandomPositionBehaviour::OnGetLookAtBehaviour() {
    TakeParts();
    return thisLookatBehaviour;
}

bool RandomPositionBehaviour::OnChangeCameraPosition(const std::vector<engine::GameObject*>& _objects,
                                                     float _colliderSize) {
    if (_objects.empty())
        return true;
    if (std::find(_objects.begin(), _objects.end(), nullptr) != _objects.end()) {
        LogError("OnChangeCameraPosition: one of the {} shot objects is missing; no placement", _objects.size());
        return false;
    }
    TakeParts();
    if (!thisLookatBehaviour) {
        LogError("no LookAtBehaviour on this object; the camera cannot test a placement");
        return false;
    }
    engine::Random& random = engine::Random::Global();
    engine::Transform* wrapper = CameraWrapper->transform();

    cleanMargins = true;
    // Near and far shots alternate: after a near one the next is far, and the other way round.
    int minDistance = random.RangeInclusive(3, 14);
    if (previousMinDistance < 8.0f)
        minDistance = random.RangeInclusive(8, 14);
    else if (previousMinDistance > 8.0f)
        minDistance = random.RangeInclusive(3, 7);
    _randomMinDistance = static_cast<float>(minDistance);
    previousMinDistance = _randomMinDistance;

    Vector3 low = _objects.front()->transform()->position();
    Vector3 high = low;
    for (engine::GameObject* object : _objects) {
        const Vector3 p = object->transform()->position();
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const float n = static_cast<float>(_objects.size());
    const Vector3 first = _objects.front()->transform()->position();

    for (;;) {
        if (cleanMargins) {
            extraVectorMargin = 3.0f;
            positionTries = 0;
        } else {
            extraVectorMargin += 0.5f;
            if (++positionTries >= maxPositionRetries)
                return false;
        }
        const float m = extraVectorMargin;
        smallestVector = low - Vector3(m * n, 0.0f, m * n);
        biggestVector = high + Vector3(m * n, m * 0.25f * n, m * n);
        newCameraPosition = Vector3(random.Range(smallestVector.x, biggestVector.x),
                                    random.Range(smallestVector.y, biggestVector.y),
                                    random.Range(smallestVector.z, biggestVector.z));
        distanceToReduze = engine::VectorMath::Distance(newCameraPosition, first);
        if (distanceToReduze < _randomMinDistance) {
            cleanMargins = false;
            continue;
        }
        wrapper->SetPosition(newCameraPosition);
        cameraDifference = engine::VectorMath::Distance(wrapper->localPosition(), previousPosition);
        if (cameraDifference < 3.0f) {
            // Too close to the last shot: a redraw that counts like any other, so the bound holds.
            cleanMargins = false;
            continue;
        }
        for (int i = 0; i < maxLookatRetries; ++i) {
            if (thisLookatBehaviour->OnCameraLookAtObjects(_objects, _colliderSize)) {
                StartCoroutine(SmoothCameraTransition(0.5f));
                previousPosition = wrapper->localPosition();
                return true;
            }
        }
        cleanMargins = false;
    }
}

void RandomPositionBehaviour::OnSetRenderTextureResolution(int width, int height) {
    if (width < 1 || height < 1) {
        LogError("OnSetRenderTextureResolution({}, {}) needs a size of at least 1 x 1; the overlay texture "
                 "is kept",
                 width, height);
        return;
    }
    ThisRenderTexture = std::make_shared<engine::RenderTexture>(
        width, height, 0, engine::RenderTextureFormat::Default, engine::RenderTextureReadWrite::Linear);
    ThisRenderTexture->useDynamicScale = true;
}

engine::Routine RandomPositionBehaviour::SmoothCameraTransition(float /*_transitionTime*/) {
    if (thisGroup)
        thisGroup->SetAlpha(0.0f);
    co_return;
}

} // namespace brisal
