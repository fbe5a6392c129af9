// TSkinMP: a media player control shown as a bar of skinned buttons. The skinner lays a panel of
// its own (TWMediaPlayer) over the control, with the control's bounds, parent and visibility,
// and keeps it there while the control moves, resizes, shows or hides. The panel paints the
// visible buttons side by side from the skin's "Buttons" faces (1 normal, 2 pressed, 3 disabled)
// with each button's picture, and hands presses and releases on to the control, which acts on
// them as on its own: the panel and the control have the same client coordinates.
//
// The buttons and their states come from the control's published sets "VisibleButtons",
// "EnabledButtons" and "ColoredButtons" (identifiers btPlay ... btEject), so any control of that
// class name with those properties is skinned alike. The pictures are the program's bitmap
// resources EN_<button>, DI_<button> and CL_<button> (enabled, disabled, coloured; olive is
// transparent), e.g. EN_MPPLAY; a program without them shows bare faces.
//
// The panel is owned by its skinner and freed when it unskins. GUI thread only.
#pragma once

#include <windows.h>

#include <array>

#include "bitmap.h"
#include "panel.h"
#include "skin_control.h"

namespace skin {

class TSkinMP;

// The buttons in bar order.
enum TMediaButton : int { mbPlay, mbPause, mbStop, mbNext, mbPrev, mbStep, mbBack, mbRecord, mbEject, mbCount };

// A button's set identifier: "btPlay" ... "btEject".
const wchar_t* MediaButtonIdentifier(int button);

// The panel over a skinned media player control.
class TWMediaPlayer : public tk::TCustomPanel {
    TK_CLASS(TWMediaPlayer)
public:
    // Loads the pictures from the program's resources.
    explicit TWMediaPlayer(tk::TComponent* owner);

    // Replaces the 27 pictures with the resources of module (the ones it lacks stay empty).
    void LoadPictures(HMODULE module);
    // Reads the three sets of the control into Buttons and VisibleCount.
    void ReadButtons();
    // The button whose cell holds x (bar client coordinates), or -1. Cells are laid out from the
    // sets as they are now, the same way Paint lays them out.
    int HitButton(int x);
    // Cell of the i-th visible button (0-based) in bar client coordinates.
    RECT CellOf(int visibleIndex) const;

    struct Button {
        bool Visible = false, Enabled = false, Coloured = false;
        tk::TBitmap EnabledPicture, DisabledPicture, ColouredPicture;
    };
    std::array<Button, mbCount> Buttons;
    tk::TWinControl* MediaPlayer = nullptr;  // the skinned control
    TSkinMP* Skinner = nullptr;
    TSkinData* SkinData = nullptr;
    int PressedButton = -1;  // under the mouse at the press
    int HitIndex = -1;       // the last button hit
    int ButtonWidth = 0;
    bool Pressed = false;
    int VisibleCount = 0;

protected:
    void Paint() override;
    void Dispatch(tk::TMessage& message) override;

private:
    void MouseDown(tk::TMessage& message);
    void MouseUp(tk::TMessage& message);
    tk::TBitmap* PictureOf(Button& button);
};

class TSkinMP : public TSkinControl {
    TK_CLASS(TSkinMP)
public:
    explicit TSkinMP(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void RestoreColor() override;
    void AfterDefault(tk::TMessage& message) override;
    // With skinning switched off the bar hides and the control shows itself.
    void SkinActiveChanged() override;

    TWMediaPlayer* Player = nullptr;  // owned by this skinner

protected:
    void Notification(tk::TComponent* component, tk::TOperation operation) override;

private:
    // The panel over the control again: its bounds, and just above it in z-order.
    void PlacePlayer();
};

}  // namespace skin
