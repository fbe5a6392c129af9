/*
 * Maps a skinner class name to a function that constructs that skinner, so a skinner can be made
 * from its name alone. Makers builds the name table once. CreateSkinnerOfClass looks a name up in
 * it and runs the matching maker with the owner it is given.
 */
#include "skinner_factory.h"

#include <functional>
#include <map>

#include "skin_bit_button.h"
#include "skin_box.h"
#include "skin_button.h"
#include "skin_check_box.h"
#include "skin_combo_box.h"
#include "skin_date_time.h"
#include "skin_control.h"
#include "skin_edit.h"
#include "skin_group_box.h"
#include "skin_list_view.h"
#include "skin_media_player.h"
#include "skin_scrollbar.h"
#include "skin_scrollbar_h.h"
#include "combox_scroll_bar.h"
#include "skin_status_bar.h"
#include "skin_progress.h"
#include "skin_track_bar.h"
#include "skin_up_down.h"
#include "skin_box_h.h"
#include "skin_sizer.h"
#include "skin_tab.h"
#include "skin_tab_sheet.h"
#include "skin_tab31.h"
#include "skin_tab_btn.h"
#include "skin_adv_page.h"
#include "skin_obj_image.h"
#include "skin_sc_control.h"
#include "skin_menu_button.h"
#include "skin_speed_button.h"

namespace skin {

namespace {

using SkinnerMaker = std::function<TSkinControl*(tk::TComponent* owner)>;

template <class T>
SkinnerMaker Maker() {
    // The lambda captures nothing, and each call allocates a new T for the given owner; the table
    // keeps no pointer to what it makes.
    return [](tk::TComponent* owner) -> TSkinControl* { return new T(owner); };
}

// One row a skinner class; a name without a row makes nothing.
const std::map<std::wstring, SkinnerMaker>& Makers() {
    // A function-local static, built on the first call and reused after it; C++ runs this
    // initialisation once even if two threads arrive together. Names match only exactly and
    // case-sensitively, because the map compares whole wstrings.
    static const std::map<std::wstring, SkinnerMaker> makers = {
        {L"TSkinBitButton", Maker<TSkinBitButton>()},
        {L"TSkinBox", Maker<TSkinBox>()},
        {L"TSkinButton", Maker<TSkinButton>()},
        {L"TSkinCheckBox", Maker<TSkinCheckBox>()},
        {L"TSkinComBox", Maker<TSkinComBox>()},
        {L"TSkinEdit", Maker<TSkinEdit>()},
        {L"TSkinGroupBox", Maker<TSkinGroupBox>()},
        {L"TSkinListView", Maker<TSkinListView>()},
        {L"TSkinProgress", Maker<TSkinProgress>()},
        {L"TSkinRadioButton", Maker<TSkinRadioButton>()},
        {L"TSkinScrollbar", Maker<TSkinScrollbar>()},
        {L"TSkinScrollbarH", Maker<TSkinScrollbarH>()},
        {L"TComboxScrollBar", Maker<TComboxScrollBar>()},
        {L"TSkinStatusBar", Maker<TSkinStatusBar>()},
        {L"TSkinTrackBar", Maker<TSkinTrackBar>()},
        {L"TSkinUpDown", Maker<TSkinUpDown>()},
        {L"TSkinBoxH", Maker<TSkinBoxH>()},
        {L"TSkinSizer", Maker<TSkinSizer>()},
        {L"TSkinTab", Maker<TSkinTab>()},
        {L"TSkinTabSheet", Maker<TSkinTabSheet>()},
        {L"TSkinTab31", Maker<TSkinTab31>()},
        {L"TSkinTabBtn", Maker<TSkinTabBtn>()},
        {L"TSkinAdvPage", Maker<TSkinAdvPage>()},
        {L"TSkinObjImage", Maker<TSkinObjImage>()},
        {L"TSkinScControl", Maker<TSkinScControl>()},
        {L"TSkinSpeedButton", Maker<TSkinSpeedButton>()},
        {L"TSkinMenuButton", Maker<TSkinMenuButton>()},
        {L"TSkinMP", Maker<TSkinMP>()},
        {L"TSkinDateTime", Maker<TSkinDateTime>()},
    };
    return makers;
}

}  // namespace

TSkinControl* CreateSkinnerOfClass(const std::wstring& name, tk::TComponent* owner) {
    const auto& makers = Makers();
    const auto found = makers.find(name);
    // A name with no row returns nullptr without creating anything. A found name returns a newly
    // allocated skinner, which the caller receives as a raw pointer.
    return found == makers.end() ? nullptr : found->second(owner);
}

}  // namespace skin
