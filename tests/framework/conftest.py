import pytest

from kestrav import engine_host
from started import stopped_after_test


@pytest.fixture
def host_factory(tmp_path):
    """Starts engine hosts in a private folder and makes sure none outlives the test."""

    def start(args=(), program="QEB.exe", env=None, stdin=True, workdir=None):
        return engine_host.EngineHost(str(workdir or tmp_path), list(args), program=program, env=env, stdin=stdin)

    yield from stopped_after_test(start, engine_host.EngineHost.kill)


@pytest.fixture
def module_host(host_factory):
    """Starts an engine host that loads the test module (TSTMOD.DLL) and has one of its components
    (type 4242) under the GUID given, and waits until the component table shows it. The host's
    "started" event stays on it as `started` (its ports)."""

    def start(guid):
        h = host_factory(["--tcp", "0", "--udp", "0", "--module", "TSTMOD.DLL"])
        h.started = h.wait_event("started")
        h.send("create %s type=4242" % guid)
        h.wait_sysinfo(lambda i: i["rows"] == 1)
        return h

    return start
