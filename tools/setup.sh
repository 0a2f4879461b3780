# Shared by run.sh and test.sh: installs the Debian packages the build needs
# when any of them is missing. Needs root or sudo for the install itself.

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev           # Qt 6 Widgets, Gui, Core and Test
    fonts-dejavu-core      # a sans-serif font so that text renders on a bare machine
    libbenchmark-dev       # Google Benchmark, for bench/
    qqwing                 # puzzle generator, for the soak
    python3                # the soak's checker
    x11-utils              # xdpyinfo: run.sh asks whether the display answers
    # The package test: building the Debian package and checking it
    dpkg-dev file lintian desktop-file-utils appstream man-db
    binutils-mingw-w64-x86-64  # windres, to compile the Windows version record
    # The on-screen scenario: a virtual X display, real key and mouse events,
    # a keyboard with dead keys, screenshots
    xvfb xdotool x11-xkb-utils xkb-data x11-apps netpbm
    # The accessibility scenario: a session bus, the accessibility bus and its
    # registry, an AT-SPI client, and gdb to hold a run
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi gdb
)

install_missing_packages() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" \
            || missing+=("$package")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
