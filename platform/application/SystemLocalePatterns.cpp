#include "platform/application/SystemLocalePatterns.h"

#include <QStringView>
#include <vector>

namespace datora {

namespace {

// One piece of a Qt pattern: a run of one pattern letter, or literal text.
struct Piece {
    QChar letter; // null for literal text
    int count = 0;
    QString text;
};

bool IsQtPatternLetter(QChar c) {
    return QStringView(u"dMyhHmszAapt").contains(c);
}

// How many letters of a run Qt reads as one field; 0 when the letter stands for itself.
int FieldLength(QChar letter, int run) {
    switch (letter.unicode()) {
    case 'd':
    case 'M':
        return qMin(run, 4);
    case 'y':
        return run >= 4 ? 4 : run >= 2 ? 2 : 0;
    case 'h':
    case 'H':
    case 'm':
    case 's':
        return qMin(run, 2);
    case 'z':
        return run >= 3 ? 3 : 1;
    case 'A':
    case 'a':
        return 1; // "AP" is read as one field below
    case 't':
        return 1;
    default:
        return 0;
    }
}

std::vector<Piece> Split(const QString& pattern) {
    std::vector<Piece> pieces;
    const auto addLiteral = [&pieces](const QString& text) {
        if (text.isEmpty()) {
            return;
        }
        if (!pieces.empty() && pieces.back().letter.isNull()) {
            pieces.back().text += text;
        } else {
            pieces.push_back({QChar(), 0, text});
        }
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // Quoted text; two quotes in a row stand for one quote, inside quotes or out.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                addLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString text;
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i++];
            }
            addLiteral(text);
            continue;
        }
        if (!IsQtPatternLetter(c)) {
            addLiteral(QString(c));
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        const int length = FieldLength(c, static_cast<int>(run));
        if (length == 0) {
            addLiteral(QString(c));
            ++i;
            continue;
        }
        if ((c == u'A' || c == u'a') && i + 1 < pattern.size() &&
            pattern[i + 1] == (c == u'A' ? u'P' : u'p')) {
            pieces.push_back({c, 2, {}});
            i += 2;
            continue;
        }
        pieces.push_back({c, length, {}});
        i += length;
    }
    return pieces;
}

// Literal text in our pattern language: letters and anything outside ASCII are quoted, since
// our letters are tokens in either case; "/" and ":" stay tokens, because the separators the
// program reports are read from these same patterns.
QString QuoteLiteral(const QString& text) {
    QString out;
    QString quoted;
    const auto flush = [&]() {
        if (!quoted.isEmpty()) {
            out += u'\'' + quoted + u'\'';
        }
        quoted.clear();
    };
    for (const QChar c : text) {
        if (c == u'\'') {
            flush();
            out += QStringLiteral("\"'\"");
        } else if (c == u'"') {
            flush();
            out += QStringLiteral("'\"'");
        } else if (c.isLetter() || c.unicode() > 0x7F) {
            quoted += c;
        } else {
            flush();
            out += c;
        }
    }
    flush();
    return out;
}

// Our letter for a Qt field's letter, repeated as often as Qt's; null for a field we have no
// token for (the time zone, the milliseconds) and for the AM/PM field, which has its own.
QChar TokenLetter(QChar qtLetter) {
    switch (qtLetter.unicode()) {
    case 'd':
        return u'd';
    case 'M':
        return u'm';
    case 'y':
        return u'y';
    case 'h':
    case 'H':
        return u'h';
    case 'm':
        return u'n';
    case 's':
        return u's';
    default:
        return {};
    }
}

// Our token for a Qt field; empty for a field we have no token for.
QString TokenFor(const Piece& piece) {
    if (piece.letter == u'A' || piece.letter == u'a') {
        return QStringLiteral("ampm");
    }
    const QChar letter = TokenLetter(piece.letter);
    return letter.isNull() ? QString() : QString(piece.count, letter);
}

} // namespace

std::string ConvertQtPattern(const QString& qtPattern) {
    QString out;
    QChar lastToken; // the letter our last token ended with
    bool dropped = false;
    for (const Piece& piece : Split(qtPattern)) {
        if (piece.letter.isNull()) {
            out += QuoteLiteral(piece.text);
            lastToken = QChar();
            continue;
        }
        const QString token = TokenFor(piece);
        if (token.isEmpty()) {
            dropped = true;
            continue;
        }
        // Two fields of the same letter side by side would read as one longer token.
        if (!lastToken.isNull() && token.front() == lastToken) {
            out += QStringLiteral("''");
        }
        out += token;
        lastToken = token.back();
    }
    // A dropped field leaves the blank that set it apart at an end of the pattern.
    if (dropped) {
        out = out.trimmed();
    }
    return out.toStdString();
}

std::optional<std::string> QtPatternSeparator(const QString& qtPattern,
                                              const QString& fieldLetters) {
    bool inField = false;
    QString between;
    for (const Piece& piece : Split(qtPattern)) {
        const bool isField = !piece.letter.isNull() && fieldLetters.contains(piece.letter);
        if (isField && inField) {
            return between.toStdString();
        }
        if (isField) {
            inField = true;
        } else if (inField && piece.letter.isNull()) {
            between += piece.text;
        }
    }
    return std::nullopt;
}

} // namespace datora
