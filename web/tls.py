"""The certificates of the page's secure server, made with the openssl command.

A certificate authority of this machine's own, made once, signs a server certificate for the
addresses the page is served on (made again when they change, or a month before it runs out).
A phone that installs the authority once trusts every later server certificate. The authority
may sign only for private network addresses and local names, so the phone trusting it trusts
nothing else; its key never leaves the folder (readable by its owner only).
"""
import datetime
import ipaddress
import os
import subprocess
import tempfile

AUTHORITY_DAYS = 3650
# Browsers refuse server certificates that last longer than 398 days.
SERVER_DAYS = 397
RENEW_DAYS = 30

# What the authority may vouch for: private addresses, the loopback, and local host names.
PERMITTED = ["IP:10.0.0.0/255.0.0.0", "IP:172.16.0.0/255.240.0.0", "IP:192.168.0.0/255.255.0.0",
             "IP:127.0.0.0/255.0.0.0", "IP:169.254.0.0/255.255.0.0", "DNS:localhost", "DNS:.local",
             "DNS:.lan", "DNS:.home.arpa"]


def default_folder():
    cache = os.environ.get("GLOAM_WEB_CACHE")
    if not cache:
        cache = "/var/cache/gloam-web" if os.geteuid() == 0 else os.path.expanduser("~/.cache/gloam-web")
    return os.path.join(cache, "tls")


def openssl(*args, config=None):
    command = ["openssl", *args]
    with tempfile.NamedTemporaryFile("w", suffix=".cnf", delete=False) as f:
        f.write(config or "")
        name = f.name
    try:
        if config is not None:
            command += ["-config" if args[0] == "req" else "-extfile", name]
        result = subprocess.run(command, capture_output=True, text=True, check=False)
    finally:
        os.unlink(name)
    if result.returncode != 0:
        raise RuntimeError(f"openssl {' '.join(args[:2])} failed: {result.stderr.strip()}")
    return result.stdout


def names_for(addresses, hosts):
    """The subjectAltName entries the authority may sign: the addresses, and local host names."""
    names = []
    for a in addresses:
        ip = ipaddress.ip_address(a)
        if ip.is_private or ip.is_loopback or ip.is_link_local:
            names.append(f"IP:{a}")
    for h in hosts:
        h = h.lower()
        if h == "localhost" or h.endswith((".local", ".lan", ".home.arpa")):
            names.append(f"DNS:{h}")
        elif h and "." not in h:
            names.append(f"DNS:{h}.local")
    return sorted(set(names))


def still_good(cert, names):
    if not os.path.isfile(cert):
        return False
    try:
        text = openssl("x509", "-in", cert, "-noout", "-ext", "subjectAltName", "-enddate")
    except RuntimeError:
        return False
    have = set()
    for line in text.splitlines():
        if line.startswith("notAfter="):
            ends = datetime.datetime.strptime(line[9:].strip(), "%b %d %H:%M:%S %Y %Z")
            if ends - datetime.datetime.utcnow() < datetime.timedelta(days=RENEW_DAYS):
                return False
        for entry in line.split(","):
            entry = entry.strip().replace("IP Address:", "IP:")
            if entry.startswith(("IP:", "DNS:")):
                have.add(entry)
    return have == set(names)


def ensure(folder, addresses, hosts):
    """Paths of the server certificate, its key and the authority's certificate; made when needed."""
    os.makedirs(folder, exist_ok=True)
    os.chmod(folder, 0o700)
    ca_key = os.path.join(folder, "gloam-ca.key")
    ca_cert = os.path.join(folder, "gloam-ca.crt")
    key = os.path.join(folder, "server.key")
    cert = os.path.join(folder, "server.crt")
    old = os.umask(0o077)
    try:
        if not (os.path.isfile(ca_key) and os.path.isfile(ca_cert)):
            openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", ca_key)
            openssl("req", "-x509", "-new", "-key", ca_key, "-out", ca_cert, "-days", str(AUTHORITY_DAYS),
                    "-subj", "/CN=gloam local test authority", "-extensions", "authority", config=(
                        "[req]\ndistinguished_name = dn\n[dn]\n[authority]\n"
                        "basicConstraints = critical, CA:true, pathlen:0\n"
                        "keyUsage = critical, keyCertSign, cRLSign\n"
                        "subjectKeyIdentifier = hash\n"
                        f"nameConstraints = critical, {', '.join('permitted;' + p for p in PERMITTED)}\n"))
        names = names_for(addresses, hosts)
        if not still_good(cert, names):
            request = os.path.join(folder, "server.csr")
            openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", key)
            openssl("req", "-new", "-key", key, "-out", request, "-subj", "/CN=gloam", config=(
                "[req]\ndistinguished_name = dn\n[dn]\n"))
            openssl("x509", "-req", "-in", request, "-CA", ca_cert, "-CAkey", ca_key, "-CAcreateserial",
                    "-out", cert, "-days", str(SERVER_DAYS), config=(
                        "basicConstraints = critical, CA:false\n"
                        "keyUsage = critical, digitalSignature\n"
                        "extendedKeyUsage = serverAuth\n"
                        f"subjectAltName = {', '.join(names)}\n"))
            os.unlink(request)
    finally:
        os.umask(old)
    return cert, key, ca_cert
