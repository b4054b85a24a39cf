/*
 * Copies the global texts and later assigns the copy back.
 */
#include "tests/support/LocaleTextsPin.h"

namespace datora::test {

LocaleTextsPin::LocaleTextsPin() : saved_(GlobalLocaleTexts()) {}

// Delegating first saves the texts before edit changes them.
LocaleTextsPin::LocaleTextsPin(const std::function<void(LocaleTexts&)>& edit) : LocaleTextsPin() {
    edit(GlobalLocaleTexts());
}

LocaleTextsPin::~LocaleTextsPin() {
    GlobalLocaleTexts() = saved_;
}

} // namespace datora::test
