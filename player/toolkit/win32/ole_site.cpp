/*
 * Implements the COM objects a hosted control calls back into. OleSite answers client-site and
 * in-place-site calls and reaches its TOleControl until Detach clears the pointer. OleFrame stands
 * for the form's window during in-place activation. OleEventSink forwards each event dispatch to
 * the control under GuardCallback. Each QueryInterface ends in HandOut.
 */
#include "ole_site.h"

#include "error_report.h"
#include "form.h"
#include "ole_control.h"

namespace tk {
namespace {
// The end of a QueryInterface: hands out the interface found (nullptr when the object has none
// of that id) with a reference for the caller. Each interface derives from IUnknown alone, so
// its IUnknown pointer is the interface pointer itself.
HRESULT HandOut(IUnknown* found, void** object) {
    *object = found;
    // The out pointer is written even on failure, so a caller never sees a stale value.
    if (found == nullptr) return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}
}  // namespace

STDMETHODIMP OleFrame::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    bool known = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleWindow) ||
                 IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame);
    // Every frame interface id maps to the same IOleInPlaceFrame pointer.
    return HandOut(known ? static_cast<IOleInPlaceFrame*>(this) : nullptr, object);
}

STDMETHODIMP OleFrame::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return S_OK;
}

OleSite::OleSite(TOleControl* control) : control_(control) {}

OleSite::~OleSite() {
    if (frame_ != nullptr) frame_->Release();
}

void OleSite::Detach() {
    control_ = nullptr;
}

STDMETHODIMP OleSite::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    IUnknown* found = nullptr;
    // IUnknown always resolves through IOleClientSite, so the site's identity pointer is the same
    // each time.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
        found = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
        found = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(iid, IID_IDispatch)) found = static_cast<IDispatch*>(this);
    return HandOut(found, object);
}

STDMETHODIMP OleSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker != nullptr) *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP OleSite::GetContainer(IOleContainer** container) {
    if (container != nullptr) *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP OleSite::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = control_ != nullptr ? control_->SiteWindow() : nullptr;
    // After Detach there is no window, and the call fails.
    return *window != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP OleSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                       LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || info == nullptr)
        return E_POINTER;
    *document = nullptr;
    *frame = nullptr;
    if (control_ == nullptr) return E_FAIL;
    TCustomForm* form = GetParentForm(control_);
    // The frame is the parent form's window, or the site window when no form has a handle yet.
    HWND formWindow = form != nullptr && form->HandleAllocated() ? form->Handle() : control_->SiteWindow();
    // One frame is made per site and reused, and its window is refreshed on every call. The AddRef
    // is the caller's reference; the site keeps its own until its destructor.
    if (frame_ == nullptr) frame_ = new OleFrame(formWindow);
    frame_->SetWindow(formWindow);
    frame_->AddRef();
    *frame = frame_;
    *position = control_->BoundsRect();
    *clip = *position;
    info->fMDIApp = FALSE;
    info->hwndFrame = formWindow;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP OleEventSink::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    bool known = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, events_);
    return HandOut(known ? static_cast<IDispatch*>(this) : nullptr, object);
}

STDMETHODIMP DispatchWithoutTypes::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP OleEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    if (control_ != nullptr) {
        TOleControl* control = control_;
        GuardCallback([&] { control->InvokeEvent(id, params); });
    }
    // Events still succeed after Detach; they are simply dropped.
    return S_OK;
}

}  // namespace tk
