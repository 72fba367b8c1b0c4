#pragma once
// The rating as a picture designers look at instead of reading numbers: a PNG with the levels
// from left to right. The upper panel shows the median shots a win needs at each tap spread (one
// colour each, from blue for the perfect bot through green and orange to red for the widest
// spread) and the levels' shot limits in black; the lower panel the first-try win rate at the
// limit for each spread, from 0 at its bottom to 1 at its top, with grey lines at each quarter.
// Each panel is titled and numbered on its left, the levels are numbered underneath, and a legend
// across the top names every colour. The labels are drawn with a system font (DejaVu Sans); the
// picture goes without them, saying so, when none is installed.
#include <string>
#include <vector>

#include "app/level_rating.h"

// Throws std::runtime_error when the file cannot be written.
void WriteCurvePicture(const std::string& path, const std::vector<LevelRating>& ratings);
