/*
 * Wraps the common controls' list view and header for tests. Each control keeps its columns, rows
 * or sections in vectors. An add sends the insert message at once when the window exists;
 * otherwise it waits for AfterCreateHandle, which replays the whole vector in order. The list view
 * also publishes its BorderStyle to the toolkit's class registry and turns bsSingle into a client
 * edge when its window is made.
 */
#include "list_header_controls.h"

#include "published_properties.h"

namespace skin::testing {

TK_CLASS_INFO(TListView, tk::TWinControl, {
    tk::PublishEnum<Self, tk::TBorderStyle>(c, L"BorderStyle", {L"bsNone", L"bsSingle"}, &Self::BorderStyle,
                                            &Self::SetBorderStyle);
})

TK_CLASS_INFO(THeaderControl, tk::TWinControl)

// ---- TListView ----------------------------------------------------------------------------------

TListView::TListView(tk::TComponent* owner)
    : TSystemControl(owner, "SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS, WS_CLIPCHILDREN) {}

void TListView::CreateParams(tk::TCreateParams& params) {
    TSystemControl::CreateParams(params);
    // bsSingle adds WS_EX_CLIENTEDGE and bsNone leaves the base ex-style alone; SetBorderStyle
    // only stores the value, so a change shows only when the window is made again.
    if (borderStyle_ == tk::TBorderStyle::bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListView::AfterCreateHandle() {
    // Columns go in before rows, each at its stored index. Because of this, a window made anew,
    // which starts without columns or items, gets the same content back.
    for (size_t i = 0; i < columns_.size(); ++i) InsertColumn(static_cast<int>(i));
    for (size_t i = 0; i < rows_.size(); ++i) InsertRow(static_cast<int>(i));
}

void TListView::AddColumn(const std::wstring& caption, int width, int format) {
    columns_.push_back({caption, width, format});
    // The last index appends the column; before the window exists the vector alone holds it until
    // AfterCreateHandle.
    if (HandleAllocated()) InsertColumn(static_cast<int>(columns_.size()) - 1);
}

void TListView::AddRow(const std::wstring& caption) {
    rows_.push_back(caption);
    if (HandleAllocated()) InsertRow(static_cast<int>(rows_.size()) - 1);
}

HWND TListView::HeaderHandle() {
    return reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
}

void TListView::InsertColumn(int index) {
    Column& c = columns_[index];
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = c.format;
    column.cx = c.width;
    // data() gives the non-const pointer pszText needs; the list view copies the text on insert,
    // so the pointer only has to live for the call.
    column.pszText = c.caption.data();
    SendMessageW(Handle(), LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

void TListView::InsertRow(int index) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Each row is one item with only a first-column caption, placed at position index.
    item.iItem = index;
    item.pszText = rows_[index].data();
    SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// ---- THeaderControl -----------------------------------------------------------------------------

THeaderControl::THeaderControl(tk::TComponent* owner)
    : TSystemControl(owner, "SysHeader32", HDS_HORZ | HDS_BUTTONS, WS_CLIPCHILDREN) {}

void THeaderControl::AfterCreateHandle() {
    // The image list goes in before the sections, so a section that names an image finds the list
    // already set.
    if (images_ != nullptr) SendMessageW(Handle(), HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
    for (size_t i = 0; i < sections_.size(); ++i) InsertSection(static_cast<int>(i));
}

void THeaderControl::AddSection(const std::wstring& text, int width, int format, int image) {
    sections_.push_back({text, width, format, image});
    if (HandleAllocated()) InsertSection(static_cast<int>(sections_.size()) - 1);
}

void THeaderControl::SetImages(HIMAGELIST images) {
    images_ = images;
    if (HandleAllocated()) SendMessageW(Handle(), HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
}

void THeaderControl::InsertSection(int index) {
    Section& s = sections_[index];
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.cxy = s.width;
    // HDF_STRING is always added so the text is drawn; an image below 0 leaves out both HDI_IMAGE
    // and HDF_IMAGE, so that section shows text only.
    item.fmt = s.format | HDF_STRING;
    item.pszText = s.text.data();
    if (s.image >= 0) {
        item.mask |= HDI_IMAGE;
        item.fmt |= HDF_IMAGE;
        item.iImage = s.image;
    }
    SendMessageW(Handle(), HDM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

}  // namespace skin::testing
