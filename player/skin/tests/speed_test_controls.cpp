/*
 * Supplies the controls the skinner tests place on a form. A windowless speed button publishes its
 * properties through class info and paints a plain system-coloured face when nothing skins it. A
 * toolbar wraps the common-controls toolbar window, rebuilds its buttons whenever a handle exists,
 * and turns NM_CUSTOMDRAW notifications into calls of OnCustomDraw, for the background, and
 * OnCustomDrawButton, once per button. Its canvas is bound to the notification's device context
 * only for the length of each call.
 */
#include "speed_test_controls.h"

#include <vector>

#include "messages.h"
#include "published_properties.h"

namespace skin::testing {

TK_CLASS_INFO(TSpeedButton, tk::TGraphicControl, {
    PublishBool<Self>(c, L"Down", &Self::Down, &Self::SetDown);
    PublishBool<Self>(c, L"Flat", &Self::Flat, &Self::SetFlat);
    PublishString<Self>(c, L"Caption", &Self::Caption, &Self::SetCaption);
    PublishObject<Self, tk::TFont>(c, L"Font", &Self::Font);
    PublishObject<Self, tk::TBitmap>(c, L"Glyph", &Self::Glyph);
    PublishInteger<Self>(c, L"NumGlyphs", &Self::NumGlyphs, &Self::SetNumGlyphs);
    PublishInteger<Self>(c, L"Margin", &Self::Margin, &Self::SetMargin);
    PublishInteger<Self>(c, L"Spacing", &Self::Spacing, &Self::SetSpacing);
    PublishEnum<Self, tk::TButtonLayout>(c, L"Layout",
                                         {L"blGlyphLeft", L"blGlyphRight", L"blGlyphTop", L"blGlyphBottom"},
                                         &Self::Layout, &Self::SetLayout);
})

TK_CLASS_INFO(TRzMenuButton, tk::TButton)
TK_CLASS_INFO(TToolBar, tk::TWinControl)

TSpeedButton::TSpeedButton(tk::TComponent* owner) : tk::TGraphicControl(owner) {
    // A new button is 23 x 22 until the test sets its bounds.
    SetBounds(0, 0, 23, 22);
}

// The unskinned look is a system button face, a sunken edge when Down and raised otherwise, and
// the caption centred on one line.
void TSpeedButton::Paint() {
    HDC dc = Canvas()->Handle();
    RECT r{0, 0, Width(), Height()};
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, down_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = Caption();
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// CCS_NOPARENTALIGN and CCS_NORESIZE keep the toolbar at the bounds SetBounds gives it. The
// toolbar classes are registered before any window is made.
TToolBar::TToolBar(tk::TComponent* owner)
    : TSystemControl(owner, TOOLBARCLASSNAMEA,
                     TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_TOP, WS_CLIPCHILDREN) {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
}

void TToolBar::SetButtons(int count, int width, int height) {
    count_ = count;
    buttonWidth_ = width;
    buttonHeight_ = height;
    // Without a handle the settings are only stored, to be applied when AfterCreateHandle runs.
    if (HandleAllocated()) AfterCreateHandle();
}

void TToolBar::AfterCreateHandle() {
    HWND bar = Handle();
    // The structure size must be sent before any button is added. The loop that follows empties
    // the bar, so a rebuild replaces the buttons instead of appending to them.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    while (SendMessageW(bar, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(bar, TB_DELETEBUTTON, 0, 0);
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    std::vector<TBBUTTON> buttons(count_);
    for (int i = 0; i < count_; ++i) {
        buttons[i].iBitmap = I_IMAGENONE;
        // Command ids are 100 + index, so TB_PRESSBUTTON with 100 presses the first button.
        buttons[i].idCommand = 100 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = BTNS_BUTTON;
        buttons[i].iString = -1;
    }
    // Skipped for a count of 0; the size and autosize steps still run.
    if (count_ > 0) SendMessageW(bar, TB_ADDBUTTONSW, count_, reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
    SendMessageW(bar, TB_AUTOSIZE, 0, 0);
}

RECT TToolBar::ButtonRect(int index) {
    RECT r{};
    // If the message fails, the rectangle stays all zero.
    SendMessageW(Handle(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
}

void TToolBar::Dispatch(tk::TMessage& message) {
    if (IsNotification(message, NM_CUSTOMDRAW)) {
        HandleCustomDraw(message);
        return;
    }
    tk::TWinControl::Dispatch(message);
}

void TToolBar::HandleCustomDraw(tk::TMessage& message) {
    auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(message.LParam);
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            if (OnCustomDraw) {
                canvas_.SetHandle(draw->nmcd.hdc);
                RECT client{};
                GetClientRect(Handle(), &client);
                OnCustomDraw(this, client);
                canvas_.SetHandle(nullptr);
            }
            // Item-level notifications are asked for only when a button handler exists; otherwise
            // the toolbar draws its buttons unaided.
            message.Result = OnCustomDrawButton ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
            return;
        case CDDS_ITEMPREPAINT: {
            canvas_.SetHandle(draw->nmcd.hdc);
            // Each button starts from the system button-text colour, so a handler that draws
            // nothing leaves the toolbar's usual text colour.
            canvas_.Font().SetColor(static_cast<tk::TColor>(0xFF000000 | COLOR_BTNTEXT));
            // dwItemSpec holds the command id, which is mapped to a position: for example, id 101
            // gives index 1.
            const int index = static_cast<int>(SendMessageW(Handle(), TB_COMMANDTOINDEX, draw->nmcd.dwItemSpec, 0));
            if (OnCustomDrawButton) OnCustomDrawButton(this, index, draw->nmcd.rc, draw->nmcd.uItemState);
            // Whatever colour the handler left in the font becomes the toolbar's text colour for
            // this item and is kept in LastTextColour.
            draw->clrText = LastTextColour = tk::ColorToRGB(canvas_.Font().Color());
            canvas_.SetHandle(nullptr);
            // The toolbar still draws the button's own content on top of what the handler painted.
            message.Result = CDRF_DODEFAULT;
            return;
        }
        default:
            message.Result = CDRF_DODEFAULT;
            return;
    }
}

}  // namespace skin::testing
