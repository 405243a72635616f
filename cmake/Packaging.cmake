# `cpack -G DEB` in the build folder makes an installable Debian package of
# what data/CMakeLists.txt installs; dpkg-shlibdeps works out the libraries.
# tests/desktop/package_test.sh holds it to lintian.
set(CPACK_PACKAGE_NAME mirevo)
set(CPACK_PACKAGE_VENDOR "Mirevo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert download addresses to and from Chinese download-manager links")
set(CPACK_PACKAGE_DESCRIPTION
    "Mirevo turns an ordinary download address into the special link of a Chinese
download manager (Thunder, FlashGet, QQ Whirlwind or RayFile) and back, watches
the clipboard for such links, and resolves share pages of the 115 file-sharing
service into the direct addresses of the file's mirrors. It registers itself
for the thunder:, flashget:, qqdl: and fs2you: schemes, so that a link clicked
in a web browser opens in its window already decoded. The command-line
companion mirevo-cli does the same conversions for scripts.")
set(CPACK_PACKAGE_CONTACT "Mirevo developers <mirevo@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts and the desktop's opener are run-time needs no library shows.
# wl-clipboard lets the window confirm its copies on Wayland desktops; aria2
# downloads what "立即下载" hands over when the user chooses it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, libglib2.0-bin | xdg-utils, wl-clipboard, aria2")

# The browser host's system-wide manifests under /etc are the administrator's
# to change.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/browser/conffiles)

include(CPack)
