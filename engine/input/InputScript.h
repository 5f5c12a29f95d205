#pragma once
// A scripted input timeline for headless runs. One event a line:
//
//   # comment
//   f120  key down Space        at frame 120, counted from 1 (names as KeyCode: Space, Return, A or a, Alpha1,
//                               UpArrow, LeftShift, F1, Mouse0, JoystickButton7, ...)
//   2.5s  key up Space          in the first frame after 2.5 s of unscaled time (0 .. 1e7 s)
//   f130  mouse move 640 360    pointer position in pixels, origin bottom-left
//   f131  mouse down 0          mouse button 0..6 (also: mouse up N, mouse wheel DY, mouse wheel DX DY)
//   f140  axis Horizontal 1     holds a named axis at a value until set again (names may have
//                               spaces: axis Mouse X 0.5)
//   f150  joystick down 7       joystick button 0..19 (also: joystick up N)
//   f160  touch began 0 100 200 phase, finger id 0..255, x, y (phases: began, moved, stationary,
//                               ended, canceled)
//   f170  controller stick left 0.5 -1   (also: controller trigger left|right V,
//                                          controller button NAME down|up, controller dpad X Y,
//                                          controller device NAME)
//   f200  quit                  ends the run
//   wait log "Level '5. Beach' ready"
//                               holds the lines below until a log line of the game's thread,
//                               logged after the wait began, holds the text; their times count
//                               from the frame that logged it
//
// Controller buttons: Action1..Action4, LeftBumper, RightBumper, Back, Command, LeftTrigger,
// RightTrigger. Lines end in LF, CRLF or CR alike. A malformed line (bad time, device, name or
// value) is reported with its line number and skipped; past the first kMaxReportedErrors, one
// summary gives the count, so a broken file cannot flood the log. The input layer (InputModule)
// applies the events at its poll.
//
// A wait begins in the TakeDue that gives out the last line above it (since the wait before), so
// a line logged while the frame that pressed a key plays counts; a long script then need not
// guess how long a load takes. A wait still unmet when the run ends is the run's error
// (ReportUnmetWait), as the lines below it never played.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputEvent {
    int frame = -1;      // when >= 0: the frame it happens in
    double seconds = -1; // otherwise: the unscaled time it happens at
    std::string device;  // key, mouse, axis, joystick, touch, controller, quit
    /// The words after the device.
    std::vector<std::string> args;
    /// Line number in the script (0 when made in code).
    int line = 0;
    /// The waits written above it: its time counts from the moment the last of them was met.
    int wait = 0;
};

/// A `wait log "TEXT"` line: the lines below it wait for a log line holding `text`.
struct InputWait {
    std::string text;
    int line = 0;
};

/// The events one TakeDue found due, in written order: a view into the script, valid until its
/// next TakeDue (or until the script goes), so a frame takes its events without copying them.
class DueEvents {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = InputEvent;
        using difference_type = std::ptrdiff_t;
        using pointer = const InputEvent*;
        using reference = const InputEvent&;
        Iterator() = default;
        Iterator(const std::vector<InputEvent>* events, const size_t* at) : events_(events), at_(at) {}
        const InputEvent& operator*() const { return (*events_)[*at_]; }
        const InputEvent* operator->() const { return &(*events_)[*at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const std::vector<InputEvent>* events_ = nullptr;
        const size_t* at_ = nullptr;
    };

    DueEvents(const std::vector<InputEvent>& events, const std::vector<size_t>& order)
        : events_(&events), order_(&order) {}
    Iterator begin() const { return {events_, order_->data()}; }
    Iterator end() const { return {events_, order_->data() + order_->size()}; }
    size_t size() const { return order_->size(); }
    bool empty() const { return order_->empty(); }
    const InputEvent& operator[](size_t i) const { return (*events_)[(*order_)[i]]; }

private:
    const std::vector<InputEvent>* events_;
    const std::vector<size_t>* order_;
};

class InputScript {
public:
    /// Bad lines reported one by one; the rest are counted in one summary line.
    static constexpr int kMaxReportedErrors = 100;
    /// Characters of a script's text quoted in an error at most.
    static constexpr size_t kMaxQuoted = 80;
    /// The latest time an event may name: about 115 days, far beyond any run, so a larger time is
    /// a typing mistake (or an overflow) rather than a plan.
    static constexpr double kMaxSeconds = 1e7;
    /// The longest script file read (a million lines and more); a longer one is one error and no
    /// script.
    static constexpr size_t kMaxBytes = 64u * 1024u * 1024u;

    InputScript();
    ~InputScript();
    InputScript(InputScript&&) noexcept;
    InputScript& operator=(InputScript&&) noexcept;

    /// Parses the text; `source` names it in error messages.
    static InputScript Parse(std::string_view text, std::string_view source = "input script");
    /// Reads and parses a regular file; an unreadable one, one beyond kMaxBytes, or anything else at
    /// the path (a pipe, a device, a folder: refused without waiting on it) is one logged error and
    /// gives an empty script.
    static InputScript Load(const std::string& path);

    /// Every event read, in written order (taken ones too).
    const std::vector<InputEvent>& Events() const { return events_; }
    /// Every wait read, in written order.
    const std::vector<InputWait>& Waits() const { return waits_; }
    /// Events not yet taken by TakeDue.
    size_t PendingCount() const;
    /// Lines skipped as malformed (all of them, reported or not).
    int ErrorCount() const { return errors_; }
    /// The events due by `frame` / `seconds` not taken before, in written order, as a view valid
    /// until the next call. Costs the events it returns, not the events still pending, and copies
    /// none of them; the clock must not run backwards. `frame` is the frame about to play and
    /// `seconds` the unscaled time it starts at: a wait met since the call before times the lines
    /// below it from frame - 1 and `seconds`.
    DueEvents TakeDue(std::int64_t frame, double seconds);
    /// The waits met so far (they are met in written order).
    size_t WaitsMet() const;
    /// The wait that has begun and whose text no log line has held yet, if any.
    const InputWait* Waiting() const;
    /// Logs one error naming the first wait not met (its line, its text, whether it had begun)
    /// and returns true; false when every wait was met. Called when the run ends.
    bool ReportUnmetWait() const;

    /// `text` in single quotes, cut to kMaxQuoted characters ("...") so one long line cannot
    /// become a huge log line; control bytes are written as their codes ("\x1b").
    static std::string Quote(std::string_view text);

private:
    class LogWatch;

    // Builds the due-order indexes once the events are read.
    void Index();
    // Reads the `wait` line `number` as written (comment and all); false with `why`.
    bool ParseWait(std::string_view line, int number, std::string& why);
    // Takes the due events of the current wait's lines into due_; true when none of them is left.
    bool TakeSegment(std::int64_t frame, double seconds);

    std::vector<InputEvent> events_;
    // Indexes into events_: frame events by frame and time events by time, each keeping written
    // order among equals; next*_ is the first not yet taken.
    std::vector<size_t> byFrame_;
    std::vector<size_t> bySeconds_;
    size_t nextFrame_ = 0;
    size_t nextSeconds_ = 0;
    std::string source_;
    std::vector<InputWait> waits_;
    // The lines being given out are those below waits_[segment_ - 1] (all lines before the first
    // wait when 0); their times count from this frame and unscaled time.
    int segment_ = 0;
    std::int64_t originFrame_ = 0;
    double originSeconds_ = 0;
    // Watches the log for waits_[segment_] once it has begun; null otherwise.
    std::unique_ptr<LogWatch> watch_;
    std::int64_t waitBegan_ = -1; // the frame the current wait began in
    // Reused by TakeDue, so a frame does not allocate for its bookkeeping.
    std::vector<size_t> due_;
    int errors_ = 0;
};

} // namespace engine
