/*
 * Splits a caption into its plain text and its mnemonic in one pass, and names the Alt shortcut
 * for such a character. Both caption readers go through Parse, so they agree on which marks count.
 */
#include "platform/controls/Mnemonic.h"

#include <QKeySequence>

namespace datora {

namespace {

struct ParsedCaption {
    QString text;
    QChar mnemonic;
};

ParsedCaption Parse(const QString& caption) {
    ParsedCaption parsed;
    parsed.text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c != QLatin1Char('&')) {
            parsed.text += c;
            continue;
        }
        if (i + 1 == caption.size()) {
            break;
        }
        // Advancing i consumes the marked character, so the second half of "&&" cannot start
        // another mark.
        const QChar next = caption.at(++i);
        // The first mark wins: "&A&B" yields A and the text "AB".
        if (next != QLatin1Char('&') && parsed.mnemonic.isNull()) {
            parsed.mnemonic = next.toUpper();
        }
        parsed.text += next;
    }
    return parsed;
}

} // namespace

QChar MnemonicOf(const QString& caption) {
    return Parse(caption).mnemonic;
}

QString WithoutMnemonicMarks(const QString& caption) {
    return Parse(caption).text;
}

QString MnemonicKeyName(QChar mnemonic) {
    // Qt names a character's key by its upper case.
    const QChar key = mnemonic.toUpper();
    // A null QChar, meaning no mnemonic, also ends here.
    if (!key.isLetterOrNumber()) {
        return {};
    }
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.unicode())))
        .toString(QKeySequence::NativeText);
}

} // namespace datora
