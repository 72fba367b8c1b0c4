/*
 * Times consecutive stages on a steady clock: each mark stores the moment a stage ended, and the
 * line shows the gaps between neighbouring marks.
 */
#include "app/startup_report.h"

#include <cstdio>

StartupReport::StartupReport() : start_(Clock::now()) {
    stages_.reserve(8);
}

// Keeps the pointer, not a copy, so the name must live until Line() has run.
void StartupReport::Mark(const char* stage) {
    stages_.push_back({stage, Clock::now()});
}

std::string StartupReport::Line() const {
    std::string line = "startup:";
    Clock::time_point from = start_;
    char buffer[96];
    for (const Stage& stage : stages_) {
        const double ms = std::chrono::duration<double, std::milli>(stage.end - from).count();
        // The opening word is 8 characters long, so the comma starts with the second stage.
        std::snprintf(buffer, sizeof buffer, "%s %s %.1f ms", line.size() > 8 ? "," : "", stage.name, ms);
        line += buffer;
        from = stage.end;
    }
    const double total =
        std::chrono::duration<double, std::milli>((stages_.empty() ? start_ : stages_.back().end) - start_)
            .count();
    // The wall clock, not the steady one: it is the clock a shell can read before it starts us.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::snprintf(buffer, sizeof buffer, "; %.1f ms in all; first frame at %.6f s", total, now);
    line += buffer;
    return line;
}
