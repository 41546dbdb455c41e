#!/usr/bin/env python3
"""Generates src/app/vantoria.order, the functions the simulator runs at start, for its link, and
src/app/embedded-sandbox.order, the same for the embedded sandbox's module.

Runs the release simulator headless under callgrind against the sandbox as a process of its
own: first to its first frame, then to its first frame with the sandbox embedded, then through
the sign-in walk. Lists, as their link names, the simulator's own functions each run reached: the
first frame's first, then what each later run adds (each group sorted by name); and the module's
functions the embedded first frame reached.
The link places them side by side, so the pages of code a start faults in hold little else. A
list made before a change still links: names it lacks go where the link puts them anyway.

    scripts/gen-start-order.py [--build build/release] [-o src/app/vantoria.order]
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.request
import time

HEADER = """\
# The simulator's functions a start runs, placed side by side by the release link (lld's
# --symbol-ordering-file): the first frame's first, then what the sign-in walk adds.
# Made by scripts/gen-start-order.py; a list older than the code still links.
"""
MODULE_HEADER = """\
# The embedded sandbox module's functions its start (to the app's first frame) runs, placed side by
# side by the release link. Made by scripts/gen-start-order.py; a list older than the code still links.
"""


def functions_reached(callgrind_out, exe):
    """Link names of the functions of `exe` that the callgrind profile saw run."""
    objects, names, reached, current = {}, {}, [], None
    seen = set()
    with open(callgrind_out, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = re.match(r"^(ob|cob)=\((\d+)\)(?: (.*))?$", line)
            if m:
                kind, ident, name = m.groups()
                if name:
                    objects[ident] = name
                if kind == "ob":
                    current = objects.get(ident)
                continue
            m = re.match(r"^(fn|cfn)=\((\d+)\)(?: (.*))?$", line)
            if m:
                kind, ident, name = m.groups()
                if name:
                    names[ident] = name
                if kind == "fn" and current and os.path.realpath(current) == exe:
                    fn = names[ident]
                    # callgrind marks a function it met again inside itself as NAME'2
                    fn = re.sub(r"'\d+$", "", fn)
                    if fn not in seen and not fn.startswith("0x"):
                        seen.add(fn)
                        reached.append(fn)
    return reached


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(root, "build", "release"))
    parser.add_argument("-o", "--output", default=os.path.join(root, "src", "app", "vantoria.order"))
    parser.add_argument("--module-output", default=os.path.join(root, "src", "app", "embedded-sandbox.order"))
    args = parser.parse_args()
    simulator = os.path.realpath(os.path.join(args.build, "src", "app", "vantoria"))
    module = os.path.realpath(os.path.join(args.build, "src", "app", "libvantoria-embedded-sandbox.so"))
    sandbox = os.path.join(args.build, "sandbox", "app", "vantoria-sandbox")
    if not shutil.which("valgrind"):
        sys.exit("gen-start-order: valgrind is needed")

    with tempfile.TemporaryDirectory() as scratch:
        proc = subprocess.Popen(
            [sandbox, "--port", "0", "--config", os.path.join(root, "config", "development.json"),
             "--data", os.path.join(root, "sandbox", "data"), "--state", os.path.join(scratch, "state")],
            stdout=subprocess.PIPE, text=True)
        try:
            url = proc.stdout.readline().strip()
            if not url:
                sys.exit("gen-start-order: the sandbox did not start")
            for _ in range(100):
                try:
                    urllib.request.urlopen(url + "/sandbox/sms", timeout=1).read()
                    break
                except OSError:
                    time.sleep(0.05)
            first = os.path.join(scratch, "first-frame.walk")
            with open(first, "w") as f:
                f.write("shot first-frame\n")
            order, module_order = [], []
            signin = os.path.join(root, "scripts", "walks", "signin.walk")
            for walk, embedded in ((first, False), (first, True), (signin, False)):
                out = os.path.join(scratch, "callgrind.out")
                data = os.path.join(scratch, "data-" + os.path.basename(walk))
                run = subprocess.run(
                    ["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out, simulator,
                     "--headless", "--first-run", "--script", walk, "--shots", os.path.join(scratch, "shots"),
                     "--data-dir", data] + ([] if embedded else ["--gateway", url]),
                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                    env=dict(os.environ, VT_SOURCE_DIR=root))
                if run.returncode != 0 or "walk passed" not in run.stdout:
                    sys.exit("gen-start-order: the walk failed: " + walk)
                # each walk's additions sorted, so a list made again differs only where the code did
                order += sorted(set(functions_reached(out, simulator)) - set(order))
                if embedded:
                    module_order = sorted(set(functions_reached(out, module)))
        finally:
            proc.send_signal(signal.SIGTERM)
            proc.wait()
    with open(args.output, "w") as f:
        f.write(HEADER)
        f.write("\n".join(order) + "\n")
    with open(args.module_output, "w") as f:
        f.write(MODULE_HEADER)
        f.write("\n".join(module_order) + "\n")
    print(f"gen-start-order: {len(order)} functions in {args.output}, {len(module_order)} in {args.module_output}")


if __name__ == "__main__":
    main()
