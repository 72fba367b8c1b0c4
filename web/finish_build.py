#!/usr/bin/env python3
"""Seals one web build: writes the page with the build's name and the sizes of the files its first
frame needs (the loading bar counts their bytes), the service worker with every file's SHA-256 (it
stores a new build only when each file it got is that build's), and a precompressed copy of each
text-like file beside it (.gz, and .br where Debian's brotli is installed) for the server to send
as it is. Then it weighs a first visit as web/serve.mjs sends it (the page, the service worker,
and each file the worker stores, once) and fails above FIRST_VISIT_LIMIT_KIB.
Usage: finish_build.py WEB_DIR BUILD_DIR   (WEB_DIR holds index.html and service-worker.js)"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What the page downloads before its first frame, in the order it asks for them.
GAME_FILES = ["mergeshot.js", "mergeshot.wasm", "mergeshot.data"]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest")
# What a phone may download on its first visit, in KiB on the wire.
FIRST_VISIT_LIMIT_KIB = 800
# The visit's response headers and revalidations over the files' bodies (bench/web_load.mjs counts
# every byte on the wire: about 4 KiB more than the bodies).
HEADERS_KIB = 6


def sha256_of(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def build_files(out):
    return sorted(
        os.path.relpath(os.path.join(root, name), out).replace(os.sep, "/")
        for root, _, names in os.walk(out) for name in names
        if name not in ("service-worker.js", "index.html") and not name.endswith((".gz", ".br")))


def precompress(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))
    if shutil.which("brotli"):
        subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)
    elif os.path.exists(path + ".br"):
        os.remove(path + ".br")


def main():
    web, out = sys.argv[1], sys.argv[2]
    page = open(os.path.join(web, "index.html")).read()
    # The build's name: a hash of everything it serves but the two files written here.
    digest = hashlib.sha256(page.encode())
    for name in build_files(out):
        digest.update(name.encode() + sha256_of(os.path.join(out, name)).encode())
    build = digest.hexdigest()[:16]
    sizes = {name: os.path.getsize(os.path.join(out, name)) for name in GAME_FILES}
    page = page.replace("@BUILD@", build).replace("@GAME_FILES@", json.dumps(sizes))
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write(page)

    # "./" is the page as it is opened; index.html the same page by name.
    files = [{"url": "./", "sha256": sha256_of(os.path.join(out, "index.html"))}]
    files += [{"url": name, "sha256": sha256_of(os.path.join(out, name))}
              for name in ["index.html"] + build_files(out)]
    worker = open(os.path.join(web, "service-worker.js")).read()
    worker = worker.replace("@BUILD@", build).replace("@FILES@", json.dumps(files, indent=1))
    with open(os.path.join(out, "service-worker.js"), "w") as f:
        f.write(worker)

    for name in ["index.html", "service-worker.js"] + build_files(out):
        if name.endswith(COMPRESSED):
            precompress(os.path.join(out, name))
    weight = first_visit_bytes(out, files) / 1024 + HEADERS_KIB
    print(f"web: a first visit downloads {weight:.0f} KiB as served (at most {FIRST_VISIT_LIMIT_KIB})",
          file=sys.stderr)
    if weight > FIRST_VISIT_LIMIT_KIB:
        sys.exit(f"finish_build.py: a first visit downloads {weight:.0f} KiB, over {FIRST_VISIT_LIMIT_KIB} KiB")
    print(build)


def first_visit_bytes(out, files):
    """The bodies a first visit downloads: the page and its worker, and every file the worker
    stores, each once (the page under two addresses too), as the server sends them (the brotli copy
    where there is one, else the gzip one, else the file)."""
    names = {"index.html", "service-worker.js"} | {f["url"] for f in files if f["url"] != "./"}
    total = 0
    for name in names:
        path = os.path.join(out, name)
        for sent in (path + ".br", path + ".gz", path):
            if os.path.exists(sent):
                total += os.path.getsize(sent)
                break
    return total


if __name__ == "__main__":
    main()
