#pragma once
// A choice among options shown in a caption: a click opens the list (recorded as expanded),
// choosing an option sets the value, shows it and closes the list. While the list is open, up and
// down move its highlight, submit picks the highlighted option, cancel or losing the selection
// closes it, so keyboards and controllers can choose without a pointer.

#include "engine/ui/PersistentEvent.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;
class Sprite;
class Text;
template <class S>
class StructBuilder;

/// One entry: its text and an optional picture. Scene data: {"text": "Low", "image": "Icons/Low"}.
struct DropdownOption {
    /// Shown in the list and the caption.
    std::string text;
    /// Shown in the caption image; may be null.
    std::shared_ptr<Sprite> image;
    /// Field list for scene data.
    static void Reflect(StructBuilder<DropdownOption>& s);
};

class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
    ENGINE_COMPONENT(Dropdown, Selectable)
public:
    static void Reflect(TypeBuilder<Dropdown>& t);

    /// The entries, in list order.
    std::vector<DropdownOption> options;
    /// Shows the chosen option's text.
    Ref<Text> captionText;
    /// Shows the chosen option's picture.
    Ref<Image> captionImage;
    /// Runs with the new index whenever it changes.
    PersistentEventT<int> onValueChanged;

    /// The chosen option's index.
    int value() const { return value_; }
    /// Clamps to the options, shows it and runs onValueChanged when it changed.
    void SetValue(int v);
    /// Like SetValue without running onValueChanged.
    void SetValueWithoutNotify(int v);
    /// Puts the chosen option into the caption.
    void RefreshShownValue();
    /// Appends entries with these texts.
    void AddOptions(const std::vector<std::string>& texts);
    /// Appends entries.
    void AddOptions(const std::vector<DropdownOption>& more);
    /// Removes every entry; the value becomes 0.
    void ClearOptions();

    /// The option list is open.
    bool IsExpanded() const { return expanded_; }
    /// The option the open list highlights (the value when it opens).
    int highlightedOption() const { return highlighted_; }
    /// Opens the list (when active and interactable).
    void Show();
    /// Closes the list.
    void Hide();
    /// Picks an entry of the open list: sets the value and closes the list.
    void SelectOption(int index);

    /// A left click opens the list, or closes it when it is open.
    void OnPointerClick(PointerEventData& e) override;
    /// Submit opens the list, or picks the highlighted option when it is open.
    void OnSubmit(BaseEventData& e) override;
    /// Cancel closes the list.
    void OnCancel(BaseEventData& e) override;
    /// Up and down move the open list's highlight; a closed list navigates as any selectable.
    void OnMove(AxisEventData& e) override;
    /// Selecting something else closes the list.
    void OnDeselect(BaseEventData& e) override;

protected:
    void Start() override;

private:
    void Set(int v, bool notify);
    int value_ = 0;
    int highlighted_ = 0;
    bool expanded_ = false;
};

} // namespace engine
