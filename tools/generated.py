"""Writing or checking the files our generators make (scenes, pictures, sounds, lock walks): one
rule for all of them, so a committed generated file is always exactly what its generator makes."""
import pathlib
import sys


def sync(files, leftovers, check, command):
    """Writes `files` ({path: text or bytes}) and removes `leftovers` (paths the generator no longer
    makes); with `check`, changes nothing and names every file that differs instead. Returns the
    exit status: 1 when a check found a stale file."""
    stale = []
    for path, content in sorted(files.items()):
        path = pathlib.Path(path)
        now = (path.read_bytes() if isinstance(content, bytes) else path.read_text()) if path.exists() else None
        if now == content:
            continue
        if check:
            stale.append(str(path))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(content) if isinstance(content, bytes) else path.write_text(content)
    for path in sorted(leftovers):
        if check:
            stale.append(f"{path} (no longer made)")
        else:
            pathlib.Path(path).unlink()
    if stale:
        print(f"out of date (run {command}):", *stale, sep="\n  ", file=sys.stderr)
        return 1
    return 0
