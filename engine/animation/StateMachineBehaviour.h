#pragma once
// Scripts placed on animator states in controller data: each animator gets its own instance per
// state, told when the state is entered (a transition into it starts, or Play jumps to it) and
// left (the transition out of it ends, or Play jumps away).
//
//   class DoorShut : public engine::StateMachineBehaviour {
//   public:
//       void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
//   };
//   ENGINE_REGISTER_STATE_BEHAVIOUR(DoorShut)   // in the source file, in the class's namespace
//
// Controller data names the type: "behaviours": ["DoorShut"] or [{"type": "DoorShut", ...}]; the
// object form is handed to Configure, once when the controller loads and once per animator.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    /// Reads the behaviour's settings from its controller entry; false with `error` when they are wrong.
    virtual bool Configure(const nlohmann::json& /*data*/, std::string& /*error*/) { return true; }
    /// The state has been entered on `layerIndex`.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layerIndex*/) {}
    /// The state has been left on `layerIndex`.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
    }

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    /// Makes a behaviour type creatable by name from controller data; its folder's registration
    /// function calls it. Registering a name again replaces its factory.
    static bool Register(std::string typeName, Factory factory);
    /// Registers `T`, made with its default constructor, under `typeName`.
    template <class T>
    static void RegisterType(std::string typeName) {
        Register(std::move(typeName),
                 [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
    }
    /// A new behaviour of that type; null when no type has that name.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName);
    /// True when a type of that name is registered.
    static bool IsRegistered(std::string_view typeName);
};

} // namespace engine
