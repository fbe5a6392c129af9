/*
 * Skinner for page controls that draw their own tabs. On attach and on every ApplyColor it writes
 * frames of the skin's "Tabs" picture into the control's two tab-background bitmap properties, and
 * RestoreColor empties those bitmaps again. PaintSkin draws nothing; it looks for the control's
 * up-down child and gives it a TSkinUpDown skinner.
 */
#include "skin_adv_page.h"

#include <commctrl.h>

#include <memory>

#include "draw_skin_bitmap.h"
#include "published_properties.h"
#include "skin_data.h"
#include "skinner_factory.h"

namespace skin {

TK_CLASS_INFO(TSkinAdvPage, TSkinControl, {})

TSkinAdvPage::TSkinAdvPage(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinAdvPage::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    // A second attach is ignored, and if the base attach fails, no backgrounds are written.
    if (Attached) return;
    TSkinControl::AttachControl(form, data, changeColor, canvas);
    if (!Attached) return;
    if (TabStyle == kAdvPageTabBackgrounds) SetTabBackgrounds();
}

void TSkinAdvPage::ApplyColor() {
    TSkinControl::ApplyColor();
    if (TabStyle == kAdvPageTabBackgrounds) SetTabBackgrounds();
}

void TSkinAdvPage::RestoreColor() {
    TSkinControl::RestoreColor();
    if (Control == nullptr) return;
    for (const wchar_t* name : {L"TabBackGround", L"TabBackGroundActive"})
        if (auto* bitmap = dynamic_cast<tk::TBitmap*>(tk::GetObjectPropByName(Control, name))) bitmap->SetSize(0, 0);
}

// Frame 1 is the normal tab, frame 2 the active one.
void TSkinAdvPage::SetTabBackgrounds() {
    if (Control == nullptr || SkinData == nullptr || SkinData->Tabs == nullptr) return;
    const SkinPicture picture = SkinData->Tabs->Picture();
    if (picture.Empty()) return;
    const struct {
        const wchar_t* name;
        int frame;
    } targets[] = {{L"TabBackGround", 1}, {L"TabBackGroundActive", 2}};
    for (const auto& t : targets) {
        auto* bitmap = dynamic_cast<tk::TBitmap*>(tk::GetObjectPropByName(Control, t.name));
        // A control that lacks either bitmap property only gets the other one.
        if (bitmap == nullptr) continue;
        std::unique_ptr<tk::TBitmap> drawn = DrawSkinBitmap(kAdvPageTabWidth, kAdvPageTabHeight, picture, t.frame);
        if (drawn != nullptr) bitmap->Assign(drawn.get());
    }
}

void TSkinAdvPage::PaintSkin(HDC, const RECT&) {
    // Once ScrollerSkinner is set, the search stops; if creating the skinner fails, the search
    // runs again on the next paint.
    if (Handle == nullptr || ScrollerSkinner != nullptr) return;
    HWND scroller = FindWindowExW(Handle, nullptr, UPDOWN_CLASSW, nullptr);
    if (scroller == nullptr) return;
    ScrollerSkinner = CreateSkinnerOfClass(L"TSkinUpDown", Owner());
    if (ScrollerSkinner != nullptr) ScrollerSkinner->AttachWindow(scroller, SkinData, SkinForm, Canvas);
}

}  // namespace skin
