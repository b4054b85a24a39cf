# The windows' texts in the user's language: Qt Linguist's .ts files, kept in step with the
# sources by lupdate (tests/l10n checks that), made into .qm catalogues by lrelease at build
# time and compiled into the program as data, as the icon's pixels are: nothing is installed
# beside the binary, so there is no file to lose or to damage.
#
# Adding a language is one word on this line (and its datora_<language>.ts file here).
set(DATORA_LANGUAGES ar cs de es fr he it ja nl pl pt_BR ru uk zh_CN
  CACHE INTERNAL "Languages the windows' texts are translated to")

find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
set(datora_ts_files)
foreach(language IN LISTS DATORA_LANGUAGES)
  list(APPEND datora_ts_files ${CMAKE_CURRENT_LIST_DIR}/datora_${language}.ts)
endforeach()
set(DATORA_TRANSLATIONS_DIR ${CMAKE_CURRENT_BINARY_DIR}/translations CACHE INTERNAL
  "Where the build puts the .qm catalogues before compiling them in")
set_source_files_properties(${datora_ts_files} PROPERTIES
  OUTPUT_LOCATION ${DATORA_TRANSLATIONS_DIR})

# Compiles a catalogue into the program: a source whose object registers it under the program
# name and language (platform/application/TranslationResource.h), appended to the list in
# sources_var.
set(datora_embed_translation_script ${CMAKE_CURRENT_LIST_DIR}/embed_translation.cmake)
function(datora_embed_catalogue qm program language sources_var)
  set(cpp ${DATORA_TRANSLATIONS_DIR}/${program}_${language}.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -D QM=${qm} -D CPP=${cpp} -D PROGRAM=${program}
            -D LANGUAGE=${language} -P ${datora_embed_translation_script}
    DEPENDS ${qm} ${datora_embed_translation_script}
    COMMENT "Compiling in the ${program} catalogue for ${language}")
  set(${sources_var} ${${sources_var}} ${cpp} PARENT_SCOPE)
endfunction()

# One object per language registers its catalogue; the tests of the translations link the same
# objects.
set(datora_translation_sources)
foreach(language IN LISTS DATORA_LANGUAGES)
  datora_embed_catalogue(${DATORA_TRANSLATIONS_DIR}/datora_${language}.qm datora ${language}
                         datora_translation_sources)
endforeach()
add_library(datora_translation_data OBJECT ${datora_translation_sources})
target_link_libraries(datora_translation_data PRIVATE datora_platform)
set_target_properties(datora_translation_data PROPERTIES AUTOMOC OFF AUTOUIC OFF)
# lrelease runs in a target of its own, which the objects wait for.
qt_add_lrelease(datora_translation_data TS_FILES ${datora_ts_files}
  OPTIONS -silent -nounfinished NO_GLOBAL_TARGET)
target_link_libraries(datora PRIVATE datora_translation_data)

# Qt's own texts that the program shows (qt_messages.txt), taken at build time from Qt's
# catalogues on this machine and compiled in beside the program's, one per language, so that
# the program reads no translation file at run time (pick_qt_texts.cpp).
include(${CMAKE_CURRENT_LIST_DIR}/qt_texts.cmake)
