/*
 * Implements the edit skinner: a flat outline of the skin's ButtonShadow and two white rows drawn
 * over the sunken edge, repainted after every WM_NCPAINT. WM_PRINTCLIENT gets the outline through
 * PaintOutline. A SKIN_PAINTCLIENT carrying the magic value in lParam makes the previous procedure
 * paint the client into the given DC. When the skin enables xcSpin, painting looks for a spin or
 * up-down child and attaches a TSkinUpDown to the first one it finds. FreeNotification and
 * Notification clear SpinSkinner when that skinner is freed.
 */
#include "skin_edit.h"

#include <string>

#include "form_skinner_seam.h"
#include "skin_data.h"
#include "skin_up_down.h"
#include "text_case.h"

namespace skin {

TK_CLASS_INFO(TSkinEdit, TSkinControl, {})

bool IsSpinButtonClass(const std::wstring& lowerClassName) {
    // The name is matched in lower case: the common up-down class exactly, or any class containing
    // "spin" or "updown".
    return lowerClassName == L"msctls_updown32" || lowerClassName.find(L"spin") != std::wstring::npos ||
           lowerClassName.find(L"updown") != std::wstring::npos;
}

TSkinEdit::TSkinEdit(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinEdit::Notification(tk::TComponent* component, tk::TOperation operation) {
    TSkinControl::Notification(component, operation);
    if (operation == tk::TOperation::opRemove && component == SpinSkinner) SpinSkinner = nullptr;
}

void TSkinEdit::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_PRINTCLIENT: {
            HDC dc = reinterpret_cast<HDC>(message.WParam);
            // The window DC is fetched only when none is given, and only that one is released.
            HDC windowDc = dc == nullptr ? GetWindowDC(Handle) : nullptr;
            PaintOutline(dc != nullptr ? dc : windowDc);
            if (windowDc != nullptr) ReleaseDC(Handle, windowDc);
            break;
        }
        case SKIN_PAINTCLIENT:
            // Without the magic value the message is left untouched. A non-zero wParam is the DC
            // the previous procedure paints into through WM_PAINT. The magic result acknowledges
            // the message even for a zero wParam.
            if (message.LParam != kSkinMagic) break;
            if (message.WParam != 0) {
                tk::TMessage paint{WM_PAINT, message.WParam, 0, 0};
                CallDefault(paint);
            }
            message.Result = kSkinMagic;
            break;
        case WM_NCPAINT:
            // The system has just drawn the sunken edge again (a frame-only repaint brings no
            // WM_PAINT after it).
            PaintFrame(nullptr);
            break;
        default:
            TSkinControl::AfterDefault(message);
            break;
    }
}

void TSkinEdit::SkinSpinButton() {
    // GetTopWindow gives the first child, and GW_HWNDNEXT walks its siblings. Only the first
    // matching child is considered.
    for (HWND child = GetTopWindow(Handle); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsSpinButtonClass(LowerClassNameOf(child))) continue;
        // A button that another skinner took already keeps it: a window wears one skinner.
        if (SendMessageW(child, SKIN_QUERY, 0, 0) == 1) return;
        // The spin skinner belongs to the edit's owner, not to this skinner, which is why
        // FreeNotification is needed to clear SpinSkinner.
        auto* spin = new TSkinUpDown(Owner());
        spin->InEdit = true;
        spin->FreeNotification(this);
        SpinSkinner = spin;
        spin->AttachWindow(child, SkinData, SkinForm, Canvas);
        return;
    }
}

void TSkinEdit::PaintSkin(HDC dc, const RECT& rect) {
    if (SkinData == nullptr || Handle == nullptr) return;
    // The search runs again on each paint until a spin skinner exists.
    if ((SkinData->SkinControls() & SetBit(xcSpin)) != 0 && SpinSkinner == nullptr) SkinSpinButton();
    RECT client{};
    GetClientRect(Handle, &client);
    if (client.right == rect.right - rect.left || client.bottom == rect.bottom - rect.top) return;  // no border
    FrameFlatOutline(dc, rect, 2);
}

// WM_PRINTCLIENT: the printed picture keeps the flat outline rather than the sunken one. The
// inner row takes the DC's brush, which erases the system's inner edge.
void TSkinEdit::PaintOutline(HDC dc) {
    if (dc == nullptr || SkinData == nullptr) return;
    RECT window{}, client{};
    GetWindowRect(Handle, &window);
    GetClientRect(Handle, &client);
    OffsetRect(&window, -window.left, -window.top);
    // The outline needs the client area at least 3 pixels narrower and shorter than the window: a
    // 100x24 window with a 96x20 client qualifies.
    if (client.right + 2 >= window.right || client.bottom + 2 >= window.bottom) return;
    RECT inner = window;
    InflateRect(&inner, -1, -1);
    // The inner row is painted first with the DC's current brush, then the shadow row goes around
    // it.
    FrameRect(dc, &inner, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
    FrameColor(dc, window, SkinData->Colours.ButtonShadow);
}

}  // namespace skin
