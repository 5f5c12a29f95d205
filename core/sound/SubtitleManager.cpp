/*
 * Cuts narration text into blocks, shows them in turn over a given time, and fades the text and
 * the cinematic bars. A new text is parsed by SubtitleBlocks and replaces the running set; Update
 * then advances the blocks, sizes the text box with SubtitleBox and moves the alphas.
 * IsSubtitlesEnabled ties this together: a new text sets it, the end of the total time clears it,
 * and the text fade follows it. The bars depend on IsCinematicEnabled alone.
 */
#include "core/sound/SubtitleManager.h"

#include "core/fronts/HubFront.h"
#include "core/options/GameOptions.h"

#include "engine/assets/Asset.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(SubtitleManager)

engine::SingletonRef<SubtitleManager> SubtitleManager::Instance;

namespace {

bool IsBlank(std::string_view line) {
    // An empty line counts as blank too, and so does a lone carriage return left from a Windows
    // line ending.
    return line.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

engine::CanvasGroup* GroupOf(const engine::Ref<engine::Image>& bar) {
    return bar ? bar->GetComponent<engine::CanvasGroup>() : nullptr;
}

} // namespace

// ---- text format ----

size_t SubtitleBlocks::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (unsigned char c : text) {
        // Only lead bytes count: a two-byte letter such as "é" gives 1, a four-byte emoji gives 2.
        if ((c & 0xC0) == 0x80)
            continue;               // continuation byte
        units += c >= 0xF0 ? 2 : 1; // four-byte sequences are surrogate pairs
    }
    return units;
}

// Text that ends in a line feed yields a last empty line, which FromLines turns into an empty
// block of weight 0.
SubtitleBlocks SubtitleBlocks::FromText(std::string_view text) {
    std::vector<std::string> lines;
    if (!text.empty()) {
        size_t start = 0;
        for (;;) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                lines.emplace_back(text.substr(start));
                break;
            }
            lines.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    return FromLines(lines);
}

// Blank lines become "$", and "$" separates blocks: the lines "Hi", "" and "Bye" join to
// "Hi\n$Bye\n", giving blocks "Hi" and "Bye" with weights 2 and 3 and a total of 5. A "$" in the
// text itself cuts as well. Empty input still gives one empty block.
SubtitleBlocks SubtitleBlocks::FromLines(const std::vector<std::string>& source) {
    SubtitleBlocks out;
    for (const std::string& line : source) {
        out.lines.push_back(IsBlank(line) ? std::string("$") : line + "\n");
        out.fullText += out.lines.back();
    }
    size_t start = 0;
    for (;;) {
        size_t end = out.fullText.find('$', start);
        out.blocks.push_back(
            out.fullText.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    out.weights.assign(out.blocks.size(), 0.0f);
    for (size_t i = 0; i < out.blocks.size(); ++i) {
        std::string& block = out.blocks[i];
        // Only a trailing line feed goes: a block cut by "$" inside a line keeps its last letter.
        if (!block.empty() && block.back() == '\n')
            block.pop_back();
        out.weights[i] = static_cast<float>(Utf16Length(block));
        out.total += out.weights[i];
    }
    return out;
}

float SubtitleBlocks::BlockTime(size_t index, float length) const {
    return ShareOf(weights, total, index, length);
}

float SubtitleBlocks::ShareOf(const std::vector<float>& weights, float total, size_t index, float length) {
    if (index >= weights.size() || total <= 0.0f)
        return 0.0f; // all blocks empty: each passes in a frame, the set still lasts `length`
    // Over 10 s, weights 2 and 3 of a total of 5 give 4 s and 6 s.
    return length * weights[index] / total;
}

// ---- box ----

namespace {
// DejaVu Sans, the window's text face: a mean advance of 0.62 of the size errs wide for prose
// (most of its lower-case letters are 0.5 to 0.6 wide), and rows 1.17 of the size apart.
constexpr float kAdvance = 0.62f;
constexpr float kRowHeight = 1.17f;
// Room above and below the lines, in the box's units.
constexpr float kMargin = 12.0f;
} // namespace

int SubtitleBox::LineCount(std::string_view block, int fontSize, float width) {
    if (block.empty())
        return 0;
    // At width 630 and font size 20 a row holds 50 letters, so a line of 120 needs 3 rows. The
    // minimum of 1 keeps the division below valid in a very narrow box.
    const float perLine = std::max(1.0f, std::floor(width / (kAdvance * static_cast<float>(fontSize))));
    int lines = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = block.find('\n', start);
        const std::string_view line = block.substr(start, end == std::string_view::npos ? end : end - start);
        const float letters = static_cast<float>(SubtitleBlocks::Utf16Length(line));
        // An empty line inside a block still takes up one row.
        lines += std::max(1, static_cast<int>(std::ceil(letters / perLine)));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

float SubtitleBox::Height(int lines, int fontSize, float lineSpacing) {
    // Three rows at size 20 and spacing 1 give 70.2 plus 24 for the margins, 94.2 in all.
    return static_cast<float>(lines) * static_cast<float>(fontSize) * kRowHeight * lineSpacing +
           2.0f * kMargin;
}

// ---- manager ----

void SubtitleManager::Reflect(engine::TypeBuilder<SubtitleManager>& t) {
    ENGINE_FIELD(TextCanvasGroup);
    ENGINE_FIELD(BottomSubtitleObject);
    ENGINE_FIELD(TopCinematicBar);
    ENGINE_FIELD(BottomCinematicBar);
    ENGINE_FIELD(fadeSpeed);
    ENGINE_HANDLER(OnClearSubtitles);
    ENGINE_HANDLER(OnToggleCinematicBars);
    ENGINE_HANDLER(OnDisableCinematicBars);
}

void SubtitleManager::Awake() {
    Instance.Claim(this);
}

void SubtitleManager::OnDestroy() {
    Instance.Release(this);
}

void SubtitleManager::OnAddSubtitles(const std::shared_ptr<engine::TextAsset>& text, float length) {
    if (!text) {
        engine::Log::Warning("[SubtitleManager] OnAddSubtitles: no subtitle text; nothing is shown");
        return;
    }
    OnAddSubtitlesText(text->text(), length);
}

void SubtitleManager::OnAddSubtitlesText(std::string_view text, float length) {
    timeLength = length;
    timer = 0.0f;
    totalTimer = 0.0f;
    currentSubtitle = 0;
    IsSubtitlesEnabled = true;
    SubtitleBlocks parsed = SubtitleBlocks::FromText(text);
    textAsset = std::move(parsed.lines);
    fullText = std::move(parsed.fullText);
    splitText = std::move(parsed.blocks);
    // Copied rather than moved, because BlockTime below still reads the weights in parsed.
    splitTextLength = parsed.weights;
    totalTextLength = parsed.total;
    thisSubtitleTime = parsed.BlockTime(0, timeLength);
    // No block has index -1, so the first one shown is written and logged even if the last set
    // stopped at the same index.
    shownSubtitle_ = -1;
    engine::Log::Info("[SubtitleManager] OnAddSubtitles {} block(s) over {:.2f} s", splitText.size(),
                      timeLength);
}

void SubtitleManager::OnClearSubtitles() {
    Hub().OnResetGeneralNarrationTimer();
    // Only the blocks go; the text object keeps its last words so that they can fade out.
    splitText.clear();
    splitTextLength.clear();
    IsSubtitlesEnabled = false;
}

void SubtitleManager::OnToggleCinematicBars(bool _value) {
    IsCinematicEnabled = _value;
    if (!Hub().SetHudHidden(_value))
        engine::Log::Warning("[SubtitleManager] OnToggleCinematicBars: no GameUIController on the UIManager");
}

void SubtitleManager::OnDisableCinematicBars() {
    // Unlike OnToggleCinematicBars(false) this leaves the HUD's hidden state as it is.
    IsCinematicEnabled = false;
}

void SubtitleManager::Update() {
    const float dt = engine::Time::deltaTime();
    // Runs before the fades, so a set that ends in this frame starts to fade out in the same
    // frame.
    ShowSubtitles(dt);
    FadeText(dt);
    FadeBars(dt);
}

void SubtitleManager::ShowSubtitles(float dt) {
    if (!IsSubtitlesEnabled || splitText.empty())
        return;
    timer += dt;
    // At most one block passes per frame, so blocks without letters take one frame each. After the
    // last block the index runs past the end and its text stays up until the total time is over.
    if (timer >= thisSubtitleTime) {
        timer = 0.0f;
        ++currentSubtitle;
        if (static_cast<size_t>(currentSubtitle) < splitText.size())
            thisSubtitleTime = SubtitleBlocks::ShareOf(splitTextLength, totalTextLength,
                                                       static_cast<size_t>(currentSubtitle), timeLength);
    }
    if (static_cast<size_t>(currentSubtitle) < splitText.size()) {
        const std::string& block = splitText[static_cast<size_t>(currentSubtitle)];
        // The text is compared as well as the index, so a block is written again if something else
        // has changed the text object.
        if (BottomSubtitleObject &&
            (shownSubtitle_ != currentSubtitle || BottomSubtitleObject->text != block)) {
            BottomSubtitleObject->SetText(block);
            FitBox(block);
        }
        if (shownSubtitle_ != currentSubtitle && !block.empty())
            engine::Log::Info("[SubtitleManager] {}", block);
        shownSubtitle_ = currentSubtitle;
    }
    // The total time, not the last block, ends the set; rounding up to whole frames cannot make it
    // last longer.
    totalTimer += dt;
    if (totalTimer > timeLength)
        OnClearSubtitles();
}

void SubtitleManager::FitBox(const std::string& block) {
    engine::Text* text = BottomSubtitleObject;
    if (auto* box = text->GetComponent<engine::Image>())
        box->SetEnabled(!block.empty());
    auto* rect = text->GetComponent<engine::RectTransform>();
    // An empty block hides the box image and keeps the old height, as there are no rows to
    // measure.
    if (!rect || block.empty())
        return;
    // The width stays fixed and decides the number of rows; only the height is changed.
    const float width = rect->rect().width;
    const int lines = SubtitleBox::LineCount(block, text->fontSize, width);
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                    SubtitleBox::Height(lines, text->fontSize, text->lineSpacing));
}

void SubtitleManager::FadeText(float dt) {
    if (!TextCanvasGroup)
        return;
    const float alpha = TextCanvasGroup->alpha();
    if (IsSubtitlesEnabled) {
        // Without GameOptions subtitles count as switched on. The option only holds back the rise;
        // the fade-out after a set runs either way.
        const bool shown = !GameOptions::Instance || GameOptions::Instance->currentSubtitles == 1;
        if (shown && alpha < 1.0f)
            TextCanvasGroup->SetAlpha(std::min(1.0f, alpha + dt * fadeSpeed));
    } else if (alpha > 0.0f) {
        TextCanvasGroup->SetAlpha(std::max(0.0f, alpha - dt * fadeSpeed));
    }
}

void SubtitleManager::FadeBars(float dt) {
    // The bars rise over 1 s while the flag is set and fall over 1 s after it clears.
    for (engine::CanvasGroup* bar : {GroupOf(TopCinematicBar), GroupOf(BottomCinematicBar)}) {
        // A bar that is unset or has no CanvasGroup is passed over, and the other one still moves.
        if (!bar)
            continue;
        const float step = IsCinematicEnabled ? dt : -dt;
        bar->SetAlpha(std::clamp(bar->alpha() + step, 0.0f, 1.0f));
    }
}

} // namespace brisal
