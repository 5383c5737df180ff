# Sourced by the quick-start scripts and bench/run.sh: installs the Debian packages that are
# missing, as root or through sudo.
#
#   require PACKAGE:PROBE ...
#
# PROBE shows that PACKAGE is there: an absolute path (a file or a glob pattern that must match)
# or a command on PATH. The packages whose probe fails are installed with one apt-get call; a probe
# that still fails afterwards is an error.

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

# present PROBE: whether the probe finds its file or command.
present() {
    local probe=$1
    if [[ "$probe" == /* ]]; then
        compgen -G "$probe" >/dev/null
    else
        command -v "$probe" >/dev/null 2>&1
    fi
}

# missing_of PACKAGE:PROBE...: the packages whose probe fails, one a line, each once.
missing_of() {
    local entry
    for entry in "$@"; do
        present "${entry#*:}" || echo "${entry%%:*}"
    done | awk '!seen[$0]++'
}

require() {
    local missing
    mapfile -t missing < <(missing_of "$@")
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}"
    apt_install "${missing[@]}"
    mapfile -t missing < <(missing_of "$@")
    if ((${#missing[@]} > 0)); then
        echo "Still missing after installing: ${missing[*]}" >&2
        return 1
    fi
}
