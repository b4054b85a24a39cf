#include "platform/application/TranslationCheck.h"
#include "platform/application/TranslationResource.h"
#include "platform/application/Translations.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "tests/app/AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <sys/stat.h>

using namespace datora;
using namespace datora::test;

namespace {

// Qt's own translations, as installed.
const QString kQtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);

// The texts as the English layouts have them, control by control.
const QMap<QString, QString> kEnglishMain{
    {"Titltelbl", "Welcome to the Datora"},
    {"Label2", "Click on  buttons to see dates for previous or next year or month."},
    {"PrevYearBtn", "&Last Year"},
    {"PrevMonthBtn", "Last &Month"},
    {"NBextYearBtn", "&Next Year"},
    {"NextMonthBtn", "Next Mont&h"},
    {"Aboutbtn", "&About"},
    {"Button1", "E&xit"}};
const QMap<QString, QString> kEnglishAbout{
    {"NameLabel", "Orlen's Datora"},
    {"WhatLabel", "A small desktop calendar that shows one month at a time."},
    {"HowLabel", "Step through the calendar by month and by year with the buttons, or pick a "
                 "day with the mouse or the arrow keys. The window caption shows the chosen date "
                 "in the long date format of the system's locale."},
    {"Button1", "E&xit"}};

void RemoveTranslations() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QString CaptionOf(QWidget* control) {
    if (auto* button = qobject_cast<TButton*>(control)) {
        return button->Caption();
    }
    if (auto* label = qobject_cast<TLabel*>(control)) {
        return label->Caption();
    }
    return {};
}

QString Plain(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

// Where the style draws a button's text: every line must fit inside, as the English ones do.
QString ButtonMisfit(TButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    const QStringList lines = Plain(button->Caption()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) > contents.width()) {
            return QString("\"%1\" is %2 px wide in %3 px")
                .arg(line)
                .arg(metrics.horizontalAdvance(line))
                .arg(contents.width());
        }
    }
    if (lines.size() * metrics.lineSpacing() > contents.height()) {
        return QString("%1 lines in %2 px").arg(lines.size()).arg(contents.height());
    }
    return {};
}

// A label's text wrapped at its width must stay inside its rectangle, and the rectangle
// inside the window and clear of the window's other controls.
QString LabelMisfit(TLabel* label, const QList<QWidget*>& others) {
    const QFontMetrics metrics(label->font());
    const int flags = Qt::TextShowMnemonic | (label->WordWrap() ? Qt::TextWordWrap : 0);
    const QRect text =
        metrics.boundingRect(QRect(0, 0, label->width(), 100000), flags, label->Caption());
    if (text.width() > label->width() || text.height() > label->height()) {
        return QString("text %1 x %2 in %3 x %4")
            .arg(text.width())
            .arg(text.height())
            .arg(label->width())
            .arg(label->height());
    }
    if (!label->parentWidget()->rect().contains(label->geometry())) {
        return QStringLiteral("outside the window");
    }
    for (QWidget* other : others) {
        if (other != label && other->geometry().intersects(label->geometry())) {
            return QString("over %1").arg(other->objectName());
        }
    }
    return {};
}

QList<QWidget*> ControlsOf(QWidget& form, const QMap<QString, QString>& names) {
    QList<QWidget*> controls;
    for (const QString& name : names.keys()) {
        auto* control = form.findChild<QWidget*>(name);
        Q_ASSERT(control != nullptr);
        controls.append(control);
    }
    return controls;
}

} // namespace

class TstTranslations : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void compiledInAreTheBuildsLanguages();
    void damagedQtTranslationLeftOut_data();
    void damagedQtTranslationLeftOut();
    void languageFromTheUsersList_data();
    void languageFromTheUsersList();
    void englishIsExactlyTheLayouts_data();
    void englishIsExactlyTheLayouts();
    void everyTextTranslatedAndFitting_data();
    void everyTextTranslatedAndFitting();
    void errorBoxInTheLanguage_data();
    void errorBoxInTheLanguage();
};

void TstTranslations::cleanup() {
    RemoveTranslations();
}

void TstTranslations::compiledInAreTheBuildsLanguages() {
    QStringList built = QString(DATORA_LANGUAGES).split(QLatin1Char(','));
    built.sort();
    QCOMPARE(TranslatedLanguages("datora"), built);
    for (const TranslationResource* t : TranslationResources("datora")) {
        // As lrelease made them: what the check of Qt's files takes.
        QCOMPARE(QString::fromStdString(TranslationProblem(t->Data(), t->Size())), QString());
    }
    QVERIFY(TranslatedLanguages("another").isEmpty());
}

namespace {

// Qt's Spanish catalogue as installed, damaged in one way, in a folder of its own.
enum class Damage { None, Flipped, Truncated, Empty, Foreign, Picture, Folder, Fifo };

QByteArray Damaged(QByteArray bytes, Damage damage) {
    QRandomGenerator random(27);
    switch (damage) {
    case Damage::Flipped:
        for (int i = 0; i < 200; ++i) {
            bytes[random.bounded(int(bytes.size()))] ^= char(1 + random.bounded(255));
        }
        return bytes;
    case Damage::Truncated:
        return bytes.left(bytes.size() / 2);
    case Damage::Empty:
        return {};
    case Damage::Foreign: {
        // Another program's catalogue under Qt's name: sound, but without Qt's texts.
        const TranslationResource* other = FindTranslationResource("datora", "es");
        return QByteArray(reinterpret_cast<const char*>(other->Data()), qsizetype(other->Size()));
    }
    case Damage::Picture:
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(4096, '\x7f');
    default:
        return bytes;
    }
}

} // namespace

void TstTranslations::damagedQtTranslationLeftOut_data() {
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("ok");
    QTest::newRow("sound") << int(Damage::None) << "Aceptar";
    QTest::newRow("200 bytes flipped") << int(Damage::Flipped) << "OK";
    QTest::newRow("truncated") << int(Damage::Truncated) << "OK";
    QTest::newRow("empty") << int(Damage::Empty) << "OK";
    QTest::newRow("another program's catalogue") << int(Damage::Foreign) << "OK";
    QTest::newRow("a picture") << int(Damage::Picture) << "OK";
    QTest::newRow("a folder") << int(Damage::Folder) << "OK";
    QTest::newRow("a FIFO, never written") << int(Damage::Fifo) << "OK";
}

void TstTranslations::damagedQtTranslationLeftOut() {
    QFETCH(int, damage);
    QFETCH(QString, ok);
    QFile installed(kQtFolder + "/qtbase_es.qm");
    if (!installed.open(QIODevice::ReadOnly)) {
        QSKIP("Qt's Spanish translation is not installed (Debian: qt6-translations-l10n)");
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("qtbase_es.qm");
    const auto kind = Damage(damage);
    if (kind == Damage::Folder) {
        QVERIFY(QDir(folder.path()).mkdir("qtbase_es.qm"));
    } else if (kind == Damage::Fifo) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(Damaged(installed.readAll(), kind));
    }
    // The program's own texts are Spanish whatever Qt's file holds; Qt's are Spanish only
    // from a sound file of Qt's.
    QCOMPARE(InstallTranslations("datora", {"es-MX", "es"}, folder.path()), QString("es"));
    QVERIFY(QCoreApplication::translate("Aboutfm", "About Datora") != "About Datora");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), ok);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel") == "Cancel", ok == "OK");
}

void TstTranslations::languageFromTheUsersList_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("installed");
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("C") << QStringList{"C"} << QString();
    QTest::newRow("POSIX") << QStringList{"POSIX"} << QString();
    QTest::newRow("American English") << QStringList{"en-US", "en"} << QString();
    QTest::newRow("English before German") << QStringList{"en-GB", "de"} << QString();
    QTest::newRow("Austrian German falls back to German") << QStringList{"de-AT", "de"} << "de";
    QTest::newRow("French of Canada") << QStringList{"fr-CA"} << "fr";
    QTest::newRow("Mexican Spanish") << QStringList{"es-MX", "es"} << "es";
    QTest::newRow("Russian") << QStringList{"ru-RU"} << "ru";
    QTest::newRow("untranslated first, then Spanish") << QStringList{"pt-BR", "pt", "es"} << "es";
    QTest::newRow("only untranslated languages") << QStringList{"pt-BR", "ja"} << QString();
}

void TstTranslations::languageFromTheUsersList() {
    QFETCH(QStringList, languages);
    QFETCH(QString, installed);
    QCOMPARE(InstallTranslations("datora", languages, kQtFolder), installed);
    const QString shown = QCoreApplication::translate("Aboutfm", "About Datora");
    if (installed.isEmpty()) {
        QCOMPARE(shown, QString("About Datora"));
        QVERIFY(qApp->findChildren<QTranslator*>().isEmpty());
    } else {
        QVERIFY2(shown != "About Datora", qPrintable(shown));
    }
}

void TstTranslations::englishIsExactlyTheLayouts_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::newRow("C") << QStringList{"C"};
    QTest::newRow("en_US") << QStringList{"en-US", "en"};
}

void TstTranslations::englishIsExactlyTheLayouts() {
    QFETCH(QStringList, languages);
    InstallTranslations("datora", languages, kQtFolder);
    ProgramFixture program;
    QCOMPARE(program.Main().windowTitle(), QString("Orlen's Datora"));
    QCOMPARE(program.About().windowTitle(), QString("About Datora"));
    for (auto [form, texts] :
         {std::pair<QWidget*, const QMap<QString, QString>*>{&program.Main(), &kEnglishMain},
          {&program.About(), &kEnglishAbout}}) {
        for (auto it = texts->begin(); it != texts->end(); ++it) {
            QCOMPARE(CaptionOf(form->findChild<QWidget*>(it.key())), it.value());
        }
    }
}

void TstTranslations::everyTextTranslatedAndFitting_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : TranslatedLanguages("datora")) {
        QTest::newRow(qPrintable(language)) << language;
    }
}

void TstTranslations::everyTextTranslatedAndFitting() {
    QFETCH(QString, language);
    QCOMPARE(InstallTranslations("datora", {language}, kQtFolder), language);
    ProgramFixture program;
    program.About().Show();
    // The program's name stays; About's caption is translated.
    QCOMPARE(program.Main().windowTitle(), QString("Orlen's Datora"));
    QVERIFY(program.About().windowTitle() != "About Datora");
    QVERIFY(program.About().windowTitle().contains("Datora"));
    for (auto [form, texts] :
         {std::pair<QWidget*, const QMap<QString, QString>*>{&program.Main(), &kEnglishMain},
          {&program.About(), &kEnglishAbout}}) {
        const QList<QWidget*> controls = ControlsOf(*form, *texts);
        QSet<QChar> accelerators;
        for (QWidget* control : controls) {
            const QString name = control->objectName();
            const QString caption = CaptionOf(control);
            if (name == "NameLabel") {
                QCOMPARE(caption, texts->value(name));
            } else {
                QVERIFY2(caption != texts->value(name), qPrintable(name));
            }
            if (auto* button = qobject_cast<TButton*>(control)) {
                const QString misfit = ButtonMisfit(button);
                QVERIFY2(misfit.isEmpty(), qPrintable(name + ": " + misfit));
                // One accelerator each, a letter, none twice in one window.
                QVERIFY2(caption.count(QLatin1Char('&')) == 1, qPrintable(caption));
                const QChar letter = button->Accelerator();
                QVERIFY2(letter.isLetter(), qPrintable(caption));
                QVERIFY2(!accelerators.contains(letter), qPrintable(caption));
                accelerators.insert(letter);
            } else if (auto* label = qobject_cast<TLabel*>(control)) {
                const QString misfit = LabelMisfit(label, controls);
                QVERIFY2(misfit.isEmpty(), qPrintable(name + ": " + misfit));
            }
        }
    }
}

void TstTranslations::errorBoxInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ok"); // as Qt's own translations have it
    QTest::newRow("de") << "de"
                        << "Ungültiges Argument beim Umwandeln in ein Datum."
                        << "OK";
    QTest::newRow("fr") << "fr"
                        << "Argument non valide pour le codage d’une date."
                        << "OK";
    QTest::newRow("es") << "es"
                        << "Argumento no válido al codificar una fecha."
                        << "Aceptar";
    QTest::newRow("ru") << "ru"
                        << "Недопустимый аргумент при кодировании даты."
                        << "OK";
    QTest::newRow("C") << "C"
                       << "Invalid argument to date encode."
                       << "OK";
}

void TstTranslations::errorBoxInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, ok);
    InstallTranslations("datora", {language}, kQtFolder);
    ProgramFixture program;
    program.Main().Calendar1->SetSelectedDate(DateOf(Ymd(9999, 12, 15)));
    SeenBox seen;
    DismissNextBox(seen);
    program.Main().NextMonthBtn->Click();
    QVERIFY2(seen.Seen, qPrintable(seen.Missing));
    QCOMPARE(seen.Caption, QString("Orlen's Datora"));
    QCOMPARE(seen.Text, text);
    QCOMPARE(seen.OkText, ok);
}

QTEST_MAIN(TstTranslations)
#include "tst_translations.moc"
