/*
 * Tests counting, truncating and validating UTF-8 held in raw bytes. Each table function names its
 * rows' columns, and the matching test fetches those columns by the same names and runs once per
 * row. The tables fix the rule for malformed input: in counting and cutting, a byte that is not
 * part of a well-formed sequence stands as one character by itself. The last test has no table; it
 * generates byte sequences and compares the answers with Qt's own UTF-8 decoder.
 */
#include "runtime/Utf8.h"

#include <QString>
#include <QTest>
#include <string>

using namespace datora;

class TestUtf8 : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: length_data() feeds length(). Renaming one
    // without the other leaves the test with no rows to fetch.
    void length_data();
    void length();
    void left_data();
    void left();
    void valid_data();
    void valid();
    void agreesWithQtDecoder();
};

// Bytes as written: "ä" = C3 A4, "€" = E2 82 AC, "𝄞" = F0 9D 84 9E.
void TestUtf8::length_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("ascii") << QByteArray("March") << 5;
    QTest::newRow("two-byte") << QByteArray("M\xC3\xA4rz") << 4;
    // The literal is split because a hex escape takes in every hex digit after it: "\xAC5" would
    // be read as one oversized escape. The same holds before the "a" and "b" in later rows.
    QTest::newRow("three-byte") << QByteArray("\xE2\x82\xAC"
                                              "5")
                                << 2;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9D\x84\x9E") << 1;
    QTest::newRow("stray continuation") << QByteArray("a\x80"
                                                      "b")
                                        << 3;
    // The unfinished sequence is not merged into one character: a, E2 and 82 count separately,
    // giving 3.
    QTest::newRow("truncated at end") << QByteArray("a\xE2\x82") << 3;
    QTest::newRow("truncated before ascii") << QByteArray("\xE2\x82"
                                                          "a")
                                            << 3;
    // C0 AF would decode to U+002F, which fits in one byte, so the pair is malformed and each byte
    // counts.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << 2;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 3;
    // F4 90 80 80 would decode to 0x110000, one past the last code point, so its four bytes count
    // as four.
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 4;
    QTest::newRow("invalid lead") << QByteArray("\xFF") << 1;
}

void TestUtf8::length() {
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    // The view is given its size explicitly, so the length does not depend on a terminating zero.
    // The cast gives QCOMPARE two operands of the same type.
    QCOMPARE(Utf8Length(std::string_view(text.constData(), text.size())), std::size_t(length));
}

void TestUtf8::left_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("zero") << QByteArray("abc") << 0 << QByteArray();
    QTest::newRow("more than there is") << QByteArray("abc") << 10 << QByteArray("abc");
    // The count is in characters, not bytes: 2 takes M and then both bytes C3 A4, three bytes in
    // all.
    QTest::newRow("keeps whole two-byte")
        << QByteArray("M\xC3\xA4rz") << 2 << QByteArray("M\xC3\xA4");
    QTest::newRow("before multibyte") << QByteArray("M\xC3\xA4rz") << 1 << QByteArray("M");
    QTest::newRow("keeps whole four-byte") << QByteArray("\xF0\x9D\x84\x9E"
                                                         "x")
                                           << 1 << QByteArray("\xF0\x9D\x84\x9E");
    // E2 82 lacks its third byte, so E2 alone is the first character and the cut falls right after
    // it.
    QTest::newRow("malformed byte is one") << QByteArray("\xE2\x82"
                                                         "a")
                                           << 1 << QByteArray("\xE2");
}

void TestUtf8::left() {
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(QByteArray, expected);
    const std::string result = Utf8Left(std::string_view(text.constData(), text.size()), count);
    QCOMPARE(QByteArray::fromStdString(result), expected);
}

void TestUtf8::valid_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ascii") << QByteArray("March") << true;
    QTest::newRow("two-byte") << QByteArray("M\xC3\xA4rz") << true;
    QTest::newRow("three-byte") << QByteArray("\xE2\x82\xAC") << true;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9D\x84\x9E") << true;
    // This row and the next five sit on the edges of the valid ranges. Each has a malformed
    // neighbour further down, such as C2 80 (U+0080) against C1 BF, which would be U+007F in two
    // bytes.
    QTest::newRow("smallest two-byte U+0080") << QByteArray("\xC2\x80") << true;
    QTest::newRow("smallest three-byte U+0800") << QByteArray("\xE0\xA0\x80") << true;
    QTest::newRow("smallest four-byte U+10000") << QByteArray("\xF0\x90\x80\x80") << true;
    QTest::newRow("U+D7FF before surrogates") << QByteArray("\xED\x9F\xBF") << true;
    QTest::newRow("U+E000 after surrogates") << QByteArray("\xEE\x80\x80") << true;
    QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("stray continuation") << QByteArray("a\x80") << false;
    QTest::newRow("truncated at end") << QByteArray("a\xE2\x82") << false;
    QTest::newRow("truncated before ascii") << QByteArray("\xF0\x9D\x84"
                                                          "a")
                                            << false;
    QTest::newRow("lone lead") << QByteArray("\xC3") << false;
    QTest::newRow("overlong two-byte") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong C1") << QByteArray("\xC1\xBF") << false;
    // E0 9F BF would give U+07FF, which fits in two bytes; the smallest valid sequence after E0 is
    // E0 A0 80.
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x9F\xBF") << false;
    // F0 8F BF BF would give U+FFFF, which fits in three bytes.
    QTest::newRow("overlong four-byte") << QByteArray("\xF0\x8F\xBF\xBF") << false;
    QTest::newRow("surrogate D800") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("surrogate DFFF") << QByteArray("\xED\xBF\xBF") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("lead F5") << QByteArray("\xF5\x80\x80\x80") << false;
    QTest::newRow("byte FF") << QByteArray("ab\xFF") << false;
    // A well-formed start must not settle the answer: the final C3 has no continuation byte.
    QTest::newRow("valid then invalid") << QByteArray("\xC3\xA4\xC3") << false;
}

void TestUtf8::valid() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QCOMPARE(Utf8IsValid(std::string_view(text.constData(), text.size())), valid);
}

// Qt's decoder replaces every malformed sequence, so well-formed text is exactly the text that
// comes back unchanged through it (after a leading "x", since Qt drops a byte order mark at the
// start). Checked for every lead byte that is not ASCII followed by every second byte, and by
// third and fourth bytes below, at both ends of and above the continuation range.
void TestUtf8::agreesWithQtDecoder() {
    // What is wrong with the answers for these bytes (after the "x"); empty when nothing is.
    const auto problem = [](const char* buffer, int size) -> std::string {
        // The size leaves out the leading "x", hence the + 1. Passing it explicitly also keeps
        // zero bytes, which the second position takes on.
        const QByteArray bytes(buffer, size + 1);
        const std::string_view text(bytes.constData(), bytes.size());
        const QString decoded = QString::fromUtf8(bytes);
        const bool wellFormed = decoded.toUtf8() == bytes;
        if (Utf8IsValid(text) != wellFormed) {
            return "validity of " + bytes.toHex(' ').toStdString();
        }
        // Lengths are compared only for well-formed text, where one code point is one character.
        // UCS-4 is used because a QString's own size counts a character above U+FFFF as two units.
        if (wellFormed && Utf8Length(text) != std::size_t(decoded.toUcs4().size())) {
            return "length of " + bytes.toHex(' ').toStdString();
        }
        return {};
    };
    const auto firstProblem = [&problem]() -> std::string {
        // 80 and BF are the ends of the continuation range, 41 is ASCII below it and C0 lies just
        // above it. Using these four instead of all 256 values keeps the run to 688,256 sequences.
        const int edges[] = {0x41, 0x80, 0xBF, 0xC0};
        // Room for the "x" and up to four bytes. There is no terminator, so the buffer must always
        // be passed with a size.
        char buffer[5] = {'x'};
        std::string found;
        for (int a = 0x80; a <= 0xFF; ++a) {
            buffer[1] = char(a);
            // Shorter prefixes are checked before longer ones, so the sequence reported is the
            // first to fail and has no needless bytes after it.
            if (found = problem(buffer, 1); !found.empty()) {
                return found;
            }
            for (int b = 0; b <= 0xFF; ++b) {
                buffer[2] = char(b);
                if (found = problem(buffer, 2); !found.empty()) {
                    return found;
                }
                for (int c : edges) {
                    buffer[3] = char(c);
                    if (found = problem(buffer, 3); !found.empty()) {
                        return found;
                    }
                    for (int d : edges) {
                        buffer[4] = char(d);
                        if (found = problem(buffer, 4); !found.empty()) {
                            return found;
                        }
                    }
                }
            }
        }
        return found;
    };
    // The search returns text and the check is made here, because QVERIFY2 inside a lambda would
    // return only from that lambda.
    const std::string found = firstProblem();
    QVERIFY2(found.empty(), found.c_str());
}

// No application object is created; the tests use only byte arrays and strings. The .moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
