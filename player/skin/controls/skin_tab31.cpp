/*
 * Paints a tab strip control that has no window-level tab items by laying out its tabs itself.
 * Tab31Layout turns text widths, first index, start margin and available room into cells and
 * depends on nothing else. PaintSkin measures the texts of the control's published Tabs list, asks
 * Tab31Layout where they go, draws each cell from TabImage into an off-screen bitmap and copies
 * the bitmap to the control. PrepareImage rebuilds TabImage on attach and on every colour change,
 * and while TabImage is empty PaintSkin draws nothing.
 */
#include "skin_tab31.h"

#include "bitmap_transforms.h"
#include "button_drawing.h"
#include "control.h"
#include "draw_skin_bitmap.h"
#include "paint_helpers.h"
#include "published_properties.h"
#include "skin_data.h"
#include "string_list.h"
#include "win_control.h"

namespace skin {

TK_CLASS_INFO(TSkinTab31, TSkinControl, {})

namespace {

// A tab is its text and this much room around it.
constexpr int kTabPadding = 9;
// What the control's own scroller takes besides, while it shows.
constexpr int kScrollerPadding = 21;

}  // namespace

// Each cell keeps its text width plus kTabPadding, but the fit test uses the wider padding while
// the scroller shows, so fewer tabs fit. Example: widths 40, 50, 60, start margin 5, room 120, no
// scroller: tab 0 takes 5..54, tab 1 takes 54..113, and tab 2 would need 113+60+9=182 > 120, which
// ends the list. With the scroller, tab 1 needs 54+50+21=125 > 120, so only tab 0 is drawn. A
// negative firstIndex starts at 0, and one past the end gives no cells.
std::vector<Tab31Cell> Tab31Layout(const std::vector<int>& widths, int firstIndex, int startMargin, int room,
                                   bool scrollerShown) {
    std::vector<Tab31Cell> cells;
    const int padding = scrollerShown ? kScrollerPadding : kTabPadding;
    int x = startMargin;
    for (int i = firstIndex < 0 ? 0 : firstIndex; i < static_cast<int>(widths.size()); ++i) {
        const int w = widths[static_cast<size_t>(i)];
        if (x + w + padding > room) break;
        cells.push_back(Tab31Cell{i, x, x + w + kTabPadding});
        x += w + kTabPadding;
    }
    return cells;
}

// The pixel format is fixed at 24 bits up front; PrepareImage sets it again after each copy.
TSkinTab31::TSkinTab31(tk::TComponent* owner) : TSkinControl(owner) {
    TabImage.SetPixelFormat(tk::TPixelFormat::pf24bit);
}

// The control has no window-level tab items, so it is hooked by its window; what the skinner
// draws comes from the control's published properties.
void TSkinTab31::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    // A second attach is ignored, and an owner that is not a windowed control is not skinned at
    // all.
    if (Attached) return;
    auto* control = dynamic_cast<tk::TWinControl*>(Owner());
    if (control == nullptr) return;
    ChangeColor = changeColor;
    AttachWindow(control->Handle(), data, form, canvas);
    Control = control;
    // Runs last, after the window and skin data have been handed to AttachWindow, because
    // PrepareImage reads SkinData.
    PrepareImage();
}

void TSkinTab31::ApplyColor() {
    TSkinControl::ApplyColor();
    PrepareImage();
    RepaintControl();  // the base repainted with the picture of the previous skin
}

void TSkinTab31::PrepareImage() {
    // Emptied first so that a skin without a usable Tabs picture leaves TabImage empty, and
    // PaintSkin then draws nothing rather than the previous skin's tabs.
    TabImage.SetSize(0, 0);
    if (SkinData == nullptr || SkinData->Tabs == nullptr || SkinData->Tabs->Image.Empty()) return;
    TabImage.Assign(&SkinData->Tabs->Image);
    // Set after Assign so the copy ends up 24-bit whatever the source picture's format.
    TabImage.SetPixelFormat(tk::TPixelFormat::pf24bit);
    FlipBitmap(TabImage);
}

bool TSkinTab31::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_PAINT:
            // With a DC in WParam the default procedure paints first, and returning false keeps it
            // from running again. Without a DC the skin paints and returning true lets the default
            // run afterwards.
            if (message.WParam != 0) {
                // A paint into a given DC is not clipped by an update region: the control draws
                // first there and the skin over it.
                CallDefault(message);
                PaintByWmPaint(*this, message);
                return false;
            }
            PaintByWmPaint(*this, message);
            return true;
        case WM_ERASEBKGND:
            // Reports the background as erased; PaintSkin fills the whole rectangle anyway, so an
            // erase would only be painted over.
            message.Result = 1;
            return false;
        default:
            return TSkinControl::BeforeDefault(message);
    }
}

bool TSkinTab31::ScrollerShown() const {
    if (Control == nullptr || Control->ComponentCount() == 0) return false;
    auto* scroller = dynamic_cast<tk::TControl*>(Control->Components(0));
    if (scroller == nullptr || !scroller->Visible()) return false;
    auto* windowed = dynamic_cast<tk::TWinControl*>(scroller);
    // A windowed scroller with a handle must also be visible to Windows. One without a handle, or
    // a non-windowed one, counts as shown on its Visible property alone.
    return windowed == nullptr || !windowed->HandleAllocated() || IsWindowVisible(windowed->Handle());
}

void TSkinTab31::PaintSkin(HDC dc, const RECT& rect) {
    if (TabImage.Empty() || SkinData == nullptr || SkinData->Tabs == nullptr || Control == nullptr) return;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    tk::TBitmap work;
    work.SetPixelFormat(tk::TPixelFormat::pf24bit);
    work.SetSize(width, height);
    HDC w = work.Canvas().Handle();
    FillSkinColor(w, RECT{0, 0, width, height});
    tk::TFont* font = Control->EffectiveFont();
    HGDIOBJ oldFont =
        SelectObject(w, font != nullptr ? static_cast<HGDIOBJ>(font->Handle()) : GetStockObject(DEFAULT_GUI_FONT));

    std::vector<std::wstring> texts;
    // Without a published Tabs list there are no texts, widths or cells, and only the skin colour
    // is drawn.
    if (auto* tabs = dynamic_cast<tk::TStrings*>(tk::GetObjectPropByName(Control, L"Tabs")))
        for (int i = 0; i < tabs->Count(); ++i) texts.push_back(tabs->Strings(i));
    std::vector<int> widths;
    for (const std::wstring& text : texts) {
        SIZE size{};
        GetTextExtentPoint32W(w, text.c_str(), static_cast<int>(text.size()), &size);
        widths.push_back(size.cx);
    }
    const int selected = tk::GetOrdPropByName(Control, L"TabIndex");
    // Room is measured from the bitmap's left edge, so the end margin stays free at the right.
    const int room = width - tk::GetOrdPropByName(Control, L"EndMargin");
    const std::vector<Tab31Cell> cells =
        Tab31Layout(widths, tk::GetOrdPropByName(Control, L"FirstIndex"), tk::GetOrdPropByName(Control, L"StartMargin"),
                    room, ScrollerShown());

    TDataSkinBorder& skinTabs = *SkinData->Tabs;
    SkinPicture picture = skinTabs.Picture();
    picture.image = &TabImage;
    const bool enabled = IsWindowEnabled(Handle) != FALSE;
    for (const Tab31Cell& cell : cells) {
        const RECT at{cell.left, 0, cell.right, height};
        // The selected tab uses frame 2 and MouseOverColour2; every other tab uses frame 1 and
        // NormalColour2.
        const int state = cell.index == selected ? 2 : 1;
        DrawSkinPicture(w, at, picture, state);
        SetTextColor(w, tk::ColorToRGB(
                            static_cast<tk::TColor>(state == 2 ? skinTabs.MouseOverColour2 : skinTabs.NormalColour2)));
        DrawCaptionText(*this, w, at, DT_CENTER | DT_SINGLELINE, enabled, texts[static_cast<size_t>(cell.index)]);
    }
    // The old font is restored before the work bitmap goes away, then the whole bitmap is copied
    // to the rectangle in one step.
    SelectObject(w, oldFont);
    BitBlt(dc, rect.left, rect.top, width, height, w, 0, 0, SRCCOPY);
}

}  // namespace skin
