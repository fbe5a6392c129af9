// TSkinTab: paints a tab control or page control completely from the skin: the strip of tabs
// from the "Tabs" picture (frame 2 for the selected tab, frame 1 for the others, their texts in
// NormalColour2 / MouseOverColour2 with the tabs' icons), then the pane from the tabs' "Border"
// picture (Style 0, fixed margins 4/5/4/4) or from "Tab.Pane" (Style 1, its own margins).
//
// Whatever side the tabs are on, the strip is composed in a work bitmap lying like a top strip:
// bottom tabs use the pictures turned upside down, and for left and right tabs the strip is drawn
// lying down and turned a quarter afterwards, so their texts run along the strip. The pane picture
// is turned the same way. The tab scroller (the up-down child shown when the tabs overflow) gets
// a skinner of its own and is never painted over by the strip.
//
// A page control marked for it (Tag 7777, tabs on top) shows a close box on each tab. A click on
// one asks the form's window with SKIN_CLOSETAB (wParam the tab control, lParam the tab index);
// answered 0, the page is freed once that handler has returned, so nothing the handler or the
// caller still holds points at a freed page. The boxes are those of the last paint: a box whose
// page has gone or moved since then does nothing.
//
// GUI thread only; the pictures are prepared at attach and again on every skin change.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "bitmap.h"
#include "skin_control.h"

namespace skin {

// Sent to the form's window before a page is closed from its close box: wParam the tab control's
// window, lParam the tab index. Answered 0 (the default), the page is freed; else it stays.
constexpr UINT SKIN_CLOSETAB = 0x3507;

// The Tag that gives a page control with top tabs a close box on each tab.
constexpr int kCloseBoxesTag = 7777;

// Where the tabs are, from the window style.
enum TTabSide : unsigned char { tsTop = 0, tsBottom = 1, tsLeft = 2, tsRight = 3 };

TTabSide TabSideOfStyle(DWORD style);

// The text (up to 80 characters) and image index (-1 when none) of tab index of a tab control,
// asked for in the window's own character set; empty when the control has no such tab.
std::wstring TabItemText(HWND tabs, bool unicode, int index, int& image);

class TSkinTab : public TSkinControl {
    TK_CLASS(TSkinTab)
public:
    explicit TSkinTab(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) override;
    bool BeforeDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;
    void ApplyColor() override;

    tk::TBitmap TabImage;    // the "Tabs" picture, turned for the tab side
    tk::TBitmap PaneImage;   // the pane picture, turned for the tab side
    tk::TBitmap StripImage;  // work bitmap of the strip, lying like a top strip while drawn
    TTabSide TabSide = tsTop;
    bool CloseBoxes = false;
    std::vector<RECT> CloseRects;             // per tab, in client coordinates, as last painted; empty: none
    TSkinControl* ScrollerSkinner = nullptr;  // made once; owned like the tab skinner

private:
    void PrepareImages();
    // Gives the tab scroller (an up-down child) its skinner once it exists; returns it, or none.
    HWND FindScroller();
    void PaintStrip(HDC dc, const RECT& window, const RECT& pane, int count, int selected, HIMAGELIST images);
    void DrawCloseBox(HDC dc, const RECT& tab, int index, POINT stripOrigin);
    // The press on a close box; false when the press hit none (or a stale one) and goes on.
    bool CloseBoxPressed(const tk::TMessage& message);
    // Frees the page posted by CloseBoxPressed, if it is still one of the control's pages.
    void CloseDeferred(tk::TMessage& message);

    // The page each close box was drawn for; only compared, never followed.
    std::vector<const void*> closePages_;
};

}  // namespace skin
