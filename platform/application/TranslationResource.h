#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace datora {

// A program's translation (a Qt .qm catalogue) compiled into the program as data and found by
// the program's name and the language, as a picture is (ImageResource.h). The build writes one
// such object per language (app/translations/embed_translation.cmake makes it from the .qm
// file lrelease makes), so there is no file to install, to lose or to damage. Each registers
// itself while the program starts and lives as long as it.
class TranslationResource {
public:
    TranslationResource(const char* program, const char* language, const unsigned char* data,
                        std::size_t size);
    TranslationResource(const TranslationResource&) = delete;
    TranslationResource& operator=(const TranslationResource&) = delete;

    const char* Language() const { return language_; }
    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    friend const TranslationResource* FindTranslationResource(std::string_view program,
                                                              std::string_view language);
    friend std::vector<const TranslationResource*> TranslationResources(std::string_view program);

    const char* program_;
    const char* language_;
    const unsigned char* data_;
    std::size_t size_;
    const TranslationResource* next_;
};

// The name Qt's own texts are registered under, as a program's are under its name.
inline constexpr std::string_view kQtTexts = "qt";

// The program's translation to exactly that language ("de", "pt_BR"), or null.
const TranslationResource* FindTranslationResource(std::string_view program,
                                                   std::string_view language);

// Every translation the program has, in no particular order.
std::vector<const TranslationResource*> TranslationResources(std::string_view program);

} // namespace datora
