#include "platform/controls/KeyLetters.h"

#include <QKeyEvent>
#include <array>
#include <string_view>

namespace datora {

namespace {

// The letter rows of a reference keyboard and the keycode of each row's first key.
struct LetterRow {
    quint32 first;
    std::u16string_view letters;
};

// The keyboard whose key places stand for the letters of one script when the keymap types
// none of them: US for Latin, the standard Russian one (with Ё at the grave key, after Э)
// for Cyrillic, the Israeli one for Hebrew, the common Arabic one for Arabic (whose B key
// types the lam-alef ligature, no single letter).
struct ReferenceKeyboard {
    QChar::Script script;
    std::array<LetterRow, 4> rows;
};
constexpr std::array<ReferenceKeyboard, 4> kReferenceKeyboards{{
    {QChar::Script_Latin, {{{24, u"QWERTYUIOP"}, {38, u"ASDFGHJKL"}, {52, u"ZXCVBNM"}, {}}}},
    {QChar::Script_Cyrillic,
     {{{24, u"ЙЦУКЕНГШЩЗХЪ"}, {38, u"ФЫВАПРОЛДЖЭЁ"}, {52, u"ЯЧСМИТЬБЮ"}, {}}}},
    {QChar::Script_Hebrew, {{{26, u"קראטוןםפ"}, {38, u"שדגכעיחלךף"}, {52, u"זסבהנמצתץ"}, {}}}},
    {QChar::Script_Arabic,
     {{{24, u"ضصثقفغعهخحجد"}, {38, u"شسيبلاتنمكط"}, {52, u"ئءؤر"}, {57, u"ىةوزظ"}}}},
}};
// Letters of a Latin language's own keyboard that the US one lacks, at their places there:
// German's umlauts. They stand for their accelerator by that place where no group of the
// keymap types them, as the Russian letters do under "us".
constexpr std::array<std::pair<char16_t, quint32>, 3> kLettersBeyondUs{
    {{u'Ü', 34}, {u'Ö', 47}, {u'Ä', 48}}};

// The letter the key at this place carries on the keyboard, upper case; null for none.
QChar LetterAt(const ReferenceKeyboard& keyboard, quint32 keycode) {
    for (const LetterRow& row : keyboard.rows) {
        if (keycode >= row.first && keycode - row.first < row.letters.size()) {
            return QChar(row.letters[keycode - row.first]);
        }
    }
    return QChar();
}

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

bool IsBeyondUs(QChar letter) {
    for (const auto& entry : kLettersBeyondUs) {
        if (Same(letter, QChar(entry.first))) {
            return true;
        }
    }
    return false;
}

TKeymapReader keymapReader = nullptr;

} // namespace

void SetKeymapReader(TKeymapReader reader) {
    keymapReader = reader;
}

KeyInKeymap ReadKeyInKeymap(quint32 keycode) {
    return keymapReader != nullptr ? keymapReader(keycode) : KeyInKeymap{};
}

quint32 PlaceOfLetter(QChar letter) {
    const QChar upper = letter.toUpper();
    for (const auto& [beyond, place] : kLettersBeyondUs) {
        if (upper == QChar(beyond)) {
            return place;
        }
    }
    for (const ReferenceKeyboard& keyboard : kReferenceKeyboards) {
        if (keyboard.script != upper.script()) {
            continue;
        }
        for (const LetterRow& row : keyboard.rows) {
            const std::size_t at = row.letters.find(upper.unicode());
            if (at != std::u16string_view::npos) {
                return row.first + static_cast<quint32>(at);
            }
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
    for (const ReferenceKeyboard& keyboard : kReferenceKeyboards) {
        if (!LetterAt(keyboard, event.nativeScanCode()).isNull()) {
            return true;
        }
    }
    return false;
}

bool KeyStandsFor(const QKeyEvent& event, QChar accelerator, const KeyInKeymap& keymap) {
    return KeyStandsFor(event, accelerator, [&keymap]() -> const KeyInKeymap& { return keymap; });
}

bool KeyStandsFor(const QKeyEvent& event, QChar accelerator,
                  const std::function<const KeyInKeymap&()>& keymapOf) {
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
    const KeyInKeymap& keymap = keymapOf();
    bool keymapHasScript = GivesLetterOfScript(keymap.keymapLetters, script);
    for (const QString& text : keymap.groupTexts) {
        if (GivesCharacter(text, accelerator)) {
            return true;
        }
        keymapHasScript = keymapHasScript || GivesLetterOfScript(text, script);
    }
    if (keymapHasScript &&
        (GivesCharacter(keymap.keymapLetters, accelerator) || !IsBeyondUs(accelerator))) {
        return false;
    }
    const quint32 place = PlaceOfLetter(accelerator);
    return place != 0 && place == event.nativeScanCode();
}

} // namespace datora
