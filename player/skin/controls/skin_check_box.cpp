/*
 * Shared logic for check boxes and radio buttons. Each draws one frame of the skin's check or
 * radio strip as its glyph, with the caption beside it. Subclasses supply only Strip and
 * StateFrame. AttachControl sets OwnPaint when a strip exists and Transparent when the parent
 * should show through. BeforeDefault sends WM_PAINT and WM_PRINTCLIENT to PaintByWmPaint and
 * transparent erases to EraseWithParent, and AfterDefault repaints after state-changing messages.
 * The check box also remembers the last BM_SETCHECK for data-aware controls.
 */
#include "skin_check_box.h"

#include <algorithm>

#include "button_rules.h"
#include "control.h"
#include "paint_helpers.h"
#include "published_properties.h"
#include "skin_data.h"
#include "skin_text.h"
#include "strip_frame.h"
#include "text_case.h"

namespace skin {

TK_CLASS_INFO(TSkinGlyphButton, TSkinControl, {})
TK_CLASS_INFO(TSkinCheckBox, TSkinGlyphButton, {})
TK_CLASS_INFO(TSkinRadioButton, TSkinGlyphButton, {})

namespace {

// A null object has no properties, so plain windows without a toolkit control fall through to the
// window's own state.
bool HasProperty(tk::TObject* object, const wchar_t* name) {
    return object != nullptr && object->ClassType().FindProperty(name) != nullptr;
}

// Keeps what a paint changes on a lent DC.
class DcStateScope {
public:
    // PaintSkin selects a font and sets colours and background mode on the caller's DC. Restoring
    // the saved state on scope exit hands the DC back unchanged.
    explicit DcStateScope(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~DcStateScope() { RestoreDC(dc_, saved_); }

private:
    HDC dc_;
    int saved_;
};

}  // namespace

TSkinGlyphButton::TSkinGlyphButton(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinGlyphButton::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    TSkinControl::AttachControl(form, data, changeColor, canvas);
    // OwnPaint is reset before the early return, so a window without a toolkit control keeps its
    // native painting.
    OwnPaint = false;
    if (Control == nullptr) return;
    int frames = 0;
    OwnPaint = Strip(frames) != nullptr;
    Transparent = Control->Tag() == 5555 || (data != nullptr && (data->Options() & SetBit(xoTransparent)) != 0);
}

bool TSkinGlyphButton::BeforeDefault(tk::TMessage& message) {
    // When the base skinner has already handled the message, nothing further is done here.
    if (!TSkinControl::BeforeDefault(message)) return false;
    if ((message.Msg == WM_PAINT || message.Msg == WM_PRINTCLIENT) && OwnPaint) {
        PaintByWmPaint(*this, message);
        return false;
    }
    if (message.Msg == WM_ERASEBKGND && Transparent) {
        EraseWithParent(*this, message);
        return false;
    }
    return true;
}

void TSkinGlyphButton::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case BM_SETCHECK:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case tk::CM_EXIT:
        case 0xB0D0:  // a data-aware control's refresh
            RepaintControl();
            break;
        default:
            TSkinControl::AfterDefault(message);
            break;
    }
}

void TSkinGlyphButton::PaintSkin(HDC dc, const RECT& rect) {
    int frameCount = 0;
    tk::TBitmap* strip = Strip(frameCount);
    if (strip == nullptr) {
        // The strip can vanish when the skin changes. Clearing OwnPaint lets later paints fall
        // back to the default procedure.
        OwnPaint = false;
        return;
    }
    DcStateScope keep(dc);
    const int frame = StateFrame(frameCount);
    // For example, a strip 96 wide with 6 frames gives 16-pixel glyphs. The max guards a frame
    // count of zero.
    const int glyphWidth = strip->Width() / std::max(frameCount, 1);
    const int glyphHeight = strip->Height();
    // Vertical centring: a rectangle 24 high and a 16-high glyph put the glyph 4 pixels below the
    // top.
    const int top = rect.top + (rect.bottom - rect.top - glyphHeight) / 2;
    const LONG style = WindowLongOf(Handle, GWL_STYLE);
    const bool rtl = IsRightToLeft(Control);
    RECT glyph{}, textArea = rect;
    UINT flags = 0;
    // BS_LEFTTEXT puts the glyph at the right edge. The text area loses the glyph's width plus a
    // 2-pixel gap on that side.
    if ((style & BS_LEFTTEXT) != 0) {
        glyph = RECT{rect.right - glyphWidth, top, rect.right, top + glyphHeight};
        textArea.right -= glyphWidth + 2;
        flags = rtl ? DT_RIGHT | DT_RTLREADING : 0;
    } else {
        glyph = RECT{rect.left, top, rect.left + glyphWidth, top + glyphHeight};
        textArea.left += glyphWidth + 2;
        flags = rtl ? DT_RTLREADING : 0;
    }
    if (OwnPaint && !Transparent) FillSkinColor(dc, rect);
    BlitStripFrame(dc, glyph, frameCount, frame, *strip);
    // Without OwnPaint, only the glyph is drawn and the caption is left as the default procedure
    // painted it.
    if (!OwnPaint) return;

    WindowText = Control != nullptr ? Control->Caption() : WindowTextOf(Handle);
    Enabled = (style & WS_DISABLED) == 0;
    tk::TFont* font = Control != nullptr ? Control->EffectiveFont() : nullptr;
    HFONT handle = font != nullptr ? font->Handle() : reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
    if (handle != nullptr) SelectObject(dc, handle);
    const tk::TColor colour = !Enabled ? tk::clBtnShadow : font != nullptr ? font->Color() : tk::clWindowText;
    SetTextColor(dc, tk::ColorToRGB(colour));
    SetBkColor(dc, tk::ColorToRGB(SkinData->Colours.ButtonFace));
    SetBkMode(dc, TRANSPARENT);
    RECT measure = textArea;
    // The DT_CALCRECT pass measures the wrapped text. The offset then centres it: a 24-high area
    // with 13-high text moves down by 11/2, which is 5.
    DrawTextAuto(dc, WindowText, measure, flags | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_WORDBREAK);
    OffsetRect(&textArea, 0, ((textArea.bottom - textArea.top) - (measure.bottom - measure.top)) / 2);
    if (GetFocus() == Handle && !WindowText.empty()) DrawTextFocus(dc, flags | DT_EXPANDTABS | DT_WORDBREAK, textArea);
    DrawTextAuto(dc, WindowText, textArea, flags | DT_EXPANDTABS | DT_WORDBREAK);
}

// ---- check box ------------------------------------------------------------------------------

TSkinCheckBox::TSkinCheckBox(tk::TComponent* owner) : TSkinGlyphButton(owner) {}

void TSkinCheckBox::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    // The count is cleared before attaching so a state recorded for an earlier window does not
    // carry over.
    SetCheckState = 0;
    TSkinGlyphButton::AttachControl(form, data, changeColor, canvas);
}

void TSkinCheckBox::AfterDefault(tk::TMessage& message) {
    // The value is shifted by one so that 0 can mean "none yet". So BST_UNCHECKED becomes 1,
    // BST_CHECKED becomes 2, and BST_INDETERMINATE becomes 3.
    if (message.Msg == BM_SETCHECK) SetCheckState = static_cast<int>(message.WParam) + 1;
    TSkinGlyphButton::AfterDefault(message);
}

tk::TBitmap* TSkinCheckBox::Strip(int& frameCount) const {
    if (SkinData == nullptr || !SkinData->Buttons || SkinData->Buttons->CheckImage.Empty()) return nullptr;
    frameCount = SkinData->Buttons->CheckButtonFrame;
    return &SkinData->Buttons->CheckImage;
}

int TSkinCheckBox::StateFrame(int frameCount) {
    const LRESULT state = SendMessageW(Handle, BM_GETSTATE, 0, 0);
    // Base 1 means unchecked, 2 checked and 4 grayed. CheckBoxFrame turns the base into a strip
    // frame.
    int base = (state & BST_CHECKED) != 0 ? 2 : 1;
    if (HasProperty(Control, L"State")) {
        const std::wstring value = Lower(tk::GetEnumPropByName(Control, L"State"));
        // "uncheck" is tested first because "unchecked" also contains "check".
        if (value.find(L"uncheck") != std::wstring::npos) base = 1;
        else if (value.find(L"check") != std::wstring::npos) base = 2;
        else if (value.find(L"gray") != std::wstring::npos) base = 4;
    } else if (HasProperty(Control, L"Checked")) {
        base = IsTrueProperty(Control, L"Checked") ? 2 : 1;
    }
    // The recorded state 3, the indeterminate one, maps to the grayed base 4.
    if (HasProperty(Control, L"DataField") && SetCheckState != 0) base = SetCheckState == 3 ? 4 : SetCheckState;
    if (HasProperty(Control, L"DataBinding")) base = 1;
    const bool disabled = (WindowLongOf(Handle, GWL_STYLE) & WS_DISABLED) != 0;
    return CheckBoxFrame(base, disabled, (state & BST_INDETERMINATE) != 0, frameCount);
}

// ---- radio button ---------------------------------------------------------------------------

TSkinRadioButton::TSkinRadioButton(tk::TComponent* owner) : TSkinGlyphButton(owner) {}

tk::TBitmap* TSkinRadioButton::Strip(int& frameCount) const {
    if (SkinData == nullptr || !SkinData->Buttons || SkinData->Buttons->RadioImage.Empty()) return nullptr;
    frameCount = SkinData->Buttons->RadioButtonFrame;
    return &SkinData->Buttons->RadioImage;
}

int TSkinRadioButton::StateFrame(int frameCount) {
    // Only the BST_CHECKED bit is tested, so an indeterminate state reads as unchecked. A
    // published Checked property replaces this reading.
    bool checked = (SendMessageW(Handle, BM_GETCHECK, 0, 0) & 1) != 0;
    if (HasProperty(Control, L"Checked")) checked = IsTrueProperty(Control, L"Checked");
    const bool disabled = (WindowLongOf(Handle, GWL_STYLE) & WS_DISABLED) != 0;
    return RadioButtonFrame(checked, disabled, frameCount);
}

}  // namespace skin
