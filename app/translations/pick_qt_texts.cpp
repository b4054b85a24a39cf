// Run by the build: picks the messages of Qt's that the program shows (listed in
// qt_messages.txt) out of Qt's installed catalogue for one language and writes them as a
// Qt Linguist .ts file, which lrelease makes into the catalogue compiled into the program.
// The program then reads no translation file at run time.
//
//   datora_pick_qt_texts LIST QM LANGUAGE TS
//
// A missing or damaged QM leaves those texts in English: the .ts file is written without
// them, with one line on standard error, and the build goes on.
#include "platform/application/TranslationCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTranslator>
#include <QXmlStreamWriter>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Message {
    QByteArray context;
    QByteArray source;
    QByteArray disambiguation;
};

// Lines of "context<TAB>source[<TAB>disambiguation]"; blank lines and "#" comments skipped.
bool ReadList(const QString& path, std::vector<Message>& messages) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pick_qt_texts: cannot read %s\n", qPrintable(path));
        return false;
    }
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 2 || fields.size() > 3 || fields[0].isEmpty() || fields[1].isEmpty()) {
            std::fprintf(stderr, "pick_qt_texts: %s:%d: not \"context<TAB>source\"\n",
                         qPrintable(path), number);
            return false;
        }
        messages.push_back({fields[0], fields[1], fields.value(2)});
    }
    return true;
}

// Qt's catalogue, checked before Qt's reader is trusted with it; null when absent or unsound.
bool LoadCatalogue(const QString& path, QByteArray& bytes, QTranslator& translator) {
    QFile file(path);
    if (!file.exists()) {
        std::fprintf(stderr, "pick_qt_texts: %s is not installed; Qt's texts stay in English\n",
                     qPrintable(path));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pick_qt_texts: cannot read %s; Qt's texts stay in English\n",
                     qPrintable(path));
        return false;
    }
    bytes = file.readAll();
    const std::string problem = datora::TranslationProblem(
        reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
    if (!problem.empty()) {
        std::fprintf(stderr, "pick_qt_texts: %s is damaged (%s); Qt's texts stay in English\n",
                     qPrintable(path), problem.c_str());
        return false;
    }
    if (!translator.load(reinterpret_cast<const uchar*>(bytes.constData()), int(bytes.size()))) {
        std::fprintf(stderr, "pick_qt_texts: Qt does not take %s; Qt's texts stay in English\n",
                     qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: datora_pick_qt_texts LIST QM LANGUAGE TS\n");
        return 2;
    }
    std::vector<Message> messages;
    if (!ReadList(args[1], messages)) {
        return 1;
    }
    QByteArray bytes; // the translator reads these where they are
    QTranslator qt;
    const bool loaded = LoadCatalogue(args[2], bytes, qt);

    // Grouped by context, as lrelease expects them; each translation as Qt's catalogue has it.
    std::map<QByteArray, std::vector<std::pair<const Message*, QString>>> contexts;
    for (const Message& m : messages) {
        const QString text =
            loaded
                ? qt.translate(m.context.constData(), m.source.constData(),
                               m.disambiguation.isEmpty() ? nullptr : m.disambiguation.constData())
                : QString();
        if (!text.isEmpty()) {
            contexts[m.context].emplace_back(&m, text);
        }
    }

    QSaveFile out(args[4]);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "pick_qt_texts: cannot write %s\n", qPrintable(args[4]));
        return 1;
    }
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), args[3]);
    for (const auto& [context, entries] : contexts) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), QString::fromUtf8(context));
        for (const auto& [m, text] : entries) {
            xml.writeStartElement(QStringLiteral("message"));
            xml.writeTextElement(QStringLiteral("source"), QString::fromUtf8(m->source));
            if (!m->disambiguation.isEmpty()) {
                xml.writeTextElement(QStringLiteral("comment"),
                                     QString::fromUtf8(m->disambiguation));
            }
            xml.writeTextElement(QStringLiteral("translation"), text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out.commit() ? 0 : 1;
}
