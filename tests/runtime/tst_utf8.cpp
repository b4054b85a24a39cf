#include "Utf8.h"

#include <QTest>

using namespace datora;

class TestUtf8 : public QObject {
    Q_OBJECT

private slots:
    void length_data();
    void length();
    void left_data();
    void left();
};

// Bytes as written: "ä" = C3 A4, "€" = E2 82 AC, "𝄞" = F0 9D 84 9E.
void TestUtf8::length_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("ascii") << QByteArray("March") << 5;
    QTest::newRow("two-byte") << QByteArray("M\xC3\xA4rz") << 4;
    QTest::newRow("three-byte") << QByteArray("\xE2\x82\xAC"
                                              "5")
                                << 2;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9D\x84\x9E") << 1;
    QTest::newRow("stray continuation") << QByteArray("a\x80"
                                                      "b")
                                        << 3;
    QTest::newRow("truncated at end") << QByteArray("a\xE2\x82") << 3;
    QTest::newRow("truncated before ascii") << QByteArray("\xE2\x82"
                                                          "a")
                                            << 3;
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << 2;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 3;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 4;
    QTest::newRow("invalid lead") << QByteArray("\xFF") << 1;
}

void TestUtf8::length() {
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QCOMPARE(Utf8Length(std::string_view(text.constData(), text.size())), std::size_t(length));
}

void TestUtf8::left_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("zero") << QByteArray("abc") << 0 << QByteArray();
    QTest::newRow("more than there is") << QByteArray("abc") << 10 << QByteArray("abc");
    QTest::newRow("keeps whole two-byte")
        << QByteArray("M\xC3\xA4rz") << 2 << QByteArray("M\xC3\xA4");
    QTest::newRow("before multibyte") << QByteArray("M\xC3\xA4rz") << 1 << QByteArray("M");
    QTest::newRow("keeps whole four-byte") << QByteArray("\xF0\x9D\x84\x9E"
                                                         "x")
                                           << 1 << QByteArray("\xF0\x9D\x84\x9E");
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

QTEST_APPLESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
