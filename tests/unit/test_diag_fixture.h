// A fixture base for tests that call the library directly: the run's
// Diagnostics, with every diagnostic captured in `diag`.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>

#include "base/diag.h"

class CapturedDiagnostics : public ::testing::Test {
protected:
    void SetUp() override {
        diag = std::tmpfile();
        ASSERT_NE(diag, nullptr);
        sink.stream = diag;
    }
    void TearDown() override {
        if (diag) std::fclose(diag);
    }
    std::FILE* diag = nullptr;
    Diagnostics sink;  // written to diag
};
