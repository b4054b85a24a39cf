#pragma once

#include "runtime/LocaleTexts.h"

#include <functional>

namespace datora::test {

// Holds GlobalLocaleTexts() for one test: whatever the test (or `edit`, applied at once)
// changes in them is undone at the end.
class LocaleTextsPin {
public:
    LocaleTextsPin();
    explicit LocaleTextsPin(const std::function<void(LocaleTexts&)>& edit);
    ~LocaleTextsPin();
    LocaleTextsPin(const LocaleTextsPin&) = delete;
    LocaleTextsPin& operator=(const LocaleTextsPin&) = delete;

private:
    LocaleTexts saved_;
};

} // namespace datora::test
