/*
 * Each panel scrolls itself and builds its successor, so the chain runs without a manager. Start
 * places a follower below and picks its pictures; LateUpdate raises it until its y passes 0, where
 * it clones itself once and destroys its predecessor. The clone learns its number and predecessor
 * through OnCountUp, which must happen before its Start reads count.
 */
#include "core/sequences/Randomizer.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Randomizer)

void Randomizer::Reflect(engine::TypeBuilder<Randomizer>& t) {
    ENGINE_FIELD(BGImage);
    ENGINE_FIELD(LeftImage);
    ENGINE_FIELD(RightImage);
    ENGINE_FIELD(BGSprites);
    ENGINE_FIELD(SideSprites);
}

void Randomizer::OnCountUp(engine::GameObject* _prevObject, int _count) {
    prevObject = engine::Ref<engine::GameObject>(_prevObject);
    count = _count + 1;
}

namespace {
std::shared_ptr<engine::Sprite> Pick(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    if (sprites.empty())
        return nullptr;
    return sprites[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(sprites.size())))];
}
} // namespace

void Randomizer::Start() {
    thisRect = GetComponent<engine::RectTransform>();
    if (!thisRect) {
        engine::Log::Error("[Randomizer] '{}' has no RectTransform; the panel does not scroll", name());
        return;
    }
    transform()->SetAsFirstSibling(); // drawn behind the credits' widgets
    // The first panel keeps its authored place. A follower 1080 units high starts at 2 - 1080 =
    // -1078 and needs about 10.8 s at normal speed.
    if (count > 0)
        thisRect->SetAnchoredPosition({thisRect->anchoredPosition.x, kOverlap - thisRect->rect().height});
    if (BGImage && !BGSprites.empty())
        BGImage->SetSprite(Pick(BGSprites));
    if (!SideSprites.empty()) {
        // Picked once, so both sides match.
        auto side = Pick(SideSprites);
        if (LeftImage)
            LeftImage->SetSprite(side);
        if (RightImage)
            RightImage->SetSprite(side);
    }
}

void Randomizer::LateUpdate() {
    if (!thisRect)
        return;
    speed = engine::Input::anyKey() ? kFastSpeed : kSpeed;
    engine::Vector2 position = thisRect->anchoredPosition;
    position.y += speed * engine::Time::deltaTime();
    thisRect->SetAnchoredPosition(position);

    if (thisRect->anchoredPosition.y > 0.0f && !NextOne) {
        NextOne = true;
        // Drops this frame's overshoot, since the follower's starting height assumes a panel at
        // exactly 0.
        thisRect->SetAnchoredPosition({thisRect->anchoredPosition.x, 0.0f});
        engine::GameObject* copy = engine::Instantiate(gameObject(), transform()->parent());
        if (auto* follower = copy ? copy->GetComponent<Randomizer>() : nullptr) {
            // The clone is made while NextOne is true here; cleared, it can make its own follower.
            follower->NextOne = false;
            follower->OnCountUp(gameObject(), count);
        }
        // Panel 1 makes panel 2, then removes panel 0; panel 0 has nothing to remove.
        if (prevObject) {
            engine::Destroy(prevObject.Get());
            prevObject = {};
        }
    }
}

} // namespace brisal
