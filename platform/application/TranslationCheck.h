#pragma once

#include <cstddef>
#include <string>

namespace datora {

// Whether a Qt translation catalogue (.qm) read from disk can be handed to QTranslator safely.
// Qt's reader trusts the file: a length or an offset that points outside it makes
// QCoreApplication::translate read beyond the data and crash. This walks the whole catalogue
// as that reader will, and is satisfied only when every block, every index entry and every
// field of every message lies inside it, every index entry starts a message, and the file
// names no other catalogue to be loaded beside it (those would be read unchecked).
// Empty when the catalogue is sound; otherwise what is wrong with it, as the end of a
// sentence ("a message runs past the end of its block").
std::string TranslationProblem(const unsigned char* data, std::size_t size);

} // namespace datora
