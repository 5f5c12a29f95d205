/*
 * A bird is an index into a vector of spot references, where null means flying. Land and TakeOff
 * first fit that vector to the bird count; the const queries cannot, so they bound their loops by
 * both sizes.
 */
#include "engine/solvers/FlockController.h"

#include "engine/core/Reflection.h"
#include "engine/solvers/LandingSpot.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(FlockController)

void FlockController::Reflect(TypeBuilder<FlockController>& t) {
    ENGINE_FIELD(childAmount);
}

int FlockController::BirdCount() const {
    return std::max(0, childAmount);
}

void FlockController::Fit() {
    // childAmount may change at run time; birds beyond the new count leave their spots.
    seats_.resize(static_cast<size_t>(BirdCount()));
}

int FlockController::FlyingCount() const {
    int sitting = 0;
    // Before the first Land the vector is empty and all birds count as flying. After childAmount
    // drops from 10 to 4, seats 4 to 9 are ignored even before Fit removes them.
    for (size_t i = 0; i < seats_.size() && i < static_cast<size_t>(BirdCount()); ++i)
        if (seats_[i])
            ++sitting;
    return BirdCount() - sitting;
}

int FlockController::BirdOn(const LandingSpot* spot) const {
    if (!spot)
        return -1;
    for (size_t i = 0; i < seats_.size() && i < static_cast<size_t>(BirdCount()); ++i)
        if (seats_[i] == spot)
            return static_cast<int>(i);
    return -1;
}

bool FlockController::Land(LandingSpot* spot) {
    Fit();
    // Refusing a taken spot keeps each spot to one bird, which BirdOn relies on when it returns
    // the first match.
    if (!spot || BirdOn(spot) >= 0)
        return false;
    for (auto& seat : seats_) {
        if (!seat) { // a bird whose spot was destroyed flies too
            seat = spot;
            return true;
        }
    }
    return false;
}

bool FlockController::TakeOff(const LandingSpot* spot) {
    Fit();
    int bird = BirdOn(spot);
    if (bird < 0)
        return false;
    seats_[static_cast<size_t>(bird)].Reset();
    return true;
}

} // namespace engine
