# cmake -DDIR=<folder> -P SetRunPath.cmake
# Gives every shared library in the folder that has a run path exactly $ORIGIN. The libraries
# copied into the plug-in bundle keep the build tree's run paths otherwise ($ORIGIN/../kernel),
# which point nowhere once the bundle is copied elsewhere. A library without one needs none.
file(GLOB libraries "${DIR}/*.so")
foreach(library IN LISTS libraries)
  # READ_ELF leaves a variable untouched when the entry is absent.
  unset(old_rpath)
  unset(old_runpath)
  file(READ_ELF "${library}" RPATH old_rpath RUNPATH old_runpath)
  if(old_rpath OR old_runpath)
    file(RPATH_SET FILE "${library}" NEW_RPATH "\$ORIGIN")
  endif()
endforeach()
