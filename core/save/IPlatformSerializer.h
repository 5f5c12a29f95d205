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
    /// The back end's part of the progress wipe; run it to its end.
    virtual engine::Routine NewGame() = 0;
    /// Writes the text of a new file (the single "Init" entry); `onDone` is accepted and not called.
    virtual void CreateNewFile(std::function<void()> onDone) = 0;
    /// Reads the file and hands its text to `onDone` before returning.
    virtual void ReadSerializedObjectAsync(std::function<void(std::string)> onDone) = 0;
    /// Writes `buffer` as the file's new text and reports success to `onFileWritten` before returning.
    virtual void WriteSerializedObject(std::string_view buffer, std::function<void(bool)> onFileWritten) = 0;
    /// Deletes the file; run it to its end.
    virtual engine::Routine DeleteAll() = 0;

    /// False when the back end must not touch its file (it could not be read nor moved aside).
    virtual bool CanWrite() const { return true; }
    /// Text naming the back end and its file, for log lines.
    virtual std::string Description() const = 0;
};

} // namespace brisal
