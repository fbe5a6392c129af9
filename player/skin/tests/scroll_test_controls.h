// Test-only toolkit controls for the scroll-bar skinners the player never reaches: "TScrollBar"
// superclasses the system's "ScrollBar" class (Kind says which way it runs; it moves its position
// itself on the scroll requests its native bar reports, as a form's scroll bar does; "TAltScrollBar"
// is the same under a foreign name) and
// "TComboBox" the system's "ComboBox" (Style: drop-down list or simple, with its list as a child).
// Kind and Style take effect when the window is made, so they are set before the handle is first
// needed.
#pragma once

#include <string>
#include <vector>

#include "system_control.h"
#include "system_scroll_bar.h"

namespace skin::testing {

class TScrollBar : public TSystemScrollBar {
    TK_CLASS(TScrollBar)
public:
    explicit TScrollBar(tk::TComponent* owner);

    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int PageSize() const { return page_; }
    void SetPageSize(int v);
    int Position() const { return position_; }
    void SetPosition(int v);

protected:
    void AfterCreateHandle() override;
    void WndProc(tk::TMessage& message) override;

private:
    void PushRange();
    void Scroll(int code, int thumb);

    int min_ = 0, max_ = 100, page_ = 0, position_ = 0;
};

// A scroll-bar control of another family: known to no dispatch rule, skinned by class alone.
class TAltScrollBar : public TScrollBar {
    TK_CLASS(TAltScrollBar)
public:
    using TScrollBar::TScrollBar;
};

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TSystemControl {
    TK_CLASS(TComboBox)
public:
    explicit TComboBox(tk::TComponent* owner);

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle v) { style_ = v; }
    // Items "Item 0" .. "Item count-1"; added now or when the window is made.
    void SetItemCount(int count);

protected:
    void CreateParams(tk::TCreateParams& params) override;
    void AfterCreateHandle() override;

private:
    TComboBoxStyle style_ = TComboBoxStyle::csDropDownList;
    int items_ = 0;
};

}  // namespace skin::testing
