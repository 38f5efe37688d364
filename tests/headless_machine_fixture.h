#pragma once

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless_backend.h"

// A fresh emulated machine driven by a headless backend, attached for the length of one test.
class HeadlessMachineTest : public ::testing::Test {
 protected:
  uint64_t now() const { return machine.clock.now(); }
  void advanceTo(uint64_t cycles) { platform::advanceTo(machine, backend, cycles); }

  platform::Machine machine;
  platform::HeadlessBackend backend;
  // Declared last: detached before the machine and the backend go.
  const platform::AttachedMachine attached{machine, backend};
};
