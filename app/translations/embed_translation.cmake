# Writes a C++ file that holds a .qm catalogue's bytes and registers them as the program's
# translation to one language. Run by the build: cmake -D QM=… -D CPP=… -D PROGRAM=… -D
# LANGUAGE=… -P embed_translation.cmake
file(READ "${QM}" hex HEX)
string(LENGTH "${hex}" length)
if(length EQUAL 0)
  message(FATAL_ERROR "${QM} is empty")
endif()
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${CPP}.new" "// Made by the build from ${LANGUAGE}'s .qm catalogue; do not edit.
#include \"platform/application/TranslationResource.h\"

namespace {

const unsigned char kCatalogue[] = {
    ${bytes}
};

const datora::TranslationResource kTranslation(\"${PROGRAM}\", \"${LANGUAGE}\", kCatalogue,
                                               sizeof kCatalogue);

} // namespace
")
file(COPY_FILE "${CPP}.new" "${CPP}" ONLY_IF_DIFFERENT)
file(REMOVE "${CPP}.new")
