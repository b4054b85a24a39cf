/*
 * Checks, row by row, how a caption's & marks are read: each row's caption gives a character,
 * which in turn gives the key name, while the text without marks is taken from the caption
 * separately.
 */
#include "platform/controls/Mnemonic.h"

#include <QTest>

using namespace datora;

class TstMnemonic : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test by the _data suffix, so the two must be renamed together.
    void marksOfACaption_data();
    void marksOfACaption();
};

// Each caption with its accelerator character, its text without the marks, and the key a
// screen reader is told for it.
void TstMnemonic::marksOfACaption_data() {
    // Names and types here must match the QFETCH lines, and each row streams its values in this
    // order.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("mnemonic");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("first") << "&Last Year"
                           << "L"
                           << "Last Year"
                           << "Alt+L";
    QTest::newRow("inside, lower case") << "Next Mont&h"
                                        << "H"
                                        << "Next Month"
                                        << "Alt+H";
    QTest::newRow("none") << "Welcome"
                          << ""
                          << "Welcome"
                          << "";
    QTest::newRow("&& is a literal") << "Fish && Chips"
                                     << ""
                                     << "Fish & Chips"
                                     << "";
    // The pair is taken first, as one literal &, so the third & is the one that marks B.
    QTest::newRow("after a literal") << "A && &B"
                                     << "B"
                                     << "A & B"
                                     << "Alt+B";
    // The second mark gives no key but still leaves the text.
    QTest::newRow("only the first mark counts") << "&One &Two"
                                                << "O"
                                                << "One Two"
                                                << "Alt+O";
    QTest::newRow("trailing &") << "Oops&"
                                << ""
                                << "Oops"
                                << "";
    // The blank is still returned as the marked character; only its key name is empty.
    QTest::newRow("a blank is no key") << "& Blank"
                                       << " "
                                       << " Blank"
                                       << "";
    QTest::newRow("digit") << "Step &2"
                           << "2"
                           << "Step 2"
                           << "Alt+2";
    QTest::newRow("Cyrillic on two lines")
        << QString::fromUtf8("Год\n&назад") << QString::fromUtf8("Н")
        << QString::fromUtf8("Год\nназад") << QString::fromUtf8("Alt+Н");
}

void TstMnemonic::marksOfACaption() {
    QFETCH(QString, caption);
    QFETCH(QString, mnemonic);
    QFETCH(QString, text);
    QFETCH(QString, key);
    const QChar found = MnemonicOf(caption);
    // A QString made from a null QChar holds one U+0000 and is not empty, so a caption without a
    // mnemonic is mapped to an empty string before comparing.
    QCOMPARE(found.isNull() ? QString() : QString(found), mnemonic);
    QCOMPARE(WithoutMnemonicMarks(caption), text);
    QCOMPARE(MnemonicKeyName(found), key);
}

QTEST_MAIN(TstMnemonic)
#include "tst_mnemonic.moc"
