/*
 * Skins a tab control, or a tk page control that wraps one, by painting it entirely from the
 * skin's pictures. At attach and on each skin change, PrepareImages copies the tab and pane
 * pictures into 24-bit bitmaps and turns them for the tab side read from the window style.
 * PaintSkin, reached from WM_PAINT, finds the pane through TCM_ADJUSTRECT, has PaintStrip compose
 * and copy the tab strip, then stretches the pane picture over the pane. While the strip is drawn,
 * close boxes record their client rectangles and pages. A later left-button press is tested
 * against those records, and the chosen page is freed on a posted message rather than inside the
 * click.
 */
#include "skin_tab.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "bitmap_transforms.h"
#include "button_drawing.h"
#include "draw_skin_bitmap.h"
#include "page_control.h"
#include "paint_helpers.h"
#include "skin_data.h"
#include "skinner_factory.h"
#include "win_skin_form.h"

namespace skin {

TK_CLASS_INFO(TSkinTab, TSkinControl, {})

namespace {

// Item buffers hold this many characters plus a terminator; longer tab texts come back cut short.
constexpr int kMaxTabText = 80;
// The pane's margins when it is the tabs' own "Border" picture (Style 0).
constexpr SliceMargins kBorderPaneMargins{4, 5, 4, 4};

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

void To24Bit(tk::TBitmap& bitmap) {
    if (!bitmap.Empty()) bitmap.SetPixelFormat(tk::TPixelFormat::pf24bit);
}

// A zero size makes the bitmap Empty, so a picture from the previous skin does not survive when
// the new skin lacks it.
void Clear(tk::TBitmap& bitmap) {
    bitmap.SetSize(0, 0);
}

// Posted by a tab control's skinner to itself: free the page a close box asked for once the
// handler of SKIN_CLOSETAB and the press have returned. wParam the tab index, lParam the page.
UINT CloseTabLaterMessage() {
    // Registered once per process. A failed registration yields 0, which BeforeDefault refuses to
    // match.
    static const UINT message = RegisterWindowMessageW(L"Zentavo.Skin.CloseTabLater");
    return message;
}

// Where the client area's origin lies in the window.
POINT ClientOrigin(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return POINT{origin.x - frame.left, origin.y - frame.top};
}

}  // namespace

TTabSide TabSideOfStyle(DWORD style) {
    // TCS_BOTTOM and TCS_RIGHT share a bit, so TCS_VERTICAL has to be tested first to tell them
    // apart.
    if ((style & TCS_VERTICAL) == 0) return (style & TCS_BOTTOM) != 0 ? tsBottom : tsTop;
    return (style & TCS_RIGHT) != 0 ? tsRight : tsLeft;
}

TSkinTab::TSkinTab(tk::TComponent* owner) : TSkinControl(owner) {
    TabImage.SetPixelFormat(tk::TPixelFormat::pf24bit);
    PaneImage.SetPixelFormat(tk::TPixelFormat::pf24bit);
    StripImage.SetPixelFormat(tk::TPixelFormat::pf24bit);
}

void TSkinTab::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    if (Attached) return;
    TSkinControl::AttachControl(form, data, changeColor, canvas);
    // The base may decline to attach; nothing else is set up then.
    if (!Attached) return;
    Enabled = (GetWindowLongW(Handle, GWL_STYLE) & WS_DISABLED) == 0;
    auto* pages = dynamic_cast<tk::TPageControl*>(Control);
    CloseBoxes = pages != nullptr && pages->Tag() == kCloseBoxesTag && pages->TabPosition() == tk::TTabPosition::tpTop;
    PrepareImages();
    FindScroller();
    SkinActive = true;
    // Decides whether tab texts are read with TCM_GETITEMW or TCM_GETITEMA.
    IsUnicode = IsWindowUnicode(Handle) != FALSE;
}

void TSkinTab::AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) {
    if (Attached) return;
    TSkinControl::AttachWindow(window, data, form, canvas);
    // A bare window has no page control, so CloseBoxes keeps its default of false.
    Enabled = (GetWindowLongW(window, GWL_STYLE) & WS_DISABLED) == 0;
    WindowText = WindowTextOf(window);
    PrepareImages();
    FindScroller();
    SkinActive = true;
    IsUnicode = IsWindowUnicode(window) != FALSE;
}

void TSkinTab::ApplyColor() {
    TSkinControl::ApplyColor();
    PrepareImages();
    RepaintControl();  // the base repainted with the pictures of the previous skin
}

void TSkinTab::PrepareImages() {
    // The side is read again from the current style, so a style change is picked up at the next
    // skin change.
    if (Handle != nullptr) TabSide = TabSideOfStyle(static_cast<DWORD>(GetWindowLongW(Handle, GWL_STYLE)));
    if (SkinData == nullptr || SkinData->Tabs == nullptr) return;
    TDataSkinBorder& tabs = *SkinData->Tabs;
    Clear(TabImage);
    Clear(PaneImage);
    if (!tabs.Image.Empty()) TabImage.Assign(&tabs.Image);
    // Style 0 takes the pane from the tabs' second image and Style 1 from the separate pane
    // object; any other style leaves the pane empty and unpainted.
    if (tabs.Style == 0 && !tabs.Image2.Empty()) PaneImage.Assign(&tabs.Image2);
    if (tabs.Style == 1 && SkinData->TabPane != nullptr && !SkinData->TabPane->Image.Empty())
        PaneImage.Assign(&SkinData->TabPane->Image);
    To24Bit(TabImage);
    To24Bit(PaneImage);
    switch (TabSide) {
        case tsBottom:
            if (!TabImage.Empty()) FlipBitmap(TabImage);
            if (!PaneImage.Empty()) FlipBitmap(PaneImage);
            break;
        // Only the pane is turned for side tabs. The tab picture stays as it is because the whole
        // strip is drawn lying down and turned afterwards.
        case tsLeft:
            if (!PaneImage.Empty()) RotateLeft(PaneImage);
            break;
        case tsRight:
            if (!PaneImage.Empty()) RotateRight(PaneImage);
            break;
        default:
            break;
    }
}

// The scroller appears only once the tabs overflow, so it is looked for again at each paint
// until it has its skinner.
HWND TSkinTab::FindScroller() {
    if (Handle == nullptr) return nullptr;
    HWND scroller = FindWindowExW(Handle, nullptr, UPDOWN_CLASSW, nullptr);
    // The skinner is made once. If making it fails, the next call tries again.
    if (scroller != nullptr && ScrollerSkinner == nullptr) {
        ScrollerSkinner = CreateSkinnerOfClass(L"TSkinUpDown", Owner());
        if (ScrollerSkinner != nullptr) ScrollerSkinner->AttachWindow(scroller, SkinData, SkinForm, Canvas);
    }
    return scroller;
}

bool TSkinTab::BeforeDefault(tk::TMessage& message) {
    if (message.Msg == WM_PAINT) {
        PaintByWmPaint(*this, message);
        return false;
    }
    // The press on a close box is consumed with result 0 and does not reach the control's default
    // handling.
    if (message.Msg == WM_LBUTTONDOWN && CloseBoxes && CloseBoxPressed(message)) {
        message.Result = 0;
        return false;
    }
    // The nonzero test keeps a failed registration from capturing message 0.
    if (message.Msg == CloseTabLaterMessage() && message.Msg != 0) {
        CloseDeferred(message);
        return false;
    }
    return TSkinControl::BeforeDefault(message);
}

bool TSkinTab::CloseBoxPressed(const tk::TMessage& message) {
    auto* pages = dynamic_cast<tk::TPageControl*>(Control);
    if (pages == nullptr) return false;
    // The coordinates go through short so they are sign-extended.
    const POINT point{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
    // Only the first box hit counts: the boxes never overlap, and one press closes one page.
    int index = -1;
    for (size_t i = 0; i < CloseRects.size(); ++i)
        if (PtInRect(&CloseRects[i], point)) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) return false;
    // The boxes are those of the last paint: a page removed or moved since then has no box here.
    if (index >= pages->PageCount() || static_cast<size_t>(index) >= closePages_.size() ||
        closePages_[static_cast<size_t>(index)] != pages->Pages(index)) {
        RepaintControl();
        return false;
    }
    // The page is captured before the send because the handler may reorder or remove pages.
    const void* page = pages->Pages(index);
    HWND self = Handle;
    // The form's window, or the top-level window when the skinner has no form.
    HWND form = SkinForm != nullptr ? SkinForm->WindowHandle() : GetAncestor(self, GA_ROOT);
    const LRESULT answer = SendMessageW(form, SKIN_CLOSETAB, reinterpret_cast<WPARAM>(self), index);
    // The handler may have done anything, down to freeing the control with this skinner.
    if (!IsWindow(self)) return true;
    // Only answer 0 closes the page; any other answer keeps it. The press counts as handled either
    // way.
    if (answer == 0)
        PostMessageW(self, CloseTabLaterMessage(), static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(page));
    return true;
}

void TSkinTab::CloseDeferred(tk::TMessage& message) {
    message.Result = 0;
    auto* pages = dynamic_cast<tk::TPageControl*>(Control);
    if (pages == nullptr) return;
    const void* wanted = reinterpret_cast<const void*>(message.LParam);
    // Looked up by identity: the page may have moved, or gone, while the message waited.
    for (int i = 0; i < pages->PageCount(); ++i)
        if (pages->Pages(i) == wanted) {
            // The page is deleted and the loop stops at once, because the deletion shifts the
            // indices.
            delete pages->Pages(i);
            break;
        }
    RepaintControl();
}

std::wstring TabItemText(HWND tabs, bool unicode, int index, int& image) {
    image = -1;
    if (unicode) {
        wchar_t text[kMaxTabText + 1] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
        item.pszText = text;
        item.cchTextMax = kMaxTabText;
        // A failed request returns an empty text with image -1. The zero-filled buffer is one
        // character longer than cchTextMax, so it is always terminated.
        if (!SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return {};
        image = item.iImage;
        return text;
    }
    char text[kMaxTabText + 1] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
    item.pszText = text;
    item.cchTextMax = kMaxTabText;
    if (!SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return {};
    image = item.iImage;
    // strnlen bounds the length even if the control filled the whole buffer; the text is then
    // widened in the system's ANSI code page.
    const int length = static_cast<int>(strnlen(text, kMaxTabText));
    const int size = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(size, 0)), L'\0');
    if (size > 0) MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), size);
    return wide;
}

void TSkinTab::PaintSkin(HDC dc, const RECT& rect) {
    if (SkinData == nullptr || SkinData->Tabs == nullptr || Handle == nullptr) return;
    // The pane: the display area grown by 4, reaching one pixel into the strip.
    RECT pane = rect;
    // With FALSE, TCM_ADJUSTRECT shrinks the window rectangle to the display area. For example,
    // with tabs on top, (4,30,196,146) grows to (0,26,200,150) and then gets top 27; the strip
    // ends at that 27.
    SendMessageW(Handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pane));
    InflateRect(&pane, 4, 4);
    switch (TabSide) {
        case tsTop:
            pane.top += 1;
            break;
        case tsBottom:
            pane.bottom -= 1;
            break;
        case tsLeft:
            pane.left += 1;
            break;
        case tsRight:
            pane.right -= 1;
            break;
    }
    const int count = static_cast<int>(SendMessageW(Handle, TCM_GETITEMCOUNT, 0, 0));
    // The tab shown as selected is the one with the focus, not TCM_GETCURSEL's.
    const int selected = static_cast<int>(SendMessageW(Handle, TCM_GETCURFOCUS, 0, 0));
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(Handle, TCM_GETIMAGELIST, 0, 0));
    // The close records are reset to one empty entry per tab at every paint, so a press before the
    // next paint sees only what this paint draws.
    CloseRects.assign(static_cast<size_t>(std::max(count, 0)), RECT{});
    closePages_.assign(CloseRects.size(), nullptr);

    if (!TabImage.Empty()) PaintStrip(dc, rect, pane, count, selected, images);

    if (!PaneImage.Empty()) {
        const TDataSkinBorder& tabs = *SkinData->Tabs;
        SkinPicture picture;
        picture.image = &PaneImage;
        picture.frameCount = 1;
        picture.margins = kBorderPaneMargins;
        if (tabs.Style != 0) {
            const TDataSkinObject* own = SkinData->TabPane.get();
            picture.margins = own != nullptr
                                  ? SliceMargins{own->LeftWidth, own->TopHeight, own->RightWidth, own->BottomHeight}
                                  : SliceMargins{0, 0, 0, 0};
        }
        DrawSkinPicture(dc, pane, picture, 1);
    }
}

void TSkinTab::PaintStrip(HDC dc, const RECT& window, const RECT& pane, int count, int selected, HIMAGELIST images) {
    RECT strip = window;
    switch (TabSide) {
        case tsTop:
            strip.bottom = pane.top;
            break;
        case tsBottom:
            strip.top = pane.bottom;
            break;
        case tsLeft:
            strip.right = pane.left;
            break;
        case tsRight:
            strip.left = pane.right;
            break;
    }
    // A strip with no width or height draws nothing and records no close boxes.
    if (Width(strip) <= 0 || Height(strip) <= 0) return;
    const bool sideways = TabSide == tsLeft || TabSide == tsRight;
    // Side strips are drawn lying down: the long side is the width.
    const int along = sideways ? Height(strip) : Width(strip);
    const int across = sideways ? Width(strip) : Height(strip);
    StripImage.SetPixelFormat(tk::TPixelFormat::pf24bit);
    // For example, left tabs in a strip 40 wide and 300 tall are drawn into a 300-by-40 bitmap.
    StripImage.SetSize(along, across);
    HDC work = StripImage.Canvas().Handle();
    FillParentColor(work, RECT{0, 0, along, across});
    auto font = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font != nullptr ? SelectObject(work, font) : nullptr;

    TDataSkinBorder& tabs = *SkinData->Tabs;
    SkinPicture picture = tabs.Picture();
    picture.image = &TabImage;
    const int windowWidth = Width(window);
    for (int i = 0; i < count; ++i) {
        int image = -1;
        const std::wstring text = TabItemText(Handle, IsUnicode, i, image);
        RECT r{};
        if (!SendMessageW(Handle, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
        RECT at = r;
        switch (TabSide) {
            case tsTop:
                OffsetRect(&at, 0, 1);
                break;
            case tsBottom:
                // Bottom tabs move into strip coordinates, since the strip starts at pane.bottom,
                // and then 1 pixel higher.
                OffsetRect(&at, 0, -(pane.bottom + 1));
                break;
            case tsLeft:
                // Left tabs: window y becomes reversed bitmap x. For example, with along 300, item
                // (2,10,38,60) maps to (240,2,290,38), and RotateLeft turns it back into place.
                at = RECT{along - r.bottom, r.left, along - r.top, r.right};
                break;
            case tsRight:
                at = RECT{r.top - 1, windowWidth - r.right, r.bottom - 1, windowWidth - r.left};
                break;
        }
        // Frame 2 and MouseOverColour2 go to the focused tab; frame 1 and NormalColour2 go to
        // every other tab.
        const int state = i == selected ? 2 : 1;
        DrawSkinPicture(work, at, picture, state);
        if (CloseBoxes) DrawCloseBox(work, at, i, POINT{strip.left, strip.top});
        SetTextColor(work,
                     tk::ColorToRGB(static_cast<tk::TColor>(state == 2 ? tabs.MouseOverColour2 : tabs.NormalColour2)));
        DrawImageAndText(*this, work, at, 1, text, image, images);
    }
    if (oldFont != nullptr) SelectObject(work, oldFont);
    // Turning swaps the bitmap's sides back to the strip's width and height, which is what the
    // BitBlt below copies.
    if (TabSide == tsRight) RotateRight(StripImage);
    if (TabSide == tsLeft) RotateLeft(StripImage);

    HWND scroller = FindScroller();
    const int saved = SaveDC(dc);
    // The scroller's window rectangle is made relative to the tab window and clipped out, so the
    // strip never paints over a visible scroller. SaveDC and RestoreDC undo that clip afterwards.
    if (scroller != nullptr && (GetWindowLongW(scroller, GWL_STYLE) & WS_VISIBLE) != 0) {
        RECT self{}, area{};
        GetWindowRect(Handle, &self);
        GetWindowRect(scroller, &area);
        OffsetRect(&area, -self.left, -self.top);
        ExcludeClipRect(dc, area.left, area.top, area.right, area.bottom);
    }
    BitBlt(dc, strip.left, strip.top, Width(strip), Height(strip), StripImage.Canvas().Handle(), 0, 0, SRCCOPY);
    RestoreDC(dc, saved);
}

// A square of 6 pixels with both diagonals near the tab's top right corner, in the strip's
// current pen. Its place is kept in client coordinates, edges included, for the press.
void TSkinTab::DrawCloseBox(HDC dc, const RECT& tab, int index, POINT stripOrigin) {
    const int left = tab.right - 8, top = tab.top + 2, right = tab.right - 2, bottom = tab.top + 8;
    MoveToEx(dc, left, top, nullptr);
    LineTo(dc, right, top);
    LineTo(dc, right, bottom);
    LineTo(dc, left, bottom);
    LineTo(dc, left, top);
    LineTo(dc, right, bottom);
    MoveToEx(dc, right, top, nullptr);
    LineTo(dc, left, bottom);
    // One pixel is added on the right and bottom so the box's own edge lines count as hits.
    RECT box{left, top, right + 1, bottom + 1};
    const POINT client = ClientOrigin(Handle);
    // The box goes from bitmap to window coordinates by adding the strip origin, then to client
    // coordinates by subtracting the client origin. For example, box (152,4,159,11) with origin
    // (0,0) and client origin (2,2) becomes (150,2,157,9).
    OffsetRect(&box, stripOrigin.x - client.x, stripOrigin.y - client.y);
    const auto at = static_cast<size_t>(index);
    if (at >= CloseRects.size()) return;
    CloseRects[at] = box;
    // A tab beyond the page count keeps a null page, so a press on its box only repaints.
    if (auto* pages = dynamic_cast<tk::TPageControl*>(Control); pages != nullptr && index < pages->PageCount())
        closePages_[at] = pages->Pages(index);
}

}  // namespace skin
