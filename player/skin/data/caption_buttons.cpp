/*
 * Builds the caption buttons from the skin ini. Each section whose name starts with BUTTON, other
 * than the control sections, becomes one TDataSkinSysButton read from its keys and picture. Three
 * MDI control buttons cut from the MDICONTROLS strip are then appended. When a section gives no
 * frame count, the count comes from the picture's proportions, and for some actions the picture is
 * then dropped. Section names are compared upper-cased, so matching ignores ASCII case.
 */
#include "caption_buttons.h"

#include "model_rules.h"

namespace skin {
namespace {

// Only ASCII a–z are changed; every other byte is kept, so non-ASCII names compare byte for byte.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::unique_ptr<TDataSkinSysButton> ReadCaptionButton(const SkinSource& s, const std::string& section) {
    auto b = std::make_unique<TDataSkinSysButton>(UpperCase(section));
    const TQuickIni& ini = s.ini;
    b->Action = ini.ReadInteger(section, "Action", 0);
    b->Align = ini.ReadInteger(section, "Align", 0);
    b->Xcoord = ini.ReadInteger(section, "Xcoord", 0);
    b->Ycoord = ini.ReadInteger(section, "Ycoord", 0);
    b->Visibility = ini.ReadInteger(section, "Visibility", 0);
    // Read after Action because the default depends on it: -1 when Action is -1, otherwise 0.
    b->Visibility1 = ini.ReadInteger(section, "Visibility1", b->Action == -1 ? -1 : 0);
    b->CombineOp = ini.ReadInteger(section, "CombineOp", -1);
    b->Frame = ini.ReadInteger(section, "frame", 0);
    LoadBitmapMember(s, b->Image, ini.ReadString(section, "ButtonImage", ""));
    // Only a missing or zero "frame" is derived. For example, a 114x30 picture gives 1140 <= 1140,
    // so 3 frames; actions 3 and 11 then lose their picture.
    if (b->Frame == 0) {
        b->Frame = DerivedCaptionFrames(b->Image.Width(), b->Image.Height(), b->Action);
        if (DerivedButtonDropsPicture(b->Action)) b->Image.Assign(nullptr);
    }
    return b;
}

// The MDI control buttons (actions 7, 8, 9), each four frames of the 12-column strip.
void AddMdiButtons(const SkinSource& s, std::vector<std::unique_ptr<TDataSkinSysButton>>& buttons) {
    tk::TBitmap strip;
    LoadBitmapMember(s, strip, s.ini.ReadString("MDICONTROLS", "Image", ""));
    if (!strip.Empty()) strip.SetPixelFormat(tk::TPixelFormat::pf24bit);
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_unique<TDataSkinSysButton>("MDICONTROLS");
        b->Action = 7 + i;
        b->Align = b->Visibility = b->Visibility1 = 100;
        b->Frame = 4;
        // Without a strip the three buttons are still added with their action, alignment and frame
        // count, but with no picture and Xcoord left at its default.
        if (!strip.Empty()) {
            const MdiButtonCut cut = MdiButtonCutOf(strip.Width(), i);
            b->Image.SetSize(cut.width, strip.Height());
            BitBlt(b->Image.Canvas().Handle(), 0, 0, cut.width, strip.Height(), strip.Canvas().Handle(), cut.sourceLeft,
                   0, SRCCOPY);
            b->Xcoord = cut.xcoord;
        }
        buttons.push_back(std::move(b));
    }
}

}  // namespace

bool IsCaptionButtonSection(const TQuickIni& ini, const std::string& section) {
    const std::string upper = UpperCase(section);
    if (upper.rfind("BUTTON", 0) != 0) return false;
    if (upper == "BUTTON" || upper == "BUTTONS" || upper == "BUTTON.RADIO" || upper == "BUTTON.CHECKBOX") return false;
    // A section with Action -1 is kept only when Visibility reads 0; a missing Visibility defaults
    // to -1 and so excludes it.
    return !(ini.ReadInteger(section, "Action", 0) == -1 && ini.ReadInteger(section, "Visibility", -1) != 0);
}

std::vector<std::unique_ptr<TDataSkinSysButton>> ReadCaptionButtons(const SkinSource& source,
                                                                    const std::vector<std::string>& sections) {
    std::vector<std::unique_ptr<TDataSkinSysButton>> buttons;
    for (const std::string& section : sections)
        if (IsCaptionButtonSection(source.ini, section)) buttons.push_back(ReadCaptionButton(source, section));
    // The MDI buttons always come last, after the ini buttons, so their positions in the list
    // follow all sections.
    AddMdiButtons(source, buttons);
    return buttons;
}

}  // namespace skin
