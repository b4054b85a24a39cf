#include "platform/controls/KeyLetters.h"

#include <QKeyEvent>
#include <QSet>
#include <QTest>
#include <utility>

using namespace datora;

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// What the letter rows of each layout type without Shift, as an X server's keymap reads them.
const QString kUsLetters = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");
const QString kRuLetters = QStringLiteral("йцукенгшщзхъфывапролджэёячсмитьбю");
const QString kGrLetters = QStringLiteral("ςερτυθιοπασδφγηξκλζχψωβνμ");
const QString kIlLetters = QStringLiteral("קראטוןםפשדגכעיחלךףזסבהנמצתץ");
const QString kFrLetters = QStringLiteral("azertyuiopqsdfghjklmwxcvbn");

} // namespace

class TstKeyLetters : public QObject {
    Q_OBJECT

private slots:
    void usLettersByPlace();
    void russianLettersByPlace_data();
    void russianLettersByPlace();
    void keyStandsFor_data();
    void keyStandsFor();
    void keymapIsReadOnlyWhenTheKeyLeavesItOpen();
    void onlyKeysThatCanBeLettersAreLookedAt_data();
    void onlyKeysThatCanBeLettersAreLookedAt();
};

// Every Latin letter has one place of its own, on the three letter rows of a US keyboard and
// nowhere between or beside them; letters no reference keyboard here carries have none.
void TstKeyLetters::usLettersByPlace() {
    QCOMPARE(PlaceOfLetter(QLatin1Char('q')), 24u);
    QCOMPARE(PlaceOfLetter(QLatin1Char('L')), 46u);
    QCOMPARE(PlaceOfLetter(QLatin1Char('m')), 58u);
    QSet<quint32> places;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        const quint32 place = PlaceOfLetter(QChar(c));
        QCOMPARE(PlaceOfLetter(QChar(c).toLower()), place);
        places.insert(place);
    }
    QSet<quint32> rows;
    for (const auto& [first, last] : {std::pair{24u, 33u}, {38u, 46u}, {52u, 58u}}) {
        for (quint32 place = first; place <= last; ++place) {
            rows.insert(place);
        }
    }
    QCOMPARE(places, rows);
    // German's umlauts at their places on a German keyboard, where the US one has no letter.
    QCOMPARE(PlaceOfLetter(QChar(u'ü')), 34u);
    QCOMPARE(PlaceOfLetter(QChar(u'Ö')), 47u);
    QCOMPARE(PlaceOfLetter(QChar(u'ä')), 48u);
    // Hebrew and Arabic letters at their places on the Israeli and the Arabic keyboard.
    QCOMPARE(PlaceOfLetter(QChar(u'ק')), 26u);
    QCOMPARE(PlaceOfLetter(QChar(u'ץ')), 60u);
    QCOMPARE(PlaceOfLetter(QChar(u'ض')), 24u);
    QCOMPARE(PlaceOfLetter(QChar(u'ر')), 55u);
    QCOMPARE(PlaceOfLetter(QChar(u'ى')), 57u);
    // Letters no reference keyboard here carries.
    QCOMPARE(PlaceOfLetter(QChar(u'é')), 0u);
    QCOMPARE(PlaceOfLetter(QChar(u'λ')), 0u);
    QCOMPARE(PlaceOfLetter(QLatin1Char('1')), 0u);
}

// The standard Russian keyboard, each letter at the place of the US key it shares: the
// accelerators of the Russian texts among them.
void TstKeyLetters::russianLettersByPlace_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<quint32>("place");
    QTest::addColumn<QString>("usKey");
    const QString letters = QStringLiteral("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЁЯЧСМИТЬБЮ");
    // The US keys of the same places, "`" for the grave key left of 1 that carries Ё.
    const QString usKeys = QStringLiteral("QWERTYUIOP[]ASDFGHJKL;'`ZXCVBNM,.");
    const quint32 usPlaces[] = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 38, 39, 40, 41, 42,
                                43, 44, 45, 46, 47, 48, 49, 52, 53, 54, 55, 56, 57, 58, 59, 60};
    QCOMPARE(letters.size(), 33);
    for (qsizetype i = 0; i < letters.size(); ++i) {
        QTest::addRow("%s at US %s", qPrintable(QString(letters[i])),
                      qPrintable(QString(usKeys[i])))
            << QString(letters[i]) << usPlaces[i] << QString(usKeys[i]);
    }
}

void TstKeyLetters::russianLettersByPlace() {
    QFETCH(QString, letter);
    QFETCH(quint32, place);
    QFETCH(QString, usKey);
    QCOMPARE(PlaceOfLetter(letter.at(0)), place);
    QCOMPARE(PlaceOfLetter(letter.at(0).toLower()), place);
    // Where the US keyboard has a letter too, it is the Latin letter of that key.
    if (usKey.at(0).isLetter()) {
        QCOMPARE(PlaceOfLetter(usKey.at(0)), place);
    }
    // Every one of these keys may be an accelerator's, whatever the active layout types there.
    const QKeyEvent key(QEvent::KeyPress, 0x3b, Qt::NoModifier, place, 0, 0, QStringLiteral(";"));
    QVERIFY(MayStandForLetter(key));
}

// Key presses as Qt reports them on X11 (key code, text, native scan code = X keycode, with
// or without Alt), with what the keymap's groups hold for the key; each row asks whether the
// press stands for one accelerator. An empty keymap is one the program cannot read (Wayland).
void TstKeyLetters::keyStandsFor_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("groupTexts");
    QTest::addColumn<QString>("keymapLetters");
    QTest::addColumn<QString>("accelerator");
    QTest::addColumn<bool>("standsFor");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    const QStringList unknown;

    // us: the letter typed is the letter, in either case; another letter is not.
    QTest::newRow("us l") << 0x4c << "l" << 46u << none << QStringList{"l"} << kUsLetters << "L"
                          << true;
    QTest::newRow("us Alt+l") << 0x4c << "l" << 46u << alt << QStringList{"l"} << kUsLetters << "L"
                              << true;
    QTest::newRow("us Shift+L, lower-case accelerator")
        << 0x4c << "L" << 46u << shift << QStringList{"l"} << kUsLetters << "l" << true;
    QTest::newRow("us l is no M") << 0x4c << "l" << 46u << none << QStringList{"l"} << kUsLetters
                                  << "M" << false;
    QTest::newRow("us digit") << 0x31 << "1" << 10u << none << QStringList{"1"} << kUsLetters << "1"
                              << true;
    QTest::newRow("us a blank is no accelerator")
        << 0x20 << " " << 65u << none << QStringList{" "} << kUsLetters << " " << false;

    // ru, gr, il alone: no group types Latin, so the key stands for its US letter.
    QTest::newRow("ru д is L") << 0x414 << "д" << 46u << none << QStringList{"д"} << kRuLetters
                               << "L" << true;
    QTest::newRow("ru Alt+д is L")
        << 0x414 << "д" << 46u << alt << QStringList{"д"} << kRuLetters << "L" << true;
    QTest::newRow("ru Shift+Д is L")
        << 0x414 << "Д" << 46u << shift << QStringList{"д"} << kRuLetters << "L" << true;
    QTest::newRow("ru д is no M") << 0x414 << "д" << 46u << none << QStringList{"д"} << kRuLetters
                                  << "M" << false;
    QTest::newRow("ru ч is X") << 0x427 << "ч" << 53u << none << QStringList{"ч"} << kRuLetters
                               << "X" << true;
    // The Cyrillic а sits where a US keyboard has F: it is no Latin A.
    QTest::newRow("ru а is no A") << 0x410 << "а" << 41u << none << QStringList{"а"} << kRuLetters
                                  << "A" << false;
    QTest::newRow("ru ф is A") << 0x424 << "ф" << 38u << none << QStringList{"ф"} << kRuLetters
                               << "A" << true;
    QTest::newRow("gr λ is L") << 0x39b << "λ" << 46u << none << QStringList{"λ"} << kGrLetters
                               << "L" << true;
    QTest::newRow("gr Alt+χ is X")
        << 0x3a7 << "χ" << 53u << alt << QStringList{"χ"} << kGrLetters << "X" << true;
    QTest::newRow("gr μ is M, no N")
        << 0x39c << "μ" << 58u << none << QStringList{"μ"} << kGrLetters << "N" << false;
    QTest::newRow("il ך is L") << 0x5da << "ך" << 46u << none << QStringList{"ך"} << kIlLetters
                               << "L" << true;
    QTest::newRow("il Alt+ש is A")
        << 0x5e9 << "ש" << 38u << alt << QStringList{"ש"} << kIlLetters << "A" << true;
    // Hebrew puts a slash where a US keyboard has Q.
    QTest::newRow("il / is Q") << 0x2f << "/" << 24u << none << QStringList{"/"} << kIlLetters
                               << "Q" << true;
    // Under Hebrew Shift gives the Latin capital: the letter typed.
    QTest::newRow("il Shift+L") << 0x4c << "L" << 46u << shift << QStringList{"ך"} << kIlLetters
                                << "L" << true;

    // us,ru with the Russian group active: the Latin group's letter, as Qt's mnemonics do.
    QTest::newRow("us,ru д is L") << 0x414 << "д" << 46u << none << QStringList{"l", "д"}
                                  << kUsLetters + kRuLetters << "L" << true;
    QTest::newRow("us,ru Alt+ч is X") << 0x427 << "ч" << 53u << alt << QStringList{"x", "ч"}
                                      << kUsLetters + kRuLetters << "X" << true;
    QTest::newRow("us,ru д is no M") << 0x414 << "д" << 46u << alt << QStringList{"l", "д"}
                                     << kUsLetters + kRuLetters << "M" << false;
    // us,ru with the US group active: a Latin letter is the one typed, and no other group's
    // (f is no Cyrillic а, and no other Latin letter either); a Cyrillic one is the Russian
    // group's.
    QTest::newRow("us,ru f is no Latin A") << 0x46 << "f" << 41u << none << QStringList{"f", "а"}
                                           << kUsLetters + kRuLetters << "A" << false;
    QTest::newRow("us,ru f is the Cyrillic А")
        << 0x46 << "f" << 41u << none << QStringList{"f", "а"} << kUsLetters + kRuLetters
        << QStringLiteral("А") << true;

    // fr,ru with the Russian group active: the French letter of the key, never its US one.
    QTest::newRow("fr,ru й is A") << 0x419 << "й" << 24u << none << QStringList{"a", "й"}
                                  << kFrLetters + kRuLetters << "A" << true;
    QTest::newRow("fr,ru й is no Q") << 0x419 << "й" << 24u << none << QStringList{"a", "й"}
                                     << kFrLetters + kRuLetters << "Q" << false;
    QTest::newRow("fr,ru ф is no A") << 0x424 << "ф" << 38u << none << QStringList{"q", "ф"}
                                     << kFrLetters + kRuLetters << "A" << false;
    QTest::newRow("fr,ru ь is no M") << 0x42c << "ь" << 58u << alt << QStringList{",", "ь"}
                                     << kFrLetters + kRuLetters << "M" << false;
    QTest::newRow("fr,ru ж is M") << 0x416 << "ж" << 47u << alt << QStringList{"m", "ж"}
                                  << kFrLetters + kRuLetters << "M" << true;
    // fr alone: the key at the US A types q and stands for Q only.
    QTest::newRow("fr q is no A") << 0x51 << "q" << 38u << none << QStringList{"q"} << kFrLetters
                                  << "A" << false;

    // A keymap the program cannot read: the active group's letter, else the key's place.
    QTest::newRow("unknown keymap, ru д is L")
        << 0x414 << "д" << 46u << alt << unknown << QString() << "L" << true;
    QTest::newRow("unknown keymap, us l is no M")
        << 0x4c << "l" << 46u << none << unknown << QString() << "M" << false;
    QTest::newRow("no place known")
        << 0x414 << "д" << 0u << none << unknown << QString() << "L" << false;

    // Accelerators in another script: the letter typed in any group, without regard to case.
    QTest::newRow("ru п is П") << 0x41f << "п" << 42u << none << QStringList{"п"} << kRuLetters
                               << "П" << true;
    QTest::newRow("us,ru g is П") << 0x47 << "g" << 42u << none << QStringList{"g", "п"}
                                  << kUsLetters + kRuLetters << "П" << true;
    QTest::newRow("gr ς is Σ") << 0x3a3 << "ς" << 25u << none << QStringList{"ς"} << kGrLetters
                               << "Σ" << true;

    // Cyrillic accelerators under a keymap that types no Cyrillic: the key at the letter's
    // place on a Russian keyboard, with or without Alt, and no other.
    QTest::newRow("us y is Н") << 0x59 << "y" << 29u << none << QStringList{"y"} << kUsLetters
                               << "Н" << true;
    QTest::newRow("us Alt+y is Н")
        << 0x59 << "y" << 29u << alt << QStringList{"y"} << kUsLetters << "Н" << true;
    QTest::newRow("us Shift+Y is н")
        << 0x59 << "Y" << 29u << shift << QStringList{"y"} << kUsLetters << "н" << true;
    QTest::newRow("us v is М") << 0x56 << "v" << 55u << none << QStringList{"v"} << kUsLetters
                               << "М" << true;
    QTest::newRow("us u is Г") << 0x55 << "u" << 30u << none << QStringList{"u"} << kUsLetters
                               << "Г" << true;
    QTest::newRow("us Alt+d is В")
        << 0x44 << "d" << 40u << alt << QStringList{"d"} << kUsLetters << "В" << true;
    QTest::newRow("us j is О") << 0x4a << "j" << 44u << none << QStringList{"j"} << kUsLetters
                               << "О" << true;
    QTest::newRow("us s is Ы") << 0x53 << "s" << 39u << none << QStringList{"s"} << kUsLetters
                               << "Ы" << true;
    QTest::newRow("us p is З") << 0x50 << "p" << 33u << none << QStringList{"p"} << kUsLetters
                               << "З" << true;
    QTest::newRow("us ; is Ж") << 0x3b << ";" << 47u << none << QStringList{";"} << kUsLetters
                               << "Ж" << true;
    QTest::newRow("us ` is Ё") << 0x60 << "`" << 49u << none << QStringList{"`"} << kUsLetters
                               << "Ё" << true;
    QTest::newRow("us y is no М") << 0x59 << "y" << 29u << none << QStringList{"y"} << kUsLetters
                                  << "М" << false;
    // The Latin letter that looks the same is not the Cyrillic one: the US M is Ь, no М.
    QTest::newRow("us m is no М") << 0x4d << "m" << 58u << none << QStringList{"m"} << kUsLetters
                                  << "М" << false;
    // de: the key at the US Y types z and is Н still; fr: the key at the US Q types a and is Й.
    QTest::newRow("de z is Н") << 0x5a << "z" << 29u << none << QStringList{"z"} << kUsLetters
                               << "Н" << true;
    QTest::newRow("fr a is Й") << 0x41 << "a" << 24u << alt << QStringList{"a"} << kFrLetters << "Й"
                               << true;
    // A keymap with a Cyrillic group: the letter it types there, never the place.
    QTest::newRow("us,ru y is Н") << 0x59 << "y" << 29u << none << QStringList{"y", "н"}
                                  << kUsLetters + kRuLetters << "Н" << true;
    // Ukrainian has і where Russian has Ы: under "us,ua" the key s is і, no Ы by its place.
    QTest::newRow("us,ua s is no Ы") << 0x53 << "s" << 39u << none << QStringList{"s", "і"}
                                     << kUsLetters + QStringLiteral("і") << "Ы" << false;
    QTest::newRow("ru н is Н") << 0x41d << "н" << 29u << alt << QStringList{"н"} << kRuLetters
                               << "Н" << true;
    QTest::newRow("ru т is no Н") << 0x422 << "т" << 57u << none << QStringList{"т"} << kRuLetters
                                  << "Н" << false;
    // A keymap the program cannot read (Wayland): a Latin key still stands for its Russian place.
    QTest::newRow("unknown keymap, us v is М")
        << 0x56 << "v" << 55u << none << unknown << QString() << "М" << true;

    // German's Ü: typed under "de"; by its place, the key right of P, under "us", where no
    // group types it; never by that place once a group types it somewhere else.
    const QString deLetters = QStringLiteral("qwertzuiopüasdfghjklöäyxcvbnm");
    QTest::newRow("de ü is Ü") << 0xdc << "ü" << 34u << alt << QStringList{"ü"} << deLetters << "Ü"
                               << true;
    QTest::newRow("us [ is Ü") << 0x5b << "[" << 34u << alt << QStringList{"["} << kUsLetters << "Ü"
                               << true;
    QTest::newRow("us ; is Ö") << 0x3b << ";" << 47u << none << QStringList{";"} << kUsLetters
                               << "Ö" << true;
    QTest::newRow("us p is no Ü") << 0x50 << "p" << 33u << alt << QStringList{"p"} << kUsLetters
                                  << "Ü" << false;
    QTest::newRow("us,de [ is Ü by its German group")
        << 0x5b << "[" << 34u << alt << QStringList{"[", "ü"} << kUsLetters + deLetters << "Ü"
        << true;
    QTest::newRow("a keymap with ü on another key: [ is no Ü")
        << 0x5b << "[" << 34u << alt << QStringList{"[", "è"} << kUsLetters + QStringLiteral("èü")
        << "Ü" << false;
    QTest::newRow("fr ^ is Ü") << 0xfe52 << "" << 34u << none << QStringList{""} << kFrLetters
                               << "Ü" << true;
    // Hebrew and Arabic letters: typed under "il" and "ara", by their places under "us".
    const QString araLetters = QStringLiteral("ضصثقفغعهخحجدشسيبلاتنمكطئءؤرىةوزظ");
    QTest::newRow("il ק is ק") << 0xcf7 << "ק" << 26u << alt << QStringList{"ק"} << kIlLetters
                               << "ק" << true;
    QTest::newRow("us e is ק") << 0x45 << "e" << 26u << alt << QStringList{"e"} << kUsLetters << "ק"
                               << true;
    QTest::newRow("us r is no ק") << 0x52 << "r" << 27u << alt << QStringList{"r"} << kUsLetters
                                  << "ק" << false;
    QTest::newRow("us x is ס") << 0x58 << "x" << 53u << none << QStringList{"x"} << kUsLetters
                               << "ס" << true;
    QTest::newRow("ara س is س") << 0x5d3 << "س" << 39u << alt << QStringList{"س"} << araLetters
                                << "س" << true;
    QTest::newRow("us s is س") << 0x53 << "s" << 39u << alt << QStringList{"s"} << kUsLetters << "س"
                               << true;
    QTest::newRow("us / is ظ") << 0x2f << "/" << 61u << none << QStringList{"/"} << kUsLetters
                               << "ظ" << true;
    QTest::newRow("us n is ى") << 0x4e << "n" << 57u << none << QStringList{"n"} << kUsLetters
                               << "ى" << true;
    QTest::newRow("us,ara s is no ش") << 0x53 << "s" << 39u << alt << QStringList{"s", "س"}
                                      << kUsLetters + araLetters << "ش" << false;
}

void TstKeyLetters::keyStandsFor() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(quint32, scanCode);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, groupTexts);
    QFETCH(QString, keymapLetters);
    QFETCH(QString, accelerator);
    QFETCH(bool, standsFor);
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    const KeyInKeymap keymap{groupTexts, keymapLetters};
    QCOMPARE(KeyStandsFor(event, accelerator.at(0), keymap), standsFor);
    // Read on demand, the keymap gives the same answer and is read once at most.
    int reads = 0;
    const auto read = [&]() -> const KeyInKeymap& {
        ++reads;
        return keymap;
    };
    QCOMPARE(KeyStandsFor(event, accelerator.at(0), read), standsFor);
    QVERIFY(reads <= 1);
}

// A key that types a letter of the accelerator's script decides by its text alone: the keymap,
// read from the display, is not asked for; a key of another script asks for it.
void TstKeyLetters::keymapIsReadOnlyWhenTheKeyLeavesItOpen() {
    const KeyInKeymap usRu{
        {QStringLiteral("h"), QStringLiteral("р")},
        QStringLiteral("abcdefghijklmnopqrstuvwxyzабвгдеёжзийклмнопрстуфхцчшщъыьэюя")};
    int reads = 0;
    const auto read = [&]() -> const KeyInKeymap& {
        ++reads;
        return usRu;
    };
    const QKeyEvent latin(QEvent::KeyPress, 0x48, Qt::NoModifier, 43, 0, 0, QStringLiteral("h"));
    for (const QChar accelerator : {u'L', u'M', u'N'}) {
        QVERIFY(!KeyStandsFor(latin, accelerator, read));
    }
    QVERIFY(KeyStandsFor(latin, u'H', read));
    QVERIFY(KeyStandsFor(latin, u'7', read) == false);
    QCOMPARE(reads, 0);
    const QKeyEvent cyrillic(QEvent::KeyPress, 0x420, Qt::NoModifier, 43, 0, 0,
                             QStringLiteral("р"));
    QVERIFY(KeyStandsFor(cyrillic, u'H', read));
    QCOMPARE(reads, 1);
}

void TstKeyLetters::onlyKeysThatCanBeLettersAreLookedAt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<bool>("may");
    QTest::newRow("us l") << 0x4c << "l" << 46u << true;
    QTest::newRow("ru д") << 0x414 << "д" << 46u << true;
    QTest::newRow("il / at Q") << 0x2f << "/" << 24u << true;
    QTest::newRow("fr m beside the rows") << 0x4d << "m" << 47u << true;
    QTest::newRow("digit") << 0x31 << "1" << 10u << true;
    QTest::newRow("Left") << int(Qt::Key_Left) << "" << 113u << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << " " << 65u << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << 36u << false;
    QTest::newRow("us ; where a Russian keyboard has Ж") << 0x3b << ";" << 47u << true;
    QTest::newRow("us / where an Arabic keyboard has ظ") << 0x2f << "/" << 61u << true;
    QTest::newRow("us = beside the rows") << 0x3d << "=" << 21u << false;
    QTest::newRow("us - beside the rows") << 0x2d << "-" << 20u << false;
}

void TstKeyLetters::onlyKeysThatCanBeLettersAreLookedAt() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(quint32, scanCode);
    QFETCH(bool, may);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, scanCode, 0, 0, text);
    QCOMPARE(MayStandForLetter(event), may);
}

QTEST_MAIN(TstKeyLetters)
#include "tst_keyletters.moc"
