# Shared by ./run and ./test: installs what is missing and builds. Source it; do not run it.

PELLORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PELLORA_BUILD=${PELLORA_BUILD:-$PELLORA_ROOT/build}

# Debian packages the build needs, and those the tests add.
BUILD_PACKAGES=(cmake ninja-build g++ ccache pkg-config nlohmann-json3-dev libexpected-dev libspdlog-dev libzstd-dev
    libsqlite3-dev libgtk-3-dev libwebkit2gtk-4.1-dev xvfb xauth lsof net-tools fonts-noto-color-emoji)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev webkit2gtk-driver chromium firefox-esr x11-utils python3
    iproute2 procps postgresql dpkg-dev desktop-file-utils clang libclang-rt-14-dev zbar-tools xclip poppler-utils
    qpdf xdg-utils libglib2.0-bin clang-format)
# What the benchmarks add beyond the tests: Ghostscript to compare PDF compression with, LibreOffice and the
# desktop's photos to make real documents for it.
BENCH_PACKAGES=(ghostscript libreoffice-writer-nogui gnome-backgrounds)
# What building the Debian package adds (CPack's dpkg-shlibdeps comes with dpkg-dev).
PACKAGE_PACKAGES=(dpkg-dev)

say() { printf '\033[1m==> %s\033[0m\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages that are not installed yet.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "Installing Debian packages: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Node.js 20.19 or later and npm come with the machine; the Angular toolchain refuses older ones.
ensure_node() {
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        ensure_packages nodejs npm
    fi
    local version
    version=$(node -p 'process.versions.node')
    if ! node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)'; then
        echo "Node.js $version is too old: the interface needs 20.19 or later. Debian 12's own package is 18;" \
            "install 20.19 or later from the Node.js project's packages for Debian or with a version manager" \
            "(for example nvm: nvm install 20), then run this again." >&2
        exit 1
    fi
}

# Installs the npm packages of a folder from its lockfile when they are missing or older than it. The build
# runs the same check (scripts/npm-install-if-needed), so packages are installed once per change of the lock.
ensure_npm_packages() {
    "$PELLORA_ROOT/scripts/npm-install-if-needed" "$1"
}

# The compiler cache for a new build folder, when Debian's ccache is there. Paths below the checkout count
# as relative to it, so another clone of the tree finds what this one compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PELLORA_ROOT}
compiler_launcher() {
    command -v ccache >/dev/null && printf '%s\n' -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
    return 0
}

# Fails, naming the files, when a C++ file does not follow .clang-format or an interface file does not follow
# Prettier's style (both from the tree: Debian's clang-format 14, Prettier from the interface's lockfile).
# FIX=1 formats them instead.
check_format() {
    ensure_node
    ensure_npm_packages "$PELLORA_ROOT/ui"
    say "Checking the formatting"
    local bad=() mode=(--dry-run --Werror)
    [ "${FIX:-0}" = 1 ] && mode=(-i)
    mapfile -t bad < <(cd "$PELLORA_ROOT" && { git ls-files -z -- '*.cpp' '*.h' 2>/dev/null ||
        find core platform shell tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0; } |
        xargs -0 -n 32 -P "$(nproc)" clang-format "${mode[@]}" 2>&1 | sed -n 's/^\([^ :]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
    local prettier=(--check)
    [ "${FIX:-0}" = 1 ] && prettier=(--write)
    if ! (cd "$PELLORA_ROOT/ui" && npx prettier "${prettier[@]}" --log-level warn .); then
        bad+=("the interface files above")
    fi
    if [ ${#bad[@]} -gt 0 ]; then
        printf 'Not formatted: %s\n' "${bad[@]}" >&2
        echo "FIX=1 ./test format formats them." >&2
        return 1
    fi
}

# Configures (once) and builds everything: core, shell, interface, tests and benchmarks. Arguments are
# CMake settings (-DNAME=VALUE) applied to the build folder, new or not.
build_all() {
    ensure_packages "${BUILD_PACKAGES[@]}"
    ensure_node
    ensure_npm_packages "$PELLORA_ROOT/ui"
    if [ ! -f "$PELLORA_BUILD/build.ninja" ]; then
        say "Configuring the build in ${PELLORA_BUILD#$PELLORA_ROOT/}"
        local launcher
        mapfile -t launcher < <(compiler_launcher)
        cmake -S "$PELLORA_ROOT" -B "$PELLORA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            "${launcher[@]}" "$@"
    elif [ $# -gt 0 ]; then
        cmake -S "$PELLORA_ROOT" -B "$PELLORA_BUILD" "$@" >/dev/null
    fi
    say "Building"
    cmake --build "$PELLORA_BUILD"
}

# Configures (once) and builds the core, the shell and the tests with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the fuzz harnesses, in their own folder (PELLORA_SANITIZE_BUILD). The
# interface is not built there: the shell serves its one-page notice.
PELLORA_SANITIZE_BUILD=${PELLORA_SANITIZE_BUILD:-$PELLORA_ROOT/build-asan}
build_sanitized() {
    if [ ! -f "$PELLORA_SANITIZE_BUILD/build.ninja" ]; then
        say "Configuring the sanitizer build in ${PELLORA_SANITIZE_BUILD#$PELLORA_ROOT/}"
        local launcher
        mapfile -t launcher < <(compiler_launcher)
        cmake -S "$PELLORA_ROOT" -B "$PELLORA_SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" -DPELLORA_SANITIZE=ON \
            -DPELLORA_BUILD_UI=OFF -DPELLORA_BUILD_BENCH=OFF
    fi
    say "Building under the sanitizers"
    cmake --build "$PELLORA_SANITIZE_BUILD"
}

# Runs every fuzz harness of the sanitizer build over its seed corpus, FUZZ_SECONDS each, or by default an
# equal share of FUZZ_TOTAL_SECONDS (120) and at least 5 seconds each, so more harnesses do not make the run
# longer without end. New inputs go to a temporary folder, never into the repository. Fails on the first
# finding, whose input is kept in build-asan/fuzz/findings.
run_fuzzers() {
    local harnesses=("$PELLORA_SANITIZE_BUILD"/fuzz/*_fuzz)
    local seconds=${FUZZ_SECONDS:-$(( ${FUZZ_TOTAL_SECONDS:-120} / ${#harnesses[@]} ))}
    [ "$seconds" -ge 5 ] || seconds=5
    local work findings="$PELLORA_SANITIZE_BUILD/fuzz/findings"
    work=$(mktemp -d /tmp/pellora-fuzz-XXXXXX)
    mkdir -p "$findings"
    for harness in "${harnesses[@]}"; do
        local name
        name=$(basename "$harness" _fuzz)
        mkdir -p "$work/$name"
        say "Fuzzing $name for $seconds s"
        if ! "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
            -artifact_prefix="$findings/${name}-" "$work/$name" "$PELLORA_ROOT/tests/fuzz/corpus/$name" \
            >"$work/$name.log" 2>&1; then
            tail -n 60 "$work/$name.log" >&2
            echo "The $name fuzzer found a fault; its input is in ${findings#$PELLORA_ROOT/}." >&2
            rm -rf "$work"
            return 1
        fi
    done
    rm -rf "$work"
}

# Starts a virtual display when there is none; sets DISPLAY. Its process is PELLORA_XVFB_PID. With
# "shared" anyone on the machine may use the display (the end-to-end suite runs the application as another
# user than the one who started it); otherwise only the holder of a cookie made for it, in XAUTHORITY.
ensure_display() {
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        return 0
    fi
    local n access=()
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    if [ "${1:-private}" = shared ]; then
        access=(-ac)
    else
        PELLORA_XAUTH_DIR=$(mktemp -d /tmp/pellora-display-XXXXXX)
        export XAUTHORITY=$PELLORA_XAUTH_DIR/Xauthority
        : >"$XAUTHORITY"
        xauth -q -f "$XAUTHORITY" add ":$n" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
        access=(-auth "$XAUTHORITY")
    fi
    # Room for the window at the sizes the window tests check, up to 1920×1080.
    Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp "${access[@]}" >/dev/null 2>&1 &
    PELLORA_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && return 0
        sleep 0.1
    done
    echo "The virtual display did not start." >&2
    return 1
}

# Ends the virtual display that ensure_display started, if it did, and removes its cookie.
stop_display() {
    if [ -n "${PELLORA_XVFB_PID:-}" ]; then
        kill "$PELLORA_XVFB_PID" 2>/dev/null
        wait "$PELLORA_XVFB_PID" 2>/dev/null
    fi
    [ -n "${PELLORA_XAUTH_DIR:-}" ] && rm -rf "$PELLORA_XAUTH_DIR"
    PELLORA_XVFB_PID= PELLORA_XAUTH_DIR=
    return 0
}

# Builds the Debian package from the build folder; prints nothing but CPack's lines and sets
# PELLORA_PACKAGE to the package's path.
build_package() {
    ensure_packages "${PACKAGE_PACKAGES[@]}"
    build_all
    say "Building the Debian package"
    rm -rf "$PELLORA_BUILD/package"
    (cd "$PELLORA_BUILD" && cpack --config CPackConfig.cmake >/dev/null)
    PELLORA_PACKAGE=$(ls "$PELLORA_BUILD"/package/pellora_*.deb)
    say "Package: $PELLORA_PACKAGE"
}
