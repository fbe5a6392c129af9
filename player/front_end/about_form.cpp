/*
 * Builds the borderless about box in code: a picture from the "ABOUTJPEG" resource and three
 * transparent labels over it, then has the loader read the form's stored binary properties. A
 * click or right-click on the form, the picture or any label closes the form; a right-click also
 * marks the popup as handled, so no menu opens.
 */
#include "about_form.h"

#include "form_loader.h"
#include "form_picture.h"
#include "player_texts.h"

namespace zentavo {

TForm3* Form3 = nullptr;

TK_CLASS_INFO(TForm3, tk::TForm)

TForm3::TForm3(tk::TComponent* owner) : TForm(owner) {
    tk::FormLoader load(*this);
    SetCaption(kAboutCaption);
    SetBorderStyle(tk::TFormBorderStyle::bsNone);
    SetPosition(tk::TPosition::poMainFormCenter);
    SetClientWidth(493);
    SetClientHeight(355);

    Image1 = CreateFormPicture(this, load, "ABOUTJPEG");

    // Every label gets the same left edge, width and height, and the labels are stacked 19 pixels
    // apart from a top of 288.
    auto label = [&](const wchar_t* name, int top, const wchar_t* caption) {
        auto* created = load.Create<tk::TLabel>(name);
        created->SetParent(this);
        created->SetBounds(20, top, 440, 13);
        created->SetTransparent(true);
        created->SetCaption(caption);
        created->OnClick = [this](tk::TObject*) { Label1Click(); };
        created->OnContextPopup = [this](tk::TObject*, POINT, bool& handled) { FormContextPopup(handled); };
        return created;
    };
    Label2 = label(L"Label2", 288, kAboutVersion);
    Label3 = label(L"Label3", 307, kAboutContact);
    Label4 = label(L"Label4", 326, kAboutNotice);

    OnClick = [this](tk::TObject*) { FormClick(); };
    OnContextPopup = [this](tk::TObject*, POINT, bool& handled) { FormContextPopup(handled); };
    Image1->OnClick = [this](tk::TObject*) { Image1Click(); };
    Image1->OnContextPopup = [this](tk::TObject*, POINT, bool& handled) { FormContextPopup(handled); };
    // The handlers and children are in place before the stored properties are read and the load is
    // finished.
    load.ReadBinaryProperties();
    load.Finish();
}

void TForm3::FormClick() {
    Close();
}
void TForm3::Image1Click() {
    Close();
}
void TForm3::Label1Click() {
    Close();
}

void TForm3::FormContextPopup(bool& handled) {
    handled = true;
    Close();
}

}  // namespace zentavo
