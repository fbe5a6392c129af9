/*
 * Turns the skin's data objects into plain value records (caption button specs, the title text
 * style, border sizes and per-piece looks) that the layout and painting code works on. Each
 * converter copies only the fields that code needs and reads picture sizes from the images. A
 * border piece the skin lacks counts as a zero-size picture for the size calculation and as a
 * single-frame, untiled piece for drawing.
 */
#include "model_views.h"

namespace skin {
namespace {

// A missing border gives a zero-initialized size, so that piece adds nothing to the border sizes.
BorderPictureSize PictureSizeOf(TDataSkinBorder* border) {
    if (border == nullptr) return {};
    return BorderPictureSize{border->Image.Width(), border->Image.Height(), border->Frame};
}

}  // namespace

CaptionButtonSpec CaptionButtonSpecOf(const TDataSkinSysButton& b) {
    CaptionButtonSpec spec;
    spec.Action = b.Action;
    spec.Align = b.Align;
    spec.Xcoord = b.Xcoord;
    spec.Ycoord = b.Ycoord;
    spec.Visibility = b.Visibility;
    spec.Visibility1 = b.Visibility1;
    // With an empty image, the picture width and height keep the spec's defaults.
    if (!b.Image.Empty()) {
        spec.PictureWidth = b.Image.Width();
        spec.PictureHeight = b.Image.Height();
    }
    spec.Frame = b.Frame;
    return spec;
}

std::vector<CaptionButtonSpec> CaptionButtonSpecsOf(const SkinModel& model) {
    std::vector<CaptionButtonSpec> specs;
    specs.reserve(model.CaptionButtons.size());
    for (const auto& b : model.CaptionButtons) specs.push_back(CaptionButtonSpecOf(*b));
    return specs;
}

TitleTextStyle TitleTextStyleOf(const TDataSkinTitle& t) {
    TitleTextStyle style;
    style.TextAlignment = t.TextAlignment;
    // The title's left width, top height and right width serve as the text's horizontal shift,
    // vertical shift and right clip.
    style.TextShift = t.LeftWidth;
    style.TextShiftVert = t.TopHeight;
    style.TextRightClip = t.RightWidth;
    style.TXTBackleft = t.TXTBackleft;
    style.TXTBackRight = t.TXTBackRight;
    // A text background is drawn only when the title has an image of its own.
    style.HasTextBack = !t.Image.Empty();
    return style;
}

int MenuBarLeftWidth(const SkinModel& model) {
    return model.MenuBar ? model.MenuBar->LeftWidth : 0;
}

BorderSizes ComputeBorderSizes(const SkinModel& model, TBorderKind kind) {
    // With the skin switched off, every border size is the default BorderSizes value.
    if (model.NoSkin) return {};
    return ComputeBorderSizes(PictureSizeOf(model.Left.get()), PictureSizeOf(model.Top.get()),
                              PictureSizeOf(model.Right.get()), PictureSizeOf(model.Bottom.get()), kind);
}

TDataSkinBorder* BorderObject(const SkinModel& model, TBorderPiece piece) {
    switch (piece) {
        case bpLeft:
            return model.Left.get();
        case bpRight:
            return model.Right.get();
        case bpTop:
            return model.Top.get();
        case bpBottom:
            return model.Bottom.get();
    }
    // Reached only for a piece value outside the four cases.
    return nullptr;
}

BorderPieceLook BorderPieceLookOf(const SkinModel& model, TBorderPiece piece, bool windowActive) {
    const TDataSkinBorder* border = BorderObject(model, piece);
    // A piece the skin lacks is drawn as one frame, untiled.
    if (border == nullptr) return BorderPieceLookOf(piece, 1, 0, windowActive);
    return BorderPieceLookOf(piece, border->Frame, border->Tile, windowActive);
}

}  // namespace skin
