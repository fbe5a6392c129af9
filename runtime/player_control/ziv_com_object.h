// What the control's counted COM objects share: the reference count, with which an object
// deletes itself when its last reference goes, and the end of every QueryInterface.
#pragma once

#include <unknwn.h>

namespace ziv {

// An object implementing the interfaces given; one AddRef and one Release serve them all.
// It starts with one reference, the creator's.
template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

protected:
    virtual ~ComObject() = default;

private:
    LONG references_ = 1;
};

// Hands out `found`, counted, or null with E_NOINTERFACE when the object has no such interface.
inline HRESULT ProvideInterface(IUnknown* found, void** object) {
    *object = found;
    if (found == nullptr) return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

}  // namespace ziv
