#include "puzzles/wool/AphidWoolTransport.h"

#include "abilities/wool/BallOfWoolDrop.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AphidWoolTransport)

void AphidWoolTransport::Reflect(engine::TypeBuilder<AphidWoolTransport>& t) {
    ENGINE_HANDLER(OnNewBallOfWool);
}

void AphidWoolTransport::OnNewBallOfWool(BallOfWoolDrop* _woolDrop) {
    if (!_woolDrop)
        return;
    const bool queued =
        std::any_of(WoolDrops.begin(), WoolDrops.end(),
                    [_woolDrop](const engine::Ref<BallOfWoolDrop>& drop) { return drop.Get() == _woolDrop; });
    if (queued) {
        LogInfo("{} is queued already; its ball now carries {}", _woolDrop->gameObject()->name(),
                engine::EnumName(_woolDrop->Color));
        return;
    }
    WoolDrops.emplace_back(_woolDrop);
    LogInfo("{} queued ({} waiting)", _woolDrop->gameObject()->name(), WoolDrops.size());
}

} // namespace brisal
