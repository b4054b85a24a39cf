#include "platform/controls/KeyLetters.h"

#include <QKeyEvent>
#include <array>
#include <string_view>

namespace datora {

namespace {

// The three letter rows of a US keyboard and the keycode of each row's first key.
struct LetterRow {
    quint32 first;
    std::string_view letters;
};
constexpr std::array<LetterRow, 3> kUsRows{{
    {24, "QWERTYUIOP"},
    {38, "ASDFGHJKL"},
    {52, "ZXCVBNM"},
}};

// What the key gives in the active group: its text and the character of its key code (Qt
// names a character's key by its upper-case form).
QString ActiveCharacters(const QKeyEvent& event) {
    QString chars = event.text();
    const int key = event.key();
    if (key > 0 && key <= 0xffff) {
        chars.append(QChar(static_cast<char16_t>(key)));
    }
    return chars;
}

bool Same(QChar a, QChar b) {
    return a.toCaseFolded() == b.toCaseFolded();
}

bool GivesCharacter(const QString& text, QChar wanted) {
    for (QChar c : text) {
        if (Same(c, wanted)) {
            return true;
        }
    }
    return false;
}

bool GivesLetterOfScript(const QString& text, QChar::Script script) {
    for (QChar c : text) {
        if (c.isLetter() && c.script() == script) {
            return true;
        }
    }
    return false;
}

} // namespace

QChar UsLetterAt(quint32 keycode) {
    for (const LetterRow& row : kUsRows) {
        if (keycode >= row.first && keycode - row.first < row.letters.size()) {
            return QLatin1Char(row.letters[keycode - row.first]);
        }
    }
    return QChar();
}

quint32 PlaceOfLetter(QChar letter) {
    const QChar upper = letter.toUpper();
    if (upper.unicode() >= 0x80) {
        return 0;
    }
    for (const LetterRow& row : kUsRows) {
        const std::size_t at = row.letters.find(static_cast<char>(upper.unicode()));
        if (at != std::string_view::npos) {
            return row.first + static_cast<quint32>(at);
        }
    }
    return 0;
}

bool MayStandForLetter(const QKeyEvent& event) {
    for (QChar c : ActiveCharacters(event)) {
        if (c.isLetterOrNumber()) {
            return true;
        }
    }
    return !UsLetterAt(event.nativeScanCode()).isNull();
}

bool KeyStandsFor(const QKeyEvent& event, QChar accelerator, const KeyInKeymap& keymap) {
    if (!accelerator.isLetterOrNumber()) {
        return false;
    }
    const QString active = ActiveCharacters(event);
    if (GivesCharacter(active, accelerator)) {
        return true;
    }
    // A digit, or a letter the key types in the accelerator's own script, means only itself.
    const QChar::Script script = accelerator.script();
    if (!accelerator.isLetter() || GivesLetterOfScript(active, script)) {
        return false;
    }
    bool keymapHasScript = GivesLetterOfScript(keymap.keymapLetters, script);
    for (const QString& text : keymap.groupTexts) {
        if (GivesCharacter(text, accelerator)) {
            return true;
        }
        keymapHasScript = keymapHasScript || GivesLetterOfScript(text, script);
    }
    if (keymapHasScript) {
        return false;
    }
    const quint32 place = PlaceOfLetter(accelerator);
    return place != 0 && place == event.nativeScanCode();
}

} // namespace datora
