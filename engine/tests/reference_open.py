#!/usr/bin/python3
"""A second, independent reader of the container format, written from
docs/container-format.md alone. It opens the committed vectors and checks the
result codes and documents, so the document and the engine cannot drift apart.

Usage: reference_open.py <vectors folder>. Exit 77 when the Python
cryptography package is missing (reported as skipped)."""
import hashlib
import hmac
import struct
import sys
from pathlib import Path

try:
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM
    from cryptography.exceptions import InvalidTag
except ImportError:
    print("python3-cryptography is not installed", file=sys.stderr)
    sys.exit(77)

MAGIC = bytes([0x89, 0x53, 0x4C, 0x56, 0x0D, 0x0A, 0x1A, 0x0A])
CHUNK = 65536
TAG = 16


def hkdf(ikm, salt, info):
    prk = hmac.new(salt, ikm, hashlib.sha256).digest()
    return hmac.new(prk, info + b"\x01", hashlib.sha256).digest()


class Refused(Exception):
    def __init__(self, code):
        self.code = code


def parse(data):
    if len(data) < 16 or data[:8] != MAGIC:
        raise Refused(25)
    version, cipher, flags, reserved, body_len = struct.unpack(">BBBBI", data[8:16])
    if version != 1 or cipher != 1:
        raise Refused(34)
    body = data[16:16 + body_len]
    mac = data[16 + body_len:16 + body_len + 32]
    h = {"flags": flags, "maced": data[:16 + body_len], "mac": mac, "payload": data[16 + body_len + 32:]}
    at = 0
    h["salt"] = body[at:at + 32]; at += 32
    h["created"], h["expires"] = struct.unpack(">qq", body[at:at + 16]); at += 16
    h["logn"], h["r"], h["p"] = body[at], body[at + 1], body[at + 2]; at += 3
    h["pwsalt"] = body[at:at + 16]; at += 16
    ext_len = body[at]; at += 1
    h["ext"] = body[at:at + ext_len].decode(); at += ext_len
    (count,) = struct.unpack(">H", body[at:at + 2]); at += 2
    entries = []
    for _ in range(count):
        kind, size = struct.unpack(">BH", body[at:at + 3]); at += 3
        payload = body[at:at + size]; at += size
        entry = {"kind": kind}
        if kind == 1:
            n = payload[0]
            entry["id"] = payload[1:1 + n].decode()
            payload = payload[1 + n:]
        entry["nonce"], entry["wrapped"] = payload[:12], payload[12:60]
        entries.append(entry)
    assert at == len(body)
    h["entries"] = entries
    return h


def password_key(h, password):
    return hashlib.scrypt(password.encode(), salt=h["pwsalt"], n=1 << h["logn"], r=h["r"], p=h["p"],
                          maxmem=256 << 20, dklen=32)


def unwrap(entry, wrap_key):
    return AESGCM(wrap_key).decrypt(entry["nonce"], entry["wrapped"], bytes([entry["kind"]]))


def open_container(data, host, password, now):
    h = parse(data)
    if not h["entries"]:
        raise Refused(2)
    mine = [e for e in h["entries"] if e["kind"] == 1 and e["id"].lower() == host.lower()]
    by_id = bool(mine)
    if not by_id:
        mine = [e for e in h["entries"] if e["kind"] == 2]
        if not mine:
            raise Refused(30)
    needs_password = not by_id or (h["flags"] & 1)
    pk = None
    if needs_password:
        if not password:
            raise Refused(19)
        pk = password_key(h, password)
    content_key = None
    for e in mine:
        if by_id:
            ikm = (pk or b"") + e["id"].lower().encode()
            info = b"selvane v1 computer-id+password wrap" if pk else b"selvane v1 computer-id wrap"
            wrap_key = hkdf(ikm, h["salt"], info)
        else:
            wrap_key = hkdf(pk, h["salt"], b"selvane v1 password wrap")
        try:
            content_key = unwrap(e, wrap_key)
            break
        except InvalidTag:
            pass
    if content_key is None:
        raise Refused(18 if needs_password else 31)
    mac_key = hkdf(content_key, h["salt"], b"selvane v1 header mac")
    if not hmac.compare_digest(hmac.new(mac_key, h["maced"], hashlib.sha256).digest(), h["mac"]):
        raise Refused(31)
    if h["expires"] and now >= h["expires"]:
        raise Refused(14)
    gcm = AESGCM(hkdf(content_key, h["salt"], b"selvane v1 payload aes-256-gcm"))
    payload, out, index = h["payload"], b"", 0
    while True:
        chunk, payload = payload[:CHUNK + TAG], payload[CHUNK + TAG:]
        last = not payload
        nonce = struct.pack(">QB3x", index, 1 if last else 0)
        try:
            out += gcm.decrypt(nonce, chunk, h["mac"])
        except InvalidTag:
            raise Refused(31)
        if last:
            return out
        index += 1


CREATED = 1798761600
CASES = [
    ("ids.qrn", "ids.txt", "DeadBeef", "", CREATED, 0),
    ("ids.qrn", None, "1a2b3c4e", "", CREATED, 30),
    ("password.qrn", "password.txt", "5", "correct horse battery staple", CREATED, 0),
    ("password.qrn", None, "5", "", CREATED, 19),
    ("password.qrn", None, "5", "wrong", CREATED, 18),
    ("ids-password-expiring.qrn", "ids-password-expiring.txt", "cafe01", "open sesame", CREATED, 0),
    ("ids-password-expiring.qrn", None, "cafe01", "open sesame", CREATED + 30 * 86400, 14),
    ("multi-chunk.qrn", "multi-chunk.bin", "7f000001", "", CREATED, 0),
    ("no-entries.qrn", None, "7f000001", "", CREATED, 2),
    ("ids.txt", None, "1a2b3c4d", "", CREATED, 25),
]


def main():
    folder = Path(sys.argv[1])
    failures = 0
    for name, plain, host, password, now, expected in CASES:
        try:
            document, code = open_container((folder / name).read_bytes(), host, password, now), 0
        except Refused as refused:
            document, code = None, refused.code
        ok = code == expected and (plain is None or document == (folder / plain).read_bytes())
        print(f"{'ok' if ok else 'FAIL'}: {name} as {host}: {code} (expected {expected})")
        failures += not ok
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
