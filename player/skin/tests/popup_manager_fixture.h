// The real skin manager, skinning, under one of the embedded test skins, with a hook that makes no
// form skinners: what it skins by itself are the popup menus. Header only.
#pragma once

#include <gtest/gtest.h>

#include "install_skin_manager.h"
#include "skin_data_fixture.h"
#include "skin_manage.h"
#include "skin_manager_seam.h"

namespace skin::testing {

class PopupManagerTest : public ::testing::Test {
protected:
    // A fresh manager first, so that the skin registers with it as it streams; then skinning on.
    void StartManager(const char* resource) {
        ResetSkinManager();
        InstallSkinManager([](const FormSkinnerRequest&) -> IFormSkinner* { return nullptr; });
        skin_ = StreamTestSkin(resource);
        manager_ = dynamic_cast<TSkinManage*>(SkinManager());
        ASSERT_NE(manager_, nullptr);
        manager_->SetSkinning(true);
    }
    void TearDown() override {
        skin_ = {};
        ResetSkinManager();
        SetSkinManagerFactory({});
    }

    StreamedSkin skin_;
    TSkinManage* manager_ = nullptr;
};

}  // namespace skin::testing
