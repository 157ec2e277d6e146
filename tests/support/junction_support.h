// Whether this machine makes directory junctions: Windows on NTFS does;
// Wine refuses the call (error 50), as FAT32, exFAT and many network shares
// do. A test of a junction that was made runs where they work and is
// skipped elsewhere; a test of the refusal the other way round.
//
// DOVEX_TESTS_EXPECT_JUNCTIONS=1 (set by tests/windows/run-tests.cmd, which
// runs the suite on Windows) turns "junctions do not work here" from a skip
// into a failure, so that a Windows run cannot pass by skipping them.
#pragma once

#include <string>

namespace testing_support {

// Made once per test program: a junction in a fresh folder of the drive
// that holds the tests, to a folder beside it.
bool JunctionsWork();

// Skips the running test when junctions do not work here (or fails it, when
// they are expected), naming what the test shows.
#define SKIP_UNLESS_JUNCTIONS_WORK(what)                                   \
  do {                                                                     \
    if (!testing_support::JunctionsWork()) {                               \
      if (testing_support::JunctionsExpected()) {                          \
        FAIL() << "DOVEX_TESTS_EXPECT_JUNCTIONS is set, but no junction "  \
                  "can be made here: "                                     \
               << (what);                                                  \
      }                                                                    \
      GTEST_SKIP() << "no junctions here (Wine refuses them): " << (what); \
    }                                                                      \
  } while (false)

// Skips the running test when junctions work here: it shows the refusal.
#define SKIP_IF_JUNCTIONS_WORK(what)                                       \
  do {                                                                     \
    if (testing_support::JunctionsWork()) {                                \
      GTEST_SKIP() << "junctions work here; shown where they are refused " \
                      "(Wine): "                                           \
                   << (what);                                              \
    }                                                                      \
  } while (false)

bool JunctionsExpected();

}  // namespace testing_support
