// Test-only toolkit controls over the common controls' list view and header, for the header and
// list view skinners (the player has neither): TListView, a report-style "SysListView32" with
// columns and rows, and THeaderControl, a "SysHeader32" with sections. Both are registered in
// the toolkit's class registry with the published BorderStyle the scroll-bar skinner reads.
// Columns, rows and sections given before the window exists are put in when it is made.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "system_control.h"
#include "tree_view.h"

namespace skin::testing {

class TListView : public TSystemControl {
    TK_CLASS(TListView)
public:
    explicit TListView(tk::TComponent* owner);

    // A column of the report; format is LVCFMT_LEFT, LVCFMT_CENTER or LVCFMT_RIGHT.
    void AddColumn(const std::wstring& caption, int width, int format = LVCFMT_LEFT);
    void AddRow(const std::wstring& caption);
    // LVM_GETHEADER: the header window (made with the list view's window).
    HWND HeaderHandle();

    tk::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(tk::TBorderStyle v) { borderStyle_ = v; }

protected:
    void CreateParams(tk::TCreateParams& params) override;
    void AfterCreateHandle() override;

private:
    struct Column {
        std::wstring caption;
        int width, format;
    };
    void InsertColumn(int index);
    void InsertRow(int index);

    std::vector<Column> columns_;
    std::vector<std::wstring> rows_;
    tk::TBorderStyle borderStyle_ = tk::TBorderStyle::bsSingle;
};

class THeaderControl : public TSystemControl {
    TK_CLASS(THeaderControl)
public:
    explicit THeaderControl(tk::TComponent* owner);

    // A section: format HDF_LEFT/HDF_CENTER/HDF_RIGHT, with HDF_IMAGE and image when image >= 0.
    void AddSection(const std::wstring& text, int width, int format = HDF_LEFT, int image = -1);
    // The image list the sections' images come from (not owned).
    void SetImages(HIMAGELIST images);

protected:
    void AfterCreateHandle() override;

private:
    struct Section {
        std::wstring text;
        int width, format, image;
    };
    void InsertSection(int index);

    std::vector<Section> sections_;
    HIMAGELIST images_ = nullptr;
};

}  // namespace skin::testing
