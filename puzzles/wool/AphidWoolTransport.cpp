#include "puzzles/wool/AphidWoolTransport.h"

#include "abilities/wool/BallOfWoolDrop.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AphidWoolTransport)

void AphidWoolTransport::Reflect(engine::TypeBuilder<AphidWoolTransport>& t) {
    ENGINE_HANDLER(OnNewBallOfWool);
}

void AphidWoolTransport::OnNewBallOfWool(BallOfWoolDrop* _woolDrop) {
    if (!_woolDrop)
        return;
    WoolDrops.emplace_back(_woolDrop);
    LogInfo("{} queued ({} waiting)", _woolDrop->gameObject()->name(), WoolDrops.size());
}

} // namespace brisal
