// The listings are rebuilt at the end of every recalculation, several times per user action, so
// a rebuild must neither allocate nor take long.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "ListingSamples.h"
#include "output/Listing.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Counts every allocation of this test program; only the difference across a build matters.
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tw::output {
namespace {

TEST(ListingPerformance, RebuildIntoUsedStringsAllocatesNothing) {
  std::array<std::string, 4> out;
  ASSERT_TRUE(BuildListings(Timer2Inputs(Series::Pic18), kLanguages[1].tokens, out));
  const ListingInputs inputs[] = {StartupInputs(), Timer2Inputs(Series::Pic16),
                                  Pic18Timer0SixteenBitInputs()};
  for (const ListingInputs& in : inputs) {
    for (const LanguageEntry& language : kLanguages) {
      const long before = gAllocations.load();
      ASSERT_TRUE(BuildListings(in, language.tokens, out));
      EXPECT_EQ(gAllocations.load() - before, 0) << language.name;
    }
  }
}

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
TEST(ListingPerformance, FourListingsBuildWellUnderFiveMicroseconds) {
  const ListingInputs in = Timer2Inputs(Series::Pic18);
  std::array<std::string, 4> out;
  constexpr int kRounds = 5, kRuns = 2000;
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < kRuns; ++run)
      BuildListings(in, kLanguages[1].tokens, out);
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count() / kRuns);
  }
  EXPECT_LT(best, 5.0) << "microseconds per build of all four listings";
}
#endif

}  // namespace
}  // namespace tw::output
