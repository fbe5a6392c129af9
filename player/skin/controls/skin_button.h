// TSkinButton: a push button drawn from the skin's "Buttons" faces (1 normal, 2 pressed,
// 3 disabled, 4 hot, 5 focused) with its caption. The left press never reaches the button's own
// procedure, so the skinner keeps the pressed state itself: it captures the mouse on the press
// and clicks on a release inside the button only (a release outside, or losing the capture,
// just lets go). A toolkit button's Click runs; a plain window's parent gets WM_COMMAND as the
// native button would send it, so a message box's buttons work.
#pragma once

#include <windows.h>

#include "bitmap.h"
#include "button_rules.h"
#include "skin_control.h"

namespace skin {

class TDataSkinObject;

class TSkinButton : public TSkinControl {
    TK_CLASS(TSkinButton)
public:
    explicit TSkinButton(tk::TComponent* owner);

    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    bool BeforeDefault(tk::TMessage& message) override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    tk::TBitmap FaceBitmap;             // the face composed off screen, the window's size
    bool DrawParentBackground = false;  // Tag 5555 or xoTransparent: the parent shows under the face

protected:
    // Refreshes Focused, Enabled and WindowText from the window and returns the face state.
    ButtonFaceState ReadFaceState();
    // The "Buttons" object when it has a picture, else nullptr.
    TDataSkinObject* FaceObject() const;
    // FaceBitmap sized to rect, filled with the parent's picture or the skin's ButtonFace.
    void PrepareFace(const RECT& rect);
    // PrepareFace, then the object's face `frame` over all of FaceBitmap; returns its DC.
    HDC PaintFace(const RECT& rect, int frame, TDataSkinObject& object);
    // The font (selected into FaceBitmap's DC) and text colour of the caption for the frame.
    // Returns the font that was selected before.
    HGDIOBJ SelectCaptionFont(int frame);
    bool ShowsFocusRect() const;

private:
    void Press();
    void Release(const tk::TMessage& message);
    void Click();
};

}  // namespace skin
