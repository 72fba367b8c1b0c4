/*
 * Works in three cases: an empty list, the first pass, where the index is itself the position, and
 * the loop over the tail. The two loop fields are written in the last case only, so otherwise they
 * keep older values.
 */
#include "flow/level_index_wrapper.h"

#include <algorithm>

int LevelIndexWrapper::Wrap(int indexToWrap, int loopFrom, int count) {
    incrementalIndex = indexToWrap;
    levelCount = count;
    loopFromIndex = loopFrom;
    allLevelsCompleted = indexToWrap >= count;
    if (count <= 0) {
        indexOfLoop = 0;
        wrappedIndex = 0;
    } else if (!allLevelsCompleted) {
        indexOfLoop = 0;
        wrappedIndex = indexToWrap % count;
    } else {
        // With 10 levels, a loop start of 4 and index 17, 7 indices have passed since the first
        // pass and the tail is 6 long, so this is loop 7 / 6 + 1 = 2 at position 4 + 7 % 6 = 5.
        int loopStart = std::clamp(loopFrom, 0, count - 1);
        indexSinceCompletedAllLevels = indexToWrap - count;
        newLoopLength = count - loopStart;
        indexOfLoop = indexSinceCompletedAllLevels / newLoopLength + 1;
        wrappedIndex = loopStart + indexSinceCompletedAllLevels % newLoopLength;
    }
    return wrappedIndex;
}
