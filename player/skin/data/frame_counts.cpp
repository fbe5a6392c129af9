// The frame counts the model fixes once every object is read: most objects' pictures have a
// set number of frames whatever the ini says.
#include "model_rules.h"
#include "skin_model.h"

namespace skin {
namespace {

// Absent objects are skipped, so optional sections stay absent.
template <class T>
void SetFrames(const std::unique_ptr<T>& slot, int frames) {
    if (slot) slot->Frame = frames;
}

}  // namespace

// Buttons and Title are dereferenced without a check, so both must exist. Every other object keeps
// its ini frame count only where no count is set here.
void SkinModel::ApplyFrameCounts(const TQuickIni& ini) {
    TDataSkinButton& b = *Buttons;
    b.Frame = 5;
    // Derived only when zero. A 64x13 radio picture uses 13-pixel frames and gives max(4, 4) = 4;
    // a 96x16 picture gives 6.
    if (b.RadioButtonFrame == 0) b.RadioButtonFrame = GlyphFrameCount(b.RadioImage.Width(), b.RadioImage.Height());
    if (b.CheckButtonFrame == 0) b.CheckButtonFrame = GlyphFrameCount(b.CheckImage.Width(), b.CheckImage.Height());
    Title->Frame = 2;
    if (Progress) Progress->Frame = Progress->Style != 0 ? 1 : 2;
    SetFrames(MenuBar, 2);
    SetFrames(GroupBoxEdge, 2);
    SetFrames(Toolbar, 1);
    SetFrames(ToolBars, 5);
    SetFrames(Tabs, 5);
    SetFrames(TabPane, 1);
    SetFrames(StatusBarEdges, 3);
    SetFrames(GroupBox, 1);
    SetFrames(ComboButton, 4);
    SetFrames(SunkEdge, 4);
    SetFrames(ExtraImages, 5);
    // Headerbar keeps a non-zero count from its section.
    if (Headerbar && Headerbar->Frame == 0) Headerbar->Frame = 5;
    SetFrames(MenuItem, 5);
    SetFrames(MenuBackground, 1);
    SetFrames(Scrollbar, 23);
    SetFrames(HorzScroll, 4);
    SetFrames(VertScroll, 4);
    SetFrames(UpDownVert, 8);
    SetFrames(UpDownHorz, 8);
    for (const auto* thumb : {&ThumbHorz, &ThumbVert, &ThumbLeft, &ThumbRight, &ThumbUp, &ThumbDown})
        SetFrames(*thumb, 5);
    // The scroll thumbs take "FrameCount" from their own section, default 3.
    SetFrames(HorzScrollThumb, ini.ReadInteger("HorzScrollThumb", "FrameCount", 3));
    SetFrames(VertScrollThumb, ini.ReadInteger("VertScrollThumb", "FrameCount", 3));
}

}  // namespace skin
