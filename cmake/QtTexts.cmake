# Japanese for the texts Qt's own dialogs show in English although Qt's Japanese
# translation should cover them: the .ts files under platform/windows/translations are
# compiled with Qt's lrelease at build time and built into the given library as
# resources under :/translations.
find_program(QUILLORA_LRELEASE NAMES lrelease lrelease-qt6
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)

function(quillora_qt_texts target)
  file(GLOB ts_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/windows/translations/*.ts)
  set(qm_dir ${CMAKE_BINARY_DIR}/translations)
  set(qm_files)
  foreach(ts ${ts_files})
    get_filename_component(name ${ts} NAME_WE)
    set(qm ${qm_dir}/${name}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_dir}
      COMMAND ${QUILLORA_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  qt_add_resources(${target} quillora_qt_texts PREFIX /translations BASE ${qm_dir}
    FILES ${qm_files})
endfunction()
