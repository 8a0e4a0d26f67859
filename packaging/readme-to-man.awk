# Makes the game's man page (section 6) from the README: the title's first paragraph and "How to
# play" describe the game, "Command line" gives the synopsis (its code block) and the options
# (the modes after it, and the replay format).
#   awk -v version=V -v date=YYYY-MM-DD -v assets=DIR -f readme-to-man.awk README.md > gloam.6
# assets: where the installed game keeps its scenes and font, for FILES.

function esc(s) {
    gsub(/\\/, "\\e", s)
    return s
}

# Markdown inside a joined paragraph: `code` and **bold** in bold; minus signs in code and in
# option names as roff's minus, hyphens inside words left as they are.
function inline(s,    out, i, j, code) {
    s = esc(s)
    out = ""
    while ((i = index(s, "`")) > 0) {
        j = index(substr(s, i + 1), "`")
        if (j == 0)
            break
        code = substr(s, i + 1, j - 1)
        gsub(/-/, "\\-", code)
        out = out words(substr(s, 1, i - 1)) "\\fB" code "\\fR"
        s = substr(s, i + j + 1)
    }
    return out words(s)
}

function words(s,    out) {
    while (match(s, /\*\*[^*]+\*\*/))
        s = substr(s, 1, RSTART - 1) "\\fB" substr(s, RSTART + 2, RLENGTH - 4) "\\fR" substr(s, RSTART + RLENGTH)
    out = ""
    while (match(s, /(^|[ (\[])-+[a-z]/)) {
        out = out substr(s, 1, RSTART - 1)
        s = substr(s, RSTART)
        if (s ~ /^[ (\[]/) {
            out = out substr(s, 1, 1)
            s = substr(s, 2)
        }
        while (s ~ /^-/) {
            out = out "\\-"
            s = substr(s, 2)
        }
    }
    return out s
}

# Text goes to the part of the page it belongs to; a line that roff would read as a request
# is escaped.
function emit(s) {
    if (s ~ /^[.']/)
        s = "\\&" s
    request(s)
}

function request(s) { part[target] = part[target] s "\n" }

function flush() {
    if (para == "")
        return
    if (bullet)
        request(".IP \\(bu 2")
    else if (started[target])
        request(".PP")
    emit(inline(para))
    para = ""
    started[target] = 1
}

# The README's sections: the title's first paragraph, and the two named below.
/^# / { target = "description"; next }
/^## / {
    flush()
    bullet = 0
    name = substr($0, 4)
    if (name == "How to play") {
        target = "play"
    } else if (name == "Command line") {
        target = "synopsis"
        code = 0
    } else {
        target = ""
    }
    next
}
target == "" { next }

target == "synopsis" && /^```/ { code = !code; if (!code) target = "options"; next }
target == "synopsis" {
    if (code) {
        line = esc($0)
        gsub(/-/, "\\-", line)
        emit(line)
    }
    next
}

/^$/ {
    flush()
    bullet = 0
    # Only the title's first paragraph describes the game; what follows it is for builders.
    if (target == "description" && started["description"])
        target = ""
    next
}
/^- / { flush(); bullet = 1; para = substr($0, 3); next }
{
    line = $0
    sub(/^ +/, "", line)
    para = para == "" ? line : para " " line
}

END {
    flush()
    print ".\\\" Made from README.md by packaging/readme-to-man.awk: change the README, not this."
    print ".TH GLOAM 6 \"" date "\" \"gloam " version "\" \"Games\""
    print ".SH NAME"
    print "gloam \\- a side-view puzzle-platformer: reach each stage's door with its key"
    print ".SH SYNOPSIS"
    print ".nf"
    printf "%s", part["synopsis"]
    print ".fi"
    print ".SH DESCRIPTION"
    printf "%s", part["description"]
    print ".SS How to play"
    printf "%s", part["play"]
    print ".SH OPTIONS"
    printf "%s", part["options"]
    print ".SH FILES"
    print ".TP"
    print "\\fI" esc(assets) "\\fR"
    print "The scenes, templates, settings and font of the installed game. It is found beside the"
    print "executable wherever the package is unpacked;"
    print ".B GLOAM_ASSETS"
    print "names another."
    print ".TP"
    print "\\fI~/.local/share/gloam/gloam/\\fR"
    print "The player's save record, preferences and local game-service accounts"
    print "(\\fB$XDG_DATA_HOME/gloam/gloam/\\fR when that is set);"
    print ".B \\-\\-prefs\\-dir"
    print "names another. Removing the package leaves it in place."
    print ".SH ENVIRONMENT"
    print ".TP"
    print ".B GLOAM_ASSETS"
    print "The assets folder to use instead of the installed one."
    print ".SH EXIT STATUS"
    print "0 on success, 1 when a run, check or tool failed, 2 for a bad command line."
}
