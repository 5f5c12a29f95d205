#pragma once
// How light the gameplay camera sees the place, for the sound below the camera's folder: the
// camera controller implements it, and a field naming the camera's object finds it by
// GetComponent<CameraLight>().

namespace brisal {

class CameraLight {
public:
    /// The camera's grading value: below zero in the dark.
    virtual float OnGetCameraLight() const = 0;

protected:
    ~CameraLight() = default;
};

} // namespace brisal
