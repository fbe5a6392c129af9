/*
 * Takes over a status bar's painting: WM_PAINT goes through PaintByWmPaint to PaintSkin, and
 * background erasing is swallowed because PaintSkin covers the whole bar. PaintSkin builds the bar
 * in one shared work bitmap in this order: skin colour fill, then the simple panel or each panel,
 * then the size grip. It copies the result to the target DC in a single BitBlt. It then paints the
 * bar's graphic children and calls OnDrawPanel over each panel, so both land on top of the skin.
 * Panel data comes from the tk::TStatusBar when the skinner wraps one, and otherwise from the
 * window itself through SB_ messages.
 */
#include "skin_status_bar.h"

#include <commctrl.h>

#include <string>

#include "button_drawing.h"
#include "draw_skin_bitmap.h"
#include "paint_helpers.h"
#include "published_properties.h"
#include "skin_data.h"
#include "status_bar.h"
#include "strip_frame.h"

namespace skin {

TK_CLASS_INFO(TSkinStatusBar, TSkinControl, {})

namespace {

// One work bitmap for every status bar: each paint sizes it to the bar.
tk::TBitmap& WorkBitmap() {
    static tk::TBitmap work;
    return work;
}

// A tk bar with no panels counts as simple even when SimplePanel is off, so its SimpleText is
// drawn; a bare window is asked with SB_ISSIMPLE.
bool IsSimple(tk::TStatusBar* bar, HWND window) {
    if (bar != nullptr) return bar->SimplePanel() || bar->Panels().Count() == 0;
    return SendMessageW(window, SB_ISSIMPLE, 0, 0) != 0;
}

}  // namespace

// Any value other than 1 or 2, negative ones included, falls back to left alignment.
UINT AlignmentFlags(int alignment) {
    switch (alignment) {
        case 1:
            return DT_RIGHT;
        case 2:
            return DT_CENTER;
        default:
            return DT_LEFT;
    }
}

TSkinStatusBar::TSkinStatusBar(tk::TComponent* owner) : TSkinControl(owner) {}

bool TSkinStatusBar::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_PAINT:
            PaintByWmPaint(*this, message);
            return false;
        // A nonzero result reports the background as erased, so nothing clears the bar between the
        // fill and the paint.
        case WM_ERASEBKGND:
            message.Result = 1;
            return false;
        default:
            return TSkinControl::BeforeDefault(message);
    }
}

// The skin strip is always read as three frames and drawn opaque. Without it, frame 1 gets a
// lowered bevel, frame 2 a raised one, and frame 3 leaves the fill as it is.
void TSkinStatusBar::PaintPanelBackground(tk::TBitmap& work, const RECT& rect, int frame) {
    TDataSkinObject* edges = SkinData->StatusBarEdges.get();
    if (edges != nullptr && !edges->Image.Empty()) {
        SkinPicture picture = edges->Picture();
        picture.frameCount = 3;
        picture.transparent = false;
        DrawSkinPicture(work.Canvas().Handle(), rect, picture, frame);
        return;
    }
    RECT bevel = rect;
    if (frame == 1) work.Canvas().Frame3D(bevel, tk::clBtnShadow, tk::clBtnHighlight, 1);
    if (frame == 2) work.Canvas().Frame3D(bevel, tk::clBtnHighlight, tk::clBtnShadow, 1);
}

void TSkinStatusBar::PaintSimplePanel(tk::TBitmap& work, const RECT& rect, tk::TStatusBar* bar) {
    // Only the reading order picks the side; the control's own alignment is not consulted here.
    const UINT alignment = IsRightToLeft(Control) ? DT_RIGHT : DT_LEFT;
    std::wstring text = bar != nullptr ? bar->SimpleText() : tk::GetTextPropByName(Control, L"SimpleText");
    // With neither a tk bar nor a tk control, the text is the window's own text.
    if (bar == nullptr && Control == nullptr) text = WindowTextOf(Handle);
    PaintPanelBackground(work, rect, 1);
    if (text.empty()) text = L" ";
    RECT t{rect.left + 2, rect.top, rect.right - 2, rect.bottom};
    DrawCaptionText(*this, work.Canvas().Handle(), t, alignment, true, text);
}

void TSkinStatusBar::PaintPanels(tk::TBitmap& work, const RECT& rect, tk::TStatusBar* bar) {
    const int count =
        bar != nullptr ? bar->Panels().Count() : static_cast<int>(SendMessageW(Handle, SB_GETPARTS, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT r{};
        if (!SendMessageW(Handle, SB_GETRECT, i, reinterpret_cast<LPARAM>(&r))) continue;
        // Each panel is widened 2 pixels past the rectangle the control reports, and the last one
        // runs to the bar's right edge so no unskinned gap is left.
        r.right += 2;
        if (i == count - 1) r.right = rect.right;
        int alignment = 0, frame = 1;
        bool textStyle = true;
        std::wstring text;
        if (bar != nullptr) {
            tk::TStatusPanel* panel = bar->Panels()[i];
            alignment = static_cast<int>(panel->Alignment());
            // Right-to-left swaps left and right only: 1 - 0 gives 1 and 1 - 1 gives 0, while
            // centre (2) is kept.
            if (IsRightToLeft(panel) && alignment != 2) alignment = 1 - alignment;
            text = panel->Text();
            frame = panel->Bevel() == tk::TStatusPanelBevel::pbRaised ? 2
                    : panel->Bevel() == tk::TStatusPanelBevel::pbNone ? 3
                                                                      : 1;
            textStyle = panel->Style() == tk::TStatusPanelStyle::psText;
        } else {
            // The low word is the text length and the high word the drawing type. For example,
            // 0x0200000A means 10 characters with SBT_POPOUT set, which gives frame 2.
            const LRESULT length = SendMessageW(Handle, SB_GETTEXTLENGTHW, i, 0);
            // One extra character for the terminator, which is then trimmed back off with wcslen.
            text.resize(LOWORD(length) + 1);
            SendMessageW(Handle, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(text.data()));
            text.resize(wcslen(text.c_str()));
            const WORD type = HIWORD(length);
            frame = (type & SBT_POPOUT) ? 2 : (type & SBT_NOBORDERS) ? 3 : 1;
            textStyle = (type & SBT_OWNERDRAW) == 0;
        }
        PaintPanelBackground(work, r, frame);
        // Owner-drawn panels get their background only; their contents are left to OnDrawPanel.
        if (!textStyle) continue;
        if (text.empty()) text = L" ";
        RECT t{r.left + 2, r.top, r.right - 2, r.bottom};
        DrawCaptionText(*this, work.Canvas().Handle(), t, AlignmentFlags(alignment), true, text);
    }
}

void TSkinStatusBar::PaintSizeGrip(tk::TBitmap& work, const RECT& rect) {
    TDataSkinObject* extra = SkinData->ExtraImages.get();
    if ((WindowLongOf(Handle, GWL_STYLE) & SBARS_SIZEGRIP) == 0 || extra == nullptr || extra->Image.Empty()) return;
    // A frame count below 1 is treated as 1. For example, a 60-pixel strip with Frame 6 gives
    // 10-pixel cells, placed with their bottom-right corner 1 pixel inside the bar's corner.
    const int frames = extra->Frame < 1 ? 1 : extra->Frame;
    const int width = extra->Image.Width() / frames, height = extra->Image.Height();
    const RECT grip{rect.right - 1 - width, rect.bottom - 1 - height, rect.right - 1, rect.bottom - 1};
    DrawStripFrameDC(work.Canvas().Handle(), grip, frames, 5, extra->Image);
}

void TSkinStatusBar::PaintSkin(HDC dc, const RECT& rect) {
    if (SkinData == nullptr) return;
    RECT r = rect;
    // The work bitmap is sized from the origin. For example, rect (10,20,210,42) becomes
    // (0,0,200,22); the bitmap is 200 by 22 and is copied back at (10,20).
    OffsetRect(&r, -r.left, -r.top);
    tk::TBitmap& work = WorkBitmap();
    work.SetSize(r.right, r.bottom);
    // A zero-sized bar leaves the bitmap empty and nothing is drawn.
    if (work.Empty()) return;
    HDC w = work.Canvas().Handle();
    SetStretchBltMode(w, HALFTONE);
    FillSkinColor(w, r);

    auto* bar = dynamic_cast<tk::TStatusBar*>(Control);
    tk::TFont font;
    if (Control != nullptr && Control->EffectiveFont() != nullptr) font.Assign(Control->EffectiveFont());
    else font.SetHandle(reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0)));
    // Panel texts are always drawn in the plain style, whatever the control's font says.
    font.SetStyle(0);
    HGDIOBJ oldFont = SelectObject(w, font.Handle());
    tk::TColor colour = Control != nullptr && Control->EffectiveFont() != nullptr ? Control->EffectiveFont()->Color()
                                                                                  : tk::clWindowText;
    // Whenever the skin has the edges object, its colour wins over the font colour, even when that
    // object has no image.
    if (SkinData->StatusBarEdges) colour = SkinData->StatusBarEdges->NormalColour2;
    SetTextColor(w, tk::ColorToRGB(colour));

    if (IsSimple(bar, Handle)) PaintSimplePanel(work, r, bar);
    else PaintPanels(work, r, bar);
    PaintSizeGrip(work, r);
    SelectObject(w, oldFont);

    BitBlt(dc, rect.left, rect.top, r.right, r.bottom, w, 0, 0, SRCCOPY);
    // Graphic children and the program's own panel drawing go straight to dc after the copy, so
    // they sit on top of the skin. The panel rectangles are inset 2 pixels.
    if (auto* windowed = dynamic_cast<tk::TWinControl*>(Control)) windowed->PaintControls(dc, nullptr);
    if (bar != nullptr && bar->OnDrawPanel) {
        for (int i = 0; i < bar->Panels().Count(); ++i) {
            RECT p{};
            if (!SendMessageW(Handle, SB_GETRECT, i, reinterpret_cast<LPARAM>(&p))) continue;
            InflateRect(&p, -2, -2);
            bar->OnDrawPanel(bar, bar->Panels()[i], p);
        }
    }
}

}  // namespace skin
