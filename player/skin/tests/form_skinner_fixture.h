// The form skinner a test makes for a toolkit form of its own, the one the hook would make for
// the form's window. Header only: test programs without the form skinner leave it out.
#pragma once

#include "form.h"
#include "skin_data.h"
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

}  // namespace skin::testing
