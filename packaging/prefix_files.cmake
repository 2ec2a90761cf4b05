# SPDX-License-Identifier: MIT
# Run by `cmake --install` and by cpack, once the prefix is known: writes the files that name
# installed paths (the launcher, the menu entries, the manual page) for the prefix actually
# installed to, which `--prefix` or the package may set apart from the configured one.
# Expects BREVIX_SOURCE, BREVIX_STAGE, BREVIX_APP_ID, PROJECT_VERSION, the release dates and
# the relative install folders BREVIX_BINDIR, BREVIX_LIBEXECDIR and BREVIX_DOCDIR.
set(BREVIX_PROGRAM "${CMAKE_INSTALL_PREFIX}/${BREVIX_BINDIR}/brevix")
set(BREVIX_LAUNCHER "${CMAKE_INSTALL_PREFIX}/${BREVIX_LIBEXECDIR}/brevix/brevix-desktop")
set(BREVIX_SAMPLE_OPTIONS "${CMAKE_INSTALL_PREFIX}/${BREVIX_DOCDIR}/examples/Brevix.ini")

configure_file(${BREVIX_SOURCE}/brevix-desktop.sh.in ${BREVIX_STAGE}/brevix-desktop @ONLY)
configure_file(${BREVIX_SOURCE}/brevix.desktop.in ${BREVIX_STAGE}/${BREVIX_APP_ID}.desktop @ONLY)
configure_file(${BREVIX_SOURCE}/brevix-wallboard.desktop.in
               ${BREVIX_STAGE}/${BREVIX_APP_ID}.wallboard.desktop @ONLY)
configure_file(${BREVIX_SOURCE}/man/brevix.1.in ${BREVIX_STAGE}/brevix.1 @ONLY)
# Compressed as Debian expects; -n leaves the name and time out, so the bytes stay the same.
execute_process(COMMAND gzip -9nc ${BREVIX_STAGE}/brevix.1 OUTPUT_FILE ${BREVIX_STAGE}/brevix.1.gz
                COMMAND_ERROR_IS_FATAL ANY)
