// The window suites' main: the toolkit's application, made once for every test,
// on whichever window system the toolkit was built for.

#include "data/catalog.h"
#include "data/language.h"
#include "toolkit/application.h"
#include "toolkit/test_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as ctest does to find them) needs no window system.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    // Saves keep a backup history: the suites' go into the temporary folder that
    // history_sandbox.cpp names in SG8GEN_BACKUP_DIR before main, never the user's own.
    sg8::Application application(argc, argv);
    // The suites run once per language (SG8GEN_LANG); without it, in 简体中文.
    sg8::setLanguage(std::getenv("SG8GEN_LANG") ? sg8::chooseLanguage(std::nullopt) : sg8::Language::SimplifiedChinese);
    application.useLanguage(sg8::currentLanguage());
    // A screen with room for every window at its designed size, whatever screen
    // the system has (Qt's offscreen one is 800 × 600).
    sg8::driver::pretendScreenWorkArea(sg8::driver::Rect{0, 0, 1600, 1000});
    return RUN_ALL_TESTS();
}
