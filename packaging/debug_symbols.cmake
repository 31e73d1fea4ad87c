# Run by CPack around the Debian package: before it is made, the program in the staging tree is stripped as
# Debian strips it, its debug information set aside under its build ID; after, that information becomes the
# package tuckbook-dbgsym, as Debian's own builds make one, which a debugger and the crash log's stack trace
# find by the build ID.
set(program "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/libexec/tuckbook/tuckbook")
set(debug_root "${CPACK_TOPLEVEL_DIRECTORY}/tuckbook-dbgsym")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "debug symbols: ${ARGN} failed: ${output}")
  endif()
endfunction()

if(NOT CPACK_PACKAGE_FILES)
  execute_process(COMMAND readelf -n "${program}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "debug symbols: ${program} has no build ID")
  endif()
  set(debug_file "${debug_root}/usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
  file(REMOVE_RECURSE "${debug_root}")
  get_filename_component(debug_folder "${debug_file}" DIRECTORY)
  file(MAKE_DIRECTORY "${debug_folder}" "${debug_root}/DEBIAN" "${debug_root}/usr/share/doc")
  run(objcopy --only-keep-debug --compress-debug-sections "${program}" "${debug_file}")
  file(CHMOD "${debug_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  # So that a crash log names the functions without the debug package too, the program keeps the names of
  # its own functions, compressed, in .gnu_debugdata (MiniDebugInfo), which the stack trace reader reads:
  # some 25 kB.
  set(mini "${CPACK_TOPLEVEL_DIRECTORY}/tuckbook-mini-debuginfo")
  run(sh -c [[
    set -eu
    nm -D --format=posix --defined-only "$1" | awk '{ print $1 }' | sort > "$2.dynamic"
    nm --format=posix --defined-only "$1" | awk '$2 == "T" || $2 == "t" { print $1 }' | sort > "$2.functions"
    comm -13 "$2.dynamic" "$2.functions" > "$2.kept"
    objcopy -S --remove-section .gdb_index --remove-section .comment --keep-symbols="$2.kept" "$3" "$2"
    xz -f "$2"
    rm "$2.dynamic" "$2.functions" "$2.kept"
  ]] sh "${program}" "${mini}" "${debug_file}")
  run(objcopy --strip-unneeded --remove-section=.comment --remove-section=.note "${program}")
  run(objcopy --add-section ".gnu_debugdata=${mini}.xz" "${program}")
  file(REMOVE "${mini}.xz")
  file(WRITE "${debug_root}/build-id" "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
  return()
endif()

# The package's documentation is the program's, as in Debian's own debug packages.
file(READ "${debug_root}/build-id" build_id)
file(REMOVE "${debug_root}/build-id")
file(CREATE_LINK tuckbook "${debug_root}/usr/share/doc/tuckbook-dbgsym" SYMBOLIC)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND du -sk --apparent-size "${debug_root}/usr" OUTPUT_VARIABLE size
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "^[0-9]+" size "${size}")
set(version "${CPACK_PACKAGE_VERSION}")
file(WRITE "${debug_root}/DEBIAN/control"
  "Package: tuckbook-dbgsym\n"
  "Source: tuckbook\n"
  "Version: ${version}\n"
  "Auto-Built-Package: debug-symbols\n"
  "Architecture: ${architecture}\n"
  "Maintainer: ${CPACK_PACKAGE_CONTACT}\n"
  "Installed-Size: ${size}\n"
  "Depends: tuckbook (= ${version})\n"
  "Section: debug\n"
  "Priority: optional\n"
  "Description: debug symbols for tuckbook\n"
  "Build-Ids: ${build_id}\n")
file(GLOB_RECURSE debug_files RELATIVE "${debug_root}" "${debug_root}/usr/lib/*")
set(md5sums "")
foreach(debug_file IN LISTS debug_files)
  file(MD5 "${debug_root}/${debug_file}" sum)
  string(APPEND md5sums "${sum}  ${debug_file}\n")
endforeach()
file(WRITE "${debug_root}/DEBIAN/md5sums" "${md5sums}")
run(dpkg-deb --root-owner-group -Zxz --build "${debug_root}"
  "${CPACK_OUTPUT_FILE_PREFIX}/tuckbook-dbgsym_${version}_${architecture}.deb")
