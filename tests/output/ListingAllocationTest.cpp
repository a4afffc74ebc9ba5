// The listings are rebuilt at the end of every recalculation, several times per user action, so
// a rebuild into strings that already hold listings must not allocate. (Its speed is measured by
// the benchmarks, not here.)

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ListingSamples.h"
#include "output/Listing.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Counts every allocation of this test program; only the difference across a build matters.
// GCC takes the free() of a replaced operator delete for a mismatch once both are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}
// The nothrow form too (std::stable_sort takes its buffer with it): left to the library, its
// memory would come to the free() below from an allocator that is not malloc's.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace tw::output {
namespace {

TEST(ListingAllocation, RebuildIntoUsedStringsAllocatesNothing) {
  Listings out;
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

}  // namespace
}  // namespace tw::output
