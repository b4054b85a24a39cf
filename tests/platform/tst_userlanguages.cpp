#include "platform/application/UserLanguages.h"

#include <QMap>
#include <QTest>

using namespace datora;

using Environment = QMap<QByteArray, QByteArray>;
Q_DECLARE_METATYPE(Environment)

class TstUserLanguages : public QObject {
    Q_OBJECT

private slots:
    void asGettextChooses_data();
    void asGettextChooses();
};

void TstUserLanguages::asGettextChooses_data() {
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<QStringList>("languages");
    const QStringList untranslated{"C"};
    QTest::newRow("nothing set") << Environment{} << untranslated;
    QTest::newRow("LANGUAGE alone: the locale is C")
        << Environment{{"LANGUAGE", "de"}} << untranslated;
    QTest::newRow("LC_ALL=C overrides LANG and LANGUAGE")
        << Environment{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de"}}
        << untranslated;
    QTest::newRow("LANG=C with LANGUAGE")
        << Environment{{"LANG", "C"}, {"LANGUAGE", "fr"}} << untranslated;
    QTest::newRow("POSIX messages")
        << Environment{{"LC_MESSAGES", "POSIX"}, {"LANGUAGE", "es"}} << untranslated;
    QTest::newRow("C.UTF-8 is C") << Environment{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ru"}}
                                  << untranslated;
    QTest::newRow("LC_MESSAGES=C under a German LANG")
        << Environment{{"LC_MESSAGES", "C"}, {"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de"}}
        << untranslated;
    QTest::newRow("LANGUAGE before the locale")
        << Environment{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}} << QStringList{"fr", "de_DE"};
    QTest::newRow("a list, its empty entries and repeats dropped")
        << Environment{{"LANG", "pt_BR.UTF-8"}, {"LANGUAGE", "pt_BR::pt:pt_BR:en"}}
        << QStringList{"pt_BR", "pt", "en"};
    QTest::newRow("codeset and modifier go")
        << Environment{{"LANG", "de_DE.ISO-8859-15@euro"}} << QStringList{"de_DE"};
    QTest::newRow("LC_ALL before LC_MESSAGES before LANG")
        << Environment{{"LC_ALL", "ja_JP.UTF-8"},
                       {"LC_MESSAGES", "he_IL.UTF-8"},
                       {"LANG", "ar_EG.UTF-8"}}
        << QStringList{"ja_JP"};
    QTest::newRow("LC_MESSAGES before LANG")
        << Environment{{"LC_MESSAGES", "he_IL.UTF-8"}, {"LANG", "ar_EG.UTF-8"}}
        << QStringList{"he_IL"};
    QTest::newRow("an empty LC_ALL is not set")
        << Environment{{"LC_ALL", ""}, {"LANG", "uk_UA.UTF-8"}, {"LANGUAGE", "uk:ru"}}
        << QStringList{"uk", "ru", "uk_UA"};
    QTest::newRow("the locale already in LANGUAGE")
        << Environment{{"LANG", "cs_CZ.UTF-8"}, {"LANGUAGE", "cs_CZ:sk"}}
        << QStringList{"cs_CZ", "sk"};
}

void TstUserLanguages::asGettextChooses() {
    QFETCH(Environment, environment);
    QFETCH(QStringList, languages);
    const auto read = [&environment](const char* name) { return environment.value(name); };
    QCOMPARE(UserLanguages(read), languages);
}

QTEST_APPLESS_MAIN(TstUserLanguages)
#include "tst_userlanguages.moc"
