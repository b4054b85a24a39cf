#pragma once

// What the calendar's month and year steps do to a date, from std::chrono's proleptic
// Gregorian calendar, not from the calendar under test. A date is a yyyymmdd integer.

#include <vector>

namespace datora::test {

// The dates the calendar's change notification reports, in order, and whether the step ends
// in the encode failure (after those changes, which stay).
struct DateStep {
    std::vector<int> changes;
    bool fails = false;
    // The date after the step: the last change, or from when there was none.
    int DateAfter(int from) const { return changes.empty() ? from : changes.back(); }
};

// delta months on or back; the day is kept as far as the new month has it. A month before
// year 1 or after 9999 fails, with no change.
DateStep ExpectedMonthStep(int ymd, int delta);

// delta years on or back. 29 February becomes 28 February first, a change of its own; then
// the year is written: after 9999 it fails, before year 1 nothing more happens.
DateStep ExpectedYearStep(int ymd, int delta);

} // namespace datora::test
