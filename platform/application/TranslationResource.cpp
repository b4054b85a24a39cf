#include "platform/application/TranslationResource.h"

namespace datora {

namespace {

// The registered translations, the last registered first. Constant-initialised, so it is empty
// before any registration runs, whatever the order of the program's static objects.
constinit const TranslationResource* registered = nullptr;

} // namespace

TranslationResource::TranslationResource(const char* program, const char* language,
                                         const unsigned char* data, std::size_t size)
    : program_(program), language_(language), data_(data), size_(size), next_(registered) {
    registered = this;
}

const TranslationResource* FindTranslationResource(std::string_view program,
                                                   std::string_view language) {
    for (const TranslationResource* t = registered; t != nullptr; t = t->next_) {
        if (program == t->program_ && language == t->language_) {
            return t;
        }
    }
    return nullptr;
}

std::vector<const TranslationResource*> TranslationResources(std::string_view program) {
    std::vector<const TranslationResource*> found;
    for (const TranslationResource* t = registered; t != nullptr; t = t->next_) {
        if (program == t->program_) {
            found.push_back(t);
        }
    }
    return found;
}

} // namespace datora
