#include "form_picture.h"

namespace zentavo {

tk::TImage* CreateFormPicture(tk::TForm* form, tk::FormLoader& load, const char* resourceName) {
    auto* image = load.Create<tk::TImage>(L"Image1");
    image->SetParent(form);
    image->SetAlign(tk::TAlign::alClient);
    image->SetStretch(true);
    try {
        image->Picture().LoadFromResourceName(resourceName);
    } catch (...) {
        // The form is shown without its picture.
    }
    return image;
}

}  // namespace zentavo
