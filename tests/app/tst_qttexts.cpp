// Qt's own texts the program shows, as compiled into it: every one Qt asks for while the
// windows, the error box and the accessibility tree are used is in the build's list, and in
// each of the program's languages each reads exactly as Qt's installed catalogue has it.
#include "platform/application/TranslationResource.h"
#include "platform/application/Translations.h"
#include "tests/app/AppTestSupport.h"

#include <QAccessible>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QTranslator>

using namespace datora;
using namespace datora::test;

namespace {

struct Message {
    QByteArray context;
    QByteArray source;
    QByteArray disambiguation;
    bool operator==(const Message&) const = default;
};
size_t qHash(const Message& m, size_t seed = 0) {
    return qHashMulti(seed, m.context, m.source, m.disambiguation);
}
QString Named(const Message& m) {
    return QString::fromUtf8(m.context + " / " + m.source +
                             (m.disambiguation.isEmpty() ? "" : " / " + m.disambiguation));
}

// The build's list (app/translations/qt_messages.txt), read as the build reads it.
QList<Message> ListedMessages() {
    QFile file(DATORA_QT_MESSAGES);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", DATORA_QT_MESSAGES);
    }
    QList<Message> messages;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        messages.append({fields.value(0), fields.value(1), fields.value(2)});
    }
    return messages;
}

// Answers nothing and notes every text asked of it. Installed last, it is asked first.
class RecordingTranslator : public QTranslator {
    Q_OBJECT
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int) const override {
        asked.insert({context, source, disambiguation});
        return {};
    }
    mutable QSet<Message> asked;
};

// Everything the accessibility tree tells a screen reader, asked of every object in it.
void ReadAccessibleTree(QAccessibleInterface* object) {
    if (object == nullptr) {
        return;
    }
    for (const QAccessible::Text t :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
          QAccessible::Accelerator}) {
        (void)object->text(t);
    }
    (void)object->role();
    (void)object->state();
    if (QAccessibleActionInterface* actions = object->actionInterface()) {
        for (const QString& action : actions->actionNames()) {
            (void)actions->localizedActionName(action);
            (void)actions->localizedActionDescription(action);
            (void)actions->keyBindingsForAction(action);
        }
    }
    for (int i = 0; i < object->childCount(); ++i) {
        ReadAccessibleTree(object->child(i));
    }
}

// Qt's classes are named Q and a capital; the program's contexts are its windows' names.
bool IsQtContext(const QByteArray& context) {
    return context.size() > 1 && context[0] == 'Q' && QChar::isUpper(uchar(context[1]));
}

void RemoveTranslations() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

class TstQtTexts : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RemoveTranslations(); }
    void everyTextAskedIsListed_data();
    void everyTextAskedIsListed();
    void asQtsCatalogueHasThem_data();
    void asQtsCatalogueHasThem();
};

void TstQtTexts::everyTextAskedIsListed_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "C";
    for (const QString& language : TranslatedLanguages("datora")) {
        QTest::newRow(qPrintable(language)) << language;
    }
}

void TstQtTexts::everyTextAskedIsListed() {
    QFETCH(QString, language);
    InstallTranslations("datora", {language});
    auto* recorder = new RecordingTranslator;
    recorder->setParent(qApp);
    QCoreApplication::installTranslator(recorder);
    {
        ProgramFixture program;
        program.About().Show();
        for (QWidget* window :
             {static_cast<QWidget*>(&program.Main()), static_cast<QWidget*>(&program.About())}) {
            ReadAccessibleTree(QAccessible::queryAccessibleInterface(window));
        }
        program.About().Hide();
        // The error box, read whole as well.
        program.Main().Calendar1->SetSelectedDate(DateOf(Ymd(9999, 12, 15)));
        SeenBox seen;
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                ReadAccessibleTree(QAccessible::queryAccessibleInterface(box));
            }
        });
        DismissNextBox(seen);
        program.Main().NextMonthBtn->Click();
        QVERIFY2(seen.Seen, qPrintable(seen.Missing));
    }
    const QList<Message> listed = ListedMessages();
    const QSet<Message> known(listed.begin(), listed.end());
    QStringList missing;
    int qts = 0;
    for (const Message& m : std::as_const(recorder->asked)) {
        if (IsQtContext(m.context)) {
            ++qts;
            if (!known.contains(m)) {
                missing.append(Named(m));
            }
        }
    }
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable("not in the list: " + missing.join("; ")));
    // The recorder was asked at all: at least the error box's button.
    QVERIFY(recorder->asked.contains({"QPlatformTheme", "OK", {}}));
    QVERIFY(qts > 1);
}

void TstQtTexts::asQtsCatalogueHasThem_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : TranslatedLanguages("datora")) {
        QTest::newRow(qPrintable(language)) << language;
    }
}

void TstQtTexts::asQtsCatalogueHasThem() {
    QFETCH(QString, language);
    QTranslator installed;
    const QString path = QString(DATORA_QT_CATALOGUES) + "/qtbase_" + language + ".qm";
    if (!QFile::exists(path)) {
        // Built without it: Qt's texts stay English, and nothing of Qt's is compiled in.
        QVERIFY(FindTranslationResource(kQtTexts, language.toStdString()) == nullptr);
        QSKIP(qPrintable(path + " is not installed (Debian: qt6-translations-l10n)"));
    }
    QVERIFY(installed.load(path));
    QCOMPARE(InstallTranslations("datora", {language}), language);
    int translated = 0;
    for (const Message& m : ListedMessages()) {
        const char* disambiguation = m.disambiguation.isEmpty() ? nullptr : m.disambiguation.data();
        QString expected = installed.translate(m.context, m.source, disambiguation);
        if (expected.isEmpty()) {
            expected = QString::fromUtf8(m.source);
        } else {
            ++translated;
        }
        QCOMPARE(QCoreApplication::translate(m.context, m.source, disambiguation), expected);
    }
    QVERIFY(translated > 0);
}

QTEST_MAIN(TstQtTexts)
#include "tst_qttexts.moc"
