# The Debian package that cpack makes of a build: the program and its manual
# page, listed with dpkg-deb.
add_test(NAME package_contents
  COMMAND bash -c "set -e; cd '${CMAKE_BINARY_DIR}'; rm -rf package; cpack -G DEB -B package >/dev/null; dpkg-deb -c package/*.deb > package/contents.txt; cat package/contents.txt; grep -q ' ./usr/bin/cpu12asm$' package/contents.txt; grep -q ' ./usr/share/man/man1/cpu12asm.1' package/contents.txt")
set_tests_properties(package_contents PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
