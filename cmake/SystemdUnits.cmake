# The units that set the board up, written at install time for the prefix of
# that install (cmake --install --prefix, or the package's /usr): their
# program is the one this install puts in bin/, and each goes where systemd
# looks for units of that prefix. Under /usr and /usr/local both go to
# lib/systemd/; under any other prefix (~/.local) only the user unit, to
# share/systemd/user, which systemd reads from the XDG data folders: a
# system service started by udev cannot run a program from a user's home.

# tonvale_install_units(<folder of the .service files> <bin dir> <scratch dir>)
function(tonvale_install_units Recipes BinDir Scratch)
  set(TONVALE_PROGRAM "${CMAKE_INSTALL_PREFIX}/${BinDir}/tonvale")
  if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    set(Units "tonvale-apply@.service=lib/systemd/system" "tonvale-apply.service=lib/systemd/user")
  else()
    set(Units "tonvale-apply.service=share/systemd/user")
  endif()
  foreach(Entry IN LISTS Units)
    string(REPLACE "=" ";" Entry "${Entry}")
    list(GET Entry 0 Name)
    list(GET Entry 1 Folder)
    configure_file("${Recipes}/${Name}" "${Scratch}/${Name}" @ONLY)
    file(INSTALL "${Scratch}/${Name}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${Folder}"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
endfunction()
