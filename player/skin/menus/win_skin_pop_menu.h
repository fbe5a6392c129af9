// TWinSkinPopMenu: the skinner of one popup-menu window ("#32768"). It replaces the window's
// procedure (ANSI, as for every menu window) and paints the menu's frame and background from
// the skin's MenuBackground; the items on it are drawn by the owner-drawn item painter, which
// takes this skinner's Background through the manager.
//
// Ownership: the manager's popup list creates, detaches and frees it. Detach may come twice
// (WM_DESTROY and the hook's HCBT_DESTROYWND, in either order) and is harmless the second time;
// the manager detaches before it frees, so the window never keeps a procedure in freed memory.
#pragma once

#include <windows.h>

#include <cstdint>

#include "bitmap.h"
#include "messages.h"
#include "popup_skinner.h"

namespace skin {

class TSkinData;

class TWinSkinPopMenu : public IPopupSkinner {
public:
    TWinSkinPopMenu() = default;
    ~TWinSkinPopMenu() override;
    TWinSkinPopMenu(const TWinSkinPopMenu&) = delete;
    TWinSkinPopMenu& operator=(const TWinSkinPopMenu&) = delete;

    // Takes over the window's procedure; nothing when attached already or no instance can be made.
    void Attach(HWND window, TSkinData* data, HMENU tag);
    void Detach() override;
    bool Attached() const { return newWndProc_ != nullptr; }
    // The message handed to the window's previous procedure.
    void CallDefault(tk::TMessage& message);
    void WndProc(tk::TMessage& message);

    HWND Window() const override { return window_; }
    HMENU MenuTag() const override { return menuTag_; }
    void SetMenuTag(HMENU menu) override { menuTag_ = menu; }
    tk::TBitmap& Background() override { return background_; }
    WNDPROC OldWndProc() const { return oldWndProc_; }
    TSkinData* SkinData() const { return skinData_; }

    // The system version word WM_ERASEBKGND branches on; GetVersion() unless a test sets it.
    uint32_t Version = GetVersion();

private:
    static LRESULT __stdcall Procedure(void* self, HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
    void HandleEraseBackground(tk::TMessage& message);
    // Whether the skin has a MenuBackground picture to paint with.
    bool HasBackground() const;
    // Background := MenuBackground composed to the window's size; false when the window is gone.
    bool ComposeBackground();
    void PaintFrame(tk::TMessage& message);
    void PrintMenu(tk::TMessage& message);

    WNDPROC oldWndProc_ = nullptr;
    WNDPROC newWndProc_ = nullptr;
    HWND window_ = nullptr;
    TSkinData* skinData_ = nullptr;
    tk::TBitmap background_;
    HMENU menuTag_ = nullptr;
};

}  // namespace skin
