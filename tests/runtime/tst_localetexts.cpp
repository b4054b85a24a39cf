/*
 * Checks how a set of locale texts is filled from a source of system answers, and what it holds
 * when an answer is absent or unacceptable. A fake source serves answers from a table and logs
 * each query; the tests pass it to Load or ReloadFormats and then inspect the resulting fields or
 * the log. Names of days and months are read by Load alone, while separators and patterns are read
 * by both calls. A rejected answer gives the built-in default of that one entry, whatever the
 * entry held before.
 */
#include "runtime/LocaleTexts.h"

#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace datora;

// Lets QTest::addColumn and QFETCH carry the enum in a test table. The macro has to stand at
// global scope, outside any namespace, and before the first such use.
Q_DECLARE_METATYPE(datora::LocaleItem)

namespace {

using Asked = std::pair<LocaleItem, int>;

// Answers from a table; an item missing from it fails. Every query is recorded in order.
class FakeSource : public LocaleSource {
public:
    // Open to the tests, which replace or erase single entries after AnsweringAll has filled the
    // table.
    std::map<Asked, std::string> answers;
    std::vector<Asked> asked;

    std::optional<std::string> Query(LocaleItem item, int index) override {
        // Recorded before the lookup, so queries that fail appear in the log as well.
        asked.emplace_back(item, index);
        // find leaves the table alone, where operator[] would insert an empty text. An empty text
        // is a valid answer and differs from having none.
        const auto it = answers.find({item, index});
        if (it == answers.end())
            return std::nullopt;
        return it->second;
    }
};

// Index 0 for every item that has no index.
std::string FieldOf(const LocaleTexts& t, LocaleItem item, int index) {
    // Maps a query to the field its answer should land in, so tests can be written in terms of
    // item and index.
    switch (item) {
    case LocaleItem::AbbrevDayName:
        // Day queries count 1 to 7 with Sunday as 7, while the array starts with Sunday: 7 % 7 is
        // entry 0, and 1 to 6 keep their number.
        return t.ShortDayNames[index % 7];
    case LocaleItem::DayName:
        return t.LongDayNames[index % 7];
    case LocaleItem::AbbrevMonthName:
        // Months are queried as 1 to 12 and stored from entry 0, so March, index 3, is entry 2.
        return t.ShortMonthNames[index - 1];
    case LocaleItem::MonthName:
        return t.LongMonthNames[index - 1];
    case LocaleItem::DateSeparator:
        return t.DateSeparator;
    case LocaleItem::ShortDate:
        return t.ShortDateFormat;
    case LocaleItem::LongDate:
        return t.LongDateFormat;
    case LocaleItem::TimeSeparator:
        return t.TimeSeparator;
    case LocaleItem::TimeAM:
        return t.TimeAMString;
    case LocaleItem::TimePM:
        return t.TimePMString;
    case LocaleItem::ShortTime:
        return t.ShortTimeFormat;
    case LocaleItem::LongTime:
        return t.LongTimeFormat;
    }
    // No enumerator handled above gets here; it gives the function a result for any other value of
    // the enum type.
    return {};
}

// Every query the program makes, each with a distinct answer.
FakeSource AnsweringAll(const std::string& tag) {
    // The tag marks which source an answer came from, so that two loads can be told apart.
    FakeSource source;
    for (int i = 1; i <= 7; ++i) {
        source.answers[{LocaleItem::AbbrevDayName, i}] = tag + "sd" + std::to_string(i);
        source.answers[{LocaleItem::DayName, i}] = tag + "ld" + std::to_string(i);
    }
    for (int i = 1; i <= 12; ++i) {
        source.answers[{LocaleItem::AbbrevMonthName, i}] = tag + "sm" + std::to_string(i);
        source.answers[{LocaleItem::MonthName, i}] = tag + "lm" + std::to_string(i);
    }
    // The date separator may be at most one character, so the tag cannot be put in front of it as
    // elsewhere: a longer text would be rejected and the default used. The tag picks one of two
    // characters instead.
    source.answers[{LocaleItem::DateSeparator, 0}] = tag == "a" ? "." : "-";
    source.answers[{LocaleItem::ShortDate, 0}] = tag + "short";
    source.answers[{LocaleItem::LongDate, 0}] = tag + "long";
    // Longer than one character on purpose of the table's scheme, and still accepted: the
    // one-character limit is applied to the date separator, not to this one.
    source.answers[{LocaleItem::TimeSeparator, 0}] = tag + "ts";
    source.answers[{LocaleItem::TimeAM, 0}] = tag + "am";
    source.answers[{LocaleItem::TimePM, 0}] = tag + "pm";
    source.answers[{LocaleItem::ShortTime, 0}] = tag + "st";
    source.answers[{LocaleItem::LongTime, 0}] = tag + "lt";
    return source;
}

// Counts units, not bytes: 255 repeats of a two-byte character give 510 bytes.
std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// The items queried with index 0. Its size is also the exact number of format queries
// namesBeforeFormats expects, so a new format item has to be added here as well as in FieldOf and
// AnsweringAll.
const std::vector<LocaleItem> kFormatItems{LocaleItem::DateSeparator, LocaleItem::ShortDate,
                                           LocaleItem::LongDate,      LocaleItem::TimeSeparator,
                                           LocaleItem::TimeAM,        LocaleItem::TimePM,
                                           LocaleItem::ShortTime,     LocaleItem::LongTime};

bool IsName(LocaleItem item) {
    return item == LocaleItem::AbbrevDayName || item == LocaleItem::DayName ||
           item == LocaleItem::AbbrevMonthName || item == LocaleItem::MonthName;
}

} // namespace

class TestLocaleTexts : public QObject {
    Q_OBJECT

private slots:
    void globalStartsWithDefaults();
    void failedQueriesGiveDefaults();
    void answersLandInTheirEntries();
    void answerLimits_data();
    void answerLimits();
    void namesBeforeFormats();
    void reloadReadsFormatsOnly();
};

void TestLocaleTexts::globalStartsWithDefaults() {
    const LocaleTexts defaults;
    LocaleTexts& global = GlobalLocaleTexts();
    // Comparing addresses shows that repeated calls return one shared object. The other tests load
    // into local objects, so this one stays at its defaults whatever the order of the tests.
    QCOMPARE(&global, &GlobalLocaleTexts());
    QCOMPARE(global.ShortDayNames, defaults.ShortDayNames);
    QCOMPARE(global.LongDateFormat, std::string("mmmm d, yyyy"));
    QCOMPARE(global.ShortDateFormat, std::string("m/d/yy"));
    QCOMPARE(global.DateSeparator, std::string("/"));
}

void TestLocaleTexts::failedQueriesGiveDefaults() {
    // Start from other values: a failure must give the built-in default, not keep these.
    const LocaleTexts texts;
    LocaleTexts loaded;
    FakeSource answering = AnsweringAll("x");
    loaded.Load(answering);
    // Shows that the first load really replaced the defaults; without it the comparisons below
    // could pass on an object that was never changed.
    QCOMPARE(loaded.ShortDayNames[0], std::string("xsd7"));

    // Its table is empty, so each query gets nullopt.
    FakeSource failing;
    loaded.Load(failing);
    QCOMPARE(loaded.ShortDayNames, texts.ShortDayNames);
    QCOMPARE(loaded.LongDayNames, texts.LongDayNames);
    QCOMPARE(loaded.ShortMonthNames, texts.ShortMonthNames);
    QCOMPARE(loaded.LongMonthNames, texts.LongMonthNames);
    for (LocaleItem item : kFormatItems)
        QCOMPARE(FieldOf(loaded, item, 0), FieldOf(texts, item, 0));
    // Comparing with a fresh object shows only that the two agree. These literals fix what the
    // defaults are.
    QCOMPARE(loaded.ShortDayNames[0], std::string("Sun"));
    QCOMPARE(loaded.LongMonthNames[11], std::string("December"));
    QCOMPARE(loaded.TimeAMString, std::string("AM"));
}

void TestLocaleTexts::answersLandInTheirEntries() {
    FakeSource source = AnsweringAll("a");
    LocaleTexts texts;
    texts.Load(source);
    // Sunday comes first and is the system's day 7.
    QCOMPARE(texts.ShortDayNames[0], std::string("asd7"));
    QCOMPARE(texts.LongDayNames[0], std::string("ald7"));
    // Starts at 1 because entry 0, Sunday, is query 7 and was checked above; the other days have
    // equal query and entry numbers.
    for (int d = 1; d < 7; ++d) {
        QCOMPARE(texts.ShortDayNames[d], "asd" + std::to_string(d));
        QCOMPARE(texts.LongDayNames[d], "ald" + std::to_string(d));
    }
    for (int m = 0; m < 12; ++m) {
        QCOMPARE(texts.ShortMonthNames[m], "asm" + std::to_string(m + 1));
        QCOMPARE(texts.LongMonthNames[m], "alm" + std::to_string(m + 1));
    }
    // at throws if the table lacks the item, so an incomplete table cannot pass as an empty
    // answer.
    for (LocaleItem item : kFormatItems)
        QCOMPARE(FieldOf(texts, item, 0), source.answers.at({item, 0}));
}

void TestLocaleTexts::answerLimits_data() {
    QTest::addColumn<LocaleItem>("item");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("expected"); // what the entry holds afterwards

    const std::string umlaut = "\xC3\xA4"; // one code point, two bytes
    // 510 bytes, yet within the limit, because the limit of 255 counts code points. A limit on
    // bytes would reject this text.
    const QByteArray long255 = QByteArray::fromStdString(Repeat(umlaut, 255));
    const QByteArray long256 = QByteArray::fromStdString(Repeat(umlaut, 256));

    // An empty answer is still an answer and is stored as it is; the default is used only when the
    // query fails or its text is rejected.
    QTest::newRow("empty long date kept")
        << LocaleItem::LongDate << 0 << QByteArray() << QByteArray();
    QTest::newRow("empty day name kept")
        << LocaleItem::AbbrevDayName << 7 << QByteArray() << QByteArray();
    QTest::newRow("255 code points kept") << LocaleItem::LongDate << 0 << long255 << long255;
    QTest::newRow("256 code points fail")
        << LocaleItem::LongDate << 0 << long256 << QByteArray("mmmm d, yyyy");
    // The limit is the same for one-byte characters: 256 of them are one too many.
    QTest::newRow("256 ascii fail")
        << LocaleItem::ShortDate << 0 << QByteArray::fromStdString(Repeat("d", 256))
        << QByteArray("m/d/yy");
    QTest::newRow("month name 256 fails")
        << LocaleItem::MonthName << 3 << long256 << QByteArray("March");
    QTest::newRow("day name 255 kept") << LocaleItem::DayName << 1 << long255 << long255;
    QTest::newRow("separator one char")
        << LocaleItem::DateSeparator << 0 << QByteArray(".") << QByteArray(".");
    // Two bytes but one code point, so it fits the one-character limit of the separator.
    QTest::newRow("separator one multibyte char")
        << LocaleItem::DateSeparator << 0 << QByteArray::fromStdString(umlaut)
        << QByteArray::fromStdString(umlaut);
    QTest::newRow("separator empty kept")
        << LocaleItem::DateSeparator << 0 << QByteArray() << QByteArray();
    QTest::newRow("separator two chars fail")
        << LocaleItem::DateSeparator << 0 << QByteArray(". ") << QByteArray("/");

    // Text that is not UTF-8 is no answer: the default applies.
    const QByteArray clef("\xF0\x9D\x84\x9E"); // U+1D11E, four bytes
    QTest::newRow("four-byte name kept") << LocaleItem::MonthName << 3 << clef << clef;
    // The upper end of the Unicode range is accepted; the row named "above U+10FFFF" covers the
    // first step beyond it.
    QTest::newRow("largest code point kept")
        << LocaleItem::LongDate << 0 << QByteArray("\xF4\x8F\xBF\xBF")
        << QByteArray("\xF4\x8F\xBF\xBF");
    // Two rules for new rows: QByteArray built from a literal ends at the first zero byte, and a
    // \x escape takes in any hex digits that follow it, so the text after an escape must not begin
    // with one.
    const struct {
        const char* name;
        QByteArray bytes;
    } malformed[] = {
        {"invalid byte FF", QByteArray("d\xFFm")},
        {"invalid byte FE", QByteArray("\xFE")},
        {"invalid lead F5", QByteArray("\xF5\x80\x80\x80")},
        {"overlong slash C0 AF", QByteArray("d\xC0\xAFm")},
        {"overlong C1 BF", QByteArray("\xC1\xBF")},
        {"overlong three bytes", QByteArray("\xE0\x80\xAF")},
        {"overlong four bytes", QByteArray("\xF0\x80\x80\xAF")},
        {"lone continuation", QByteArray("mmmm\x80")},
        {"continuation first", QByteArray("\xA4mmmm")},
        {"truncated at end", QByteArray("mmmm \xE2\x82")},
        {"truncated before ascii", QByteArray("\xF0\x9D\x84 d")},
        {"lone lead byte", QByteArray("\xC3")},
        {"high surrogate", QByteArray("\xED\xA0\x80")},
        {"low surrogate", QByteArray("\xED\xBF\xBF")},
        {"surrogate pair", QByteArray("\xED\xA0\xBD\xED\xB8\x80")},
        {"above U+10FFFF", QByteArray("\xF4\x90\x80\x80")},
    };
    // One bad sequence rejects the whole answer, even among valid characters: the entry gets the
    // full default pattern, not the valid remainder.
    for (const auto& text : malformed) {
        QTest::newRow((std::string("long date ") + text.name).c_str())
            << LocaleItem::LongDate << 0 << text.bytes << QByteArray("mmmm d, yyyy");
    }
    // The same rule for the other kinds of entry: another pattern, a month name, a day name and a
    // time marker each return to their own default.
    QTest::newRow("short date not UTF-8")
        << LocaleItem::ShortDate << 0 << QByteArray("d\xC0\xAFm") << QByteArray("m/d/yy");
    QTest::newRow("month name not UTF-8")
        << LocaleItem::AbbrevMonthName << 5 << QByteArray("Ma\xFF") << QByteArray("May");
    QTest::newRow("day name not UTF-8")
        << LocaleItem::DayName << 7 << QByteArray("\xED\xA0\x80") << QByteArray("Sunday");
    QTest::newRow("AM not UTF-8") << LocaleItem::TimeAM << 0 << QByteArray("\x80")
                                  << QByteArray("AM");
    // A lone lead or continuation byte is no one-character separator.
    QTest::newRow("separator lone lead byte")
        << LocaleItem::DateSeparator << 0 << QByteArray("\xC3") << QByteArray("/");
    QTest::newRow("separator lone continuation")
        << LocaleItem::DateSeparator << 0 << QByteArray("\xA4") << QByteArray("/");
}

void TestLocaleTexts::answerLimits() {
    QFETCH(LocaleItem, item);
    QFETCH(int, index);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, expected);
    FakeSource source = AnsweringAll("a");
    // Replaces a single answer in an otherwise complete table, so a rejected text must come from
    // this answer and not from missing neighbours.
    source.answers[{item, index}] = answer.toStdString();
    LocaleTexts texts;
    texts.Load(source);
    // Compared as bytes, since some rows hold text that is not valid UTF-8.
    QCOMPARE(QByteArray::fromStdString(FieldOf(texts, item, index)), expected);
}

void TestLocaleTexts::namesBeforeFormats() {
    FakeSource source = AnsweringAll("a");
    LocaleTexts texts;
    texts.Load(source);

    // For each month the short then the long name, then the days likewise, Sunday first.
    std::vector<Asked> names;
    for (int m = 1; m <= 12; ++m) {
        names.emplace_back(LocaleItem::AbbrevMonthName, m);
        names.emplace_back(LocaleItem::MonthName, m);
    }
    // Sunday is query 7 and fills entry 0, so asking in entry order begins with 7.
    for (int d : {7, 1, 2, 3, 4, 5, 6}) {
        names.emplace_back(LocaleItem::AbbrevDayName, d);
        names.emplace_back(LocaleItem::DayName, d);
    }
    // There are 24 month and 14 day queries, 38 in all. std::equal reads that many entries of the
    // log without checking its end, so the length must be established first.
    QVERIFY(source.asked.size() >= names.size() + 3);
    QVERIFY(std::equal(names.begin(), names.end(), source.asked.begin()));

    // Then the formats, each once, the date separator before the short before the long pattern.
    const std::vector<Asked> rest(source.asked.begin() + names.size(), source.asked.end());
    // Eight entries here, together with the later check that each of the eight distinct items is
    // found, leave no room for a repeated query.
    QCOMPARE(rest.size(), kFormatItems.size());
    for (const Asked& q : rest)
        QVERIFY(!IsName(q.first));
    const auto position = [&](LocaleItem item) {
        // An item that was not asked for yields rest.size(), which the last loop detects. The
        // search also requires index 0, so a format query with another index counts as absent.
        return std::find(rest.begin(), rest.end(), Asked{item, 0}) - rest.begin();
    };
    QCOMPARE(position(LocaleItem::DateSeparator), 0);
    QCOMPARE(position(LocaleItem::ShortDate), 1);
    QCOMPARE(position(LocaleItem::LongDate), 2);
    for (LocaleItem item : kFormatItems)
        QVERIFY(position(item) < qsizetype(rest.size()));
}

void TestLocaleTexts::reloadReadsFormatsOnly() {
    FakeSource first = AnsweringAll("a");
    LocaleTexts texts;
    texts.Load(first);

    FakeSource second = AnsweringAll("b");
    // Covers a query that fails, while the two-character separator below covers an answer that is
    // rejected.
    second.answers.erase({LocaleItem::LongDate, 0}); // no longer answered
    second.answers[{LocaleItem::DateSeparator, 0}] = "::";
    texts.ReloadFormats(second);

    // Checks the log as well as the fields, because names that were queried and then discarded
    // would leave the fields unchanged.
    for (const Asked& q : second.asked)
        QVERIFY2(!IsName(q.first), "a reload must not ask for names");
    // The names keep the tag of the first source, while the formats below carry the tag of the
    // second.
    QCOMPARE(texts.ShortDayNames[0], std::string("asd7"));
    QCOMPARE(texts.LongMonthNames[0], std::string("alm1"));
    QCOMPARE(texts.ShortDateFormat, std::string("bshort"));
    QCOMPARE(texts.ShortTimeFormat, std::string("bst"));
    QCOMPARE(texts.TimePMString, std::string("bpm"));
    // Failures give the defaults again, not the values of the first load.
    QCOMPARE(texts.LongDateFormat, std::string("mmmm d, yyyy"));
    // Neither "." from the first load nor the rejected "::" survives.
    QCOMPARE(texts.DateSeparator, std::string("/"));
}

// This macro defines main, as the one in the date tests does, so the two test files must be linked
// into separate programs.
QTEST_APPLESS_MAIN(TestLocaleTexts)
#include "tst_localetexts.moc"
