# Shared by run.sh, test.sh and tools/soak.sh: installs the Debian packages
# they need when any of them is missing. Needs root or sudo for the install
# itself.

# The program: what run.sh needs to build vakkenwerk and open its window.
program_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev           # Qt 6 Widgets, Gui, Core, D-Bus and Test
    qt6-base-private-dev   # Qt's AT-SPI bridge, asked to follow the desktop's accessibility
    libxcb1-dev            # the window manager's frame, read from the X server
    fonts-dejavu-core      # a sans-serif font so that text renders on a bare machine
)

# Everything else, for test.sh and the soak: the tests, benchmarks, package
# check, Windows version record and the on-screen scenario.
test_packages=(
    libbenchmark-dev       # Google Benchmark, for bench/
    qqwing                 # puzzle generator, for the soak
    parallel               # GNU parallel: the batch companion across job slots (soak tier)
    openssh-server openssh-client  # ... and across machines over ssh, on the loopback (soak tier)
    python3                # the soak's checker
    unicode-data           # the Unicode Character Database, to check the edit test's table
    # The package test: building the Debian package and checking it
    dpkg-dev file lintian desktop-file-utils appstream man-db
    libglib2.0-bin         # gio: the desktop entry offered and started as a file manager does
    binutils-mingw-w64-x86-64  # windres, to compile the Windows version record
    # The Windows program (presets windows-i686 and windows-x64): MinGW-w64's
    # cross-compilers
    g++-mingw-w64-i686 g++-mingw-w64-x86-64
    # ... run under wine on a virtual display (tests/wine): wine64 for the
    # 64-bit program, wine32 (i386, see below) for the 32-bit one in the same
    # prefix, wine's own fonts ("MS Sans Serif"), and qemu's user-mode
    # emulation for 32-bit code where the machine runs none itself
    wine wine64 wine32:i386 fonts-wine qemu-user-static binfmt-support
    # The on-screen scenario: a virtual X display, real key and mouse events,
    # a keyboard with dead keys, screenshots
    xvfb xdotool x11-xkb-utils xkb-data x11-apps x11-utils netpbm
    # ... and on other desktops: a dark colour scheme, a window manager,
    # Wayland (a compositor and Qt's plugin for it)
    qt6ct openbox weston qt6-wayland
    # The accessibility scenario: a session bus, the accessibility bus and its
    # registry, an AT-SPI client, and gdb to hold a run
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi gdb
    # ... with a real screen reader (and pgrep, to see whether another Orca
    # runs)
    orca procps
)

# install_missing_packages [PACKAGE...]: installs those of the packages that
# are missing; with none named, the program's and the tests' packages.
install_missing_packages() {
    local wanted=("$@")
    if [ ${#wanted[@]} -eq 0 ]; then
        wanted=("${program_packages[@]}" "${test_packages[@]}")
    fi
    local missing=()
    for package in "${wanted[@]}"; do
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
    # Packages of another architecture (wine32:i386) need it known to dpkg
    # before the package lists are read.
    local package
    for package in "${missing[@]}"; do
        case $package in
        *:*)
            local architecture=${package##*:}
            if [ "$architecture" != "$(dpkg --print-architecture)" ] &&
                ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
                $sudo dpkg --add-architecture "$architecture"
            fi
            ;;
        esac
    done
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
