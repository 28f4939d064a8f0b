#pragma once
// A fresh temporary folder for each store test, removed afterwards with all
// that the store left in it (moved-aside copies, journals).
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/PreferenceStore.h"

namespace testsupport {

class StoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sr-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / sr::kPreferenceFileName;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;   // the folder
    std::filesystem::path file;  // the store's file in it
};

}  // namespace testsupport
