#include "creature/feedback/FeedBackIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FeedBackIcon)

void FeedBackIcon::Reflect(engine::TypeBuilder<FeedBackIcon>& t) {
    ENGINE_FIELD(MyIcon);
    ENGINE_FIELD(FadeSpeed);
}

void FeedBackIcon::OnTriggerFeedBackIcon(std::shared_ptr<engine::Sprite> _myIcon, float _stayTime) {
    if (MyIcon)
        MyIcon->sprite = std::move(_myIcon);
    shownAt_ = engine::Time::time();
    stayTime_ = _stayTime;
    targetAlpha_ = 1.0f;
    if (!gameObject()->activeSelf())
        gameObject()->SetActive(true);
}

void FeedBackIcon::Update() {
    if (engine::Time::time() - shownAt_ >= stayTime_)
        targetAlpha_ = 0.0f;
    alpha_ = engine::Mathf::MoveTowards(alpha_, targetAlpha_, FadeSpeed * engine::Time::deltaTime());
    if (MyIcon)
        MyIcon->color.a = alpha_;
    if (targetAlpha_ == 0.0f && alpha_ < 0.001f) {
        alpha_ = 0.0f;
        if (MyIcon)
            MyIcon->color.a = 0.0f;
        gameObject()->SetActive(false);
    }
}

} // namespace brisal
