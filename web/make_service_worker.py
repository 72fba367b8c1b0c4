#!/usr/bin/env python3
"""Writes the service worker of one web build: the template with the list of the build's files
and a hash of their contents, so that each build gets a store of its own.
Usage: make_service_worker.py TEMPLATE BUILD_DIR"""
import hashlib
import json
import os
import sys


def main():
    template, out = sys.argv[1], sys.argv[2]
    files = sorted(
        os.path.relpath(os.path.join(root, name), out)
        for root, _, names in os.walk(out) for name in names
        if name != "service-worker.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        with open(os.path.join(out, name), "rb") as f:
            digest.update(f.read())
    # "./" is the page as it is opened; index.html the same page by name.
    urls = ["./"] + files
    text = open(template).read().replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(urls))
    with open(os.path.join(out, "service-worker.js"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
