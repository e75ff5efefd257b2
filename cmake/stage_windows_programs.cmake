# Copies the programs of the installer into STAGE without their symbols and debugging sections, replacing
# whatever an earlier build left there (a window that is no longer built is not packed).
#   cmake -DSTAGE=dir -DSTRIP=strip -DCLI=cli.exe [-DWINDOW=window.exe] -P stage_windows_programs.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
foreach(program ${CLI} ${WINDOW})
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${STRIP} --strip-all -o ${STAGE}/${name} ${program}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${program} into ${STAGE}")
  endif()
endforeach()
