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
        ASSERT_NO_FATAL_FAILURE(UseSkin(resource));
        MakeForm<tk::TForm>(width, height, elsewhere);
        BringToFront();
    }
    void TearDown() override {
        CloseForm();
        Settle();
    }
    // The embedded test skin of that resource name, streamed as a program streams its skin.
    void UseSkin(const char* resource) {
        skin_ = StreamTestSkin(resource);
        ASSERT_NE(skin_.data, nullptr);
        ASSERT_FALSE(skin_.data->NoSkin);
    }
    // The form, of class F, at (120, 100) and shown, with the button elsewhere when asked for.
    template <class F>
    void MakeForm(int width, int height, const POINT* elsewhere) {
        form_ = tk::TCustomForm::Create<F>(nullptr);
        form_->SetBounds(120, 100, width, height);
        if (elsewhere != nullptr) {
            elsewhere_ = new tk::TButton(form_);
            elsewhere_->SetParent(form_);
            elsewhere_->SetBounds(elsewhere->x, elsewhere->y, 60, 24);
        }
        form_->Show();
        Settle();
    }
    // The form in front, and the focus on the button elsewhere when there is one.
    void BringToFront() {
        SetForegroundWindow(form_->Handle());
        Settle();
        if (elsewhere_ != nullptr) Focus(elsewhere_);
    }
    void CloseForm() {
        delete form_;
        form_ = nullptr;
        elsewhere_ = nullptr;
        skin_ = {};
    }
    void Focus(tk::TWinControl* control) { Focus(control->Handle()); }
    void Focus(HWND window) {
        SetFocus(window);
        Settle();
    }
    // A point of the form's client area on the screen.
    POINT OnForm(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(form_->Handle(), &p);
        return p;
    }
    // A skinner of class S for the control, attached under the skin with no form skinner behind it.
    template <class S>
    S* Skin(tk::TControl* control) {
        auto* skinner = new S(control);
        skinner->AttachControl(nullptr, skin_.data, false, nullptr);
        Settle();
        return skinner;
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
