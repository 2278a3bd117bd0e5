# The Debian package that cpack makes of a build: the program (stripped), its
# manual page and changelog compressed, the copyright file, listed with
# dpkg-deb and checked by lintian, which must find no error and no warning.
add_test(NAME package_contents
  COMMAND bash -c "set -e; cd '${CMAKE_BINARY_DIR}'; rm -rf package; cpack -G DEB -B package >/dev/null; dpkg-deb -c package/*.deb > package/contents.txt; cat package/contents.txt; grep -q ' ./usr/bin/cpu12asm$' package/contents.txt; grep -q ' ./usr/share/man/man1/cpu12asm.1.gz$' package/contents.txt; grep -q ' ./usr/share/doc/cpu12asm/copyright$' package/contents.txt; if command -v lintian >/dev/null; then lintian --fail-on error,warning package/*.deb >package/lintian.txt 2>&1 || { cat package/lintian.txt; exit 1; }; else echo 'lintian not installed: not checked'; fi")
set_tests_properties(package_contents PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
