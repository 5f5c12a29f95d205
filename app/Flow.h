#pragma once
// A play flow: the stores a scenario starts from, the input scripts it plays in turn on one save
// folder, and what each run must show (log lines in order, lines it must not show, keys the stores
// must or must not hold). Read from a plain-text file, one directive a line:
//
//   # What the flow shows (a comment: a line whose first non-blank character is '#')
//   progress Init%1#                          a line of the progress store's text
//   progress #FinishedIntroVideo%1#CurrentGameState%3#
//   settings Init%1#                          a line of the settings store's text
//   run meadows-camera.txt 80                 plays a script (under data/scripts) for 80 s at most
//   expect [CameraController] Reduze -> FixedCinematicPositionFade
//   never [MainMenuManager] Title screen
//   count 1 [GameManager] OnLoadNextLevel()   exactly one line of the run holds the text
//   saved progress CurrentGameState%3#        the store holds the key with that value
//   saved progress PlayerLocation             ... or the key with any value
//   unsaved settings currentControls          ... or does not hold the key
//
// Store lines before a run are written into the folder before it starts; a run without them plays
// on what the run before saved. Checks follow the run they belong to.

#include "core/save/SaveFileType.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brisal {

struct FlowCheck {
    enum class Kind { Expect, Never, Count, Saved, Unsaved };
    Kind kind = Kind::Expect;
    /// Which store a Saved or Unsaved check reads.
    SaveFileType store = SaveFileType::GAME;
    /// The text of Expect, Never and Count; the key of Saved and Unsaved.
    std::string text;
    /// How many lines a Count check wants.
    long count = 0;
    /// The value a Saved check wants; `anyValue` when only the key is asked for.
    std::string value;
    bool anyValue = false;
    /// The directive's line in the flow file.
    int line = 0;
};

struct FlowRun {
    /// The input script's name under the scripts folder.
    std::string script;
    double seconds = 0;
    int line = 0;
    /// The stores written before the run, when given: one text per SaveFileType.
    bool writesStore[kSaveFileTypeCount] = {false, false};
    std::string storeText[kSaveFileTypeCount];
    std::vector<FlowCheck> checks;
};

class Flow {
public:
    /// The longest flow file read (flows are a few dozen lines).
    static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;

    /// Reads the file; a file that cannot be read, one beyond kMaxBytes, or what is not a regular
    /// file (a pipe, a device, a folder: refused without waiting on it) is one error.
    static Flow Load(const std::string& path);
    /// `source` names the text in errors ("FILE:LINE: reason").
    static Flow Parse(std::string_view text, std::string source);

    const std::string& Source() const { return source_; }
    const std::vector<FlowRun>& Runs() const { return runs_; }
    /// Malformed directives, each "FILE:LINE: reason"; a flow with any is not played.
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    void ParseLine(std::string_view line, int number);
    void Fail(int number, std::string_view reason);

    std::string source_;
    std::vector<FlowRun> runs_;
    std::vector<std::string> errors_;
    // Store lines read since the last run, waiting for the next.
    bool pendingStore_[kSaveFileTypeCount] = {false, false};
    std::string pendingText_[kSaveFileTypeCount];
    int pendingLine_ = 0; // the first of them
};

} // namespace brisal
