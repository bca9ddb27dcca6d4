#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/<target>/ from the string literals of the unit
tests' tables, encoded the way each fuzz target reads its bytes. Run again when the tables grow."""
import hashlib, pathlib, re

root = pathlib.Path(__file__).resolve().parent
tests = root.parent / "tests" / "unit"

def literals(name):
    text = (tests / name).read_text(encoding="utf-8")
    found = [m.group(1) for m in re.finditer(r'R"\((.*?)\)"', text, re.S)]
    for m in re.finditer(r'(?<![R\w])u?"((?:[^"\\\n]|\\.)*)"', text):
        raw = m.group(1)
        try:
            found.append(raw.encode("latin-1", "backslashreplace").decode("unicode_escape"))
        except UnicodeDecodeError:
            pass
    return sorted(set(found))

def write(target, seeds):
    folder = root / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    for seed in seeds:
        (folder / hashlib.sha1(seed).hexdigest()).write_bytes(seed)
    print(f"{target}: {len(seeds)} seeds")

number_texts = sorted(set(literals("tst_persian_helper.cpp") + literals("tst_number_text.cpp")
                          + literals("tst_persian_input_formatter.cpp")))
utf8 = [t.encode("utf-8") for t in number_texts if len(t) < 200]
write("lenient_parse", utf8)
write("convert_amount", [b"\x00" + t for t in utf8] + [b"\x01" + t for t in utf8])
write("format_edit", [bytes([len(t) % 256, len(t) % 256, 0]) + t for t in utf8[:200]])

bodies = [t.encode("utf-8") for t in literals("tst_gold_api_accept.cpp") if "{" in t or ":" in t]
bodies += [b"{" + b + b"}" for b in bodies if not b.startswith(b"{")]
ctype = b"application/json; charset=utf-8"
write("accept_reply", [bytes([0, 200, len(ctype)]) + ctype + b for b in bodies])
