#pragma once
// A button's link: opens a web address set in the scene.

#include "engine/core/Component.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class GoToURL : public engine::Behaviour {
    ENGINE_COMPONENT(GoToURL, engine::Behaviour)
public:
    /// The web address.
    std::string URL;

    /// Field "URL"; handler "GoToHttp".
    static void Reflect(engine::TypeBuilder<GoToURL>& t);

    /// Opens URL in the platform's web browser.
    void GoToHttp();
};

} // namespace brisal
