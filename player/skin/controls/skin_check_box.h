// TSkinCheckBox and TSkinRadioButton: check boxes and radio buttons whose glyph is a frame of
// the skin's check (radio) strip, with the caption beside it and the focus rectangle around the
// caption. Without a strip in the skin the control keeps its native look. The two are twins;
// the check box also knows the grayed state and data-aware controls (the last BM_SETCHECK).
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

// What the two skinners share: attaching, the messages and the painting around the glyph.
class TSkinGlyphButton : public TSkinControl {
    TK_CLASS(TSkinGlyphButton)
public:
    explicit TSkinGlyphButton(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    bool BeforeDefault(tk::TMessage& message) override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    bool Transparent = false;  // Tag 5555 or xoTransparent: drawn over the parent's picture
    bool OwnPaint = false;     // the skin has the strip: the skinner draws glyph and caption

protected:
    // The strip and its frame count; nullptr when the skin has none.
    virtual tk::TBitmap* Strip(int& frameCount) const = 0;
    // The frame for the control's current state.
    virtual int StateFrame(int frameCount) = 0;
};

class TSkinCheckBox : public TSkinGlyphButton {
    TK_CLASS(TSkinCheckBox)
public:
    explicit TSkinCheckBox(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void AfterDefault(tk::TMessage& message) override;

    int SetCheckState = 0;  // 0 none yet, else the last BM_SETCHECK wParam + 1

protected:
    tk::TBitmap* Strip(int& frameCount) const override;
    int StateFrame(int frameCount) override;
};

class TSkinRadioButton : public TSkinGlyphButton {
    TK_CLASS(TSkinRadioButton)
public:
    explicit TSkinRadioButton(tk::TComponent* owner);

protected:
    tk::TBitmap* Strip(int& frameCount) const override;
    int StateFrame(int frameCount) override;
};

}  // namespace skin
