// Drawing shared by the button skinners and the other skinners that put a face, a caption, a
// glyph or an image with text on a control: the face from a frame of a skin object, a caption
// centred in a face, a caption of given alignment, an image-list icon followed by its text,
// and one glyph of a glyph strip.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "bitmap.h"

namespace skin {

class TSkinControl;
class TDataSkinObject;

// Frame `frame` of `frameCount` side by side, nine-sliced to rect, transparent when the object
// says so. Nothing for an empty rectangle or picture.
void DrawButtonFace(HDC dc, const RECT& rect, int frameCount, int frame, TDataSkinObject& object);

// The first "||" of a caption is a line break; later ones stay as they are.
std::wstring CaptionWithLineBreak(const std::wstring& text);

// A button's caption (the skinner's WindowText with its first "||" a line break) word-wrapped
// in rect inset by 2: centred when alignment is DT_CENTER, else centred vertically only. The
// DC's font and text colour are used; with `focusRect` a focus rectangle frames the text.
// Returns the rectangle the text took.
RECT DrawCaption(const TSkinControl& skinner, HDC dc, const RECT& rect, UINT alignment, bool focusRect);

// One line or more of text in rect with flags (DT_CENTER centres both ways, any other
// alignment centres vertically), in the button shadow colour when not enabled.
void DrawCaptionText(const TSkinControl& skinner, HDC dc, const RECT& rect, UINT flags, bool enabled,
                     const std::wstring& text);

// The image list's icon `index` (none for -1, no list, or an icon not narrower than rect),
// then the text on one line with an ellipsis; alignment 0 left, 1 centre, 2 right.
void DrawImageAndText(const TSkinControl& skinner, HDC dc, const RECT& rect, int alignment, const std::wstring& text,
                      int index, HIMAGELIST images);

// Glyph `requested` of a strip of `count` (glyph 1 when the strip is shorter) drawn with the
// strip's bottom-left pixel transparent at rect's top-left; glyph 2 is the disabled one and is
// drawn grey.
void DrawGlyph(HDC dc, const RECT& rect, int count, int requested, tk::TBitmap& picture);

}  // namespace skin
