// Making a control skinner by its class name. The dispatch decides which skinner a control or a
// window gets (a class name, see control_dispatch.h); this file is the one place that turns the
// name into an object. A name whose skinner is not built yet gives nullptr, and the control
// keeps its native look.
#pragma once

#include <string>

namespace tk {
class TComponent;
}

namespace skin {

class TSkinControl;

// The skinner of class `name` ("TSkinButton", ...) owned by owner, or nullptr.
TSkinControl* CreateSkinnerOfClass(const std::wstring& name, tk::TComponent* owner);

}  // namespace skin
