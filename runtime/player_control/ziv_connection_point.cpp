/*
 * Implements the control's IConnectionPoint for its events interface. Advise keeps one IDispatch
 * reference per sink under a new cookie, Unadvise releases it, and Fire calls Invoke on every sink
 * with the given DISPID. Detach releases all sinks and forgets the container, after which
 * GetConnectionPointContainer fails with E_UNEXPECTED.
 */
#include "ziv_connection_point.h"

#include <olectl.h>

#include <vector>

#include "ziv_ids.h"

namespace ziv {

void ConnectionPoint::Detach() {
    for (auto& entry : sinks_) entry.second->Release();
    sinks_.clear();
    container_ = nullptr;
}

// All sinks are copied and AddRef'd first, so a sink that calls Unadvise or Detach inside Invoke
// cannot free an object still in use or disturb the loop.
void ConnectionPoint::Fire(DISPID id, VARIANT* argumentsReversed, UINT count) {
    std::vector<IDispatch*> sinks;
    for (auto& entry : sinks_) {
        entry.second->AddRef();
        sinks.push_back(entry.second);
    }
    for (IDispatch* sink : sinks) {
        // The caller must pass the arguments in reverse order, as DISPPARAMS expects. There are no
        // named arguments, and results and errors are ignored.
        DISPPARAMS params = {argumentsReversed, nullptr, count, 0};
        sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        sink->Release();
    }
}

STDMETHODIMP ConnectionPoint::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    const bool known = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint);
    return ProvideInterface(known ? static_cast<IConnectionPoint*>(this) : nullptr, object);
}

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) return E_POINTER;
    *iid = kEventsId;
    return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (container == nullptr) return E_POINTER;
    *container = container_;
    if (container_ == nullptr) return E_UNEXPECTED;
    container_->AddRef();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (sink == nullptr || cookie == nullptr) return E_POINTER;
    *cookie = 0;
    IDispatch* dispatch = nullptr;
    // The events interface is preferred and IDispatch is the fallback. The reference obtained
    // becomes the one sinks_ owns until Unadvise or Detach.
    if (FAILED(sink->QueryInterface(kEventsId, reinterpret_cast<void**>(&dispatch))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    sinks_[*cookie] = dispatch;
    return S_OK;
}

// An unknown or already removed cookie gives CONNECT_E_NOCONNECTION, and nothing is released.
STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
    auto found = sinks_.find(cookie);
    if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
    IDispatch* sink = found->second;
    sinks_.erase(found);
    sink->Release();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (connections != nullptr) *connections = nullptr;
    return E_NOTIMPL;
}

}  // namespace ziv
