/*
 * Hosts an in-process ActiveX control and drives it through IDispatch. The constructor creates the
 * object, gives it an OleSite as client site and initialises it. When the control offers the
 * requested event interface, it also connects an OleEventSink. CreateHandle later activates the
 * control in place and adopts its window. Every typed property helper goes through GetProperty or
 * SetProperty into Invoke, which turns failures into exceptions. Teardown undoes construction and
 * runs from both a failing constructor and the destructor.
 */
#include "ole_control.h"

#include <olectl.h>

#include "exceptions.h"
#include "ole_site.h"

namespace tk {
namespace {
void ThrowIfFailed(HRESULT result) {
    if (FAILED(result)) throw EOleSysError(OleErrorText(result));
}

template <class T>
void ReleaseAndClear(T*& pointer) {
    if (pointer != nullptr) pointer->Release();
    pointer = nullptr;
}

// A string argument whose copy of the text is freed however the call that takes it ends.
class StringVariant {
public:
    // SysAllocStringLen copies by length, so embedded nulls in the text survive.
    explicit StringVariant(const std::wstring& text) {
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    ~StringVariant() { VariantClear(&value); }
    StringVariant(const StringVariant&) = delete;
    StringVariant& operator=(const StringVariant&) = delete;
    VARIANT value;
};

// Converts a property's value to `type`, reads it with read(converted, value) and clears it;
// a value that does not convert throws once it is cleared.
template <class Read>
auto ReadConverted(VARIANT& value, VARTYPE type, Read read) {
    // The conversion is done in place. The read runs before the clear so it still sees the
    // converted value, and the throw comes last so the variant is cleared on both paths.
    HRESULT hr = VariantChangeType(&value, &value, 0, type);
    auto result = read(SUCCEEDED(hr), value);
    VariantClear(&value);
    ThrowIfFailed(hr);
    return result;
}
}  // namespace

TK_CLASS_INFO(TOleControl, TWinControl)

std::wstring OleErrorText(HRESULT result) {
    wchar_t* text = nullptr;
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message;
    if (length > 0 && text != nullptr) {
        message.assign(text, length);
        // Trailing CR, LF and spaces are trimmed from the system text.
        while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
            message.pop_back();
    }
    if (text != nullptr) LocalFree(text);
    // A code with no system text falls back to its number, such as "OLE error 80004005".
    if (message.empty()) {
        wchar_t code[32];
        wsprintfW(code, L"OLE error %08X", static_cast<unsigned>(result));
        message = code;
    }
    return message;
}

int EventIntegerArgument(DISPPARAMS* params, UINT index, int fallback) {
    if (params == nullptr || index >= params->cArgs) return fallback;
    // Arguments arrive in reverse order.
    VARIANT value;
    VariantInit(&value);
    // Arguments are stored in reverse, so for cArgs 3, index 0 reads rgvarg[2]. A VT_I4 result
    // holds no memory, so value needs no clear.
    if (FAILED(VariantChangeType(&value, &params->rgvarg[params->cArgs - 1 - index], 0, VT_I4))) return fallback;
    return value.lVal;
}

TOleControl::TOleControl(TComponent* owner, const CLSID& classId, const IID& eventsId, SIZEL extent)
    : TWinControl(owner) {
    try {
        ThrowIfFailed(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                       reinterpret_cast<void**>(&oleObject_)));
        ThrowIfFailed(oleObject_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_)));
        site_ = new OleSite(this);
        ThrowIfFailed(oleObject_->SetClientSite(site_));
        IPersistStreamInit* persist = nullptr;
        if (SUCCEEDED(oleObject_->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
            HRESULT initialized = persist->InitNew();
            persist->Release();
            ThrowIfFailed(initialized);
        }
        oleObject_->SetExtent(DVASPECT_CONTENT, &extent);
        IConnectionPointContainer* container = nullptr;
        if (SUCCEEDED(
                oleObject_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
            HRESULT found = container->FindConnectionPoint(eventsId, &connectionPoint_);
            container->Release();
            if (SUCCEEDED(found) && connectionPoint_ != nullptr) {
                sink_ = new OleEventSink(this, eventsId);
                // A failed Advise keeps the sink but leaves the cookie at 0, so Teardown skips
                // Unadvise.
                if (FAILED(connectionPoint_->Advise(sink_, &cookie_))) cookie_ = 0;
            }
        }
    } catch (...) {
        // Teardown tests or clears each pointer, so it releases whatever was acquired before the
        // throw.
        Teardown();
        throw;
    }
}

TOleControl::~TOleControl() {
    BeginDestroy();
    Teardown();
}

void TOleControl::Teardown() {
    // The sink is detached first, so an event arriving during the rest of teardown no longer
    // reaches this control.
    if (sink_ != nullptr) sink_->Detach();
    if (connectionPoint_ != nullptr && cookie_ != 0) connectionPoint_->Unadvise(cookie_);
    cookie_ = 0;
    ReleaseAndClear(connectionPoint_);
    // The in-place window is given up before the object is deactivated and closed. The client site
    // is removed before the object's last reference is released.
    ReleaseForeignWindow();
    if (inPlaceObject_ != nullptr) inPlaceObject_->InPlaceDeactivate();
    ReleaseAndClear(inPlaceObject_);
    if (oleObject_ != nullptr) {
        oleObject_->Close(OLECLOSE_NOSAVE);
        oleObject_->SetClientSite(nullptr);
    }
    ReleaseAndClear(dispatch_);
    ReleaseAndClear(oleObject_);
    // Detaching the site before releasing it stops any later call on the site from reaching this
    // control.
    if (site_ != nullptr) site_->Detach();
    ReleaseAndClear(site_);
    ReleaseAndClear(sink_);
}

HWND TOleControl::SiteWindow() const {
    return Parent() != nullptr && Parent()->HandleAllocated() ? Parent()->Handle() : ParentWindow();
}

void TOleControl::CreateHandle() {
    if (Parent() != nullptr) {
        Parent()->HandleNeeded();
        // HandleNeeded on the parent may already have made this control's handle, in which case
        // nothing is left to do.
        if (HandleAllocated()) return;
    }
    HWND parent = SiteWindow();
    if (parent == nullptr || oleObject_ == nullptr) throw EOleSysError(L"The control has no parent window");
    RECT position = BoundsRect();
    // In-place activation has the control create its window inside parent at the current bounds,
    // using site_ as its in-place site.
    ThrowIfFailed(oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent, &position));
    if (inPlaceObject_ == nullptr)
        ThrowIfFailed(oleObject_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlaceObject_)));
    HWND window = nullptr;
    ThrowIfFailed(inPlaceObject_->GetWindow(&window));
    if (window == nullptr) throw EOleSysError(L"The control has no window");
    AdoptForeignWindow(window);
    inPlaceObject_->SetObjectRects(&position, &position);
}

void TOleControl::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    // Without an in-place window the new bounds are only stored; CreateHandle passes them on when
    // it activates the control.
    if (inPlaceObject_ != nullptr && HandleAllocated()) {
        RECT position = BoundsRect();
        inPlaceObject_->SetObjectRects(&position, &position);
    }
}

void TOleControl::InvokeEvent(DISPID, DISPPARAMS*) {}

void TOleControl::Invoke(DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result) {
    if (dispatch_ == nullptr) throw EOleSysError(L"The control is not available");
    EXCEPINFO error = {};
    UINT argumentError = 0;
    HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &error, &argumentError);
    if (hr == DISP_E_EXCEPTION) {
        // A control may defer filling in the exception fields; the callback runs before they are
        // read.
        if (error.pfnDeferredFillIn != nullptr) error.pfnDeferredFillIn(&error);
        std::wstring description = error.bstrDescription != nullptr ? error.bstrDescription : OleErrorText(error.scode);
        // The three strings belong to the caller and are freed before the throw.
        SysFreeString(error.bstrSource);
        SysFreeString(error.bstrDescription);
        SysFreeString(error.bstrHelpFile);
        throw EOleException(description);
    }
    ThrowIfFailed(hr);
}

void TOleControl::GetProperty(DISPID id, VARIANT& result) {
    DISPPARAMS params = {nullptr, nullptr, 0, 0};
    VariantInit(&result);
    // Both flags are passed so that a member the control exposes as an argumentless method also
    // answers a property read.
    Invoke(id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, params, &result);
}

void TOleControl::SetProperty(DISPID id, const VARIANT& value) {
    DISPID named = DISPID_PROPERTYPUT;
    VARIANT argument = value;  // Invoke does not change its arguments
    // A property put needs its single argument named DISPID_PROPERTYPUT.
    DISPPARAMS params = {&argument, &named, 1, 1};
    Invoke(id, DISPATCH_PROPERTYPUT, params, nullptr);
}

void TOleControl::InvokeMethod(DISPID id, VARIANT* argumentsReversed, UINT count, VARIANT* result) {
    DISPPARAMS params = {argumentsReversed, nullptr, count, 0};
    VARIANT ignored;
    VariantInit(&ignored);
    // When the caller wants no result, a scratch variant takes it and is cleared afterwards, so a
    // returned string or object is not leaked.
    Invoke(id, DISPATCH_METHOD, params, result != nullptr ? result : &ignored);
    if (result == nullptr) VariantClear(&ignored);
}

std::wstring TOleControl::GetWideStringProp(DISPID id) {
    VARIANT value;
    GetProperty(id, value);
    std::wstring text;
    // A value that does not convert gives an empty string instead of an exception, unlike the
    // integer and boolean reads.
    if (SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BSTR)) && value.bstrVal != nullptr)
        text.assign(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    return text;
}

void TOleControl::SetWideStringProp(DISPID id, const std::wstring& text) {
    StringVariant argument(text);
    SetProperty(id, argument.value);
}

int TOleControl::GetIntegerProp(DISPID id) {
    VARIANT value;
    GetProperty(id, value);
    // A value that does not convert throws, so the 0 never reaches the caller.
    return ReadConverted(value, VT_I4, [](bool converted, const VARIANT& v) { return converted ? v.lVal : 0; });
}

void TOleControl::SetIntegerProp(DISPID id, int number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    SetProperty(id, value);
}

bool TOleControl::GetWordBoolProp(DISPID id) {
    VARIANT value;
    GetProperty(id, value);
    return ReadConverted(value, VT_BOOL,
                         [](bool converted, const VARIANT& v) { return converted && v.boolVal != VARIANT_FALSE; });
}

void TOleControl::SetWordBoolProp(DISPID id, bool flag) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    SetProperty(id, value);
}

void TOleControl::CallMethod(DISPID id) {
    InvokeMethod(id, nullptr, 0, nullptr);
}

void TOleControl::CallMethod(DISPID id, const std::wstring& argument) {
    StringVariant value(argument);
    InvokeMethod(id, &value.value, 1, nullptr);
}

}  // namespace tk
