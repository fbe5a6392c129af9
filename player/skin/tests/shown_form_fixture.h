// A shown toolkit form under one of the embedded test skins, for the tests of control skinners
// that put real controls on it. Header only, like the controls it makes.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include "button.h"
#include "control.h"
#include "form.h"
#include "screen_fixture.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "win_control.h"

namespace skin::testing {

// Text without smoothing, so that its pixels have exactly the text colour.
inline void Crisp(tk::TControl* control) {
    LOGFONTW font = control->Font()->LogFont();
    font.lfQuality = NONANTIALIASED_QUALITY;
    control->Font()->SetLogFont(font);
    control->SetParentFont(false);
}

// The form at (120, 100), shown in front, and, when asked for, a button on it that can take the
// focus away from the controls under test (it has the focus at the start).
class ShownFormTest : public ::testing::Test {
protected:
    void ShowForm(const char* resource, int width, int height, const POINT* elsewhere = nullptr) {
        skin_ = StreamTestSkin(resource);
        ASSERT_NE(skin_.data, nullptr);
        ASSERT_FALSE(skin_.data->NoSkin);
        form_ = tk::TCustomForm::Create<tk::TForm>(nullptr);
        form_->SetBounds(120, 100, width, height);
        if (elsewhere != nullptr) {
            elsewhere_ = new tk::TButton(form_);
            elsewhere_->SetParent(form_);
            elsewhere_->SetBounds(elsewhere->x, elsewhere->y, 60, 24);
        }
        form_->Show();
        Settle();
        SetForegroundWindow(form_->Handle());
        Settle();
        if (elsewhere_ != nullptr) Focus(elsewhere_);
    }
    void TearDown() override {
        delete form_;
        form_ = nullptr;
        elsewhere_ = nullptr;
        skin_ = {};
        Settle();
    }
    void Focus(tk::TWinControl* control) {
        SetFocus(control->Handle());
        Settle();
    }
    // A control of the form at the bounds given, with its window when it is a windowed one.
    template <class C>
    C* Make(int x, int y, int w, int h, const wchar_t* caption = L"") {
        auto* c = new C(form_);
        c->SetParent(form_);
        c->SetBounds(x, y, w, h);
        if (caption[0] != 0) c->SetCaption(caption);
        if (auto* windowed = dynamic_cast<tk::TWinControl*>(static_cast<tk::TControl*>(c))) windowed->HandleNeeded();
        return c;
    }

    StreamedSkin skin_;
    tk::TForm* form_ = nullptr;
    tk::TButton* elsewhere_ = nullptr;
};

}  // namespace skin::testing
