"""The programs' settings file, read as the programs read it: an INI file whose section names
(the bone names) are Shift_JIS; section and key names compare without regard to the case of
ASCII letters."""


def _section_end(line):
    """The index of the "]" that closes a section name; a Shift_JIS trail byte may be 0x5D."""
    i = 1
    while i < len(line):
        byte = line[i]
        if 0x81 <= byte <= 0x9F or 0xE0 <= byte <= 0xFC:
            i += 2
            continue
        if byte == 0x5D:
            return i
        i += 1
    return None


def _lines(data):
    """The file's lines without their ends and surrounding blanks, each with the section name
    it opens (None for a line that opens none)."""
    for raw in data.split(b"\n"):
        line = raw.rstrip(b"\r").strip()
        end = _section_end(line) if line.startswith(b"[") else None
        yield line, line[1:end].decode("cp932") if end is not None else None


def section_names(data):
    """The file's section names as written, in the order they stand."""
    return [name for _, name in _lines(data) if name is not None]


def parse(data):
    """The file's bytes as {SECTION: {KEY: value}}, names in upper case; the first of two
    equal keys counts."""
    sections = {}
    current = None
    for line, name in _lines(data):
        if name is not None:
            current = sections.setdefault(name.upper(), {})
        elif current is not None and b"=" in line:
            key, value = line.split(b"=", 1)
            current.setdefault(key.strip().decode("cp932").upper(), value.strip().decode("cp932"))
    return sections


def read(path):
    with open(path, "rb") as f:
        return parse(f.read())


def number(sections, section, key):
    """The integer stored under section and key, or None."""
    value = sections.get(section.upper(), {}).get(key.upper())
    return int(value) if value is not None and value.lstrip("-").isdigit() else None


def with_values(data, section, values):
    """The file's bytes with the keys of one section set to values ({KEY: number}); the lines
    of every other section as they were."""
    out, current, done = [], None, set()
    for raw in data.split(b"\n"):
        line = raw.rstrip(b"\r").strip()
        end = _section_end(line) if line.startswith(b"[") else None
        if end is not None:
            current = line[1:end].decode("cp932").upper()
        elif current == section.upper() and b"=" in line:
            key = line.split(b"=", 1)[0].strip().decode("cp932").upper()
            if key in values:
                raw = f"{key}={values[key]}".encode("cp932") + (b"\r" if raw.endswith(b"\r") else b"")
                done.add(key)
        out.append(raw)
    missing = set(values) - done
    if missing:
        raise ValueError(f"no {sorted(missing)} in [{section}]")
    return b"\n".join(out)
