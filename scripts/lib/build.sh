# shellcheck shell=bash
# Shared by scripts/run and scripts/test: installs the Debian packages, configures the build folder
# once and builds it. Source it from the repository root.
#
#   eq_build                                   build/, RelWithDebInfo
#   eq_build FOLDER TYPE [CMAKE OPTIONS...]     another folder and build type, e.g.
#   eq_build build-san Debug -DEQ_SANITIZE=ON
# The options are used only when FOLDER is configured for the first time.

eq_build() {
    local dir=${1:-build} type=${2:-RelWithDebInfo}
    [ $# -ge 2 ] && shift 2 || set --
    scripts/deps
    # Configure only a fresh folder: a configured one regenerates itself when CMake files change.
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
    fi
    cmake --build "$dir" -j2
}
