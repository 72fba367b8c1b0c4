// The benchmarks count heap allocations with the same replacement allocator as the tests.
#define MERGESHOT_DEFINE_COUNTING_ALLOCATOR
#include "support/counting_allocator.h"
