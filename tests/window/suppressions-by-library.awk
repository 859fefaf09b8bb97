# SPDX-License-Identifier: MIT
# Reads valgrind memcheck logs (written with --gen-suppressions=all) and
# prints, for each finding, a suppression that names the library it comes
# from rather than its frames, unless memcheck.supp (-v supp=FILE) or an
# earlier finding has the same one already. The entries are numbered on from
# -v existing=N. regenerate-suppressions.sh explains the two forms:
#
#   a leak:   the allocator's frames, then obj:*/LIBRARY.so*, the library of
#             the GL stack that called the allocator itself;
#   an error: its innermost function, ..., obj:*/LIBRARY.so*, the first such
#             library below it, ..., fun:GLUT_ENTRY, the GLUT function that
#             the program called.
#
# A finding that fits neither is printed with its stack on stderr, and the
# exit status is 1.

function trim(text) {
    sub(/^[ \t]+/, "", text)
    sub(/[ \t]+$/, "", text)
    return text
}

# The object of a frame "(in /usr/lib/.../libX.so.0)", or "" when the frame
# gives a source file instead.
function objectOf(frame,    at) {
    if (match(frame, / \(in [^()]*\)$/)) {
        return substr(frame, RSTART + 5, RLENGTH - 6)
    }
    return ""
}

function functionOf(frame,    name) {
    name = frame
    sub(/^(at|by) 0x[0-9A-Fa-f]+: /, "", name)
    sub(/ \([^()]*\)$/, "", name)
    return name
}

function baseName(path) {
    sub(/^.*\//, "", path)
    return path
}

function isSystemLibrary(path) {
    return path ~ /^\/(usr\/)?lib(64|exec)?\//
}

function isGlStack(path,    name) {
    if (!isSystemLibrary(path)) {
        return 0
    }
    name = baseName(path)
    return name ~ /^lib(GL|EGL|gallium|glapi|LLVM|drm|gbm)/ || name ~ /_dri\.so/
}

function isAllocator(frame) {
    return frame ~ /vgpreload_memcheck|vg_replace_malloc\.c/
}

# libGLX_mesa.so.0.0.0 -> libGLX_mesa.so*, libgallium-25.0.7-1.so ->
# libgallium-*.so*, swrast_dri.so -> swrast_dri.so*.
function libraryPattern(path,    name) {
    name = baseName(path)
    sub(/\.so(\..*)?$/, ".so", name)
    sub(/-[0-9][^\/]*\.so$/, "-*.so", name)
    return "obj:*/" name "*"
}

function printStack(message,    i) {
    print message > "/dev/stderr"
    print "  " header > "/dev/stderr"
    for (i = 1; i <= frames; ++i) {
        print "    " stack[i] > "/dev/stderr"
    }
    failed = 1
}

function suppressionFor(kind,    i, body, glue, entry) {
    if (kind == "Leak") {
        body = "Memcheck:Leak\nmatch-leak-kinds: definite,possible\n"
        for (i = 1; i <= frames && isAllocator(stack[i]); ++i) {
            body = body "fun:" functionOf(stack[i]) "\n"
        }
        if (i == 1 || i > frames || !isGlStack(objectOf(stack[i]))) {
            printStack("not a block that a library of the GL stack allocated itself:")
            return ""
        }
        return body libraryPattern(objectOf(stack[i])) "\n"
    }
    for (i = 2; i <= frames && !isGlStack(objectOf(stack[i])); ++i) {
    }
    if (i > frames) {
        printStack("no library of the GL stack below this error:")
        return ""
    }
    glue = i
    entry = ""
    # The GLUT function that the program called: the outermost frame of
    # freeglut before the first frame outside the system's libraries.
    for (; i <= frames; ++i) {
        if (objectOf(stack[i]) != "" && !isSystemLibrary(objectOf(stack[i]))) {
            break
        }
        if (baseName(objectOf(stack[i])) ~ /^libglut\.so/ && functionOf(stack[i]) ~ /^glut/) {
            entry = functionOf(stack[i])
        }
    }
    if (entry == "") {
        printStack("this error is not below a GLUT function that the program called:")
        return ""
    }
    body = "Memcheck:" kind "\n"
    body = body (functionOf(stack[1]) == "???" ? libraryPattern(objectOf(stack[1])) : "fun:" functionOf(stack[1])) "\n"
    return body "...\n" libraryPattern(objectOf(stack[glue])) "\n...\nfun:" entry "\n"
}

BEGIN {
    # The bodies of the entries already in the file, without their names.
    if (supp != "") {
        while ((getline line < supp) > 0) {
            line = trim(line)
            if (line == "{") {
                inEntry = 1
                named = 0
                body = ""
            } else if (inEntry && line == "}") {
                inEntry = 0
                seen[body] = 1
            } else if (inEntry && !named) {
                named = 1
            } else if (inEntry) {
                body = body line "\n"
            }
        }
        close(supp)
    }
    count = existing + 0
}

# valgrind's own lines carry its process id; the suppressions it writes do
# not.
/^==[0-9]+==/ {
    line = $0
    sub(/^==[0-9]+== ?/, "", line)
    if (line ~ /^ +(at|by) 0x/) {
        if (!inStack && !collected && header != "") {
            inStack = 1
            frames = 0
        }
        if (inStack) {
            stack[++frames] = trim(line)
        }
        next
    }
    if (inStack) {
        inStack = 0
        collected = 1
    }
    # A finding starts at an unindented line; the indented ones ("Address
    # ... alloc'd") describe the one before.
    if (line ~ /^[^ ]/ && line !~ /^(HEAP|LEAK|ERROR) SUMMARY|^Memcheck|^Copyright|^Using|^Command|^Parent/) {
        header = line
        collected = 0
    }
    next
}

/^   Memcheck:/ {
    inStack = 0
    if (frames == 0) {
        next
    }
    kind = trim($0)
    sub(/^Memcheck:/, "", kind)
    body = suppressionFor(kind)
    frames = 0
    header = ""
    collected = 0
    if (body != "" && !(body in seen)) {
        seen[body] = 1
        ++count
        printf "{\n   gl-stack-%d\n", count
        n = split(body, lines, "\n")
        for (i = 1; i < n; ++i) {
            print "   " lines[i]
        }
        print "}"
    }
}

END {
    exit failed
}
