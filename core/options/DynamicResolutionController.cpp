/*
 * Trades render resolution for frame rate. OnInitMobile arms the loop: it sets the starting scale
 * and launches FPS, a coroutine that refreshes fps at intervals. Update reads that value every
 * frame, gathers the time spent too slow or fast enough, and moves both scales one step when
 * enough has built up. Falls come quickly and successive rises wait longer, which damps swinging
 * between two scales. The Switch presets set a scale directly without arming Update, and the frame
 * timings are only reported, never used to adapt.
 */
#include "core/options/DynamicResolutionController.h"

#include "core/options/GraphicsOptions.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(DynamicResolutionController)

void DynamicResolutionController::Reflect(engine::TypeBuilder<DynamicResolutionController>& t) {
    ENGINE_FIELD(timer);
    ENGINE_FIELD(maxResolutionWidthScale);
    ENGINE_FIELD(maxResolutionHeightScale);
    ENGINE_FIELD(minResolutionWidthScale);
    ENGINE_FIELD(minResolutionHeightScale);
    ENGINE_FIELD(scaleWidthIncrement);
    ENGINE_FIELD(scaleHeightIncrement);
    ENGINE_FIELD(frequency);
    ENGINE_HANDLER(OnInitMobile);
    ENGINE_HANDLER(OnInitHigh);
    ENGINE_HANDLER(OnInitLow);
    ENGINE_HANDLER(Debugger);
    ENGINE_HANDLER(DetermineResolution);
}

void DynamicResolutionController::OnInitMobile(float _delay) {
    timer = _delay;
    isInitMoblile = true;
    minResolutionWidthScale = 0.3f;
    minResolutionHeightScale = 0.3f;
    m_widthScale = kStartScale;
    m_heightScale = kStartScale;
    ApplyScale();
    // A repeated initialisation keeps the running routine; a second one would write fps as well.
    if (!fpsCounter.IsRunning())
        fpsCounter = StartCoroutine(FPS());
}

void DynamicResolutionController::OnInitHigh() {
    if (engine::Platform::platform() != engine::RuntimePlatform::Switch)
        return;
    isDynamicResolutionEnabled = false;
    m_widthScale = 1.0f;
    m_heightScale = 1.0f;
    ApplyScale();
}

void DynamicResolutionController::OnInitLow() {
    if (engine::Platform::platform() != engine::RuntimePlatform::Switch)
        return;
    isDynamicResolutionEnabled = true;
    m_widthScale = 0.600001f;
    m_heightScale = 0.600001f;
    ApplyScale();
}

engine::Routine DynamicResolutionController::FPS() {
    for (;;) {
        const int lastFrameCount = engine::Time::frameCount();
        const double lastTime = engine::Time::realtimeSinceStartupAsDouble();
        // The wait runs in game time while the span is measured in real time, so a changed time
        // scale alters the interval but not the result: 45 frames over 1.5 real seconds give 30.
        co_await engine::WaitForSeconds(frequency);
        if (frameRateSource) {
            fps = std::round(frameRateSource());
            continue;
        }
        const double span = engine::Time::realtimeSinceStartupAsDouble() - lastTime;
        const int frames = engine::Time::frameCount() - lastFrameCount;
        // A measurement without real time passing says nothing; keep the last one.
        if (span > 0)
            fps = static_cast<float>(std::round(frames / span));
    }
}

void DynamicResolutionController::Update() {
    if (!isInitMoblile)
        return;
    const float dt = engine::Time::deltaTime();
    // Frames inside the hold-off add to neither timer, so a new scale gets a moment to take effect
    // before it is judged.
    if (timer > 0) {
        timer -= dt;
        return;
    }
    // fps is 0 until the first measurement and counts as low; a start delay longer than
    // `frequency` keeps the scale from falling on it.
    if (fps < kLowFrameRate) {
        highFPSTimer = 0;
        lowFPSTimer += dt;
        if (!(lowFPSTimer > kStepHoldOff))
            return;
        lowFPSTimer = 0;
        timer = kStepHoldOff;
        m_heightScale = std::max(minResolutionHeightScale, m_heightScale - scaleHeightIncrement);
        m_widthScale = std::max(minResolutionWidthScale, m_widthScale - scaleWidthIncrement);
        // Once the lower bound has been applied, the clamped width repeats, so the buffers and the
        // draw distance are left alone.
        if (m_widthScale == m_prevwidthScale)
            return;
        GraphicsOptions* graphics = GraphicsOptions::Instance.Get();
        if (m_widthScale < kDrawDistanceScale && graphics && graphics->currentDrawDistance > 0)
            graphics->OnSetDrawDistance(-1);
        // A fall cancels the wait built up by earlier rises, so the next rise needs just over 5
        // seconds again.
        highFPSDelayIncrease = 0;
    } else {
        // Low time drains at half speed instead of being cleared, so frequent short dips still add
        // up: 0.1 s of it takes 0.2 s to drain.
        if (lowFPSTimer > 0)
            lowFPSTimer -= dt * 0.5f;
        // From 23 up to 30 the scale holds, and the high time gathered so far is kept.
        if (fps < kHighFrameRate)
            return;
        highFPSTimer += dt;
        // With no fall in between, the first rise needs more than 5 seconds of high rate, the
        // second more than 10, the third more than 15.
        if (!(highFPSTimer > highFPSDelayIncrease + kRiseDelayStep))
            return;
        highFPSTimer = 0;
        timer = kStepHoldOff;
        m_heightScale = std::min(maxResolutionHeightScale, m_heightScale + scaleHeightIncrement);
        m_widthScale = std::min(maxResolutionWidthScale, m_widthScale + scaleWidthIncrement);
        // Returning here keeps the wait from growing while the scale already sits at its applied
        // upper bound.
        if (m_widthScale == m_prevwidthScale)
            return;
        highFPSDelayIncrease += kRiseDelayStep;
    }
    m_prevwidthScale = m_widthScale;
    ApplyScale();
}

void DynamicResolutionController::ApplyScale() {
    engine::Screen::ResizeRenderBuffers(m_widthScale, m_heightScale);
}

void DynamicResolutionController::Debugger() {
    const float scaleX = engine::Screen::renderBufferWidthScale();
    const float scaleY = engine::Screen::renderBufferHeightScale();
    const int width = engine::Mathf::CeilToInt(static_cast<float>(engine::Screen::width()) * scaleX);
    const int height = engine::Mathf::CeilToInt(static_cast<float>(engine::Screen::height()) * scaleY);
    engine::Log::Error("Scale: {:.3f}x{:.3f}\nResolution: {}x{}\nScaleFactor: {:.3f}x{:.3f}\nGPU: "
                       "{:.3f} CPU: {:.3f}",
                       m_widthScale, m_heightScale, width, height, scaleX, scaleY, m_gpuFrameTime,
                       m_cpuFrameTime);
}

int DynamicResolutionController::CaptureFrameTimings() {
    // Headless there is no separate draw clock: the frame's real time stands for both.
    const double ms = static_cast<double>(engine::Time::unscaledDeltaTime()) * 1000.0;
    // Shifts the timings back by one: a, b, c becomes c, a, b, and the oldest, now in front, is
    // overwritten by the new one.
    std::rotate(frameTimings.rbegin(), frameTimings.rbegin() + 1, frameTimings.rend());
    frameTimings[0] = FrameTiming{ms, ms};
    timingsAvailable_ = std::min(timingsAvailable_ + 1, kNumFrameTimings);
    return timingsAvailable_;
}

void DynamicResolutionController::DetermineResolution() {
    ++m_frameCount;
    if (m_frameCount <= kNumFrameTimings)
        return;
    // The third call captures the first timing and is skipped with a message; the fourth has two
    // and is the first to publish values.
    if (CaptureFrameTimings() < kNumFrameTimings) {
        engine::Log::Info("Skipping frame {}, didn't get enough frame timings.", m_frameCount);
        return;
    }
    m_gpuFrameTime = frameTimings[0].gpuFrameTime;
    m_cpuFrameTime = frameTimings[0].cpuFrameTime;
}

} // namespace brisal
