/*
 * Checks the program's texts in the languages compiled into it, mostly by reading captions and
 * positions from the real windows. A _data slot supplies rows of languages or language lists, and
 * the slot it feeds installs the translations before it builds the ProgramFixture whose texts it
 * examines. The measuring helpers return an empty string when a caption fits and otherwise a
 * message that becomes the failure text. The two English tables serve twice: as the expected
 * English captions and as the names by which controls are found. Installed translators are shared
 * by the whole application, so cleanup takes them away between rows.
 */
#include "platform/application/TranslationCheck.h"
#include "platform/application/TranslationResource.h"
#include "platform/application/Translations.h"
#include "platform/controls/Button.h"
#include "platform/controls/Font.h"
#include "platform/controls/Label.h"
#include "tests/app/AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>
#include <QTranslator>

using namespace datora;
using namespace datora::test;

namespace {

// Every language the program has a translation for (asked when needed: the catalogues
// register themselves as the program starts).
QStringList Languages() {
    return TranslatedLanguages("datora");
}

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
// Both windows have a Button1, so each table is used only with its own form. NameLabel holds the
// program's name, the one caption that stays the same in every language.
const QMap<QString, QString> kEnglishAbout{
    {"NameLabel", "Orlen's Datora"},
    {"WhatLabel", "A small desktop calendar that shows one month at a time."},
    {"HowLabel", "Step through the calendar by month and by year with the buttons, or pick a "
                 "day with the mouse or the arrow keys. The window caption shows the chosen date "
                 "in the long date format of the system's locale."},
    {"Button1", "E&xit"}};

// Reaches the translators through their parent, so one that is not a child of the application
// object stays installed. findChildren returns a list of its own, which is why deleting children
// inside the loop does not disturb it.
void RemoveTranslations() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Returns the caption with its & marks. A null pointer or another kind of widget gives an empty
// string, so a control that is not found by name shows up as a failed comparison instead of a
// crash.
QString CaptionOf(QWidget* control) {
    if (auto* button = qobject_cast<TButton*>(control)) {
        return button->Caption();
    }
    if (auto* label = qobject_cast<TLabel*>(control)) {
        return label->Caption();
    }
    return {};
}

// The mark takes no room on the screen, so widths are measured without it: "Next Mont&h" is
// measured as "Next Month".
QString Plain(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

// The first letter of the text that no font at hand draws in the text's font, as a message.
QString MissingGlyph(const QFont& font, const QString& text) {
    const QFontMetrics metrics(DrawableFont(font, text));
    // Goes by whole code points, so a letter stored as two UTF-16 units is looked up once as
    // itself and not as two halves.
    for (const char32_t c : text.toUcs4()) {
        // Only letters are looked up; digits, spaces, punctuation and the & mark pass without a
        // check.
        if (QChar::isLetter(c) && !metrics.inFontUcs4(c)) {
            // The code is padded to four hexadecimal digits, so é is reported as U+00e9.
            return QString("no font draws %1 (U+%2)")
                .arg(QString::fromUcs4(&c, 1))
                .arg(uint(c), 4, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// Where the style draws a button's text: every line must fit inside, as the English ones do.
QString ButtonMisfit(TButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    // The style decides how much of the button its frame and padding take, so the room for text is
    // asked of the style and not taken from the button's full width.
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // Comes before the measuring, because widths taken from placeholder glyphs would say nothing
    // about the real text.
    if (const QString missing = MissingGlyph(button->font(), button->Caption());
        !missing.isEmpty()) {
        return missing;
    }
    const QFontMetrics metrics(button->font());
    // A caption can carry its own line breaks, and horizontalAdvance does not break lines, so each
    // line is measured by itself.
    const QStringList lines = Plain(button->Caption()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) > contents.width()) {
            return QString("\"%1\" is %2 px wide in %3 px")
                .arg(line)
                .arg(metrics.horizontalAdvance(line))
                .arg(contents.width());
        }
    }
    // Counts a full line spacing for each line: two lines at a spacing of 17 need 34 px and are
    // refused in a rectangle 30 px high.
    if (lines.size() * metrics.lineSpacing() > contents.height()) {
        return QString("%1 lines in %2 px").arg(lines.size()).arg(contents.height());
    }
    return {};
}

// A label's text as it wraps at the label's width: its lines, and how far down its glyphs
// reach (a tall script's font may have more room between lines than its glyphs need).
struct Wrapped {
    QStringList lines;
    // One past the lowest row with ink, so it compares directly with a height; it stays 0 when
    // nothing was drawn.
    int inkBottom = 0;
};
// Works in two passes: QTextLayout tells which words stand on which line, and a drawing into an
// image tells how far down the ink goes. The flags must be those the caller measures with, or the
// drawing and the measured rectangle would describe different texts.
Wrapped WrapOf(TLabel* label, int flags) {
    QString text = label->Caption();
    // The layout would give the mark a width of its own. The drawing further down keeps the
    // original caption, because TextShowMnemonic handles the mark there.
    text.remove(QLatin1Char('&'));
    // QTextLayout starts a new line at a line separator but not at a newline character, so the
    // caption's own breaks have to be converted.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, DrawableFont(label->font(), label->Caption()));
    QTextOption option;
    // Breaks inside a word only where the word does not fit on a line, so a long run without
    // spaces still wraps.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    Wrapped wrapped;
    qreal y = 0;
    // createLine returns an invalid line once the text is used up. Each line needs its width
    // before the next one is created, since that width decides where the next one begins.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        // The space at a break belongs to the line before it; left in place, it would count as a
        // space between words when LabelMisfit looks for a lone last word.
        wrapped.lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // The glyphs' lowest pixel, drawn as the label draws them.
    QImage ink(std::max(1, label->width()), 4 * std::max(1, label->height()) + 200,
               QImage::Format_ARGB32_Premultiplied);
    // A new image has undefined pixels, and the scan below takes any alpha other than 0 for ink.
    // The image is far taller than the label, 280 rows for a label of 20 px, so that ink below the
    // label's edge is caught too.
    ink.fill(Qt::transparent);
    QPainter painter(&ink);
    painter.setFont(DrawableFont(label->font(), label->Caption()));
    painter.drawText(ink.rect(), flags, label->Caption());
    painter.end();
    // Scans from the bottom up and stops at the first row with ink: if that is row 41, inkBottom
    // becomes 42.
    for (int row = ink.height() - 1; row >= 0 && wrapped.inkBottom == 0; --row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(ink.constScanLine(row));
        for (int x = 0; x < ink.width(); ++x) {
            if (qAlpha(pixels[x]) != 0) {
                wrapped.inkBottom = row + 1;
                break;
            }
        }
    }
    return wrapped;
}

// A label's text wrapped at its width must stay inside its rectangle, and the rectangle
// inside the window and clear of the window's other controls; a wrapped text written with
// spaces leaves no word alone on its last line.
QString LabelMisfit(TLabel* label, const QList<QWidget*>& others) {
    // The checks run in order and the first one that fails gives the message.
    if (const QString missing = MissingGlyph(label->font(), label->Caption()); !missing.isEmpty()) {
        return missing;
    }
    const QFontMetrics metrics(DrawableFont(label->font(), label->Caption()));
    const int flags = Qt::TextShowMnemonic | (label->WordWrap() ? Qt::TextWordWrap : 0);
    // The height of 100000 is there so that only the width limits the wrapping, and the result
    // shows the height the text really wants.
    const QRect text =
        metrics.boundingRect(QRect(0, 0, label->width(), 100000), flags, label->Caption());
    const Wrapped wrapped = WrapOf(label, flags);
    // Too wide fails at once, but too tall fails only if the ink also passes the bottom edge. In a
    // label 40 px high, lines of 44 px whose glyphs reach 39 are accepted, and with glyphs
    // reaching 42 they are refused.
    if (text.width() > label->width() ||
        (text.height() > label->height() && wrapped.inkBottom > label->height())) {
        // The arguments fill the markers by number and not by position, so the fifth one,
        // inkBottom, appears in the middle of the message.
        return QString("text %1 x %2 (glyphs to %5) in %3 x %4")
            .arg(text.width())
            .arg(text.height())
            .arg(label->width())
            .arg(label->height())
            .arg(wrapped.inkBottom);
    }
    // "one two three" above "four" is refused, since the upper line has two spaces; "one two"
    // above "three" passes with one. A single line, or a text written without spaces, passes as
    // well.
    const QStringList& lines = wrapped.lines;
    // A column a word or two wide leaves single words on many lines; a lone word under a
    // line of several is the orphan a reader notices.
    if (lines.size() > 1 && !lines.last().contains(QLatin1Char(' ')) &&
        lines[lines.size() - 2].count(QLatin1Char(' ')) >= 2) {
        return QString("\"%1\" alone on the last line").arg(lines.last());
    }
    if (!label->parentWidget()->rect().contains(label->geometry())) {
        return QStringLiteral("outside the window");
    }
    // geometry() is relative to a widget's parent, so the comparison is meaningful for controls
    // that share the label's parent. Rectangles that only touch at their edges do not intersect.
    for (QWidget* other : others) {
        if (other != label && other->geometry().intersects(label->geometry())) {
            return QString("over %1").arg(other->objectName());
        }
    }
    return {};
}

// The controls come in the order of the map's keys, sorted by name, not in screen or tab order.
// Every key must name a widget of the form: the assertion stops a debug build, and where
// assertions are off a null pointer would enter the list.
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
    void languageFromTheUsersList_data();
    void languageFromTheUsersList();
    void englishIsExactlyTheLayouts_data();
    void englishIsExactlyTheLayouts();
    void everyTextTranslatedAndFitting_data();
    void everyTextTranslatedAndFitting();
    void errorBoxInTheLanguage_data();
    void errorBoxInTheLanguage();
    void mirroredUnderRightToLeft_data();
    void mirroredUnderRightToLeft();
};

// Qt Test calls this after every data row, also when the row failed or was skipped, so no language
// carries over into the next one.
void TstTranslations::cleanup() {
    RemoveTranslations();
}

void TstTranslations::compiledInAreTheBuildsLanguages() {
    QStringList built = QString(DATORA_LANGUAGES).split(QLatin1Char(','));
    // Comparing lists minds the order, and TranslatedLanguages is expected to answer in sorted
    // order.
    built.sort();
    QCOMPARE(TranslatedLanguages("datora"), built);
    // TranslationProblem answers with an empty text when it finds nothing wrong, so a failure
    // prints the problem itself.
    for (const TranslationResource* t : TranslationResources("datora")) {
        // As lrelease made them: what the check of Qt's files takes.
        QCOMPARE(QString::fromStdString(TranslationProblem(t->Data(), t->Size())), QString());
    }
    // Qt's own texts, where the build had Qt's catalogues: only for the program's languages.
    for (const TranslationResource* t : TranslationResources(kQtTexts)) {
        // Checked in one direction only: a program language without Qt's texts is accepted, but
        // Qt's texts for a language the program does not have are not.
        QVERIFY2(built.contains(QString::fromUtf8(t->Language())), t->Language());
        QCOMPARE(QString::fromStdString(TranslationProblem(t->Data(), t->Size())), QString());
    }
    QVERIFY(TranslatedLanguages("another").isEmpty());
}

void TstTranslations::languageFromTheUsersList_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("installed");
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("C") << QStringList{"C"} << QString();
    QTest::newRow("POSIX") << QStringList{"POSIX"} << QString();
    QTest::newRow("American English") << QStringList{"en-US", "en"} << QString();
    // English ends the search although German follows, because the layouts are already in English
    // and need no translator.
    QTest::newRow("English before German") << QStringList{"en-GB", "de"} << QString();
    QTest::newRow("Austrian German falls back to German") << QStringList{"de-AT", "de"} << "de";
    QTest::newRow("French of Canada") << QStringList{"fr-CA"} << "fr";
    QTest::newRow("Mexican Spanish") << QStringList{"es-MX", "es"} << "es";
    QTest::newRow("Russian") << QStringList{"ru-RU"} << "ru";
    QTest::newRow("Brazilian Portuguese") << QStringList{"pt_BR", "pt"} << "pt_BR";
    QTest::newRow("Chinese of China") << QStringList{"zh_CN"} << "zh_CN";
    QTest::newRow("Hebrew of Israel") << QStringList{"he_IL"} << "he";
    // Languages without a translation are passed over, so ko and sv lead on to es.
    QTest::newRow("untranslated first, then Spanish") << QStringList{"ko", "sv", "es"} << "es";
    // Neither pt_PT nor plain pt may settle for pt_BR, just as zh_TW in the next row may not
    // settle for zh_CN.
    QTest::newRow("Portugal's Portuguese is not Brazil's")
        << QStringList{"pt_PT", "pt"} << QString();
    QTest::newRow("only untranslated languages") << QStringList{"ko", "zh_TW"} << QString();
}

void TstTranslations::languageFromTheUsersList() {
    QFETCH(QStringList, languages);
    QFETCH(QString, installed);
    QCOMPARE(InstallTranslations("datora", languages), installed);
    // Looks up a real text as well, so that the test does not rest on the returned name alone.
    const QString shown = QCoreApplication::translate("Aboutfm", "About Datora");
    if (installed.isEmpty()) {
        QCOMPARE(shown, QString("About Datora"));
        // With nothing chosen, no translator at all may be left under the application, not even
        // one for Qt's own texts.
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
    InstallTranslations("datora", languages);
    ProgramFixture program;
    QCOMPARE(program.Main().windowTitle(), QString("Orlen's Datora"));
    QCOMPARE(program.About().windowTitle(), QString("About Datora"));
    // The first pair is spelled out because the list takes its element type from it; the second is
    // then converted to match.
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
    // Measured only where a font draws the script: tst_translations_cjk brings Noto CJK.
    const QMap<QString, QFontDatabase::WritingSystem> scripts{
        {"ja", QFontDatabase::Japanese}, {"zh_CN", QFontDatabase::SimplifiedChinese}};
    // Only ja and zh_CN can be skipped here; a language not in the map is measured whatever fonts
    // there are.
    if (scripts.contains(language) && QFontDatabase::families(scripts[language]).isEmpty()) {
        QSKIP("no font here draws this language's script");
    }
    QCOMPARE(InstallTranslations("datora", {language}), language);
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
        // Starts empty for each window, so the two windows may use the same letter.
        QSet<QChar> accelerators;
        for (QWidget* control : controls) {
            const QString name = control->objectName();
            const QString caption = CaptionOf(control);
            if (name == "NameLabel") {
                QCOMPARE(caption, texts->value(name));
            } else {
                // A caption equal to the English one counts as not translated.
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
                // The list includes the label itself, which LabelMisfit passes over. It holds only
                // the controls named in the tables, so Calendar1 is not among those tested for
                // overlap.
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
    const struct {
        const char* language;
        const char* text;
        const char* ok;
    } boxes[] = {
        {"C", "Invalid argument to date encode.", "OK"},
        {"ar", "التاريخ خارج النطاق المدعوم (السنوات من 1 إلى 9999).", "حسنًا"},
        {"cs", "Datum je mimo podporovaný rozsah (roky 1 až 9999).", "OK"},
        {"de", "Das Datum liegt außerhalb des unterstützten Bereichs (Jahr 1 bis 9999).", "OK"},
        {"es", "La fecha está fuera del intervalo admitido (años 1 a 9999).", "Aceptar"},
        {"fr", "La date est hors de la plage prise en charge (années 1 à 9999).", "OK"},
        {"he", "התאריך מחוץ לטווח הנתמך (השנים 1 עד 9999).", "אישור"},
        {"it", "La data è fuori dall’intervallo supportato (anni da 1 a 9999).", "OK"},
        {"ja", "日付がサポートされている範囲 (1 年から 9999 年) の外です。", "OK"},
        {"nl", "De datum valt buiten het ondersteunde bereik (jaar 1 tot en met 9999).", "OK"},
        {"pl", "Data jest poza obsługiwanym zakresem (lata od 1 do 9999).", "OK"},
        {"pt_BR", "A data está fora do intervalo suportado (anos 1 a 9999).", "OK"},
        {"ru", "Дата вне поддерживаемого диапазона (годы с 1 по 9999).", "OK"},
        {"uk", "Дата поза підтримуваним діапазоном (роки від 1 до 9999).", "OK"},
        {"zh_CN", "日期超出了支持的范围（1 年至 9999 年）。", "确定"},
    };
    QStringList covered;
    for (const auto& box : boxes) {
        QTest::newRow(box.language)
            << QString(box.language) << QString::fromUtf8(box.text) << QString::fromUtf8(box.ok);
        covered.append(box.language);
    }
    // Makes a language added to the build fail here until it has a row with its expected error
    // text.
    for (const QString& language : Languages()) {
        QVERIFY2(covered.contains(language), qPrintable(language + " has no error box here"));
    }
}

void TstTranslations::errorBoxInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, ok);
    InstallTranslations("datora", {language});
    ProgramFixture program;
    // December 9999 is the last month of the supported range, so one step forward leads to the
    // year 10000 and brings up the date error.
    program.Main().Calendar1->SetSelectedDate(DateOf(Ymd(9999, 12, 15)));
    SeenBox seen;
    // Has to be arranged before the click, since the modal box holds up Click until something
    // closes it.
    DismissNextBox(seen);
    program.Main().NextMonthBtn->Click();
    QVERIFY2(seen.Seen, qPrintable(seen.Missing));
    QCOMPARE(seen.Caption, QString("Orlen's Datora"));
    QCOMPARE(seen.Text, text);
    // Qt's texts are English in a build that had no catalogue of Qt's for the language.
    const bool qtTexts = FindTranslationResource(kQtTexts, language.toStdString()) != nullptr;
    QCOMPARE(seen.OkText, qtTexts ? ok : QString("OK"));
    // Hebrew and Arabic boxes are mirrored, as their windows are.
    const bool rightToLeft = language == "he" || language == "ar";
    QCOMPARE(seen.Direction, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

namespace {

// Where each control of both windows stands, by window and control name.
QMap<QString, QRect> Places(ProgramFixture& program) {
    QMap<QString, QRect> places;
    for (QWidget* form :
         {static_cast<QWidget*>(&program.Main()), static_cast<QWidget*>(&program.About())}) {
        for (QWidget* control : form->findChildren<QWidget*>()) {
            // findChildren walks the whole widget tree, so the filter keeps the controls' helper
            // widgets out of the result.
            if (qobject_cast<TButton*>(control) || qobject_cast<TLabel*>(control) ||
                control->objectName() == "Calendar1") {
                // The form's name keeps equal control names apart, as in MainScreen.Button1 and
                // Aboutfm.Button1.
                places[form->objectName() + "." + control->objectName()] = control->geometry();
            }
        }
    }
    return places;
}

} // namespace

void TstTranslations::mirroredUnderRightToLeft_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("mirrored");
    for (const QString& language : Languages()) {
        QTest::newRow(qPrintable(language)) << language << (language == "he" || language == "ar");
    }
}

// Under Hebrew and Arabic each control takes its mirrored place across its window's client
// area, labels align to the right, and the calendar's first day stands at the right; every
// other language places every control where English does.
void TstTranslations::mirroredUnderRightToLeft() {
    QFETCH(QString, language);
    QFETCH(bool, mirrored);
    QMap<QString, QRect> english;
    QMap<QString, int> clientWidths;
    {
        // Measured before any translation is installed, in a block of its own so that this program
        // is gone before the translated one is built.
        ProgramFixture program(false);
        english = Places(program);
        // The keys must be the forms' object names, because the width is looked up later by the
        // part of a place's key before the dot.
        clientWidths["MainScreen"] = program.Main().ClientArea()->width();
        clientWidths["Aboutfm"] = program.About().ClientArea()->width();
    }
    // The eight captioned controls of the main window and its calendar, and the four of the About
    // window.
    QCOMPARE(english.size(), 13);
    QCOMPARE(InstallTranslations("datora", {language}), language);
    ProgramFixture program;
    QCOMPARE(program.Main().layoutDirection(), mirrored ? Qt::RightToLeft : Qt::LeftToRight);
    const QMap<QString, QRect> places = Places(program);
    // With equal keys, each lookup in the loop below finds a real rectangle and not an empty
    // default.
    QCOMPARE(places.keys(), english.keys());
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        const QRect place = places[it.key()];
        QRect expected = it.value();
        if (mirrored) {
            const int width = clientWidths[it.key().section('.', 0, 0)];
            // The gap on the left becomes the gap on the right: in a client area 400 wide, a
            // control at 10 with width 75 moves to 400 - 10 - 75 = 315. moveLeft keeps the size.
            expected.moveLeft(width - expected.left() - expected.width());
        }
        // The heights of wrapped labels follow their own text; the rest is the place.
        QCOMPARE(place.topLeft(), expected.topLeft());
        QCOMPARE(place.width(), expected.width());
    }
    // The week's first day (the calendar starts on Sunday) in the header's rightmost cell.
    TCalendar* calendar = program.Main().Calendar1;
    // Cells 0 and 6 of the header row are converted to widget coordinates, so what is compared is
    // where they appear in the widget.
    const int first = calendar->ClientToWidget(calendar->CellRect(0, 0)).center().x();
    const int last = calendar->ClientToWidget(calendar->CellRect(6, 0)).center().x();
    QVERIFY2(mirrored ? first > last : first < last,
             qPrintable(QString("%1, %2").arg(first).arg(last)));
    // Labels are drawn from the right: the hint's text leaves its left margin empty.
    TLabel* hint = program.Main().Label2;
    const QImage picture = hint->grab().toImage();
    const auto inkAt = [&picture](int x) {
        // The middle of the bottom row is taken as background; a column counts as ink as soon as
        // one of its pixels differs from it.
        const QRgb background = picture.pixel(picture.width() / 2, picture.height() - 1);
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(x, y) != background) {
                return true;
            }
        }
        return false;
    };
    int leftmost = 0;
    while (leftmost < picture.width() && !inkAt(leftmost)) {
        ++leftmost;
    }
    int rightmost = picture.width() - 1;
    while (rightmost >= 0 && !inkAt(rightmost)) {
        --rightmost;
    }
    // In a picture without ink, leftmost ends at the width and rightmost at -1, so both gaps equal
    // the full width and the checks below fail instead of passing on a blank label.
    const int leftGap = leftmost;
    // In a picture 200 wide whose last ink is in column 198, the gap is 200 - 1 - 198 = 1.
    const int rightGap = picture.width() - 1 - rightmost;
    if (mirrored) {
        // Two pixels of slack are allowed at the edge where the text starts. The left gap must
        // also be the larger one, since a text that filled the whole width would not show which
        // side it is aligned to.
        QVERIFY2(rightGap <= 2 && leftGap > rightGap,
                 qPrintable(QString("gaps %1 and %2").arg(leftGap).arg(rightGap)));
    } else {
        QVERIFY2(leftGap <= 2, qPrintable(QString("left gap %1").arg(leftGap)));
    }
}

// Creates the QApplication that the windows, fonts and translators need, then runs the test slots.
QTEST_MAIN(TstTranslations)
#include "tst_translations.moc"
