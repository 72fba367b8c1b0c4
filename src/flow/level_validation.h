#pragma once
// The limits a level must keep for the board to be built from it: every value index (board,
// player values, target) names one of the 11 values 2 to 2048, the board holds 1 to 26 balls
// (one letter each) and the shot limit is not negative. Empty columns are allowed anywhere.
#include <string>

class Level;

// The first field of `level` that breaks a limit, with what is wrong ("info.target is 11,
// outside the value indices 0-10"); empty when the level keeps them all.
std::string FindLevelProblem(const Level& level);
