// The picture that fills a borderless form (the splash, the about box), stretched over it from
// a JPEG of the program's resources.
#pragma once

#include "form.h"
#include "form_loader.h"
#include "image.h"

namespace zentavo {

// Creates the form's "Image1" over its whole client area. A picture that cannot be loaded leaves
// it empty: the form still shows and works without it.
tk::TImage* CreateFormPicture(tk::TForm* form, tk::FormLoader& load, const char* resourceName);

}  // namespace zentavo
