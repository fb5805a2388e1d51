# scripts/install-deps on a machine whose package manager is busy: with
# stand-ins for dpkg-query (nothing installed), lslocks (dpkg's lock held),
# id (root, so no sudo) and apt-get (records its arguments), it says that it
# waits, and apt waits for the lock instead of failing at once.
set(Fake "${SCRATCH}/bin")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${Fake}")
file(WRITE "${Fake}/dpkg-query" "#!/bin/sh\nexit 1\n")
file(WRITE "${Fake}/lslocks" "#!/bin/sh\necho /var/lib/dpkg/lock-frontend\n")
file(WRITE "${Fake}/id" "#!/bin/sh\necho 0\n")
file(WRITE "${Fake}/apt-get" "#!/bin/sh\necho \"apt-get $*\" >> \"${SCRATCH}/apt-calls\"\n")
foreach(Tool dpkg-query lslocks id apt-get)
  file(CHMOD "${Fake}/${Tool}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "PATH=${Fake}:$ENV{PATH}"
          bash "${SOURCE_DIR}/scripts/install-deps" run
  RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "install-deps failed (${Result}): ${Output}${Errors}")
endif()
if(NOT Output MATCHES "The package manager is busy[^\n]*waiting for it, up to 5 minutes")
  message(FATAL_ERROR "install-deps did not say that it waits:\n${Output}")
endif()
file(READ "${SCRATCH}/apt-calls" Calls)
string(REGEX MATCHALL "apt-get -o DPkg::Lock::Timeout=300 [a-z]+" Waiting "${Calls}")
list(LENGTH Waiting Count)
if(NOT Count EQUAL 2)
  message(FATAL_ERROR "apt-get did not wait for the lock at update and install:\n${Calls}")
endif()
