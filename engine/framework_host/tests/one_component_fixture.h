// A framework manager on the fake core with the plain test module registered and one of its
// components created (GUID bytes 0xAB), for tests of the parts that route to a component. A
// test puts its own table entries in BindTables, which runs before the manager is made.
#pragma once

#include <gtest/gtest.h>

#include "engine_tables.h"
#include "fake_core.h"
#include "framework_manager.h"
#include "module_table.h"
#include "plain_test_module.h"

class OneComponentFixture : public ::testing::Test {
protected:
    virtual void BindTables() {}

    void SetUp() override {
        UnbindTablesForTest();
        FakeCore::Bind();
        BindTables();
        Modules().ResetForTest();
        manager = new CFrameworkManager;
        Modules().Register(nullptr, "TEST.DLL", &plain_test_module::TestModule);
        ASSERT_EQ(manager->CreateAppItem(plain_test_module::CreateBlock(0xAB)), 1);
        component = manager->Components().Row(0).handle;
    }
    void TearDown() override {
        manager->DeleteAppComponent(0);
        delete manager;
        Modules().ResetForTest();
        UnbindTablesForTest();
    }

    CFrameworkManager* manager = nullptr;
    uint32_t component = 0;
};
