/*
 * Implements an ActiveX player control as a COM object: scripts reach its properties and methods
 * through fixed dispatch ids, hosts activate it in place, and a single connection point delivers
 * its events. Invoke validates the call against the member table and routes it to GetMember,
 * PutMember or CallMethod. Setters and methods pass their work to playback_ and hand back a list
 * of events. Raise then re-syncs the connect timer, the stream fetch and the video window before
 * firing those events to the sinks. Timer and fetch callbacks re-enter through Raise as well, each
 * holding an extra reference for the duration of the call.
 */
#include "ziv_control.h"

#include <cstdlib>
#include <map>

#include "ziv_connection_point.h"
#include "ziv_ids.h"
#include "ziv_log.h"

namespace ziv {
namespace {
// One automation member: methods accept only DISPATCH_METHOD, and read-only properties reject any
// put.
struct Member {
    const wchar_t* name;
    DISPID id;
    bool method;
    bool readOnly;
};
// The whole automation surface. GetIDsOfNames searches it by name and Invoke by id, so a member
// added here must also be handled in GetMember, PutMember or CallMethod.
const Member kMembers[] = {
    {L"URL", kUrl, false, false},
    {L"State", kState, false, true},
    {L"FullScreen", kFullScreen, false, false},
    {L"Mute", kMute, false, false},
    {L"ChannelName", kChannelName, false, true},
    {L"ShowP2PInfo", kShowP2PInfo, false, false},
    {L"ShowPlayControl", kShowPlayControl, false, false},
    {L"Play", kPlay, true, false},
    {L"Pause", kPause, true, false},
    {L"Stop", kStop, true, false},
    {L"OpenMediaFile", kOpenMediaFile, true, false},
};

const Member* FindMember(DISPID id) {
    for (const Member& m : kMembers)
        if (m.id == id) return &m;
    return nullptr;
}

// Maps the ids of thread timers, created with no window, back to their control, because the
// callback receives only the id. The map is allocated once and never deleted, so no destructor
// runs for it at exit.
std::map<UINT_PTR, ZivControl*>& ConnectTimers() {
    static auto* timers = new std::map<UINT_PTR, ZivControl*>();
    return *timers;
}

// Delay before ConnectElapsed, in milliseconds. It is 400 when ZIV_CONNECT_MS is unset or empty.
// Text that parses to zero or less, such as "abc" or "-5", becomes 1, and "250" gives 250.
unsigned ConnectDelay() {
    const char* text = std::getenv("ZIV_CONNECT_MS");
    if (text == nullptr || *text == '\0') return 400;
    long value = std::strtol(text, nullptr, 10);
    return value > 0 ? static_cast<unsigned>(value) : 1;
}

// The result goes into a separate `out`, so the caller's VARIANT is never changed. Any failure is
// reported as a type mismatch.
HRESULT Coerce(VARIANT& value, VARTYPE type, VARIANT& out) {
    VariantInit(&out);
    return FAILED(VariantChangeType(&out, &value, 0, type)) ? DISP_E_TYPEMISMATCH : S_OK;
}

// A string argument: the value as text (a null string is empty), false when it is no text.
bool CoerceText(VARIANT& value, std::wstring& text) {
    VARIANT coerced;
    if (FAILED(Coerce(value, VT_BSTR, coerced))) return false;
    text = coerced.bstrVal != nullptr ? std::wstring(coerced.bstrVal, SysStringLen(coerced.bstrVal)) : L"";
    VariantClear(&coerced);
    return true;
}

// Result pointers may be null because a caller need not ask for a result; in that case nothing is
// written.
void SetBool(VARIANT* result, bool value) {
    if (result == nullptr) return;
    VariantInit(result);
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetText(VARIANT* result, const std::wstring& text) {
    if (result == nullptr) return;
    VariantInit(result);
    result->vt = VT_BSTR;
    // Passing the length keeps embedded nulls. If allocation fails, bstrVal is left null.
    result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}
}  // namespace

// Live controls. DllCanUnloadNow checks this count together with LockCount.
LONG& ObjectCount() {
    static LONG count = 0;
    return count;
}

LONG& LockCount() {
    static LONG count = 0;
    return count;
}

// The connection point gets this control as its container without a counted reference.
ZivControl::ZivControl() : connectionPoint_(new ConnectionPoint(this)) {
    InterlockedIncrement(&ObjectCount());
    playback_.SetFetchMode(FetchModeOn());
    Log("create");
}

ZivControl::~ZivControl() {
    // The timer goes first so that ConnectTimerProc can no longer find this object. The fetch is
    // stopped before the windows that receive its notes are destroyed.
    KillConnectTimer();
    fetch_.Stop();
    DestroyWindows();
    // Sinks are dropped before our reference is released, because a host may still hold the
    // connection point after the control is gone.
    connectionPoint_->Detach();
    connectionPoint_->Release();
    if (inPlaceSite_ != nullptr) inPlaceSite_->Release();
    if (clientSite_ != nullptr) clientSite_->Release();
    Log("release");
    InterlockedDecrement(&ObjectCount());
}

STDMETHODIMP ZivControl::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    return ProvideInterface(InterfaceFor(iid), object);
}

// IUnknown resolves through the IDispatch base, so every IUnknown query returns the same pointer.
// IOleWindow is served by the IOleInPlaceObject base, which derives from it.
IUnknown* ZivControl::InterfaceFor(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kDispatchId))
        return static_cast<IDispatch*>(this);
    if (IsEqualIID(iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceObject))
        return static_cast<IOleInPlaceObject*>(this);
    if (IsEqualIID(iid, IID_IPersistStreamInit)) return static_cast<IPersistStreamInit*>(this);
    if (IsEqualIID(iid, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
    if (IsEqualIID(iid, IID_IOleControl)) return static_cast<IOleControl*>(this);
    return nullptr;
}

// Zero means there is no type information, so callers must use GetIDsOfNames.
STDMETHODIMP ZivControl::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP ZivControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) *info = nullptr;
    return DISP_E_BADINDEX;
}

// Only names[0], the member name, is resolved, and matching ignores case ("url" finds URL). Any
// further entries are parameter names, which this control does not support; they get
// DISPID_UNKNOWN and make the call return DISP_E_UNKNOWNNAME.
STDMETHODIMP ZivControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (names == nullptr || ids == nullptr) return E_POINTER;
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (i == 0)
            for (const Member& m : kMembers)
                if (lstrcmpiW(m.name, names[0]) == 0) ids[0] = m.id;
        if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

STDMETHODIMP ZivControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                UINT* argumentError) {
    // Stands in for a null params pointer so that the branches below can read cArgs without
    // checking.
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    if (params == nullptr) params = &none;
    if (argumentError != nullptr) *argumentError = 0;
    const Member* member = FindMember(id);
    if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
    AddRef();  // a handler of an event raised below may release the host's last reference
    HRESULT hr = DISP_E_MEMBERNOTFOUND;
    try {
        // A put must carry exactly one argument, and it must be named DISPID_PROPERTYPUT, as
        // automation clients send it.
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            if (member->method || member->readOnly) hr = DISP_E_MEMBERNOTFOUND;
            else if (params->cArgs != 1 || params->cNamedArgs != 1 ||
                     params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                hr = DISP_E_BADPARAMCOUNT;
            else hr = PutMember(id, params->rgvarg[0]);
        } else if (!member->method && (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) {
            // Property reads are accepted with DISPATCH_METHOD as well, which is how some
            // scripting hosts read a property such as `x = ctl.State`.
            hr = params->cArgs != 0 ? DISP_E_BADPARAMCOUNT : GetMember(id, result);
        } else if (member->method && (flags & DISPATCH_METHOD)) {
            // A flag combination matching none of these branches keeps the initial
            // DISP_E_MEMBERNOTFOUND.
            hr = CallMethod(id, params);
        }
    } catch (...) {
        // No C++ exception may cross the COM boundary, so any exception becomes E_UNEXPECTED.
        hr = E_UNEXPECTED;
    }
    Release();
    return hr;
}

HRESULT ZivControl::GetMember(DISPID id, VARIANT* result) {
    switch (id) {
        case kUrl:
            SetText(result, playback_.Url());
            break;
        case kState:
            Log("get State=%d", playback_.State());
            if (result != nullptr) {
                VariantInit(result);
                result->vt = VT_I4;
                result->lVal = playback_.State();
            }
            break;
        case kFullScreen:
            SetBool(result, fullScreen_);
            break;
        case kMute:
            SetBool(result, mute_);
            break;
        case kChannelName:
            SetText(result, playback_.ChannelName());
            break;
        case kShowP2PInfo:
            SetBool(result, showP2PInfo_);
            break;
        case kShowPlayControl:
            SetBool(result, showPlayControl_);
            break;
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
}

HRESULT ZivControl::PutMember(DISPID id, VARIANT& value) {
    if (id == kUrl) {
        std::wstring url;
        if (!CoerceText(value, url)) return DISP_E_TYPEMISMATCH;
        Log("put URL=%s", Utf8(url).c_str());
        // Setting the URL rereads the settings file each time, so the info line shows the current
        // values before playback reacts.
        ReadSettings();
        Raise(playback_.PutUrl(url));
        return S_OK;
    }
    VARIANT coerced;
    if (FAILED(Coerce(value, VT_BOOL, coerced))) return DISP_E_TYPEMISMATCH;
    bool flag = coerced.boolVal != VARIANT_FALSE;
    // Logs VARIANT_TRUE's numeric value: -1 for true and 0 for false.
    int logged = flag ? -1 : 0;
    switch (id) {
        case kFullScreen:
            Log("put FullScreen=%d", logged);
            // The full-screen flag is not stored here; EnterFullScreen and LeaveFullScreen manage
            // fullScreen_.
            if (flag) EnterFullScreen();
            else LeaveFullScreen();
            break;
        case kMute:
            Log("put Mute=%d", logged);
            mute_ = flag;
            // Repaints the video so that PaintVideo can pick up the new mute state.
            if (video_ != nullptr) InvalidateRect(video_, nullptr, TRUE);
            break;
        case kShowP2PInfo:
            Log("put ShowP2PInfo=%d", logged);
            showP2PInfo_ = flag;
            if (flag) ReadSettings();
            UpdateChildren();
            break;
        case kShowPlayControl:
            Log("put ShowPlayControl=%d", logged);
            showPlayControl_ = flag;
            UpdateChildren();
            break;
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
}

HRESULT ZivControl::CallMethod(DISPID id, DISPPARAMS* params) {
    if (id == kOpenMediaFile) {
        // OpenMediaFile takes exactly one argument, and the other methods take none.
        if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
        std::wstring path;
        if (!CoerceText(params->rgvarg[0], path)) return DISP_E_TYPEMISMATCH;
        Log("OpenMediaFile=%s", Utf8(path).c_str());
        Raise(playback_.OpenMediaFile(path));
        return S_OK;
    }
    if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
    switch (id) {
        case kPlay:
            Log("Play");
            Raise(playback_.Play());
            break;
        case kPause:
            Log("Pause");
            Raise(playback_.Pause());
            break;
        case kStop:
            Log("Stop");
            Raise(playback_.Stop());
            break;
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
}

// The side effects run first, so that sink handlers see the timer, the fetch and the repaint
// already matching the new playback state. While events are frozen, they are discarded, not
// queued; a later FreezeEvents(FALSE) does not replay them.
void ZivControl::Raise(const Events& events) {
    if (playback_.ConnectPending()) ArmConnectTimer();
    else KillConnectTimer();
    UpdateFetch();
    if (video_ != nullptr) InvalidateRect(video_, nullptr, TRUE);
    for (const PlaybackEvent& event : events) {
        if (freezeCount_ > 0) continue;
        if (event.kind == EventKind::StateChange) {
            Log("event OnStateChange %d", event.state);
            VARIANT argument;
            VariantInit(&argument);
            argument.vt = VT_I4;
            argument.lVal = event.state;
            // The event sends its single argument, the new state, as VT_I4.
            connectionPoint_->Fire(kOnStateChange, &argument, 1);
        } else {
            Log("event OnClosePlayer");
            connectionPoint_->Fire(kOnClosePlayer, nullptr, 0);
        }
    }
}

void ZivControl::UpdateFetch() {
    // Fetching needs both a wanted stream and a control window to receive notes. When either is
    // missing, fetchedUrl_ is cleared so that a later activation starts again.
    if (!playback_.WantsStream() || window_ == nullptr) {
        fetch_.Stop();
        fetchedUrl_.clear();
        return;
    }
    // Same URL as before: an ongoing fetch continues, and a refused URL is not retried until it
    // changes.
    if (playback_.Url() == fetchedUrl_) return;
    fetch_.Stop();
    fetchedUrl_ = playback_.Url();
    const FetchTarget target = ParseFetchUrl(fetchedUrl_);
    if (!target.allowed) {
        Log("fetch refused");  // the state stays connecting
        return;
    }
    fetch_.Start(target, window_);
}

// A note carries the generation of the fetch that sent it. Notes from a stopped or replaced fetch
// are ignored, so a stale start or end cannot change the playback state.
void ZivControl::OnFetchNote(UINT note, WPARAM generation) {
    if (generation != fetch_.Generation() || !fetch_.Running()) return;
    // Held across the call because a sink fired by Raise may release the host's last reference.
    AddRef();
    try {
        if (note == kFetchStarted) Raise(playback_.StreamStarted());
        else if (note == kFetchEnded) Raise(playback_.StreamEnded());
        else if (video_ != nullptr) InvalidateRect(video_, nullptr, TRUE);
    } catch (...) {
        // No exception may leave the window procedure; the note is dropped.
    }
    Release();
}

void ZivControl::ArmConnectTimer() {
    // At most one connect timer per control. A repeated Raise while the connection is still
    // pending does not restart the delay.
    if (connectTimer_ != 0) return;
    connectTimer_ = SetTimer(nullptr, 0, ConnectDelay(), &ZivControl::ConnectTimerProc);
    if (connectTimer_ != 0) ConnectTimers()[connectTimer_] = this;
}

void ZivControl::KillConnectTimer() {
    if (connectTimer_ == 0) return;
    KillTimer(nullptr, connectTimer_);
    ConnectTimers().erase(connectTimer_);
    connectTimer_ = 0;
}

// Fires once: the timer is killed at once, and the map entry and connectTimer_ are cleared before
// Raise, so Raise may arm a new timer. An id that is not in the map belongs to a control that has
// already killed its timer.
void CALLBACK ZivControl::ConnectTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto found = ConnectTimers().find(id);
    if (found == ConnectTimers().end()) return;
    ZivControl* control = found->second;
    ConnectTimers().erase(found);
    control->connectTimer_ = 0;
    control->AddRef();
    try {
        control->Raise(control->playback_.ConnectElapsed());
    } catch (...) {
        // No exception may leave the timer callback; the event is dropped.
    }
    control->Release();
}

void ZivControl::ReadSettings() {
    std::wstring folder = ModuleFolder();
    // First call sizes the ANSI path including its terminator, so the string holds length minus 1
    // characters. The second call converts into that buffer.
    int length = WideCharToMultiByte(CP_ACP, 0, folder.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
    if (length > 1) WideCharToMultiByte(CP_ACP, 0, folder.c_str(), -1, path.data(), length, nullptr, nullptr);
    path += "zhuce.ini";
    std::string line;
    for (const char* key : {"udp", "tcp", "pdlj", "wllj", "wllx", "upnp", "pjlj"}) {
        char value[128];
        // Each key is read from a section with its own name. A missing key gives "-", and an empty
        // value is logged as "-" too, for example "udp=- tcp=- ...".
        GetPrivateProfileStringA(key, key, "-", value, sizeof value, path.c_str());
        if (!line.empty()) line += ' ';
        line += std::string(key) + "=" + (value[0] != '\0' ? value : "-");
    }
    Log("settings %s", line.c_str());
    // Widens byte by byte, so only ASCII text is shown correctly in the info window.
    settingsLine_.assign(line.begin(), line.end());
    if (info_ != nullptr) {
        SetWindowTextW(info_, settingsLine_.c_str());
        InvalidateRect(info_, nullptr, TRUE);
    }
}

STDMETHODIMP ZivControl::SetClientSite(IOleClientSite* site) {
    // AddRef comes before Release, so setting the same site again cannot free it in between.
    if (site != nullptr) site->AddRef();
    if (clientSite_ != nullptr) clientSite_->Release();
    clientSite_ = site;
    return S_OK;
}

STDMETHODIMP ZivControl::GetClientSite(IOleClientSite** site) {
    if (site == nullptr) return E_POINTER;
    *site = clientSite_;
    if (clientSite_ != nullptr) clientSite_->AddRef();
    return S_OK;
}

STDMETHODIMP ZivControl::Close(DWORD) {
    // Closing only ends in-place activation; no state is saved.
    InPlaceDeactivate();
    return S_OK;
}

STDMETHODIMP ZivControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker != nullptr) *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP ZivControl::GetClipboardData(DWORD, IDataObject** data) {
    if (data != nullptr) *data = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP ZivControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT position) {
    // Only these four verbs activate the control; any other verb returns OLEOBJ_S_INVALIDVERB.
    if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW && verb != OLEIVERB_UIACTIVATE &&
        verb != OLEIVERB_PRIMARY)
        return OLEOBJ_S_INVALIDVERB;
    // When the control is already active, a verb only moves the window.
    if (window_ != nullptr) {
        if (position != nullptr) SetObjectRects(position, position);
        return S_OK;
    }
    IOleClientSite* from = site != nullptr ? site : clientSite_;
    if (from == nullptr) return E_UNEXPECTED;
    IOleInPlaceSite* inPlace = nullptr;
    if (FAILED(from->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) return E_NOINTERFACE;
    // Exactly S_OK is required; S_FALSE from the site refuses activation.
    if (inPlace->CanInPlaceActivate() != S_OK) {
        inPlace->Release();
        return E_FAIL;
    }
    inPlace->OnInPlaceActivate();
    HWND siteWindow = nullptr;
    // Falls back to the parent passed to DoVerb when the site has no window.
    if (FAILED(inPlace->GetWindow(&siteWindow)) || siteWindow == nullptr) siteWindow = parent;
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    // Without a position the window starts at 441 x 387. GetWindowContext may still overwrite pos.
    RECT pos = position != nullptr ? *position : RECT{0, 0, 441, 387}, clip = pos;
    OLEINPLACEFRAMEINFO info = {};
    info.cb = sizeof info;
    // Only the rectangles are used; the frame and document are released at once.
    if (SUCCEEDED(inPlace->GetWindowContext(&frame, &document, &pos, &clip, &info))) {
        if (frame != nullptr) frame->Release();
        if (document != nullptr) document->Release();
    }
    // A position given by the caller takes precedence over the one the site reports.
    if (position != nullptr) pos = *position;
    if (siteWindow == nullptr || !CreateWindows(siteWindow, pos)) {
        // Failure undoes OnInPlaceActivate, so the site is not left believing the control is
        // active.
        inPlace->OnInPlaceDeactivate();
        inPlace->Release();
        return E_FAIL;
    }
    // Takes over the reference from QueryInterface; InPlaceDeactivate releases it.
    inPlaceSite_ = inPlace;
    Log("activate hwnd=%lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window_)));
    return S_OK;
}

STDMETHODIMP ZivControl::EnumVerbs(IEnumOLEVERB** verbs) {
    if (verbs != nullptr) *verbs = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP ZivControl::GetUserClassID(CLSID* id) {
    if (id == nullptr) return E_POINTER;
    *id = kClassId;
    return S_OK;
}

STDMETHODIMP ZivControl::GetUserType(DWORD, LPOLESTR* type) {
    if (type != nullptr) *type = nullptr;
    return OLE_S_USEREG;
}

STDMETHODIMP ZivControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (size == nullptr) return E_POINTER;
    extent_ = *size;
    Log("SetExtent %ldx%ld", static_cast<long>(size->cx), static_cast<long>(size->cy));
    return S_OK;
}

STDMETHODIMP ZivControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (size == nullptr) return E_POINTER;
    *size = extent_;
    return S_OK;
}

STDMETHODIMP ZivControl::Advise(IAdviseSink*, DWORD* connection) {
    if (connection != nullptr) *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP ZivControl::EnumAdvise(IEnumSTATDATA** advise) {
    if (advise != nullptr) *advise = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP ZivControl::GetMiscStatus(DWORD, DWORD* status) {
    if (status == nullptr) return E_POINTER;
    *status = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_RECOMPOSEONRESIZE |
              OLEMISC_CANTLINKINSIDE;
    return S_OK;
}

STDMETHODIMP ZivControl::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return window_ != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP ZivControl::InPlaceDeactivate() {
    // Returning early makes repeated calls harmless, for example Close after an explicit
    // deactivation or during destruction.
    if (window_ == nullptr && inPlaceSite_ == nullptr) return S_OK;
    fetch_.Stop();
    fetchedUrl_.clear();
    DestroyWindows();
    Log("deactivate");
    if (inPlaceSite_ != nullptr) {
        IOleInPlaceSite* site = inPlaceSite_;
        // Cleared before notifying the site, so a re-entrant call from OnInPlaceDeactivate returns
        // at the check above.
        inPlaceSite_ = nullptr;
        site->OnInPlaceDeactivate();
        site->Release();
    }
    return S_OK;
}

// The clip rectangle is ignored, and the window simply takes the position rectangle.
STDMETHODIMP ZivControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (position == nullptr) return E_POINTER;
    if (window_ != nullptr && IsWindow(window_))
        MoveWindow(window_, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    return S_OK;
}

STDMETHODIMP ZivControl::GetClassID(CLSID* id) {
    if (id == nullptr) return E_POINTER;
    *id = kClassId;
    return S_OK;
}

STDMETHODIMP ZivControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (size == nullptr) return E_POINTER;
    size->QuadPart = 0;
    return S_OK;
}

STDMETHODIMP ZivControl::InitNew() {
    // Resets only the four flags; the URL and playback state remain as they were.
    mute_ = fullScreen_ = showP2PInfo_ = showPlayControl_ = false;
    return S_OK;
}

STDMETHODIMP ZivControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points != nullptr) *points = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP ZivControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (point == nullptr) return E_POINTER;
    *point = nullptr;
    // Only the event interface id is recognized. The AddRef below gives the caller its own
    // reference.
    if (!IsEqualIID(iid, kEventsId)) return CONNECT_E_NOCONNECTION;
    connectionPoint_->AddRef();
    *point = connectionPoint_;
    return S_OK;
}

// Freezes nest. An unfreeze at zero is ignored, so the count never goes negative.
STDMETHODIMP ZivControl::FreezeEvents(BOOL freeze) {
    if (freeze) ++freezeCount_;
    else if (freezeCount_ > 0) --freezeCount_;
    return S_OK;
}

}  // namespace ziv
