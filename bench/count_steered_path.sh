#!/usr/bin/env bash
# Counts the plug-in's own instructions on one fully steered update, statically, from the module's
# disassembly: the path from OnProjectileUpdate's first instruction to its return, on the shared
# steering scene (direction (1, 0, 0): every gate passes, the matrix is written, the heading needs
# no correction). The plug-in's own functions are followed; a call out of the module counts as its
# one instruction (and a PLT stub's jump as one more), so the game's functions and the math
# library stay out, as they do in the callgrind counts of bench/run.sh.
#
#   bench/count_steered_path.sh [module] [--path]
#
# The module defaults to the shipping DLL, build/windows-mingw/src/Veerbolt.dll, which callgrind
# cannot run (mingw's own asinf and atan2f are linked into it and left out like the library).
# Given build/linux/src/Veerbolt.so it reproduces callgrind's count of the same update exactly.
# --path prints every instruction on the path.
#
# The walk: a direct jump is followed; a return or an indirect jump (a tail call out) ends the
# function. At a conditional branch, an edge that goes straight to the hand-over to
# GameProjectileUpdate, to returning a null pointer or to calling the square root of the library
# for a negative operand is a gate failing, so the other edge is taken. Any other branch is the
# orientation's: the one that skips a block with a square root (the matrix) falls through, the one
# that skips a block without (a correction of the heading by pi) is taken. A backward branch, or
# no return within 2,000 instructions, stops the count with an error.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
MODULE=build/windows-mingw/src/Veerbolt.dll
PRINT_PATH=0
for arg in "$@"; do
    case "$arg" in
    --path) PRINT_PATH=1 ;;
    *) MODULE=$arg ;;
    esac
done
if [[ ! -f "$MODULE" ]]; then
    echo "no module at $MODULE: build it first (cmake --build --preset windows-mingw)" >&2
    exit 1
fi
case "$MODULE" in
*.dll) OBJDUMP=x86_64-w64-mingw32-objdump ;;
*) OBJDUMP=objdump ;;
esac

"$OBJDUMP" -d --no-show-raw-insn -C "$MODULE" | awk -v print_path="$PRINT_PATH" '
    # An address as the key of its instruction: lower case, without leading zeros (as a string:
    # a number this large would lose digits as an array subscript).
    function key(text) {
        text = tolower(text)
        sub(/^0+/, "", text)
        return text
    }
    function fail(message) {
        print "count_steered_path: " message > "/dev/stderr"
        failed = 1
        exit 1
    }
    # Where the straight-line code from instruction k goes before any other transfer of control:
    # "hand-over" when it reaches the game update, "null" when it returns a null pointer (a
    # helper whose search failed), "errno" when it calls the square root of the library (the branch
    # that sets errno for a negative operand), else "".
    function leads_to(k,   step) {
        for (step = 0; step < 8 && k <= n; step++) {
            if (text[k] ~ /GameProjectileUpdate/) return "hand-over"
            if (mnemonic[k] == "call" && text[k] ~ /<sqrtf?(@plt)?>/) return "errno"
            if (text[k] ~ /^xor +%eax,%eax$/ && (mnemonic[k + 1] == "ret" || \
                    (mnemonic[k + 1] == "pop" && mnemonic[k + 2] == "ret"))) return "null"
            if (mnemonic[k] ~ /^(j|call|ret)/) return ""
            k++
        }
        return ""
    }
    /^[0-9a-f]+ <.*>:$/ {
        if ($0 ~ /<veerbolt::OnProjectileUpdate\(/) want_entry = 1
        next
    }
    /^ *[0-9a-f]+:\t/ {
        line = $0
        sub(/^ */, "", line)
        address = substr(line, 1, index(line, ":") - 1)
        body = substr(line, index(line, "\t") + 1)
        n++
        text[n] = body
        at[key(address)] = n
        split(body, words, /[ \t]+/)
        mnemonic[n] = words[1]
        # A prefix printed as a word of its own ("rex.W jmp *(%rax)"): the instruction follows.
        if (mnemonic[n] ~ /^rex/) mnemonic[n] = words[2]
        # The operand: a target address, or "*..." for an indirect jump or call.
        rest = body
        sub(/^[^ \t]+[ \t]*/, "", rest)
        if (mnemonic[n] != words[1]) sub(/^[^ \t]+[ \t]*/, "", rest)
        indirect[n] = rest ~ /^\*/
        target[n] = ""
        if (mnemonic[n] ~ /^(j|call)/ && !indirect[n]) {
            split(rest, operand, / /)
            target[n] = key(operand[1])
        }
        if (want_entry) { entry = n; want_entry = 0 }
    }
    END {
        if (failed) exit 1
        if (!entry) fail("OnProjectileUpdate not found")
        count = 0
        depth = 0
        i = entry
        for (steps = 0; steps < 2000; steps++) {
            count++
            if (print_path) print text[i]
            m = mnemonic[i]
            if (m == "ret" || (m ~ /^jmp/ && indirect[i])) {
                # A return, or a tail call out of the module, which returns for this function.
                if (depth == 0) {
                    print count
                    exit 0
                }
                i = return_to[depth--]
                continue
            }
            if (m == "call" && !indirect[i]) {
                # Functions of the plug-in are followed; a call through the PLT adds the
                # jump of the stub, which lies in the module; other callees (the math library) not.
                if (text[i] ~ /<veerbolt::/) {
                    if (!(target[i] in at)) fail("call outside the disassembly: " text[i])
                    return_to[++depth] = i + 1
                    i = at[target[i]]
                    continue
                }
                if (text[i] ~ /@plt>/) count++
            }
            if (m ~ /^j/) {
                if (!(target[i] in at)) fail("jump outside the disassembly: " text[i])
                t = at[target[i]]
                if (m ~ /^jmp/) { i = t; continue }
                # A gate that fails, a search that finds nothing, an errno branch: not taken.
                if (leads_to(t) != "") { i++; continue }
                if (leads_to(i + 1) != "") { i = t; continue }
                if (t <= i) fail("backward branch on the path: " text[i])
                skips_root = 0
                for (k = i + 1; k < t; k++) if (mnemonic[k] ~ /^sqrt/) skips_root = 1
                i = skips_root ? i + 1 : t
                continue
            }
            i++
            if (i > n) fail("ran off the end of the disassembly")
        }
        fail("no return within 2000 instructions")
    }
'
