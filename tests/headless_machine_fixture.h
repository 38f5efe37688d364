#pragma once

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless_backend.h"

// A fresh emulated machine driven by a headless backend, detached again after the test.
class HeadlessMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::resetMachine();
    platform::attachBackend(backend);
  }
  void TearDown() override { platform::detachBackend(); }
  uint64_t now() const { return platform::machine().clock.now(); }

  platform::HeadlessBackend backend;
};
