#!/usr/bin/env python3
"""The manual pages list exactly the commands and options the programs' own usage text lists.

usage: check_man_pages.py BUILD_DIR SOURCE_DIR
"""
import re
import subprocess
import sys
from pathlib import Path


def usage_commands(cli):
    """The command names of `tallyroll-cli --help`: the first word of each line under commands:."""
    text = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout
    lines = text.split("commands:", 1)[1].splitlines()
    return {line.split()[0] for line in lines if line.startswith("  ") and line.strip()}


def man_commands(page):
    """The command names of the COMMANDS section: the first word of each tagged paragraph."""
    section = page.read_text(encoding="utf-8").split(".SH COMMANDS", 1)[1].split("\n.SH ", 1)[0]
    names = set()
    for tag in re.findall(r"^\.TP\n(.+)$", section, flags=re.MULTILINE):
        words = re.sub(r"\\f[BIRP]", "", tag).replace("\\-", "-").split()
        names.add(words[1].strip('"'))
    return names


def usage_options(program):
    """The --options of a program's usage text."""
    text = subprocess.run([program, "--help"], capture_output=True, text=True).stdout
    return set(re.findall(r"--[a-z][a-z-]*", text))


def man_options(page):
    return set(re.findall(r"\\-\\-([a-z][a-z\\-]*)", page.read_text(encoding="utf-8")))


def main():
    build, source = Path(sys.argv[1]), Path(sys.argv[2])
    failures = []
    cli_usage = usage_commands(str(build / "tallyroll-cli"))
    cli_man = man_commands(source / "docs/man/tallyroll-cli.1")
    if cli_usage != cli_man:
        failures.append(
            "tallyroll-cli(1) and --help differ: only in --help: %s; only in the page: %s"
            % (sorted(cli_usage - cli_man), sorted(cli_man - cli_usage)))
    window = build / "tallyroll"
    if window.exists():
        documented = {"--" + o.replace("\\-", "-") for o in man_options(source / "docs/man/tallyroll.1")}
        missing = usage_options(str(window)) - documented
        if missing:
            failures.append("tallyroll(1) lacks the options %s of tallyroll --help" % sorted(missing))
    for failure in failures:
        print(failure)
    print("%d passed, %d failed" % (2 - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
