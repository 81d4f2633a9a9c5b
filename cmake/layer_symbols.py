#!/usr/bin/python3
"""Checks the layer map on the compiled libraries.

The include roots of the build stop a layer from including a header of a layer above it. They
cannot stop a call through a declaration that a lower header carries for a higher layer (the
methods of TFortschritt are declared in run/ and defined in the subsystem folders). This check
closes that gap: every symbol that a layer's library needs and that another of our libraries
defines must come from a layer it links, directly or through the layers below.

Usage: layer_symbols.py NM LIBRARY=FILE:USES,USES ...
Exit status 0 when every library keeps to its layers, 1 with one line per offending symbol.
"""
import subprocess
import sys


def symbols(nm, path):
    """(strongly defined, undefined) global symbols of a static library."""
    out = subprocess.run([nm, "--extern-only", "--demangle", path], check=True,
                         capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("U "):
            undefined.add(line[2:])
            continue
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in ("T", "D", "B", "R"):
            # Weak definitions (inline functions, templates) live in every user; only strong
            # ones say which layer a symbol belongs to.
            defined.add(parts[2])
    return defined, undefined


def main(argv):
    nm = argv[1]
    layers = {}
    for arg in argv[2:]:
        name, rest = arg.split("=", 1)
        path, uses = rest.rsplit(":", 1)
        layers[name] = (path, [u for u in uses.split(",") if u])

    def reachable(name, seen=None):
        seen = set() if seen is None else seen
        for used in layers[name][1]:
            if used in layers and used not in seen:
                seen.add(used)
                reachable(used, seen)
        return seen

    owner = {}
    needs = {}
    for name, (path, _) in layers.items():
        defined, undefined = symbols(nm, path)
        for sym in defined:
            owner.setdefault(sym, name)
        needs[name] = undefined

    faults = []
    for name in layers:
        allowed = reachable(name) | {name}
        for sym in sorted(needs[name]):
            home = owner.get(sym)
            if home is not None and home not in allowed:
                faults.append(f"{name} braucht {sym} aus {home}, einer Schicht, die es nicht nutzen darf")
    for line in faults:
        print(line)
    print(f"{len(layers)} Bibliotheken geprüft, {len(faults)} Verstöße gegen die Schichten")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
