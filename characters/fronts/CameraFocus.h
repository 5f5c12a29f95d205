#pragma once
// The depth of field the gameplay camera keeps on the characters, as the camera and the hub steer
// it: the focus component on the camera lives with the lights above this folder, implements this
// and is found by GetComponent<CameraFocus>().

namespace brisal {

class CameraFocus {
public:
    /// Rovuza alone on screen (Reduze hidden): focus on her targets only.
    virtual void OnRovuzaAlone(bool _toggle) = 0;
    /// A fixed shot starts: the focus stops following.
    virtual void OnDisableFocus() = 0;
    /// Back to the normal focus after `_delay` seconds.
    virtual void OnResetFocus(float _delay) = 0;

protected:
    ~CameraFocus() = default;
};

} // namespace brisal
