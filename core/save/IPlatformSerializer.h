#pragma once
// The file back end of one save store. The store keeps its text in memory; the back end reads it
// from the store's file once and writes whole texts back, from the store's writer thread.

#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace brisal {

class IPlatformSerializer {
public:
    virtual ~IPlatformSerializer() = default;

    /// The end mark of an entry ('#').
    virtual char SplitterEnd() const = 0;
    /// The separator between key and value ('%').
    virtual char SplitterMiddle() const = 0;
    /// Called when the game takes a screenshot; the back ends do nothing.
    virtual void OnScreenshot() = 0;
    /// The back end's part of the progress wipe: the progress store forgets the text it read and
    /// replaces its file with a new one in one step; the settings store does nothing. False when
    /// the file could not be replaced (it then still holds what it held).
    virtual bool NewGame() = 0;
    /// Writes the text of a new file (the single "Init" entry); `onDone` is accepted and not called.
    virtual void CreateNewFile(std::function<void()> onDone) = 0;
    /// Reads the file and hands its text to `onDone` before returning.
    virtual void ReadSerializedObjectAsync(std::function<void(std::string)> onDone) = 0;
    /// Writes `buffer` as the file's new text and reports success to `onFileWritten` before returning.
    virtual void WriteSerializedObject(std::string_view buffer, std::function<void(bool)> onFileWritten) = 0;
    /// Deletes the file; run it to its end.
    virtual engine::Routine DeleteAll() = 0;

    /// Whether writes log their text and their failures. The store turns it off while it retries a
    /// write that keeps failing, so that a full disk does not fill the log with copies of the store.
    virtual void SetWriteLogging(bool /*on*/) {}
    /// False when the back end must not touch its file (it could not be read, or could not be moved
    /// aside).
    virtual bool CanWrite() const { return true; }
    /// True when the file has gone since it was read or last written (deleted during play); the
    /// end of the program then writes the store's text again.
    virtual bool FileIsGone() const { return false; }
    /// Text naming the back end and its file, for log lines.
    virtual std::string Description() const = 0;
};

} // namespace brisal
