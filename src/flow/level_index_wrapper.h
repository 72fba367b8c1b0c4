#pragma once
// LevelIndexWrapper: maps the ever-growing level index onto a list position. The first pass
// plays every level once; after that play loops over the tail that starts at loopFromIndex.
// The fields keep the inputs and results of the last mapping for whoever wants to show them.

struct LevelIndexWrapper {
    int incrementalIndex = 0;
    int levelCount = 0;
    int loopFromIndex = 0;
    bool allLevelsCompleted = false;
    int indexSinceCompletedAllLevels = 0;
    int newLoopLength = 0;
    int indexOfLoop = 0;  // 0 on the first pass, 1 on the first loop over the tail...

    // Safe for any input: an empty list maps to 0, and a loop start outside the list is held at
    // its nearest end, so nothing divides by zero. The level manager refuses such data before it
    // loads anything; here the result only feeds displays.
    int Wrap(int indexToWrap, int loopFrom, int count);

private:
    int wrappedIndex = 0;
};
