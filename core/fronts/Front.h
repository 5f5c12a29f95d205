#pragma once
// A call a lower folder makes into a folder above it goes through an interface declared down
// here: the folder above registers its implementation at startup (its Register*Types), so every
// include and every link points down. Get() is null until then (a program or test without that
// folder), and callers do nothing.

namespace brisal {

template <class Interface>
class Front {
public:
    static Interface* Get() { return registered_; }
    /// Null takes the registration back.
    static void Register(Interface* front) { registered_ = front; }

private:
    static inline Interface* registered_ = nullptr;
};

} // namespace brisal
