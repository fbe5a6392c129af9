/*
 * Implements the TSkinData component. It publishes its properties to toolkit streaming and keeps
 * the packaged skin in SkinStream, streamed as a length-prefixed binary property. It parses that
 * skin through LoadSkin and hands activation to the skin manager. A skin reaches the component
 * from a streamed form or from SkinFile; Loaded then registers the component with the manager.
 * SetActive and ApplySkinChange request delayed manager actions. At design time, and while
 * reading, most steps return early.
 */
#include "skin_data.h"

#include "exceptions.h"
#include "form.h"
#include "optional_user32.h"
#include "published_properties.h"
#include "quick_ini.h"
#include "skin_manager_seam.h"
#include "skin_reader.h"

namespace skin {
namespace {

// The delay passed with every manager action request.
constexpr int kActionDelayMs = 250;

// Exposes a set property as an integer ordinal through the given getter and setter.
template <class T, class S>
void PublishSet(tk::ClassInfo& c, const wchar_t* name, std::initializer_list<const wchar_t*> members,
                S (T::*get)() const, void (T::*set)(S)) {
    tk::PropInfo p;
    p.name = name;
    p.kind = tk::PropKind::Set;
    for (const wchar_t* m : members) p.identifiers.emplace_back(m);
    p.getOrd = [get](tk::TObject& o) { return static_cast<int>((static_cast<T&>(o).*get)()); };
    // The int goes through uint32_t before becoming S, so high bits set in the ordinal survive the
    // conversion.
    p.setOrd = [set](tk::TObject& o, int v) { (static_cast<T&>(o).*set)(static_cast<S>(static_cast<uint32_t>(v))); };
    c.AddProperty(std::move(p));
}

}  // namespace

TK_CLASS_INFO(TSkinData, tk::TComponent, {
    tk::PublishBool<Self>(c, L"Active", &Self::Active, &Self::SetActive);
    tk::PublishInteger<Self>(c, L"DisableTag", &Self::DisableTag, &Self::SetDisableTag);
    PublishSet<Self, TSkinControlTypes>(
        c, L"SkinControls",
        {L"xcMainMenu", L"xcPopupMenu",   L"xcMenuItem",   L"xcToolbar",   L"xcControlbar", L"xcCombo",
         L"xcCheckBox", L"xcRadioButton", L"xcProgress",   L"xcScrollbar", L"xcEdit",       L"xcButton",
         L"xcBitBtn",   L"xcSpeedButton", L"xcSpin",       L"xcPanel",     L"xcGroupBox",   L"xcStatusBar",
         L"xcTab",      L"xcTrackBar",    L"xcSystemMenu", L"xcFastReport"},
        &Self::SkinControls, &Self::SetSkinControls);
    PublishSet<Self, TSkinOptions>(
        c, L"Options",
        {L"xoMDIScrollbar", L"xoMenuMerge", L"xoTransparent", L"xoPreview", L"xoParentBackGround", L"xoNoFocusRect",
         L"xoToolbarBK", L"xoMDIChildBorder", L"xoMenuBG", L"xoFormScrollbar"},
        &Self::Options, &Self::SetOptions);
    tk::PublishObject<Self, tk::TStrings>(c, L"Skin3rd", &Self::Skin3rd);
    tk::PublishString<Self>(c, L"SkinFile", &Self::SkinFile, &Self::SetSkinFile);
    tk::PublishString<Self>(c, L"SkinStore", &Self::SkinStore, &Self::SetSkinStore);
    tk::PublishEnum<Self, TSkinFormType>(c, L"SkinFormtype", {L"sfMainform", L"sfOnlyThisForm", L"sfDialog", L"sfDLL"},
                                         &Self::SkinFormtype, &Self::SetSkinFormtype);
    tk::PublishString<Self>(c, L"Version", &Self::Version, &Self::SetVersion);
    tk::PublishBool<Self>(c, L"MenuUpdate", &Self::MenuUpdate, &Self::SetMenuUpdate);
    tk::PublishBool<Self>(c, L"MenuMerge", &Self::MenuMerge, &Self::SetMenuMerge);
})

TSkinData::TSkinData(tk::TComponent* owner)
    : tk::TComponent(owner),
      skin3rd_(std::make_unique<tk::TStringList>()),
      menuImages_(std::make_unique<tk::TImageList>(nullptr)) {
    // Skin3rd starts with its default entries. The menu glyphs come from the GLAZELMENU resource
    // in 16-pixel images with white as the mask colour.
    AddDefaultSkin3rd(*skin3rd_);
    try {
        menuImages_->LoadFromResource(GetModuleHandleW(nullptr), L"GLAZELMENU", 16, tk::clWhite);
    } catch (const tk::EInvalidGraphic&) {
        // A program without the skin's built-in bitmaps: only the system menu loses its glyphs.
    }
}

TSkinData::~TSkinData() {
    menuImages_.reset();
    skin3rd_.reset();
    // The manager is told only when one exists.
    if (ISkinManager* manager = SkinManager()) manager->UnregisterSkinData(this);
}

void TSkinData::DefineProperties(tk::TFiler& filer) {
    tk::TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        L"SkinStream", [this](tk::TStream& s) { ReadSkinStream(s); }, [this](tk::TStream& s) { WriteSkinStream(s); },
        true);
}

void TSkinData::ReadSkinStream(tk::TStream& stream) {
    int32_t length = 0;
    stream.ReadBuffer(&length, sizeof length);
    // A zero or negative length leaves the current SkinStream as it was. A length of 1000 with 400
    // bytes left throws before anything is copied.
    if (length <= 0) return;
    // A damaged length must not become a huge allocation: the bytes have to be there first.
    if (stream.Size() - stream.Position() < length) throw tk::EReadError(L"Stream read error");
    SkinStream.Clear();
    SkinStream.CopyFrom(stream, length);
    SkinStream.SetPosition(0);
    // At run time the skin is parsed as soon as it is read.
    if (!Designing()) LoadSkin();
}

void TSkinData::WriteSkinStream(tk::TStream& stream) {
    // The same layout ReadSkinStream expects: a 32-bit length, then the bytes.
    const int32_t length = static_cast<int32_t>(SkinStream.Size());
    stream.WriteBuffer(&length, sizeof length);
    if (length > 0) stream.WriteBuffer(SkinStream.Memory(), static_cast<size_t>(length));
}

bool TSkinData::LoadSkin() {
    // NoSkin is set first, so every early return leaves the component marked as having no skin.
    NoSkin = true;
    if (Designing()) return false;
    TSkinReader reader;
    tk::TMemoryStream buffer;
    SkinStream.SetPosition(0);
    if (!reader.OpenPackage(SkinStream)) return false;
    TQuickIni ini;
    std::string iniName;
    // The package entry whose name contains ".ini" becomes the ini; the same buffer is then handed
    // to ReadSkinIni.
    reader.ExtractContaining(".ini", buffer, iniName);
    buffer.SetPosition(0);
    ini.LoadFromStream(&buffer);
    ReadSkinIni(ini, reader, buffer);
    return true;
}

void TSkinData::SetSkinFile(const std::wstring& name) {
    NoSkin = true;
    skinFile_ = name;
    if (Designing()) {
        if (!name.empty()) SkinStream.Clear();
        return;
    }
    // A missing name, a missing file or a directory returns with NoSkin true, leaving SkinStream
    // as it was.
    const DWORD attributes = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
    SkinStream.Clear();
    try {
        SkinStream.LoadFromFile(name);
    } catch (const tk::EFOpenError&) {
        return;  // gone or unreadable since it was seen: as if it did not exist
    }
    LoadSkin();
    ApplySkinChange();
}

void TSkinData::ApplySkinChange() {
    if (Designing() || Reading()) return;
    // A component made in code has no manager until Loaded runs. A refresh is requested only while
    // the activation state is 1.
    if (SkinManager() == nullptr) Loaded();
    ISkinManager& manager = EnsureSkinManager();
    manager.SetPendingSkinData(this);
    manager.RefreshFormsOfSkinData(this);
    if (manager.ActivationState() == 1) manager.RequestAction(SkinAction::Refresh, kActionDelayMs);
}

void TSkinData::SetActive(bool value) {
    if (value == active_) return;
    active_ = value;
    if (Designing() || Reading()) return;  // Loaded acts on the streamed value
    // Dialog and DLL components only store the value here.
    if (formType_ == TSkinFormType::sfDialog || formType_ == TSkinFormType::sfDLL) return;
    // A component made in code was never loaded and has no manager yet.
    if (SkinManager() == nullptr) Loaded();
    ISkinManager& manager = EnsureSkinManager();
    if (formType_ == TSkinFormType::sfMainform) {
        if (value) {
            // With no skin loaded, Active stays true but no action is requested.
            if (NoSkin) return;
            manager.SetPendingSkinData(this);
            manager.RequestAction(SkinAction::Skin, kActionDelayMs);
            manager.SetActivationState(1);
        } else {
            manager.SetPendingSkinData(this);
            manager.RequestAction(SkinAction::Unskin, kActionDelayMs);
        }
        return;
    }
    manager.SetPendingSkinData(this);
    // The pending skin data is set even when no action follows.
    if (value && NoSkin) return;
    manager.RequestAction(value ? SkinAction::Skin : SkinAction::Unskin, kActionDelayMs);
}

void TSkinData::Loaded() {
    tk::TComponent::Loaded();
    if (Designing()) return;
    // Scroll-bar skinning is dropped when GetScrollBarInfo is unavailable.
    if (OptionalUser32Functions().getScrollBarInfo == nullptr) skinControls_ &= ~SetBit(xcScrollbar);
    ISkinManager& manager = EnsureSkinManager();
    manager.RegisterSkinData(this);
    if (formType_ == TSkinFormType::sfMainform) {
        manager.InstallHook();
        if (active_) {
            // A main-form component with no skin loaded turns itself inactive.
            if (NoSkin) active_ = false;
            else manager.RequestAction(SkinAction::Skin, kActionDelayMs);
        }
        // Main-menu skinning excludes menu-item skinning; without it the system menu is not
        // skinned.
        if ((skinControls_ & SetBit(xcMainMenu)) != 0) skinControls_ &= ~SetBit(xcMenuItem);
        else skinControls_ &= ~SetBit(xcSystemMenu);
        TakeApplicationIcon();
        return;
    }
    // Other form types raise the activation state by one and skin their owning form at once when
    // active.
    manager.SetSkinning(true);
    manager.SetActivationState(manager.ActivationState() + 1);
    if (auto* form = tk::DynamicCast<tk::TForm>(Owner()); form != nullptr && active_) manager.SkinForm(form->Handle());
}

void TSkinData::QueryFormSkin(HWND, const std::wstring& className, bool& doSkin) {
    // A handler replaces the default rules entirely. Otherwise month calendars are never skinned,
    // and classes starting with "Tfr" are not skinned while xcFastReport is set. In every other
    // case doSkin is left unchanged.
    if (OnFormSkin) {
        OnFormSkin(this, className, doSkin);
        return;
    }
    if (className == L"SysMonthCal32") doSkin = false;
    else if ((skinControls_ & SetBit(xcFastReport)) != 0 && className.rfind(L"Tfr", 0) == 0) doSkin = false;
}

void TSkinData::NotifySkinChanged() {
    if (OnSkinChanged) OnSkinChanged(this);
}

}  // namespace skin
