// TSkinControl: the base of every per-control skinner. One skinner sits between one control
// window and its previous procedure: each message goes through BeforeDefault, then (unless that
// finished it) the previous procedure, then AfterDefault. The base keeps the skinner's life:
// attach to a toolkit control (its WindowProc) or to a plain window (its GWL_WNDPROC), answer
// SKIN_QUERY, switch skinning off and on with SKIN_ENABLE, give the control the skin's ButtonFace
// colour and back, and detach when the window goes or the skinner is freed.
//
// Ownership: a toolkit control's skinner is owned by the control, a plain window's by the form
// skinner; every attached skinner is listed by its form skinner, which frees them all when it
// unskins. Procedures go through a ProcedureRelay, so they come back exactly even when someone
// subclassed the window (or hooked the control) after the skinner.
//
// GUI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "bitmap.h"
#include "component.h"
#include "graphics.h"
#include "messages.h"

namespace tk {
class TControl;
}

namespace skin {

class TSkinData;
class TWinSkinForm;
class ProcedureRelay;

// Switches skinning of one control off (wParam 0) or on (wParam > 0); the message goes no further.
constexpr UINT SKIN_ENABLE = 0x3506;

// Bits of MouseState.
enum TSkinMouseFlag : unsigned { smHot = 1, smPressed = 2 };

// Values of State.
enum TSkinControlState : int { scCreated = 0, scAttached = 1, scWindowDestroyed = 6 };

class TSkinControl : public tk::TComponent {
    TK_CLASS(TSkinControl)
public:
    explicit TSkinControl(tk::TComponent* owner);
    ~TSkinControl() override;

    // ---- attaching and the skinner's hooks, in this order -------------------------------
    // Attaches to the owner control; nothing when already attached.
    virtual void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas);
    // Attaches to a window of any class.
    virtual void AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas);
    virtual void RestoreColor();
    // True: run the previous procedure, then AfterDefault. False: the message is finished.
    virtual bool BeforeDefault(tk::TMessage& message);
    virtual void AfterDefault(tk::TMessage& message);
    // Paints the whole window (borders included) on dc, or on the window's own DC when dc is 0.
    virtual void PaintFrame(HDC dc);
    // rect is the whole window at (0, 0).
    virtual void PaintSkin(HDC dc, const RECT& rect);
    virtual void ApplyColor();
    // SKIN_ENABLE switched SkinActive: skinners with windows of their own over the control
    // (bars, buttons) hide or show them here.
    virtual void SkinActiveChanged() {}

    // The replacement procedure.
    void ControlWndProc(tk::TMessage& message);
    // Runs the previous procedure and stores its result in the message.
    void CallDefault(tk::TMessage& message);
    // Sets or clears smPressed and paints the frame at once.
    void ShowPressed(bool pressed);
    // A left-button press the control must take first (it may capture the mouse, step a value
    // or start repeating): the previous procedure runs, then the skinner shows the press.
    void PressAfterDefault(tk::TMessage& message);
    void RepaintControl();
    // On: a published ParentBackground that is True becomes False (remembered); off: it is
    // given back. Nothing when the skin asks for parent backgrounds (xoParentBackGround).
    void SetParentBackground(bool on);

    // ---- helpers the skinners share ---------------------------------------------------------
    // Takes the owner control and what the attach is given (no hook, no registering); false
    // when the owner is not a control.
    bool TakeOwnerControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas);
    static void FillColor(HDC dc, const RECT& rect, tk::TColor colour);
    // A one-pixel frame around rect.
    static void FrameColor(HDC dc, const RECT& rect, tk::TColor colour);
    // The flat outline the text-entry skinners draw over a sunken edge: a row of the skin's
    // ButtonShadow around rect, then `whiteRows` white rows inside it.
    void FrameFlatOutline(HDC dc, const RECT& rect, int whiteRows);
    void FillSkinColor(HDC dc, const RECT& rect);    // the skin's ButtonFace
    void FillParentColor(HDC dc, const RECT& rect);  // ParentColorOf(the skin's ButtonFace)
    // The parent's Color property when the control has a parent with an integer Color, else fallback.
    tk::TColor ParentColorOf(tk::TColor fallback) const;
    // GetWindowLongW or GetWindowLongA by IsUnicode.
    LONG WindowLongOf(HWND window, int index) const;
    // A focus rectangle around WindowText as DrawText would place it in rect with flags.
    void DrawTextFocus(HDC dc, UINT flags, const RECT& rect);
    // The control's MouseDown(left) for a button-down message; at the cursor for very wide controls.
    void ForwardMouseDown(const tk::TMessage& message);
    static std::wstring WindowTextOf(HWND window);
    // A popup window, or a child of the desktop.
    static bool IsPopupOrDesktopChild(HWND window);
    static void CopyBitmap(tk::TBitmap& source, tk::TBitmap& target);

    // ---- the skinner's state, in the order skinners read it --------------------------------
    unsigned MouseState = 0;        // TSkinMouseFlag bits, kept by subclasses
    tk::TCanvas* Canvas = nullptr;  // the form skinner's drawing canvas
    bool Enabled = false;           // last known enabled state of the window
    bool Focused = false;           // kept by subclasses
    std::wstring WindowText;
    WNDPROC ObjectInstance = nullptr;  // plain-window attach only
    WNDPROC OldWndProc = nullptr;      // what ObjectInstance replaced
    bool SkinActive = true;            // false: every message goes straight on
    bool IsUnicode = false;
    TSkinData* SkinData = nullptr;
    HWND Handle = nullptr;
    tk::TWndMethod OldWindowProc;           // toolkit-control attach only
    tk::TControl* Control = nullptr;        // the owner control, or none for a plain window
    RECT WindowRect{};                      // screen rectangle at the last PaintFrame
    tk::TControl* HelperControl = nullptr;  // invalidated instead of the window when set
    bool ChangeColor = false;               // the control wears the skin's ButtonFace
    tk::TColor SavedColor = 0;
    bool Attached = false;
    int State = scCreated;  // TSkinControlState
    TWinSkinForm* SkinForm = nullptr;
    bool NoMouseForward = false;
    bool ParentBackgroundCleared = false;

private:
    void Detach();

    ProcedureRelay* relay_ = nullptr;  // non-null while a procedure of this skinner is in a chain
};

}  // namespace skin
