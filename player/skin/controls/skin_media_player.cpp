/*
 * Shows a media player control as a panel of skinned buttons laid over it. TSkinMP::AttachControl
 * makes the TWMediaPlayer panel and gives it the control, the skin data, and the control's bounds,
 * parent and visibility. PlacePlayer keeps the panel over the control, in position and in z-order,
 * as position changes arrive. The panel rereads the control's three button sets on each paint and
 * hit test, lays the visible buttons out in equal cells, and draws faces and pictures off-screen.
 * It forwards mouse presses, and releases over the pressed button, to the control. RestoreColor
 * frees the panel unless the control's window is already gone.
 */
#include "skin_media_player.h"

#include <windowsx.h>

#include <string>
#include <vector>

#include "button_drawing.h"
#include "draw_transparent.h"
#include "published_properties.h"
#include "skin_data.h"
#include "text_case.h"
#include "win_control.h"

namespace skin {

TK_CLASS_INFO(TWMediaPlayer, tk::TCustomPanel, {})
TK_CLASS_INFO(TSkinMP, TSkinControl, {})

namespace {

// Both tables are indexed by TMediaButton, so their order must match the enum's bar order.
constexpr const wchar_t* kIdentifiers[mbCount] = {L"btPlay", L"btPause", L"btStop",   L"btNext", L"btPrev",
                                                  L"btStep", L"btBack",  L"btRecord", L"btEject"};
constexpr const wchar_t* kPictureNames[mbCount] = {L"MPPLAY", L"MPPAUSE", L"MPSTOP",   L"MPNEXT", L"MPPREV",
                                                   L"MPSTEP", L"MPBACK",  L"MPRECORD", L"MPEJECT"};
// The pictures' transparent colour.
constexpr tk::TColor kOlive = 0x008080;

// The identifiers of a set's text "[btPlay,btStop]", lower-cased.
std::vector<std::wstring> SetMembers(const std::wstring& text) {
    std::vector<std::wstring> members;
    std::wstring current;
    for (wchar_t c : text) {
        // Brackets, commas and spaces all end an identifier, and empty runs between separators are
        // dropped; e.g. "[btPlay, btStop]" gives "btplay" and "btstop".
        if (c == L'[' || c == L']' || c == L',' || c == L' ') {
            if (!current.empty()) members.push_back(Lower(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // Keeps a last identifier that has no closing bracket after it.
    if (!current.empty()) members.push_back(Lower(current));
    return members;
}

bool Holds(const std::vector<std::wstring>& members, int button) {
    // Both sides are compared lower-cased, so the set's text may use any case.
    const std::wstring id = Lower(kIdentifiers[button]);
    for (const std::wstring& m : members)
        if (m == id) return true;
    return false;
}

void LoadPicture(tk::TBitmap& picture, HMODULE module, const wchar_t* prefix, int button) {
    // Emptied first, so a missing resource leaves an empty picture rather than an earlier module's
    // picture.
    picture.Assign(nullptr);
    const std::wstring name = std::wstring(prefix) + L"_" + kPictureNames[button];
    // The resource is looked up before loading, so a missing one is skipped without going through
    // the exception path.
    if (module == nullptr || FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(2) /* RT_BITMAP */) == nullptr)
        return;
    try {
        picture.LoadFromResourceName(module, name.c_str());
    } catch (...) {
        picture.Assign(nullptr);  // an unreadable picture leaves the face bare
    }
}

}  // namespace

const wchar_t* MediaButtonIdentifier(int button) {
    // An out-of-range button gives an empty string instead of reading past the table.
    return button >= 0 && button < mbCount ? kIdentifiers[button] : L"";
}

// ---- TWMediaPlayer ----------------------------------------------------------------------------

TWMediaPlayer::TWMediaPlayer(tk::TComponent* owner) : tk::TCustomPanel(owner) {
    SetBevelOuter(tk::TBevelCut::bvNone);
    LoadPictures(GetModuleHandleW(nullptr));
}

void TWMediaPlayer::LoadPictures(HMODULE module) {
    for (int b = 0; b < mbCount; ++b) {
        LoadPicture(Buttons[b].EnabledPicture, module, L"EN", b);
        LoadPicture(Buttons[b].DisabledPicture, module, L"DI", b);
        LoadPicture(Buttons[b].ColouredPicture, module, L"CL", b);
    }
    // Repaints so the new pictures show at once.
    Invalidate();
}

void TWMediaPlayer::ReadButtons() {
    const auto visible = SetMembers(tk::GetEnumPropByName(MediaPlayer, L"VisibleButtons"));
    const auto enabled = SetMembers(tk::GetEnumPropByName(MediaPlayer, L"EnabledButtons"));
    const auto coloured = SetMembers(tk::GetEnumPropByName(MediaPlayer, L"ColoredButtons"));
    VisibleCount = 0;
    for (int b = 0; b < mbCount; ++b) {
        Buttons[b].Visible = Holds(visible, b);
        Buttons[b].Enabled = Holds(enabled, b);
        Buttons[b].Coloured = Holds(coloured, b);
        if (Buttons[b].Visible) ++VisibleCount;
    }
    // Integer division: a 100-pixel bar with 3 visible buttons gives cells 33 wide and leaves 1
    // pixel on the right that no button owns.
    ButtonWidth = VisibleCount > 0 ? ClientWidth() / VisibleCount : 0;
}

RECT TWMediaPlayer::CellOf(int visibleIndex) const {
    const int x = visibleIndex * ButtonWidth;
    return RECT{x, 0, x + ButtonWidth, ClientHeight()};
}

int TWMediaPlayer::HitButton(int x) {
    ReadButtons();
    if (ButtonWidth <= 0 || x < 0) return -1;
    int index = 0;
    // Walks the buttons in bar order and counts only visible ones, as Paint does, so cell n
    // belongs to the n-th visible button.
    for (int b = 0; b < mbCount; ++b) {
        if (!Buttons[b].Visible) continue;
        const RECT cell = CellOf(index++);
        if (x >= cell.left && x < cell.right) return b;
    }
    return -1;  // the few pixels right of the last cell
}

tk::TBitmap* TWMediaPlayer::PictureOf(Button& button) {
    // A disabled button always shows its disabled picture, whatever its coloured flag says.
    if (button.Enabled) return button.Coloured ? &button.ColouredPicture : &button.EnabledPicture;
    return &button.DisabledPicture;
}

void TWMediaPlayer::Paint() {
    HDC target = Canvas()->Handle();
    if (target == nullptr || SkinData == nullptr) return;
    ReadButtons();
    const int w = ClientWidth(), h = ClientHeight();
    if (w <= 0 || h <= 0) return;
    const RECT whole{0, 0, w, h};
    // With no visible buttons, the canvas is filled with ButtonFace directly, without a work
    // bitmap.
    if (VisibleCount == 0) {
        TSkinControl::FillColor(target, whole, SkinData->Colours.ButtonFace);
        return;
    }
    tk::TBitmap work;
    work.SetPixelFormat(tk::TPixelFormat::pf24bit);
    work.SetSize(w, h);
    HDC dc = work.Canvas().Handle();
    TSkinControl::FillColor(dc, whole, SkinData->Colours.ButtonFace);
    TDataSkinObject* face = SkinData->Buttons.get();
    // A Buttons object without an image counts as none, so only the pictures are drawn.
    if (face != nullptr && face->Image.Empty()) face = nullptr;
    int index = 0;
    for (int b = 0; b < mbCount; ++b) {
        Button& button = Buttons[b];
        if (!button.Visible) continue;
        const RECT cell = CellOf(index++);
        const bool down = Pressed && PressedButton == b;
        // Disabled outranks pressed: frame 3 when disabled, 2 for the pressed button while it is
        // held, 1 otherwise.
        const int frame = !button.Enabled ? 3 : down ? 2 : 1;
        if (face != nullptr) DrawButtonFace(dc, cell, face->Frame, frame, *face);
        tk::TBitmap* picture = PictureOf(button);
        if (picture->Empty()) continue;
        // A pressed picture moves 1 pixel right and down; e.g. a 16x16 picture in a 33x24 cell
        // sits at x 8, y 4, or at 9, 5 when pressed.
        const int shift = down ? 1 : 0;
        const int x = cell.left + (cell.right - cell.left - picture->Width()) / 2 + shift;
        const int y = cell.top + (cell.bottom - cell.top - picture->Height()) / 2 + shift;
        DrawTransparent(dc, RECT{x, y, x + picture->Width(), y + picture->Height()}, *picture, kOlive);
    }
    BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
}

void TWMediaPlayer::Dispatch(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The second press of a quick double click is a press too: "next, next" steps twice.
            MouseDown(message);
            return;
        case WM_LBUTTONUP:
            MouseUp(message);
            return;
        case WM_CAPTURECHANGED:
            // Taken away while held (another window, a menu, the task switcher): the press ends
            // without a click.
            if (Pressed && reinterpret_cast<HWND>(message.LParam) != Handle()) {
                Pressed = false;
                Invalidate();
            }
            // Falls through to the panel's own dispatch like every other message.
            break;
        default:
            break;
    }
    tk::TCustomPanel::Dispatch(message);
}

void TWMediaPlayer::MouseDown(tk::TMessage& message) {
    Pressed = true;
    // The panel handles the press first; the control then gets the same message with the same
    // coordinates, which are valid for it because both have the same client area.
    tk::TCustomPanel::Dispatch(message);
    if (MediaPlayer != nullptr && MediaPlayer->HandleAllocated())
        SendMessageW(MediaPlayer->Handle(), message.Msg, message.WParam, message.LParam);
    // Whatever the control captured: the bar holds the mouse until the release, so that a
    // release anywhere ends the press (the control never sees the press end otherwise).
    ReleaseCapture();
    // Pressed may have been cleared during the sends above by a capture change to another window;
    // the bar then takes no capture.
    if (Pressed) SetCapture(Handle());
    HitIndex = HitButton(GET_X_LPARAM(message.LParam));
    // Kept so that MouseUp can require the release to fall on the same button.
    PressedButton = HitIndex;
    Invalidate();
}

void TWMediaPlayer::MouseUp(tk::TMessage& message) {
    const bool wasPressed = Pressed;
    // Cleared before dispatching, so the repaint that follows draws the button up.
    Pressed = false;
    tk::TCustomPanel::Dispatch(message);
    const POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    const RECT client = ClientRect();
    // Held by the capture, the release may come from anywhere: only one over the button that
    // was pressed counts.
    HitIndex = PtInRect(&client, p) ? HitButton(p.x) : -1;
    // Released only while the bar still holds the capture, so a capture held by another window is
    // left alone.
    if (GetCapture() == Handle()) ReleaseCapture();
    // Pressing Play and releasing over Stop sends the control the press but not the release.
    if (wasPressed && HitIndex != -1 && HitIndex == PressedButton && MediaPlayer != nullptr &&
        MediaPlayer->HandleAllocated())
        SendMessageW(MediaPlayer->Handle(), message.Msg, message.WParam, message.LParam);
    Invalidate();
}

// ---- TSkinMP ---------------------------------------------------------------------------------

TSkinMP::TSkinMP(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinMP::Notification(tk::TComponent* component, tk::TOperation operation) {
    TSkinControl::Notification(component, operation);
    if (operation == tk::TOperation::opRemove && component == Player) Player = nullptr;
}

void TSkinMP::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    // A second attach would lay a second panel over the control.
    if (Attached) return;
    TSkinControl::AttachControl(form, data, changeColor, canvas);
    auto* control = dynamic_cast<tk::TWinControl*>(Control);
    if (control == nullptr || data == nullptr) return;
    // Owned by this skinner and freed in RestoreColor; Notification clears Player when the panel
    // is removed.
    Player = new TWMediaPlayer(this);
    Player->Skinner = this;
    Player->MediaPlayer = control;
    Player->SkinData = data;
    // The dispatch leaves the bar alone: it is a panel, and panels are skinned otherwise.
    Player->SetTag(data->DisableTag());
    Player->SetVisible(control->Visible());
    const RECT bounds = control->BoundsRect();
    Player->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    Player->SetParent(control->Parent());
    // A handle is made now only when the parent already has one, so PlacePlayer can set the
    // z-order at once.
    if (control->Parent() != nullptr && control->Parent()->HandleAllocated()) Player->HandleNeeded();
    PlacePlayer();
}

void TSkinMP::PlacePlayer() {
    if (Player == nullptr || Control == nullptr) return;
    RECT bounds = Control->BoundsRect();
    // The window's own place, also when something moved the window behind the control's back.
    HWND parent = Handle != nullptr ? GetParent(Handle) : nullptr;
    // The screen rectangle is mapped into the parent's client coordinates; mapping two points
    // converts both corners.
    if (parent != nullptr && GetWindowRect(Handle, &bounds))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    Player->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    // Setting the z-order needs both windows to exist.
    if (!Player->HandleAllocated() || Handle == nullptr) return;
    // Just above the control, so that whatever lies above the control stays above the bar too.
    HWND bar = Player->Handle();
    HWND above = GetWindow(Handle, GW_HWNDPREV);
    if (above == bar) return;
    // Putting the bar after the window now directly above the control places it between the two;
    // when nothing is above the control, HWND_TOP puts the bar first among its siblings.
    SetWindowPos(bar, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TSkinMP::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_WINDOWPOSCHANGED:
            PlacePlayer();
            break;
        case tk::CM_VISIBLECHANGED:
            // The control's visibility changed, and the bar follows it.
            SkinActiveChanged();
            break;
        default:
            TSkinControl::AfterDefault(message);
            break;
    }
}

void TSkinMP::SkinActiveChanged() {
    // The bar is shown only while skinning is active and the control is visible.
    if (Player != nullptr && Control != nullptr) Player->SetVisible(SkinActive && Control->Visible());
}

void TSkinMP::RestoreColor() {
    TSkinControl::RestoreColor();
    // With the control's window gone the bar goes with this skinner.
    if (State == scWindowDestroyed) return;
    delete Player;
    Player = nullptr;
}

}  // namespace skin
