# The distribution's packages the project needs, sourced by the scripts.
# fonts-wine ships the metric-compatible "MS Sans Serif" the window is laid
# out for; qt6-wayland lets the window open on a Wayland desktop with no X
# server.
build_packages="cmake ninja-build g++ qt6-base-dev libxkbcommon-dev librsvg2-bin fonts-wine qt6-wayland"
# For the tests: GoogleTest, Qt's private headers (the form tests switch the
# platform's accessibility on, as Qt's own tests do), a second sans-serif font
# that is too wide for the layout, a real X server with input for the
# end-to-end test, and the desktop's validators for the menu entry and the
# software-centre metadata; and the Orca screen reader with its speech server,
# on a D-Bus session of its own beside a small window manager, for what a
# blind user hears; devscripts' hardening-check for how the program is built;
# ntfs-3g and attr for a real NTFS disk whose files carry Windows' attributes;
# a headless sway (and jq to read its answers) for a Wayland desktop.
test_packages="libgtest-dev qt6-base-private-dev fonts-dejavu-core xvfb xauth xdotool x11-utils
    appstream desktop-file-utils orca speech-dispatcher dbus-daemon at-spi2-core openbox devscripts ntfs-3g attr fuse3 sway jq"
# For the Debian package: dpkg-shlibdeps works out what it depends on.
package_packages="dpkg-dev"
# For checking the package.
package_test_packages="lintian unzip devscripts"
# For the quality gates in CI: the sanitizer build uses g++'s own runtimes.
quality_packages="clang-tidy"
# For the Windows program, built with mingw-w64 and tested under Wine on an X
# server of its own with a small window manager (without one, Wine stalls
# whenever a window closes). The posix thread model of mingw-w64 is the one
# with std::thread and std::mutex; "wine" brings the loader wrapper beside
# "wine64".
windows_build_packages="g++-mingw-w64-x86-64-posix"
windows_test_packages="$windows_build_packages wine64 wine openbox fonts-wqy-microhei"
