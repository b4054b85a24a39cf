/*
 * Checks how FormatDate turns a pattern and a date into text, and how YearMonthPattern derives a
 * month-and-year pattern from a date pattern. The tests are tables: a function ending in _data
 * declares typed columns and adds rows, and its namesake fetches one row, calls the formatter and
 * compares the result. Locale texts are handed in explicitly, except in the test of the
 * process-wide ones, so the other rows do not depend on shared state. Single tokens come first,
 * then patterns reached through the locale texts, the limit of 256 characters and values the
 * calendar does not cover.
 */
#include "runtime/DateFormatter.h"
#include "runtime/DateValue.h"
#include "runtime/LocaleTexts.h"
#include "tests/support/LocaleTextsPin.h"

#include <QByteArray>
#include <QObject>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

using namespace datora;

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Results are compared as bytes, so a character cut in half shows up as a difference instead of
// being replaced while decoding.
QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// Dates whose weekdays are known independently of this program.
const DateValue kSunday5Jan1997 = EncodeDate(1997, 1, 5);
const DateValue kThursday29Feb2024 = EncodeDate(2024, 2, 29);
const DateValue kMonday1Jan0001 = EncodeDate(1, 1, 1);
const DateValue kFriday31Dec9999 = EncodeDate(9999, 12, 31);
const DateValue kSaturday1Jan2000 = EncodeDate(2000, 1, 1);
const DateValue kTuesday31Dec2024 = EncodeDate(2024, 12, 31);
// A year of one digit, to show the zero filling of the year tokens; its weekday plays no part.
const DateValue kYear5 = EncodeDate(5, 3, 1);

// The four locale patterns a row may change. Designated initializers let a row name only those it
// is about, while the rest keep these defaults. C++ wants the designators in the order of
// declaration, so reordering the fields breaks rows that set two of them.
struct Patterns {
    const char* ShortDate = "m/d/yy";
    const char* LongDate = "mmmm d, yyyy";
    const char* ShortTime = "h:nn";
    const char* LongTime = "h:nn:ss";
};

// The values must be streamed in the order in which localePatterns_data adds its columns. They are
// wrapped in QByteArray because Qt Test checks each value's type against that of its column.
void AddPatternRow(const char* name, const char* pattern, const Patterns& patterns,
                   const char* expected) {
    QTest::newRow(name) << QByteArray(pattern) << QByteArray(patterns.ShortDate)
                        << QByteArray(patterns.LongDate) << QByteArray(patterns.ShortTime)
                        << QByteArray(patterns.LongTime) << QByteArray(expected);
}

// Texts that differ from the English ones wherever the tests look, with names of several bytes per
// character. Fields not set here keep their defaults, so the short time pattern is still "h:nn".
LocaleTexts ForeignTexts() {
    LocaleTexts texts;
    // Day names start with Sunday and month names with January: Thursday is the fifth entry, "Do",
    // and February the second, "2月".
    texts.ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    texts.LongDayNames = {"Κυριακή", "Δευτέρα",   "Τρίτη",  "Τετάρτη",
                          "Πέμπτη",  "Παρασκευή", "Σάββατο"};
    texts.ShortMonthNames = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                             "7月", "8月", "9月", "10月", "11月", "12月"};
    texts.LongMonthNames = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                            "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    texts.DateSeparator = ".";
    texts.TimeSeparator = "h"; // copied as text, never read as a token
    texts.TimeAMString = "午前";
    // The slashes stand for DateSeparator and are not copied: with "." above, 29 February 2024
    // comes out as 29.02.2024.
    texts.ShortDateFormat = "dd/mm/yyyy";
    texts.LongDateFormat = "dddd d mmmm yyyy";
    return texts;
}

} // namespace

class TestDateFormatter : public QObject {
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void localePatterns_data();
    void localePatterns();
    void foreignTexts_data();
    void foreignTexts();
    void cutAt256_data();
    void cutAt256();
    void cutKeepsWholeCharacters_data();
    void cutKeepsWholeCharacters();
    void valuesOutsideCalendar_data();
    void valuesOutsideCalendar();
    void usesProcessWideTexts();
    void yearMonthPattern_data();
    void yearMonthPattern();
};

// One row for each rule of the pattern language, with the default English texts. The two main
// dates have a one-digit and a two-digit day, so that zero filling shows on the first and its
// absence on the second.
void TestDateFormatter::tokens_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    const double sun = kSunday5Jan1997;
    const double thu = kThursday29Feb2024;
    // Day
    QTest::newRow("d") << QByteArray("d") << sun << QByteArray("5");
    QTest::newRow("dd") << QByteArray("dd") << sun << QByteArray("05");
    QTest::newRow("d two digits") << QByteArray("d") << thu << QByteArray("29");
    QTest::newRow("ddd") << QByteArray("ddd") << sun << QByteArray("Sun");
    QTest::newRow("dddd") << QByteArray("dddd") << sun << QByteArray("Sunday");
    QTest::newRow("ddd thursday") << QByteArray("ddd") << thu << QByteArray("Thu");
    QTest::newRow("dddd thursday") << QByteArray("dddd") << thu << QByteArray("Thursday");
    QTest::newRow("ddddd") << QByteArray("ddddd") << thu << QByteArray("2/29/24");
    QTest::newRow("dddddd") << QByteArray("dddddd") << thu << QByteArray("February 29, 2024");
    // A run longer than the longest form counts as that form: seven d's give the long date once,
    // not the long date followed by a day. The same holds for five m's and five y's below.
    QTest::newRow("ddddddd") << QByteArray("ddddddd") << thu << QByteArray("February 29, 2024");
    // Month
    QTest::newRow("m") << QByteArray("m") << sun << QByteArray("1");
    QTest::newRow("mm") << QByteArray("mm") << sun << QByteArray("01");
    QTest::newRow("mmm") << QByteArray("mmm") << thu << QByteArray("Feb");
    QTest::newRow("mmmm") << QByteArray("mmmm") << thu << QByteArray("February");
    QTest::newRow("mmmmm") << QByteArray("mmmmm") << thu << QByteArray("February");
    // Year
    QTest::newRow("y") << QByteArray("y") << sun << QByteArray("97");
    QTest::newRow("yy") << QByteArray("yy") << sun << QByteArray("97");
    // Years come in two widths only: one or two letters give the last two digits, three or more
    // give at least four digits.
    QTest::newRow("yyy") << QByteArray("yyy") << sun << QByteArray("1997");
    QTest::newRow("yyyy") << QByteArray("yyyy") << sun << QByteArray("1997");
    QTest::newRow("yyyyy") << QByteArray("yyyyy") << sun << QByteArray("1997");
    // Year 5 is filled with zeros to the width of the token, and even a single y gives 05, not 5.
    QTest::newRow("year 5 yyyy") << QByteArray("yyyy") << double(kYear5) << QByteArray("0005");
    QTest::newRow("year 5 yy") << QByteArray("yy") << double(kYear5) << QByteArray("05");
    QTest::newRow("year 5 y") << QByteArray("y") << double(kYear5) << QByteArray("05");
    QTest::newRow("year 2000 yy") << QByteArray("yy") << double(kSaturday1Jan2000)
                                  << QByteArray("00");
    QTest::newRow("first day") << QByteArray("dddd d mmmm yyyy") << double(kMonday1Jan0001)
                               << QByteArray("Monday 1 January 0001");
    QTest::newRow("last day") << QByteArray("dddd d mmm yyyy") << double(kFriday31Dec9999)
                              << QByteArray("Friday 31 Dec 9999");
    QTest::newRow("example") << QByteArray("mmmm d, yyyy") << sun << QByteArray("January 5, 1997");
    // Letter case and runs of one character as typed
    QTest::newRow("upper") << QByteArray("MMMM D, YYYY") << sun << QByteArray("January 5, 1997");
    QTest::newRow("DDDD") << QByteArray("DDDD") << sun << QByteArray("Sunday");
    QTest::newRow("DD") << QByteArray("DD") << sun << QByteArray("05");
    // A run ends where the case of the letter changes. "dD" is therefore two tokens of one letter,
    // giving 5 and 5, where "dd" would give 05. By the same rule "DdDddd" splits into D, d, D and
    // ddd: 29, 29, 29, Thu.
    QTest::newRow("dD") << QByteArray("dD") << sun << QByteArray("55");
    QTest::newRow("Dd") << QByteArray("Dd") << sun << QByteArray("55");
    QTest::newRow("ddDD") << QByteArray("ddDD") << sun << QByteArray("0505");
    QTest::newRow("mMm") << QByteArray("mMm") << sun << QByteArray("111");
    QTest::newRow("YYyy") << QByteArray("YYyy") << sun << QByteArray("9797");
    QTest::newRow("DdDddd") << QByteArray("DdDddd") << thu << QByteArray("292929Thu");
    // Separators, quotes, other characters
    QTest::newRow("slash") << QByteArray("m/d/yy") << sun << QByteArray("1/5/97");
    QTest::newRow("other chars") << QByteArray("(d-m) ä, #") << sun << QByteArray("(5-1) ä, #");
    QTest::newRow("other letters") << QByteArray("d xqrj") << sun << QByteArray("5 xqrj");
    // Quotes are dropped and what they enclose is copied without being read as tokens. Either kind
    // of quote can enclose the other.
    QTest::newRow("single quotes") << QByteArray("'d' d") << sun << QByteArray("d 5");
    QTest::newRow("double quotes")
        << QByteArray("\"mmmm\" mmmm") << sun << QByteArray("mmmm January");
    QTest::newRow("quote in other quotes") << QByteArray("\"'\"'\"'") << sun << QByteArray("'\"");
    QTest::newRow("empty quotes") << QByteArray("d''d\"\"d") << sun << QByteArray("555");
    // A doubled quote is no escape: 'it' ends and 's' begins, so the two pieces join to "its"
    // without an apostrophe.
    QTest::newRow("adjacent quoted") << QByteArray("'it''s'") << sun << QByteArray("its");
    // Without a closing quote the rest of the pattern is text, slash included. A quote as the very
    // last character encloses nothing and adds nothing.
    QTest::newRow("unterminated single")
        << QByteArray("d 'mmm/yy") << sun << QByteArray("5 mmm/yy");
    QTest::newRow("unterminated double") << QByteArray("m \"dd") << sun << QByteArray("1 dd");
    QTest::newRow("lone quote") << QByteArray("d'") << sun << QByteArray("5");
    // Time of day: always midnight
    QTest::newRow("h") << QByteArray("h") << sun << QByteArray("0");
    QTest::newRow("hh") << QByteArray("hh") << sun << QByteArray("00");
    QTest::newRow("n nn") << QByteArray("n nn") << sun << QByteArray("0 00");
    QTest::newRow("s ss") << QByteArray("s ss") << sun << QByteArray("0 00");
    // Milliseconds are no token: "z" is a letter like any other.
    QTest::newRow("z zzz") << QByteArray("z zzz") << sun << QByteArray("z zzz");
    // Only the y is a token here; the letters around it are copied, giving x, 97, z.
    QTest::newRow("xyz") << QByteArray("xyz") << sun << QByteArray("x97z");
    QTest::newRow("zzzz") << QByteArray("zzzz") << sun << QByteArray("zzzz");
    QTest::newRow("Zz") << QByteArray("Zz d") << sun << QByteArray("Zz 5");
    QTest::newRow("colon") << QByteArray("h:nn:ss") << sun << QByteArray("0:00:00");
    QTest::newRow("t") << QByteArray("t") << sun << QByteArray("0:00");
    QTest::newRow("tt") << QByteArray("tt") << sun << QByteArray("0:00:00");
    // A half-day token switches the hours to the 12-hour clock, where midnight is 12 and not 0.
    // The token may follow the hour, as here, or precede it, as in "A/P hh", so the whole pattern
    // has to be known before an hour is written.
    QTest::newRow("AM/PM") << QByteArray("h AM/PM") << sun << QByteArray("12 AM");
    QTest::newRow("am/pm") << QByteArray("hh am/pm") << sun << QByteArray("12 am");
    QTest::newRow("A/P") << QByteArray("h A/P") << sun << QByteArray("12 A");
    QTest::newRow("a/p") << QByteArray("h a/p") << sun << QByteArray("12 a");
    // AMPM takes its text from the locale whatever its own case, hence "AM" for "ampm". AM/PM and
    // A/P instead repeat the letters as typed in the pattern.
    QTest::newRow("AMPM") << QByteArray("h ampm") << sun << QByteArray("12 AM");
    QTest::newRow("half-day token first") << QByteArray("A/P hh") << sun << QByteArray("A 12");
    // Inside quotes the token is mere text and must not switch the clock either: the hour stays 0.
    QTest::newRow("quoted AM/PM") << QByteArray("'AM/PM' h") << sun << QByteArray("AM/PM 0");
    QTest::newRow("a alone") << QByteArray("a h") << sun << QByteArray("a 0");
    // Minutes after hours
    QTest::newRow("h:m") << QByteArray("h:m") << sun << QByteArray("0:0");
    QTest::newRow("h:mm") << QByteArray("h:mm") << sun << QByteArray("0:00");
    // After an hour, m means minutes. Minutes have no names, so a run of more than two m's gives
    // two digits: 0 for h and 00 for mmmm make 000.
    QTest::newRow("hmmmm") << QByteArray("hmmmm") << sun << QByteArray("000");
    QTest::newRow("HM") << QByteArray("HM") << sun << QByteArray("00");
    // Quoted text, blanks and punctuation between h and m leave the link intact, so m is still
    // minutes. Any unquoted letter in between breaks it, as the rows from "other letter breaks" on
    // show, and m is the month again.
    QTest::newRow("quoted letters keep the link")
        << QByteArray("hh 'x' m") << sun << QByteArray("00 x 0");
    QTest::newRow("double-quoted keep the link")
        << QByteArray("h\"dd\"mmm") << sun << QByteArray("0dd00");
    QTest::newRow("other letter breaks") << QByteArray("h x m") << sun << QByteArray("0 x 1");
    QTest::newRow("z breaks") << QByteArray("hzm") << sun << QByteArray("0z1");
    QTest::newRow("token letter breaks") << QByteArray("h d mmm") << sun << QByteArray("0 5 Jan");
    QTest::newRow("m before h") << QByteArray("m h") << sun << QByteArray("1 0");
    // The first m uses up the link to the hour, so the second one is the month: 0, 0, then 1 for
    // January.
    QTest::newRow("second m is month") << QByteArray("h:m:m") << sun << QByteArray("0:0:1");
    QTest::newRow("half-day breaks") << QByteArray("h AM/PM m") << sun << QByteArray("12 AM 1");
}

void TestDateFormatter::tokens() {
    QFETCH(QByteArray, pattern);
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(Bytes(FormatDate(pattern.toStdString(), value, LocaleTexts{})), expected);
}

// Rows for tokens that stand for a whole pattern of the locale: ddddd, dddddd, c, t and tt, and
// the empty pattern. The date is 29 February 2024 throughout, so a day appears as 29 and a month
// as 2.
void TestDateFormatter::localePatterns_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("shortDate");
    QTest::addColumn<QByteArray>("longDate");
    QTest::addColumn<QByteArray>("shortTime");
    QTest::addColumn<QByteArray>("longTime");
    QTest::addColumn<QByteArray>("expected");

    AddPatternRow("ddddd", "ddddd", {.ShortDate = "dd.mm.yyyy"}, "29.02.2024");
    AddPatternRow("dddddd", "dddddd", {.LongDate = "dddd, d. mmmm yyyy"},
                  "Thursday, 29. February 2024");
    // Both c and the empty pattern give the short date alone, with no time of day after it.
    AddPatternRow("c", "c", {.ShortDate = "yyyy-mm-dd"}, "2024-02-29");
    AddPatternRow("empty pattern", "", {.ShortDate = "yyyy-mm-dd"}, "2024-02-29");
    // Reaching patterns side by side is allowed, even the short date twice; only nesting is cut
    // off. With "d" and "m" behind them the three tokens give 29, 2 and 29.
    AddPatternRow("both in one", "[ddddd|dddddd|c]", {.ShortDate = "d", .LongDate = "m"},
                  "[29|2|29]");
    AddPatternRow("t", "t", {.ShortTime = "hh.nn"}, "00.00");
    AddPatternRow("tt", "tt", {.LongTime = "hh.nn.ss"}, "00.00.00");
    AddPatternRow("12-hour short time", "t", {.ShortTime = "h:nn AMPM"}, "12:00 AM");
    // The link between h and m works inside a reached pattern too: m is minutes, 0, and not the
    // month, 2.
    AddPatternRow("hour link inside", "dddddd", {.LongDate = "h:m d"}, "0:0 29");
    // A pattern reached from inside a reached pattern adds nothing.
    AddPatternRow("long names itself", "dddddd", {.LongDate = "dddddd mmm"}, " Feb");
    // The inner ddddd adds nothing but the blanks on both sides of it stay, hence two blanks
    // between the 29s.
    AddPatternRow("short names itself", "ddddd", {.ShortDate = "d ddddd d"}, "29  29");
    AddPatternRow("c names itself", "c", {.ShortDate = "c-d"}, "-29");
    // An empty pattern already counts as having reached the short date, so the c inside it adds
    // nothing and only the parentheses remain.
    AddPatternRow("empty names c", "", {.ShortDate = "(c)"}, "()");
    AddPatternRow("long names short", "dddddd", {.ShortDate = "d", .LongDate = "[ddddd]"}, "[]");
    // The short pattern reaches the long one, which is already nested and is dropped whole, its
    // "-m" included. What is left of "dddddd/d" is "/29". The next row starts from the other side
    // and gives "-2".
    AddPatternRow("mutual from short", "ddddd", {.ShortDate = "dddddd/d", .LongDate = "ddddd-m"},
                  "/29");
    AddPatternRow("mutual from long", "dddddd", {.ShortDate = "dddddd/d", .LongDate = "ddddd-m"},
                  "-2");
    // The rule covers dates and times alike: from the short time pattern neither ddddd nor tt adds
    // anything, while the plain h still gives 0.
    AddPatternRow("time names date", "t", {.ShortDate = "d", .ShortTime = "ddddd|tt|h"}, "||0");
    AddPatternRow("empty short", "ddddd|c|", {.ShortDate = ""}, "||");
    AddPatternRow("empty everywhere", "", {.ShortDate = ""}, "");
    // An empty pattern that was reached gives nothing. It must not be taken for an empty pattern
    // from the caller, which would fall back to the short date and give 29.
    AddPatternRow("empty reached", "dddddd", {.ShortDate = "d", .LongDate = ""}, "");
}

// All four patterns are set for each row, including those the row leaves at the defaults of
// Patterns, so the defaults of LocaleTexts play no part here.
void TestDateFormatter::localePatterns() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, shortDate);
    QFETCH(QByteArray, longDate);
    QFETCH(QByteArray, shortTime);
    QFETCH(QByteArray, longTime);
    QFETCH(QByteArray, expected);
    LocaleTexts texts;
    texts.ShortDateFormat = shortDate.toStdString();
    texts.LongDateFormat = longDate.toStdString();
    texts.ShortTimeFormat = shortTime.toStdString();
    texts.LongTimeFormat = longTime.toStdString();
    QCOMPARE(Bytes(FormatDate(pattern.toStdString(), kThursday29Feb2024, texts)), expected);
}

void TestDateFormatter::foreignTexts_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    const double thu = kThursday29Feb2024;
    QTest::newRow("long day") << QByteArray("dddd") << thu << QByteArray("Πέμπτη");
    QTest::newRow("short day") << QByteArray("ddd") << thu << QByteArray("Do");
    QTest::newRow("long month") << QByteArray("mmmm") << thu << QByteArray("février");
    QTest::newRow("short month") << QByteArray("mmm") << thu << QByteArray("2月");
    // Sunday and Saturday are the two ends of the table of day names, where an index that is off
    // by one would leave it.
    QTest::newRow("first weekday")
        << QByteArray("dddd") << double(kSunday5Jan1997) << QByteArray("Κυριακή");
    QTest::newRow("last weekday") << QByteArray("dddd ddd") << double(kSaturday1Jan2000)
                                  << QByteArray("Σάββατο Sa");
    // Names are copied and not read as patterns: "décembre" contains d and m, and "12月" begins
    // with digits, yet both come out unchanged.
    QTest::newRow("last month") << QByteArray("dddd d mmm mmmm") << double(kTuesday31Dec2024)
                                << QByteArray("Τρίτη 31 12月 décembre");
    QTest::newRow("date separator") << QByteArray("d/m/yy") << thu << QByteArray("29.2.24");
    QTest::newRow("short date") << QByteArray("ddddd") << thu << QByteArray("29.02.2024");
    QTest::newRow("long date") << QByteArray("dddddd") << thu
                               << QByteArray("Πέμπτη 29 février 2024");
    QTest::newRow("time separator") << QByteArray("h:nn") << thu << QByteArray("0h00");
    // AMPM gives the locale's text, while AM/PM in the next row stays as typed even though the
    // locale has a text of its own.
    QTest::newRow("AMPM") << QByteArray("h:nn AMPM") << thu << QByteArray("12h00 午前");
    QTest::newRow("AM/PM as typed") << QByteArray("AM/PM") << thu << QByteArray("AM");
    QTest::newRow("names beside text")
        << QByteArray("«dddd», 'le' d mmmm") << thu << QByteArray("«Πέμπτη», le 29 février");
}

void TestDateFormatter::foreignTexts() {
    QFETCH(QByteArray, pattern);
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(Bytes(FormatDate(pattern.toStdString(), value, ForeignTexts())), expected);
}

// The result holds at most 256 characters, counted as code points and not as bytes. The limit
// applies to the output: quotes and token letters in the pattern do not count, and a longer result
// is cut without an error.
void TestDateFormatter::cutAt256_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("longMonth");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray january("January");
    QTest::newRow("256 kept") << Bytes(Repeat("x", 256)) << january << Bytes(Repeat("x", 256));
    QTest::newRow("257 cut") << Bytes(Repeat("x", 257)) << january << Bytes(Repeat("x", 256));
    QTest::newRow("quoted ascii") << Bytes("'" + Repeat("a", 300) + "'") << january
                                  << Bytes(Repeat("a", 256));
    QTest::newRow("two-byte chars")
        << Bytes("'" + Repeat("é", 300) + "'") << january << Bytes(Repeat("é", 256));
    // Two names of 100 characters and two blanks make 202, which leaves room for 54 characters of
    // the third name. In bytes the first two names alone would come to 400.
    QTest::newRow("names") << QByteArray("mmmm mmmm mmmm") << Bytes(Repeat("ä", 100))
                           << Bytes(Repeat("ä", 100) + " " + Repeat("ä", 100) + " " +
                                    Repeat("ä", 54));
    QTest::newRow("four-byte chars") << QByteArray("mmmm-mmmm") << Bytes(Repeat("😀", 200))
                                     << Bytes(Repeat("😀", 200) + "-" + Repeat("😀", 55));
    // Text from a reached pattern shares the one limit: "5 " takes two characters, so 254 of the
    // 300 remain.
    QTest::newRow("reached pattern")
        << QByteArray("d dddddd") << Bytes(Repeat("€", 300)) << Bytes("5 " + Repeat("€", 254));
    // Each "d." becomes the two characters "5.", so 128 of the 200 pairs fill the 256 places.
    QTest::newRow("numbers") << Bytes(Repeat("d.", 200)) << january << Bytes(Repeat("5.", 128));
}

void TestDateFormatter::cutAt256() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, longMonth);
    QFETCH(QByteArray, expected);
    LocaleTexts texts;
    // Entry 0 is January, the month of the date formatted below, so mmmm gives the row's text.
    texts.LongMonthNames[0] = longMonth.toStdString();
    QCOMPARE(Bytes(FormatDate(pattern.toStdString(), kSunday5Jan1997, texts)), expected);
}

void TestDateFormatter::cutKeepsWholeCharacters_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("longMonth");
    QTest::addColumn<QByteArray>("longDate");
    QTest::addColumn<QByteArray>("expected");

    const std::string month = "January";
    const std::string longDate = "mmmm d, yyyy";
    // The order of the arguments is the order of the columns. All of them are strings of one type,
    // so swapping two would compile and only change what is tested.
    const auto row = [](const std::string& name, const std::string& pattern,
                        const std::string& longMonth, const std::string& longDateFormat,
                        const std::string& expected) {
        QTest::newRow(name.c_str())
            << Bytes(pattern) << Bytes(longMonth) << Bytes(longDateFormat) << Bytes(expected);
    };
    // n dots, then three characters of one width from each source of text: the 256th code
    // point is a dot or one of those characters, and never half of one.
    for (const auto& [width, c] : {std::pair{"2-byte", "é"}, {"3-byte", "€"}, {"4-byte", "😀"}}) {
        const std::string three = Repeat(c, 3);
        // These lengths leave room for two, one and none of the three characters, which puts the
        // limit before, inside and after the place where the wide text starts.
        for (int n : {254, 255, 256}) {
            const std::string dots = Repeat(".", n);
            // With n = 255, min(3, 256 - 255) is 1: 255 dots and one whole character. With n = 256
            // it is 0 and only the dots remain.
            const std::string expected = dots + Repeat(c, std::min(3, 256 - n));
            const std::string at = std::string(" ") + width + " after " + std::to_string(n);
            // The same cut is tried on each way text can enter the result: plain, quoted, from a
            // name, and plain or quoted in a reached pattern. The expected text is the same for
            // all five.
            row("literal" + at, dots + three, month, longDate, expected);
            row("quoted" + at, dots + "'" + three + "'", month, longDate, expected);
            row("name" + at, dots + "mmmm", three, longDate, expected);
            row("reached literal" + at, dots + "dddddd", month, three, expected);
            row("reached quoted" + at, dots + "dddddd", month, "\"" + three + "\"", expected);
        }
        row(std::string("300 literal ") + width, Repeat(c, 300), month, longDate, Repeat(c, 256));
        row(std::string("300 reached ") + width, "dddddd", month, Repeat(c, 300), Repeat(c, 256));
    }
    // Exactly 256 characters but 257 bytes: nothing may be cut, where a limit in bytes would split
    // the last character.
    row("255 dots and e acute", Repeat(".", 255) + "é", month, longDate, Repeat(".", 255) + "é");
    row("300 middle dots", Repeat("·", 300), month, longDate, Repeat("·", 256));
    // 85 groups of three widths are 255 code points; the 256th is the next two-byte one.
    row("mixed widths", Repeat("é€😀", 100), month, longDate, Repeat("é€😀", 85) + "é");
    // The same count through a reached pattern, with the groups turned round so that the 256th
    // character is the one of four bytes.
    row("mixed widths reached", "dddddd", month, Repeat("😀é€", 100), Repeat("😀é€", 85) + "😀");
}

void TestDateFormatter::cutKeepsWholeCharacters() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, longMonth);
    QFETCH(QByteArray, longDate);
    QFETCH(QByteArray, expected);
    LocaleTexts texts;
    texts.LongMonthNames[0] = longMonth.toStdString();
    texts.LongDateFormat = longDate.toStdString();
    QCOMPARE(Bytes(FormatDate(pattern.toStdString(), kSunday5Jan1997, texts)), expected);
}

// Where no calendar date exists, every number is written as zero in its usual width and every name
// as nothing; separators and other text stay. No exception is expected.
void TestDateFormatter::valuesOutsideCalendar_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray numbers("yyyy-mm-dd y/m/d");
    // With all names empty, the long date "mmmm d, yyyy" shrinks to " 0, 0000", beginning with the
    // blank that followed the month.
    const QByteArray names("[ddd|dddd|mmm|mmmm|ddddd|dddddd]");
    const double beforeYear1 = kMonday1Jan0001 - 1;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("day before year 1") << numbers << beforeYear1 << QByteArray("0000-00-00 00/0/0");
    QTest::newRow("names before year 1")
        << names << beforeYear1 << QByteArray("[||||0/0/00| 0, 0000]");
    // This value is far beyond any integer type, and converting such a double to an integer is
    // undefined in C++. The range has to be decided on the double itself.
    QTest::newRow("far past") << names << -1e300 << QByteArray("[||||0/0/00| 0, 0000]");
    // Comparisons with NaN are false, so a mere test for "less than the first day" would let it
    // through.
    QTest::newRow("not a number") << names << nan << QByteArray("[||||0/0/00| 0, 0000]");
    QTest::newRow("minus infinity") << numbers << -inf << QByteArray("0000-00-00 00/0/0");
    // Infinity gives zeros, but the upper end of the calendar is not closed at year 9999: the
    // finite day after it, in the next row, is still counted on. There yyyy grows to five digits
    // and yy gives 00, the last two of 10000.
    QTest::newRow("plus infinity") << names << inf << QByteArray("[||||0/0/00| 0, 0000]");
    // 1 January 10000 follows Friday 31 December 9999.
    QTest::newRow("after year 9999") << QByteArray("dddd yyyy yy m d") << kFriday31Dec9999 + 1
                                     << QByteArray("Saturday 10000 00 1 1");
}

void TestDateFormatter::valuesOutsideCalendar() {
    QFETCH(QByteArray, pattern);
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(Bytes(FormatDate(pattern.toStdString(), value, LocaleTexts{})), expected);
}

// Without a third argument FormatDate uses the process-wide texts as they are at the time of the
// call, so replacing them between two calls changes the result.
void TestDateFormatter::usesProcessWideTexts() {
    // The pin has to be a named local: an unnamed temporary would be destroyed at the end of this
    // statement, before the texts are replaced.
    const test::LocaleTextsPin pin;
    GlobalLocaleTexts() = LocaleTexts{};
    QCOMPARE(Bytes(FormatDate("mmmm d, yyyy", kSunday5Jan1997)), QByteArray("January 5, 1997"));
    GlobalLocaleTexts() = ForeignTexts();
    QCOMPARE(Bytes(FormatDate("dddddd", kSunday5Jan1997)), QByteArray("Κυριακή 5 janvier 1997"));
}

// The expected value is itself a pattern, not a formatted date. It keeps the order of year and
// month, but always asks for the full forms: "mm" becomes mmmm and "yy" becomes yyyy.
void TestDateFormatter::yearMonthPattern_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("expected");
    // The day between month and year, or nothing between them: a space.
    QTest::newRow("English") << QByteArray("dddd, mmmm d, yyyy") << QByteArray("mmmm yyyy");
    QTest::newRow("German") << QByteArray("dddd, d. mmmm yyyy") << QByteArray("mmmm yyyy");
    QTest::newRow("adjacent") << QByteArray("yyyymmdd") << QByteArray("yyyy mmmm");
    // The text between them when it is only text, quoted or not.
    QTest::newRow("Hungarian") << QByteArray("yyyy. mmmm d., dddd") << QByteArray("yyyy. mmmm");
    // Text between the fields keeps its quotes, so it remains text when the result is used as a
    // pattern. What follows the second field, here '月' and the day, is dropped.
    QTest::newRow("Japanese") << QByteArray("yyyy'年'm'月'd'日'dddd") << QByteArray("yyyy'年'mmmm");
    // The quoted 'm' is not taken for the month, and it must stay quoted in the result, where a
    // bare m would be read as a token.
    QTest::newRow("Lithuanian") << QByteArray("yyyy 'm'. mmmm d 'd'., dddd")
                                << QByteArray("yyyy 'm'. mmmm");
    QTest::newRow("date separator") << QByteArray("mm/yy") << QByteArray("mmmm/yyyy");
    // Minutes are no month; the first field of each kind counts.
    QTest::newRow("minutes first") << QByteArray("hh:nn yyyy mm") << QByteArray("yyyy mmmm");
    // The m after h is minutes, so the search passes over it and finds the year first and then
    // mmmm.
    QTest::newRow("m after h") << QByteArray("h m yyyy mmmm") << QByteArray("yyyy mmmm");
    // The first year and the first month are yy and mmm, with a blank between them; the second
    // pair, in the opposite order, has no influence.
    QTest::newRow("repeated") << QByteArray("yy mmm 'or' mmmm yyyy") << QByteArray("yyyy mmmm");
    // A quote to the end, or a field missing: the default order.
    QTest::newRow("open quote") << QByteArray("d 'mmmm yyyy") << QByteArray("mmmm yyyy");
    // Half a match is not used: with a month but no year the result is the default, the same as
    // for an empty pattern.
    QTest::newRow("no year") << QByteArray("d mmmm") << QByteArray("mmmm yyyy");
    QTest::newRow("empty") << QByteArray("") << QByteArray("mmmm yyyy");
}

void TestDateFormatter::yearMonthPattern() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(YearMonthPattern(pattern.toStdString())), expected);
}

QTEST_APPLESS_MAIN(TestDateFormatter)

#include "tst_dateformatter.moc"
