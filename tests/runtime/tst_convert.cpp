#include "runtime/Convert.h"
#include "runtime/Exceptions.h"

#include <QTest>
#include <climits>

using namespace datora;

class TestConvert : public QObject {
    Q_OBJECT

private slots:
    void intToStr_data();
    void intToStr();
    void strToInt_data();
    void strToInt();
    void strToIntRejects_data();
    void strToIntRejects();
};

void TestConvert::intToStr_data() {
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0LL << "0";
    QTest::newRow("positive") << 2024LL << "2024";
    QTest::newRow("negative") << -31LL << "-31";
    QTest::newRow("max") << qlonglong(LLONG_MAX) << "9223372036854775807";
    // LLONG_MIN has no positive counterpart in 64 bits, so code that negates the value before
    // writing its digits overflows on this row alone.
    QTest::newRow("min") << qlonglong(LLONG_MIN) << "-9223372036854775808";
}

void TestConvert::intToStr() {
    QFETCH(qlonglong, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(IntToStr(value)), text);
}

void TestConvert::strToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("leading zeros") << "007" << 7;
    // Blanks may stand before the sign; after the digits they are refused, as the row "trailing
    // blank" shows.
    QTest::newRow("blanks and sign") << "  -15" << -15;
    QTest::newRow("plus") << "+3" << 3;
    QTest::newRow("int max") << "2147483647" << INT_MAX;
    QTest::newRow("int min") << "-2147483648" << INT_MIN;
}

void TestConvert::strToInt() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text.toStdString()), value);
}

void TestConvert::strToIntRejects_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << " ";
    QTest::newRow("sign only") << "-";
    QTest::newRow("plus only") << "+";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("two minus signs") << "--5";
    QTest::newRow("blank after the sign") << "- 5";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("letters") << "12a";
    QTest::newRow("trailing blank") << "12 ";
    QTest::newRow("above int") << "2147483648";
    QTest::newRow("below int") << "-2147483649";
    QTest::newRow("far too long") << "99999999999999999999999999";
}

void TestConvert::strToIntRejects() {
    QFETCH(QString, text);
    try {
        StrToInt(text.toStdString());
        QFAIL("no exception");
    } catch (const EConvertError& e) {
        QCOMPARE(QString::fromStdString(e.Message()),
                 "'" + text + "' is not a valid integer value");
    }
}

QTEST_APPLESS_MAIN(TestConvert)
#include "tst_convert.moc"
