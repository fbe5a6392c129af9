// The form skinner a test makes for a toolkit form of its own, the one the hook would make for
// the form's window, and the fixture of a shown form skinned so. Header only: test programs
// without the form skinner leave it out.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include "control.h"
#include "control_dispatch.h"
#include "form.h"
#include "shown_form_fixture.h"
#include "skin_data.h"
#include "skin_manager_seam.h"
#include "win_control.h"
#include "win_skin_form.h"

namespace skin::testing {

// The form skinner of a shown toolkit form under data (owned by the form), or none when it could
// not be made.
inline TWinSkinForm* SkinToolkitForm(tk::TCustomForm* form, TSkinData* data) {
    FormSkinnerRequest request;
    request.Window = form->Handle();
    request.ClassText = L"TForm";
    request.Data = data;
    request.Form = form;
    return static_cast<TWinSkinForm*>(MakeFormSkinner(request));
}

// A shown form (see ShownFormTest) with its form skinner, whose dispatch hands out the skinners of
// the controls a test puts on the form; each test starts and ends with a fresh skin manager.
class SkinnedFormTest : public ShownFormTest {
protected:
    // The skin, under a fresh skin manager. A test may add to the skin's class lists before
    // ShowSkinnedForm, as a program does before its forms are skinned.
    void UseSkin(const char* resource) {
        ResetSkinManager();
        ShownFormTest::UseSkin(resource);
    }
    // The form, of class F, shown and skinned under the skin UseSkin gave, then brought to front.
    template <class F = tk::TForm>
    void ShowSkinnedForm(int width, int height, const POINT* elsewhere = nullptr) {
        MakeForm<F>(width, height, elsewhere);
        skinner_ = SkinToolkitForm(form_, skin_.data);
        ASSERT_NE(skinner_, nullptr);
        BringToFront();
    }
    void TearDown() override { CloseSkinnedForm(); }
    // The form and its skinner gone, if there is one, and the skin manager fresh again.
    void CloseSkinnedForm() {
        CloseForm();
        skinner_ = nullptr;
        ResetSkinManager();
        Settle();
    }
    // The control skinned by the form skinner's dispatch, as it skins the children of a form.
    void SkinByDispatch(tk::TControl* control) {
        if (auto* windowed = dynamic_cast<tk::TWinControl*>(control)) windowed->HandleNeeded();
        ControlDispatch(*skinner_).SkinChildControls(control, form_);
        Settle();
    }
    // The window skinned by the dispatch of plain windows, by its class, as a dialog's walk
    // reaches it; the skinner of class S it got, or none.
    template <class S>
    S* SkinWindow(HWND window) {
        ControlDispatch(*skinner_).SkinWindowByClass(window);
        Settle();
        return KeptSkinner<S>(window);
    }
    // The skinner of class S the form skinner keeps for window, or none.
    template <class S>
    S* KeptSkinner(HWND window) {
        return dynamic_cast<S*>(skinner_->FindSkinnerByWindow(window));
    }

    TWinSkinForm* skinner_ = nullptr;  // owned by the form
};

}  // namespace skin::testing
