// The library's COM exports and its class factory.
#include <ole2.h>
#include <olectl.h>

#include "ziv_com_object.h"
#include "ziv_control.h"
#include "ziv_ids.h"
#include "ziv_log.h"
#include "ziv_registration.h"

namespace ziv {
namespace {
// Has a single static instance: it serves every CreateInstance call and is never deleted.
class ClassFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        const bool known = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory);
        return ProvideInterface(known ? static_cast<IClassFactory*>(this) : nullptr, object);
    }
    // The factory is a static object: its count only keeps the library loaded.
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&LockCount())); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&LockCount())); }
    // Aggregation is refused. After QueryInterface, the creator's own reference is released, so
    // the only remaining reference is the one QueryInterface handed out, if it succeeded.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        try {
            auto* control = new ZivControl();
            HRESULT hr = control->QueryInterface(iid, object);
            control->Release();
            return hr;
        } catch (...) {
            // An exception from new or from the constructor is reported as out of memory.
            return E_OUTOFMEMORY;
        }
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        // Shares LockCount with the factory's reference count.
        if (lock) InterlockedIncrement(&LockCount());
        else InterlockedDecrement(&LockCount());
        return S_OK;
    }
};

ClassFactory g_factory;
}  // namespace
}  // namespace ziv

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Saved for ModuleFolder; thread attach and detach notifications are switched off because
        // nothing handles them.
        ziv::g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, LPVOID* object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(classId, ziv::kClassId)) return CLASS_E_CLASSNOTAVAILABLE;
    return ziv::g_factory.QueryInterface(iid, object);
}

STDAPI DllCanUnloadNow() {
    // The library stays loaded while a control exists, the factory is referenced, or the server is
    // locked.
    return ziv::ObjectCount() == 0 && ziv::LockCount() == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer() {
    // These exports use the C calling interface, so exceptions from registration are turned into
    // E_UNEXPECTED.
    try {
        return ziv::RegisterServer();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

STDAPI DllUnregisterServer() {
    try {
        return ziv::UnregisterServer();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // extern "C"
