// A machine and its backend are attached for a scope; what was attached before comes back.

#include <gtest/gtest.h>

#include <memory>

#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/kit.h"

namespace {

TEST(AttachedMachine, EndingBringsBackWhatWasAttachedBeforeSoLaterWaitsUseIt) {
  platform::Machine outer;
  platform::HeadlessBackend outerBackend;
  const platform::AttachedMachine attachedOuter(outer, outerBackend);
  {
    // Like a test fixture: a machine and a backend that live on the heap for a while.
    auto machine = std::make_unique<platform::Machine>();
    auto backend = std::make_unique<platform::HeadlessBackend>();
    {
      const platform::AttachedMachine attached(*machine, *backend);
      EXPECT_EQ(&platform::machine(), machine.get());
      EXPECT_EQ(&platform::backend(), backend.get());
      kit::waitTicks(2);
      EXPECT_EQ(machine->clock.ticks(), 2u);
    }
  }  // both freed here: a wait that still reached them would read freed memory
  EXPECT_EQ(&platform::machine(), &outer);
  EXPECT_EQ(&platform::backend(), &outerBackend);
  kit::waitTicks(1);
  EXPECT_EQ(outer.clock.ticks(), 1u);
  EXPECT_GT(outerBackend.frames(), 0u);
}

TEST(AttachedMachine, NestedAttachmentsUnwindInOrder) {
  platform::Machine first;
  platform::Machine second;
  platform::HeadlessBackend firstBackend;
  platform::HeadlessBackend secondBackend;
  platform::Machine* const before = &platform::machine();
  {
    const platform::AttachedMachine a(first, firstBackend);
    {
      const platform::AttachedMachine b(second, secondBackend);
      kit::numLockOn();
    }
    EXPECT_EQ(&platform::machine(), &first);
    EXPECT_EQ(&platform::backend(), &firstBackend);
    EXPECT_FALSE(first.numLock);
    EXPECT_TRUE(second.numLock);
  }
  EXPECT_EQ(&platform::machine(), before);
}

}  // namespace
