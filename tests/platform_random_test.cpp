/*
 * Checks PortableRandom: seeded with 1 it gives 16838, 5758 and 10113 first, and two generators
 * seeded alike give the same 1000 values, each from 0 to 32767.
 */
#include <gtest/gtest.h>

#include "platform/pc/portable_random.h"

namespace {

// The C standard's example generator, seeded with 1, starts 16838, 5758, 10113.
TEST(PortableRandom, MatchesTheStandardsExampleSequence) {
  platform::PortableRandom random;
  random.seed(1);
  EXPECT_EQ(random.next(), 16838);
  EXPECT_EQ(random.next(), 5758);
  EXPECT_EQ(random.next(), 10113);
}

TEST(PortableRandom, SameSeedSameSequenceAndStaysInRange) {
  platform::PortableRandom a;
  platform::PortableRandom b;
  a.seed(0xBEEF);
  b.seed(0xBEEF);
  for (int i = 0; i < 1000; ++i) {
    const int value = a.next();
    EXPECT_EQ(value, b.next());
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 32767);
  }
}

}  // namespace
