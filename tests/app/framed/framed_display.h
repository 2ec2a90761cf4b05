// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "x_session.h"

// One X session and one application for all tests of the run. The screen's size comes from
// BREVIX_FRAMED_SCREEN ("<width>x<height>", 1920x1080 without it): ctest runs the program
// once a size.
class FramedDisplay : public testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override { application.reset(); }

    static inline std::string skipReason;
    static inline std::string startFailure;
    static inline XSession session;
    static inline std::unique_ptr<QApplication> application;

  private:
    int argc = 1;
    char name[7] = "brevix";
    char* argv[2] = {name, nullptr};
};
