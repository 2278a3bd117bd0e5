// A fixture base for tests that call the library directly: process-wide state
// reset around each test, and every diagnostic captured in `diag`.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>

#include "driver.h"

class CapturedDiagnostics : public ::testing::Test {
protected:
    void SetUp() override {
        driver_reset_globals();
        diag = std::tmpfile();
        ASSERT_NE(diag, nullptr);
        report_set_stream(diag);
    }
    void TearDown() override {
        report_set_stream(nullptr);
        if (diag) std::fclose(diag);
        driver_reset_globals();
    }
    std::FILE* diag = nullptr;
};
