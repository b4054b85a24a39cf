#include "platform/application/TranslationCheck.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRandomGenerator>
#include <QTest>
#include <QTranslator>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

using namespace datora;

namespace {

const QString kQtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);

std::string ProblemOf(const QByteArray& bytes) {
    return TranslationProblem(reinterpret_cast<const unsigned char*>(bytes.constData()),
                              std::size_t(bytes.size()));
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small catalogue made by hand, block by block.
QByteArray Be32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) {
        b[i] = char(v >> (24 - 8 * i));
    }
    return b;
}
QByteArray Block(unsigned char tag, const QByteArray& body) {
    return QByteArray(1, char(tag)) + Be32(quint32(body.size())) + body;
}
const QByteArray kMagic("\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd", 16);
// One message: its translation "Ja" (UTF-16 big-endian), source "Yes", context "Box".
QByteArray Message() {
    return QByteArray(1, 3) + Be32(4) + QByteArray("\0J\0a", 4) + QByteArray(1, 6) + Be32(3) +
           "Yes" + QByteArray(1, 7) + Be32(3) + "Box" + QByteArray(1, 1);
}
QByteArray Index(quint32 offset) {
    return Block(0x42, Be32(0x12345) + Be32(offset));
}
QByteArray Catalogue(const QByteArray& index, const QByteArray& messages) {
    return kMagic + index + Block(0x69, messages);
}

// A copy of the bytes that ends right before a page nothing may read: a reader that runs past
// the end stops the test there, though Qt's own code is not watched by the address sanitizer.
class GuardedCopy {
public:
    explicit GuardedCopy(const QByteArray& bytes) {
        const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
        const std::size_t pages = (std::size_t(bytes.size()) + page - 1) / page + 1;
        length_ = pages * page;
        void* memory =
            ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        Q_ASSERT(memory != MAP_FAILED);
        base_ = static_cast<unsigned char*>(memory);
        ::mprotect(base_ + length_ - page, page, PROT_NONE);
        data_ = base_ + length_ - page - std::size_t(bytes.size());
        std::memcpy(data_, bytes.constData(), std::size_t(bytes.size()));
        size_ = std::size_t(bytes.size());
    }
    ~GuardedCopy() { ::munmap(base_, length_); }
    GuardedCopy(const GuardedCopy&) = delete;
    GuardedCopy& operator=(const GuardedCopy&) = delete;

    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    unsigned char* base_ = nullptr;
    unsigned char* data_ = nullptr;
    std::size_t length_ = 0;
    std::size_t size_ = 0;
};

struct Text {
    QByteArray context, source, comment;
};

// Every message's context, source text and comment in a sound catalogue, so that each entry
// of its index is looked up.
QList<Text> TextsOf(const QByteArray& bytes) {
    QList<Text> texts;
    const auto u32 = [&](qsizetype at) {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i) {
            v = v << 8 | quint8(bytes[at + i]);
        }
        return v;
    };
    qsizetype at = 16;
    while (at + 5 <= bytes.size()) {
        const quint8 tag = quint8(bytes[at]);
        const qsizetype length = qsizetype(u32(at + 1));
        at += 5;
        if (tag == 0x69) {
            Text text;
            for (qsizetype m = at; m < at + length;) {
                const quint8 field = quint8(bytes[m++]);
                if (field == 1) {
                    texts.append(text);
                    text = {};
                    continue;
                }
                if (field == 5) {
                    m += 4;
                    continue;
                }
                const quint32 n = u32(m);
                m += 4;
                if (n == 0xffffffffu) {
                    continue;
                }
                const QByteArray value = bytes.mid(m, qsizetype(n));
                m += qsizetype(n);
                if (field == 6) {
                    text.source = value;
                } else if (field == 7) {
                    text.context = value;
                } else if (field == 8) {
                    text.comment = value;
                } // 3, a translation, is no key
            }
        }
        at += length;
    }
    return texts;
}

// What a translator makes of the catalogue: each of the texts looked up, so that a reader
// running outside the data shows.
void ReadAll(const QByteArray& bytes, const QList<Text>& texts = {}) {
    const GuardedCopy copy(bytes);
    QTranslator translator;
    if (translator.load(copy.Data(), int(copy.Size()))) {
        for (const Text& text : texts) {
            (void)translator.translate(text.context.constData(), text.source.constData(),
                                       text.comment.isEmpty() ? nullptr : text.comment.constData());
        }
        for (const char* text : {"OK", "Cancel", "Yes", "No", "Close", "Press", "&Yes"}) {
            for (const char* context :
                 {"QPlatformTheme", "QAccessibleActionInterface", "Box", "QMessageBox"}) {
                (void)translator.translate(context, text);
                (void)translator.translate(context, text, nullptr, 2);
            }
        }
    }
}

} // namespace

class TstTranslationCheck : public QObject {
    Q_OBJECT

private slots:
    void qtsOwnCataloguesAreSound();
    void madeByHand_data();
    void madeByHand();
    void whateverPassesReadsSafely_data();
    void whateverPassesReadsSafely();
};

void TstTranslationCheck::qtsOwnCataloguesAreSound() {
    const QStringList files = QDir(kQtFolder).entryList({"qt*_*.qm"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        QSKIP("Qt's translations are not installed (Debian: qt6-translations-l10n)");
    }
    int checked = 0;
    for (const QString& name : files) {
        const QByteArray bytes = ReadFile(kQtFolder + "/" + name);
        const std::string problem = ProblemOf(bytes);
        // qt_<language>.qm mostly only names the module catalogues to load beside it.
        if (name.startsWith("qt_") && !name.startsWith("qt_help") &&
            problem == "it names other translation files to load") {
            continue;
        }
        QVERIFY2(problem.empty(), qPrintable(name + ": " + QString::fromStdString(problem)));
        ++checked;
    }
    QVERIFY(checked > 0);
}

void TstTranslationCheck::madeByHand_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    const QByteArray message = Message();
    QTest::newRow("sound") << Catalogue(Index(0), message) << "";
    QTest::newRow("sound, two messages")
        << kMagic + Block(0x42, Be32(1) + Be32(0) + Be32(2) + Be32(quint32(message.size()))) +
               Block(0x69, message + message)
        << "";
    QTest::newRow("nothing") << QByteArray() << "it is not a Qt translation file";
    QTest::newRow("another magic") << QByteArray(64, 'x') << "it is not a Qt translation file";
    QTest::newRow("header cut") << kMagic + QByteArray(1, 0x69) + Be32(0).left(2)
                                << "it ends inside a block's header";
    QTest::newRow("block longer than the file")
        << kMagic + QByteArray(1, 0x69) + Be32(1000) + message
        << "a block runs past the end of the file";
    QTest::newRow("unknown block")
        << kMagic + Block(0x11, "abc") << "it holds a block of unknown kind";
    QTest::newRow("a block twice")
        << Catalogue(Index(0), message) + Block(0x69, message) << "it holds a block twice";
    QTest::newRow("index beyond the messages")
        << Catalogue(Index(quint32(message.size()) + 100), message)
        << "its index points outside its messages";
    QTest::newRow("index into a message")
        << Catalogue(Index(3), message) << "its index points outside its messages";
    QTest::newRow("index not whole")
        << kMagic + Block(0x42, Be32(1) + Be32(0) + Be32(7)) + Block(0x69, message)
        << "its index is not whole";
    QByteArray longText = message;
    longText.replace(1, 4, Be32(0x7fffffff));
    QTest::newRow("a translation longer than its block")
        << Catalogue(Index(0), longText) << "a message runs past the end of its block";
    QByteArray oddText = message;
    oddText.replace(1, 4, Be32(3));
    QTest::newRow("a translation of odd length")
        << Catalogue(Index(0), oddText) << "a translation is not whole UTF-16 text";
    QTest::newRow("a field one byte past its block")
        << Catalogue(Index(0), QByteArray(1, 6) + Be32(4) + "Yes")
        << "a message runs past the end of its block";
    QTest::newRow("no end") << Catalogue(Index(0), message.chopped(1))
                            << "the last message has no end";
    QTest::newRow("length cut") << Catalogue(Index(0), QByteArray(1, 6) + Be32(3).left(2))
                                << "a message runs past the end of its block";
    QTest::newRow("unknown field") << Catalogue(Index(0), QByteArray(1, 0x55) + message)
                                   << "a message holds a field of unknown kind";
    QTest::newRow("dependencies") << Catalogue(Index(0), message) +
                                         Block(0x96, QByteArray("\0\0\0\2\0x", 6))
                                  << "it names other translation files to load";
    QTest::newRow("contexts of size 0")
        << Catalogue(Index(0), message) + Block(0x2f, QByteArray("\0\0", 2))
        << "its table of contexts is not whole";
    QTest::newRow("contexts pointing out")
        << Catalogue(Index(0), message) + Block(0x2f, QByteArray("\0\1\0\x40", 4))
        << "its table of contexts points outside it";
    QTest::newRow("contexts sound")
        << Catalogue(Index(0), message) + Block(0x2f, QByteArray("\0\1\0\1\0\0\3Box\0", 11)) << "";
}

void TstTranslationCheck::madeByHand() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QCOMPARE(QString::fromStdString(ProblemOf(bytes)), problem);
    if (problem.isEmpty()) {
        ReadAll(bytes);
    }
}

void TstTranslationCheck::whateverPassesReadsSafely_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("leastRefused"); // of the 300 trials
    QTest::newRow("1 byte flipped") << "flip" << 1 << 0;
    QTest::newRow("8 bytes flipped") << "flip" << 8 << 0;
    QTest::newRow("200 bytes flipped") << "flip" << 200 << 295;
    QTest::newRow("truncated") << "truncate" << 0 << 295;
    QTest::newRow("zeroed runs") << "zero" << 16 << 0;
}

// Qt's German catalogue damaged over and over: the check refuses it, or the translator reads
// it without leaving the data (a read past its end stops the test, see GuardedCopy).
void TstTranslationCheck::whateverPassesReadsSafely() {
    QFETCH(QString, damage);
    QFETCH(int, count);
    QFETCH(int, leastRefused);
    const QByteArray sound = ReadFile(kQtFolder + "/qtbase_de.qm");
    if (sound.isEmpty()) {
        QSKIP("Qt's German translation is not installed (Debian: qt6-translations-l10n)");
    }
    QVERIFY(ProblemOf(sound).empty());
    const QList<Text> texts = TextsOf(sound);
    QVERIFY(texts.size() > 1000);
    QRandomGenerator random(quint32(count) * 7919u + quint32(damage.size()));
    int refused = 0;
    constexpr int kTrials = 300;
    for (int trial = 0; trial < kTrials; ++trial) {
        QByteArray bytes = sound;
        if (damage == "flip") {
            for (int i = 0; i < count; ++i) {
                bytes[random.bounded(int(bytes.size()))] ^= char(1 + random.bounded(255));
            }
        } else if (damage == "truncate") {
            bytes.truncate(random.bounded(int(bytes.size())));
        } else {
            const int at = random.bounded(int(bytes.size()) - count);
            bytes.replace(at, count, QByteArray(count, '\0'));
        }
        if (!ProblemOf(bytes).empty()) {
            ++refused;
            continue;
        }
        ReadAll(bytes, texts);
    }
    // Much damage is seen; what is not is read safely above.
    QVERIFY2(refused >= leastRefused,
             qPrintable(QString("%1 of %2 refused").arg(refused).arg(kTrials)));
}

QTEST_MAIN(TstTranslationCheck)
#include "tst_translationcheck.moc"
