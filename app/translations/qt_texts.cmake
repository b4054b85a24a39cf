# Qt's own texts in the program's languages: for each language, datora_pick_qt_texts takes the
# messages of qt_messages.txt from Qt's installed qtbase_<language>.qm into a .ts file,
# lrelease makes that a catalogue, and embed_translation.cmake compiles it in under the name
# "qt". A language whose catalogue of Qt's this machine lacks keeps Qt's texts in English.
set(DATORA_QT_TRANSLATIONS_DIR "" CACHE PATH
  "Where Qt's own catalogues (qtbase_<language>.qm) are; empty: where Qt says")
set(qt_translations "${DATORA_QT_TRANSLATIONS_DIR}")
if(qt_translations STREQUAL "" AND TARGET Qt6::qtpaths)
  get_target_property(qtpaths Qt6::qtpaths LOCATION)
  execute_process(COMMAND ${qtpaths} -query QT_INSTALL_TRANSLATIONS
    OUTPUT_VARIABLE qt_translations OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
# The tests compare the compiled-in texts with the same catalogues.
set(DATORA_QT_CATALOGUES "${qt_translations}" CACHE INTERNAL "Qt's catalogues the build used")
set(DATORA_QT_MESSAGES ${CMAKE_CURRENT_LIST_DIR}/qt_messages.txt CACHE INTERNAL
  "Qt's messages the program shows")

# The build tool: Qt's catalogue is checked before Qt's reader is trusted with it.
add_executable(datora_pick_qt_texts ${CMAKE_CURRENT_LIST_DIR}/pick_qt_texts.cpp
  ${PROJECT_SOURCE_DIR}/platform/application/TranslationCheck.cpp)
target_include_directories(datora_pick_qt_texts PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(datora_pick_qt_texts PRIVATE Qt6::Core)
set_target_properties(datora_pick_qt_texts PROPERTIES AUTOMOC OFF AUTOUIC OFF)

set(datora_qt_text_sources)
set(qt_english)
foreach(language IN LISTS DATORA_LANGUAGES)
  set(installed "${qt_translations}/qtbase_${language}.qm")
  if(qt_translations STREQUAL "" OR NOT EXISTS "${installed}")
    list(APPEND qt_english ${language})
    continue()
  endif()
  set(ts ${DATORA_TRANSLATIONS_DIR}/qt_${language}.ts)
  set(qm ${DATORA_TRANSLATIONS_DIR}/qt_${language}.qm)
  add_custom_command(OUTPUT ${ts}
    COMMAND datora_pick_qt_texts ${DATORA_QT_MESSAGES} ${installed} ${language} ${ts}
    DEPENDS datora_pick_qt_texts ${DATORA_QT_MESSAGES} ${installed}
    COMMENT "Taking Qt's own ${language} texts from ${installed}")
  add_custom_command(OUTPUT ${qm}
    COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Making the catalogue of Qt's own ${language} texts")
  datora_embed_catalogue(${qm} qt ${language} datora_qt_text_sources)
endforeach()
if(qt_english)
  string(REPLACE ";" " " qt_english "${qt_english}")
  message(STATUS "Qt's own texts (the error box's button, the accessibility tree's names) stay "
                 "in English in: ${qt_english} (no qtbase_<language>.qm in "
                 "\"${qt_translations}\"; Debian: qt6-translations-l10n)")
endif()
if(datora_qt_text_sources)
  target_sources(datora_translation_data PRIVATE ${datora_qt_text_sources})
endif()
