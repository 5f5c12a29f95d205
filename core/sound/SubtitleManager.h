#pragma once
// The subtitles of a narration, one on the persistent root: the text is shown block by block, each
// block for a share of the clip's length proportional to its character count. It also owns the
// cinematic flag that blocks player input during scripted scenes, and the two letterbox bars.
//
// Subtitle text: lines end at line feeds (a carriage return before one stays in the line); a line
// that is blank after trimming white space separates blocks, and so does "$" anywhere in a line.
// A block's weight is its UTF-16 length with one line feed between its lines.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SingletonRef.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class Text;
class TextAsset;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// The blocks of a subtitle text and their weights.
struct SubtitleBlocks {
    /// The lines after rewriting: blank ones become "$", the others end with a line feed.
    std::vector<std::string> lines;
    /// The rewritten lines joined.
    std::string fullText;
    /// Block texts as shown.
    std::vector<std::string> blocks;
    /// Character count of each block.
    std::vector<float> weights;
    /// Sum of the weights.
    float total = 0.0f;

    /// Splits `text` into lines at line feeds (an empty text has no lines), then parses them.
    static SubtitleBlocks FromText(std::string_view text);
    /// Parses lines already split at line feeds.
    static SubtitleBlocks FromLines(const std::vector<std::string>& lines);
    /// Seconds block `index` shows out of `length`; 0 when every block is empty.
    float BlockTime(size_t index, float length) const;
    /// The share of `length` of block `index` of `weights` summing to `total`; 0 when total is 0.
    static float ShareOf(const std::vector<float>& weights, float total, size_t index, float length);
    /// Length of `text` in UTF-16 code units.
    static size_t Utf16Length(std::string_view text);
};

/// The height of the subtitle box for a block: its lines, explicit and wrapped, at the text's size,
/// with a margin above and below, so a block of any number of lines stays inside its box.
struct SubtitleBox {
    /// Lines `block` takes at `fontSize` in a box `width` wide: each explicit line, and as many more
    /// as a line wider than the box wraps into (measured at a wide letter's mean advance, so a
    /// guess errs towards a line too many, never too few).
    static int LineCount(std::string_view block, int fontSize, float width);
    /// The box's height for `lines` lines of `fontSize` at `lineSpacing`.
    static float Height(int lines, int fontSize, float lineSpacing);
};

class SubtitleManager : public engine::Behaviour {
    ENGINE_COMPONENT(SubtitleManager, engine::Behaviour)
public:
    /// The registered manager: the first one created.
    static engine::SingletonRef<SubtitleManager> Instance;

    /// Opacity of the subtitle text.
    engine::Ref<engine::CanvasGroup> TextCanvasGroup;
    /// Shows the current block.
    engine::Ref<engine::Text> BottomSubtitleObject;
    /// Letterbox bars, each with a canvas group on its object.
    engine::Ref<engine::Image> TopCinematicBar;
    engine::Ref<engine::Image> BottomCinematicBar;
    /// The cinematic flag: a scripted scene runs and player input is blocked.
    bool IsCinematicEnabled = false;
    /// A subtitle set runs.
    bool IsSubtitlesEnabled = false;
    /// Opacity change of the text per second.
    float fadeSpeed = 0.5f;
    /// The lines of the current text, rewritten by the parser.
    std::vector<std::string> textAsset;
    /// The rewritten lines joined.
    std::string fullText;
    /// Seconds the whole set lasts (the clip's length).
    float timeLength = 0.0f;
    /// The blocks; empty when no set runs.
    std::vector<std::string> splitText;
    /// Weight (character count) of each block.
    std::vector<float> splitTextLength;
    /// Sum of the weights.
    float totalTextLength = 0.0f;
    /// Index of the block shown.
    int currentSubtitle = 0;
    /// Not used.
    float timePerSubtitle = 0.0f;
    /// Seconds the current block has been shown.
    float timer = 0.0f;
    /// Seconds since the set started.
    float totalTimer = 0.0f;
    /// Display time of the current block.
    float thisSubtitleTime = 0.0f;

    static void Reflect(engine::TypeBuilder<SubtitleManager>& t);

    /// Starts the subtitles of `text` over `length` seconds, replacing any running set. No text
    /// (a narration without this language) is warned about and shows nothing.
    void OnAddSubtitles(const std::shared_ptr<engine::TextAsset>& text, float length);
    /// Starts the subtitles of a text given directly.
    void OnAddSubtitlesText(std::string_view text, float length);
    /// Ends the set: the text fades out and the hub's idle narration is pushed back.
    void OnClearSubtitles();
    /// Sets the cinematic flag; true force-hides the HUD, false returns it to normal.
    void OnToggleCinematicBars(bool _value);
    /// Clears the cinematic flag without touching the HUD (end of a level load).
    void OnDisableCinematicBars();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowSubtitles(float dt);
    void FadeText(float dt);
    void FadeBars(float dt);
    /// Sizes the box to the block shown, upwards from its bottom edge; an empty block hides it.
    void FitBox(const std::string& block);

    int shownSubtitle_ = -1; // the block last written to the log
};

} // namespace brisal
