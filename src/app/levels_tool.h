#pragma once
// `mergeshot levels ...`: the designers' level tools.
//   mergeshot levels generate --from N --count K --out DIR   makes levels N to N+K-1, rates each by
//       play and sets its shot limit from the rating as the difficulty curve asks
//   mergeshot levels rate DIR|FILES...                        rates levels by play
// Both print a progress bar on a terminal and a summary when done, and write the rating as a CSV
// and a PNG picture of the curve.
// Returns the exit code.
int RunLevelsTool(int argc, char** argv);
