#pragma once
// The four cells around a ball. Upper and Lower share its column; Next is one column further
// from the player (grid x + 1), Previous one column nearer (grid x - 1).
enum class Neighbour : int { Upper = 0, Next = 1, Lower = 2, Previous = 3 };
