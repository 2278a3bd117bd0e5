# The Debian package that cpack makes of a build: the program (stripped), its
# manual page and changelog compressed, the copyright file, listed with
# dpkg-deb and checked by lintian, which must find no error and no warning. A
# sanitizer build's program needs the sanitizers' shared libraries, which no
# package would ship: lintian judges the package of a plain build only.
if(CPU12ASM_SANITIZE)
  set(lintian_check "echo 'a sanitizer build: lintian not run'")
else()
  set(lintian_check "if command -v lintian >/dev/null; then lintian --fail-on error,warning package/*.deb >package/lintian.txt 2>&1 || { cat package/lintian.txt; exit 1; }; else echo 'lintian not installed: not checked'; fi")
endif()
add_test(NAME package_contents
  COMMAND bash -c "set -e; cd '${CMAKE_BINARY_DIR}'; rm -rf package; cpack -G DEB -B package >/dev/null; dpkg-deb -c package/*.deb > package/contents.txt; cat package/contents.txt; grep -q ' ./usr/bin/cpu12asm$' package/contents.txt; grep -q ' ./usr/share/man/man1/cpu12asm.1.gz$' package/contents.txt; grep -q ' ./usr/share/doc/cpu12asm/copyright$' package/contents.txt; ${lintian_check}")
set_tests_properties(package_contents PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
