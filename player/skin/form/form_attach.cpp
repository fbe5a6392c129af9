// Making a form skinner and attaching it: the style analysis, the replaced procedures and the
// menu bar, everything before SKIN_START.
#include <algorithm>

#include "form.h"
#include "mdi_rules.h"
#include "menus.h"
#include "procedure_relay.h"
#include "skin_data.h"
#include "skin_manager_seam.h"
#include "skin_menu_bar.h"
#include "win_skin_form.h"

namespace skin {

TK_CLASS_INFO(TWinSkinForm, tk::TComponent)

namespace {

// Longer class names are cut off; the buffer holds kMaxClassName characters plus the terminator.
constexpr size_t kMaxClassName = 100;
constexpr DWORD kExLeftScrollBar = 0x4000;  // WS_EX_LEFTSCROLLBAR: a right-to-left window

std::wstring ClassNameOf(HWND window) {
    wchar_t name[kMaxClassName + 1] = {};
    GetClassNameW(window, name, static_cast<int>(kMaxClassName + 1));
    return name;
}

// When the system metrics cannot be read, the font is left as it is.
void UseSystemCaptionFont(tk::TFont& font) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        font.SetLogFont(metrics.lfCaptionFont);
}

}  // namespace

TWinSkinForm::TWinSkinForm(tk::TComponent* owner) : tk::TComponent(owner) {
    // The skinner starts in ssAttached with the frame treated as active; the context callbacks
    // capture this, so they are valid only while the skinner lives.
    doubleClickTime_ = GetDoubleClickTime();
    UseSystemCaptionFont(captionFont_);
    ctx_.CaptionFont = &captionFont_;
    ctx_.Frame.WindowActive = true;
    ctx_.SkinState = ssAttached;
    ctx_.DrawIcon = [this](HDC dc, const RECT& rect) { DrawIcon(dc, rect); };
    ctx_.ForgetHotObject = [this] { hotObject_ = nullptr; };
}

TWinSkinForm::~TWinSkinForm() {
    BeginDestroy();
    // Freed while still attached (its form went first): nothing may call into it any more.
    RestoreProcedures();
    // The caption buttons and the menu bar are freed before the manager is told. SkinManager() is
    // used instead of EnsureSkinManager so that teardown never creates a manager.
    FreeCaptionButtons();
    delete ctx_.MenuBar;
    ctx_.MenuBar = nullptr;
    if (ISkinManager* manager = SkinManager()) manager->ForgetForm(this);
}

// This only records the window, the tag and the class text; AttachForm or AttachWindow must
// follow, because Prepare reads ctx_.Handle.
void TWinSkinForm::SetWindow(HWND window, int managerTag, const std::wstring& classText) {
    ctx_.Handle = window;
    managerTag_ = managerTag;
    classText_ = classText;
}

void TWinSkinForm::AttachForm(TSkinData* data, tk::TCustomForm* form) {
    form_ = form;
    // OnBeforeSkinForm runs before Prepare, while the window still has its own procedure and
    // style.
    if (data->OnBeforeSkinForm) data->OnBeforeSkinForm(form, ctx_.Handle, classText_);
    Prepare(data);
    // The form is hooked only when a relay was installed and the frame is skinned; otherwise
    // oldFormProc_ keeps its earlier value.
    if (relay_ != nullptr && ctx_.SkinFrame) {
        relay_->HookForm(form);
        oldFormProc_ = relay_->OldFormProc();
    }
    ApplyFormColour();
}

void TWinSkinForm::AttachWindow(TSkinData* data) {
    Prepare(data);
}

void TWinSkinForm::Prepare(TSkinData* data) {
    // A non-null relay marks the skinner as prepared, so a second call does nothing.
    if (relay_ != nullptr) return;
    EnsureSkinManager().SetSkinning(true);
    ctx_.Skin = data;
    // The hover timer is owned by the skinner and polls every 250 ms, but it starts disabled.
    hoverTimer_ = new tk::TTimer(this);
    hoverTimer_->SetEnabled(false);
    hoverTimer_->SetInterval(250);
    hoverTimer_->OnTimer = [this](tk::TObject*) { CheckHover(); };

    // The frame is skinned only when SkinControls has the xcMainMenu bit; ReadStyleFacts can still
    // clear this for an MDI child under xoMDIChildBorder.
    ctx_.SkinFrame = (data->SkinControls() & SetBit(xcMainMenu)) != 0;
    ReadStyleFacts();
    // The 9x family draws its own system menu.
    if ((Version & 0x80000000u) != 0) data->SetSkinControls(data->SkinControls() & ~SetBit(xcSystemMenu));
    HookMdiClient();
    // The window procedure is replaced before the skinned-frame check, so unskinned frames get the
    // relay too.
    ReplaceWindowProc();

    // An unskinned frame stops here, with no menu bar, no border computation and no caption
    // change.
    if (!ctx_.SkinFrame) {
        ctx_.SkinState = ssSkinned;
        return;
    }
    CreateMenuBar();
    // A child made while another is maximized shows maximized too, with its native caption.
    ISkinManager& manager = EnsureSkinManager();
    const bool underMaximizedChild = ctx_.Frame.IsMdiChild() && manager.MaxMdiChildShown();
    // The native caption is removed only from a window that is neither minimized nor shown under a
    // maximized MDI child.
    if (!underMaximizedChild && ctx_.Frame.WindowState != wsMinimized) SetCaptionStyle(false);
    ComputeBorders();
    if (ctx_.Frame.IsMdiChild()) {
        ctx_.Frame.MenuBarHeight = MdiChildMenuBand(ctx_.Frame.BorderTop, GetSystemMetrics(SM_CYCAPTION),
                                                    GetSystemMetrics(SM_CXFRAME), ctx_.Frame.MenuBarHeight);
        // The first maximized MDI child records that state with the manager, so children made
        // later see it.
        if (ctx_.Frame.WindowState == wsMaximized && !manager.MaxMdiChildShown()) manager.SetMaximizedMdiChild(true);
    }
}

void TWinSkinForm::ReadStyleFacts() {
    HWND window = ctx_.Handle;
    const auto style = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
    FormFrameState& frame = ctx_.Frame;
    frame.WindowStyle = style;
    frame.RightToLeft = (exStyle & kExLeftScrollBar) != 0;
    isChild_ = (style & WS_CHILD) != 0;
    winClassName_ = ClassNameOf(window);
    ownerWindow_ = GetWindow(window, GW_OWNER);

    uint8_t icons = 0;
    // The system-menu bit also counts a system menu the context already holds, even without
    // WS_SYSMENU.
    if ((style & WS_SYSMENU) != 0 || ctx_.SystemMenu != nullptr) icons |= fiSystemMenu;
    if ((style & WS_MINIMIZEBOX) != 0) icons |= fiMinimizeBox;
    if ((style & WS_MAXIMIZEBOX) != 0) icons |= fiMaximizeBox;

    ReadWindowState(ctx_);
    sizable_ = (style & WS_THICKFRAME) != 0;

    FindMdiClient();
    if ((exStyle & WS_EX_MDICHILD) != 0) {
        frame.FormKind = fkMdiChild;
        // Under xoMDIChildBorder an MDI child keeps its native frame, because SkinFrame is
        // cleared.
        if ((ctx_.Skin->Options() & SetBit(xoMDIChildBorder)) != 0) ctx_.SkinFrame = false;
    }
    ReadBorderKind(style, exStyle);

    // Systems of version x.0 show top-level windows without the native caption style.
    const unsigned major = Version & 0xFF, minor = (Version >> 8) & 0xFF;
    const bool nt = (Version & 0x80000000u) == 0;
    // With a Version whose low byte is 6, next byte 0 and high bit clear, an unowned window that
    // is not an MDI child gets fiStripCaption.
    if (major > 4 && minor == 0) {
        if (((exStyle & WS_EX_APPWINDOW) != 0 && nt) || (ownerWindow_ == nullptr && !frame.IsMdiChild()))
            icons |= fiStripCaption;
    }
    frame.BorderIcons = icons;

    ctx_.IsUnicode = IsWindowUnicode(window) != FALSE;
    // Windows of these classes become dialogs whatever ReadBorderKind decided from their styles.
    if (winClassName_ == L"#32770" || winClassName_ == L"TMessageForm") {
        frame.BorderKind = bkDialog;
        frame.IsDialog = true;
    }
}

void TWinSkinForm::ReadBorderKind(uint32_t style, uint32_t exStyle) {
    TBorderKind kind = bkSingle;
    // The order matters: a missing full caption is checked first, then a thick frame, then
    // DS_MODALFRAME, and WS_EX_DLGMODALFRAME overrides them all, even when there is no caption.
    if ((style & WS_CAPTION) != WS_CAPTION) kind = bkNoCaption;
    else if ((style & WS_THICKFRAME) != 0) kind = bkSizable;
    else if ((style & DS_MODALFRAME) != 0) kind = bkDialog;
    if ((exStyle & WS_EX_DLGMODALFRAME) != 0) kind = bkDialog;
    ctx_.Frame.BorderKind = kind;
}

void TWinSkinForm::ReplaceWindowProc() {
    relay_ = ProcedureRelay::Install(this, ctx_.Handle, ctx_.IsUnicode);
    // When Install returns null, oldWndProc_ is unchanged and Prepare's early return does not
    // apply to later calls.
    if (relay_ != nullptr) oldWndProc_ = relay_->OldWndProc();
}

void TWinSkinForm::CreateMenuBar() {
    menuHandle_ = GetMenu(ctx_.Handle);
    // Windows without a menu and MDI children get no skinned menu bar.
    if (menuHandle_ == nullptr || ctx_.Frame.IsMdiChild()) return;
    auto* bar = new TWinSkinMenu(this, this, ctx_.Skin);
    ctx_.MenuBar = bar;
    ctx_.Frame.HasMenuBar = true;
    // The bar starts at the system menu height.
    ctx_.Frame.MenuBarHeight = GetSystemMetrics(SM_CYMENU);
    if (form_ != nullptr) bar->Menu = form_->Menu();
    // On systems whose major version is 4 and minor version is 0, a form's own menu items are
    // used; otherwise the bar is built from the window's menu.
    if (IsMajor4Minor0() && bar->Menu != nullptr) bar->BuildFromItems();
    else bar->BuildFromWindowMenu();
}

IFormSkinner* MakeFormSkinner(const FormSkinnerRequest& request) {
    auto* skinner = new TWinSkinForm(request.Form);
    skinner->SetWindow(request.Window, request.ManagerTag, request.ClassText);
    // A toolkit form goes through AttachForm, which also hooks the form and applies its colour; a
    // bare window gets only Prepare.
    if (request.Form != nullptr) skinner->AttachForm(request.Data, request.Form);
    else skinner->AttachWindow(request.Data);
    return skinner;
}

}  // namespace skin
