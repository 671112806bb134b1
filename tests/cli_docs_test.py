"""The tool's manual page and bash completion, held to what the tool accepts.

VORLUNE_CLI: the tool; VORLUNE_MAN: the page's source; VORLUNE_COMPLETION:
the completion script.
"""
import os
import re
import subprocess

import pytest

CLI = os.environ["VORLUNE_CLI"]
MAN = open(os.environ["VORLUNE_MAN"], encoding="utf-8").read()
COMPLETION = os.environ["VORLUNE_COMPLETION"]


def help_of(*command):
    return subprocess.run([CLI, *command, "--help"], check=True, capture_output=True,
                          text=True).stdout


def commands():
    text = help_of().split("Commands:", 1)[1].split("\n\n", 1)[0]
    return re.findall(r"^  (\w+) ", text, re.M)


def options(command):
    """Every option in the help of `command`, as -x and --long."""
    text = help_of(command).split("Options:", 1)[1]
    return sorted(set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", text.split("\n\n\n")[0])))


def section(command):
    """The page's section of a command: from its heading to the next."""
    match = re.search(rf"^## {command}\b(.*?)(?=^#)", MAN, re.M | re.S)
    assert match, f"the page has no section for {command}"
    return match.group(1)


def complete(*words):
    """What bash's completion offers for the command line `words` (the last
    one being completed)."""
    script = (f"source {COMPLETION}\n"
              'COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vorlune_cli\n'
              'printf "%s\\n" "${COMPREPLY[@]}"\n')
    out = subprocess.run(["bash", "-c", script, "bash", "vorlune-cli", *words], check=True,
                         capture_output=True, text=True).stdout
    return out.split()


def test_the_tool_has_the_commands_this_test_knows():
    assert commands() == ["render", "export", "stats", "find", "explain", "merge", "census", "records", "clock"]


@pytest.mark.parametrize("command", ["render", "export", "stats", "find", "explain", "merge", "census", "clock"])
def test_every_option_is_in_the_page_and_completed(command):
    text = section(command)
    accepted = options(command)
    assert "--help" in accepted
    for option in accepted:
        if option in ("-h", "--help"):
            continue  # said once for all, under OPTIONS
        assert f"*{option}*" in text, f"{command} {option} is not in the page"
    offered = complete(command, "-")
    assert sorted(o for o in accepted if o.startswith("--")) == sorted(offered)


def test_the_general_options_are_in_the_page():
    for option in ("-h", "--help", "-v", "--version"):
        assert f"*{option}*" in MAN


@pytest.mark.parametrize("words, offered", [
    (["st"], ["stats"]),
    ([""], ["render", "export", "stats", "find", "explain", "merge", "census", "records", "clock", "--help", "--version"]),
    (["export", "1", "--format", "t"], ["tmx", "tmj"]),
    (["stats", "--format", "t"], ["text"]),
    (["find", "--min", "largest_land_y"],
     ["largest_land_y=", "largest_land_y0=", "largest_land_y1="]),
    (["find", "--shape", "--max", "i"], ["ice=", "islands="]),
    (["find", "--format", ""], ["csv", "json"]),
    (["render", "--format", "p"], ["png", "ppm"]),
    (["stats", "--sh"], ["--shape"]),
    (["find", "--limit", ""], []),
    (["clock", "-"], ["--help"]),
])
def test_completions(words, offered):
    assert sorted(complete(*words)) == sorted(offered)


def test_files_where_a_file_is_expected(tmp_path):
    (tmp_path / "sketch.png").write_bytes(b"")
    (tmp_path / "part-0.ckpt").write_bytes(b"")
    prefix = str(tmp_path) + "/"
    assert complete("find", "--shape-of", prefix + "sk") == [prefix + "sketch.png"]
    assert complete("merge", prefix + "pa") == [prefix + "part-0.ckpt"]
    assert complete("render", "1", "-o", prefix + "s") == [prefix + "sketch.png"]
