# Sourced by the quick-start scripts: installs Debian packages as root, or through sudo.

# apt_install PACKAGE...: apt-get update, then apt-get install -y the packages.
apt_install() {
    local sudo=()
    if [[ $EUID -ne 0 ]]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Run as root (or install sudo) to install: $*" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$@"
}
