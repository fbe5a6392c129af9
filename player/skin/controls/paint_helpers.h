// Message handling that several control skinners share: painting the whole window on
// WM_PAINT, erasing with what the parent shows, and right-to-left reading for DrawText.
#pragma once

#include <windows.h>

#include "class_info.h"
#include "messages.h"

namespace skin {

class TSkinControl;

// WM_PAINT for skinners that draw everything themselves: the DC of wParam, or BeginPaint's when
// wParam is 0; PaintSkin over the whole window at (0, 0). The default procedure does not run.
void PaintByWmPaint(TSkinControl& skinner, tk::TMessage& message);
// WM_ERASEBKGND of controls drawn over their parent: a toolkit control gets the parent's
// picture, a plain window the parent's colour. Result 1.
void EraseWithParent(TSkinControl& skinner, tk::TMessage& message);
// flags plus DT_RTLREADING when the skinner's control (or its helper control) reads right to left.
UINT AddRtlReading(const TSkinControl& skinner, UINT flags);
// True when the object's published BiDiMode is bdRightToLeft.
bool IsRightToLeft(tk::TObject* object);

}  // namespace skin
