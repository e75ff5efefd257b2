#!/usr/bin/env python3
"""Runs the command blocks of the README and the user guide as a reader would type them.

Every ```sh block runs in bash (errexit, pipefail) in a fresh folder, with tallyroll-cli of the
build on PATH and a fresh program folder holding the shipped history; it must exit 0. A
```console block is a transcript: each "$ " line runs the same way and the lines after it are
its exact output. A block that cannot run here (it installs, builds, sends mail, reaches a
server or changes the user's desktop) is preceded by <!-- docs-test: skip (why) -->. Every
relative link and picture must name a file that exists.

usage: run_command_blocks.py BUILD_DIR SOURCE_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

FENCE = re.compile(r"^```(\w*)\s*$")
SKIP = re.compile(r"^<!-- docs-test: skip \((.+)\) -->$")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def blocks(path):
    """(line number, language, text, skip reason or None) of every fenced block."""
    lines = path.read_text(encoding="utf-8").splitlines()
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        start, language = i, m.group(1)
        j = i + 1
        while j < len(lines) and not lines[j].startswith("```"):
            j += 1
        back = start - 1
        while back >= 0 and not lines[back].strip():
            back -= 1
        skip = SKIP.match(lines[back]) if back >= 0 else None
        yield start + 1, language, "\n".join(lines[start + 1:j]), skip.group(1) if skip else None
        i = j + 1


def fresh_environment(build, root):
    home = root / "home"
    home.mkdir(mode=0o700)
    shutil.copy(build / "share/tallyroll/loto6.arc", home / "loto6.arc")
    env = {k: v for k, v in os.environ.items() if not k.startswith("TALLYROLL_")}
    env.pop("XDG_DATA_HOME", None)
    env.update(PATH="%s:%s" % (build, env.get("PATH", "/usr/bin:/bin")), HOME=str(root),
               TALLYROLL_HOME=str(home))
    work = root / "work"
    work.mkdir()
    return env, work


def run(command, env, work):
    return subprocess.run(["bash", "-e", "-o", "pipefail", "-c", command], cwd=work, env=env,
                          capture_output=True, text=True, timeout=300)


def check_block(build, language, text):
    """None when the block works, else what went wrong."""
    with tempfile.TemporaryDirectory() as tmp:
        env, work = fresh_environment(build, Path(tmp))
        if language == "sh":
            done = run(text, env, work)
            if done.returncode != 0:
                return "exit %d\n%s%s" % (done.returncode, done.stdout[-2000:], done.stderr[-2000:])
            return None
        command, expected = None, []
        for line in text.splitlines() + ["$ "]:
            if not line.startswith("$ "):
                expected.append(line)
                continue
            if command is not None:
                done = run(command, env, work)
                got = done.stdout.rstrip("\n").splitlines()
                if done.returncode != 0 or got != expected:
                    return "$ %s\nexit %d, printed:\n%s\n%s" % (
                        command, done.returncode, "\n".join(got), done.stderr[-2000:])
            command, expected = line[2:], []
        return None


def main():
    build, source = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    pages = [source / "README.md"] + sorted((source / "docs/guide").glob("*.md"))
    passed, failures = 0, []
    for page in pages:
        name = page.relative_to(source)
        for target in LINK.findall(page.read_text(encoding="utf-8")):
            if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                continue
            if not (page.parent / target.split("#", 1)[0]).exists():
                failures.append("%s: the link %s names no file" % (name, target))
        for line, language, text, skip in blocks(page):
            if language not in ("sh", "console") or skip:
                continue
            problem = check_block(build, language, text)
            if problem:
                failures.append("%s:%d: the block does not work:\n%s\n%s" % (name, line, text, problem))
            else:
                passed += 1
    for failure in failures:
        print(failure, end="\n\n")
    print("%d passed, %d failed" % (passed, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
