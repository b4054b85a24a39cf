# The windows' texts in the user's language: Qt Linguist's .ts files, kept in step with the
# sources by lupdate (tests/l10n checks that), made into .qm files by lrelease at build time
# and installed in the program's data folder, where the program looks beside its binary
# (share/datora/translations). The build tree has the same layout, so the program started
# from it finds them too.
set(DATORA_LANGUAGES ar cs de es fr he it ja nl pl pt_BR ru uk zh_CN CACHE INTERNAL "Languages the windows' texts are translated to")
find_program(DATORA_LRELEASE NAMES lrelease lrelease-qt6
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin REQUIRED)
set(DATORA_TRANSLATIONS_DIR ${PROJECT_BINARY_DIR}/share/datora/translations CACHE INTERNAL
  "Where the build puts the .qm files")
set(datora_qm_files)
foreach(language IN LISTS DATORA_LANGUAGES)
  set(ts ${CMAKE_CURRENT_LIST_DIR}/datora_${language}.ts)
  set(qm ${DATORA_TRANSLATIONS_DIR}/datora_${language}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DATORA_TRANSLATIONS_DIR}
    COMMAND ${DATORA_LRELEASE} -silent -nounfinished ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Making the ${language} translation")
  list(APPEND datora_qm_files ${qm})
endforeach()
add_custom_target(datora_translations ALL DEPENDS ${datora_qm_files})
add_dependencies(datora datora_translations)
install(FILES ${datora_qm_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/datora/translations)
