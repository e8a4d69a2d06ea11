#!/usr/bin/env python3
"""The Windows programs under Wine against countersim (a Linux build's) on pseudo-terminals that
a private Wine prefix sees as its COM ports (dosdevices/comN links).

  wine_e2e.py WINE PREFIX COUNTERSIM qtest TEST.exe
      the windows' end-to-end QtTest program: COM1 a device with fixed counters, COM2 a silent
      one, COM3 one with its own address, debounce and sensitivity; their names reach the test in
      E2E_PORT_FIXED, E2E_PORT_SILENT and E2E_PORT_SETTINGS.
  wine_e2e.py WINE PREFIX COUNTERSIM counterctl COUNTERCTL.exe
      counterctl.exe's commands, one table row each: exit status, standard output and error.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def windows_path(path):
    """A Linux path as Wine's drive Z: sees it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Wine:
    """A private prefix with one Wine server for the run, and the simulators behind its ports."""

    def __init__(self, wine, prefix, countersim):
        self.wine = wine
        self.countersim = countersim
        self.env = dict(os.environ)
        self.env.update(WINEPREFIX=os.path.abspath(prefix), WINEARCH="win64", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        server = os.path.join(os.path.dirname(wine), "wineserver64")
        if not os.access(server, os.X_OK):
            server = os.path.join(os.path.dirname(wine), "wineserver")
        if not os.access(server, os.X_OK):
            server = shutil.which("wineserver64") or shutil.which("wineserver")
        self.server = server
        self.sims = []
        self.work = tempfile.mkdtemp(prefix="wine-e2e-")
        os.makedirs(prefix, exist_ok=True)
        self._server("--kill")
        self._server("--wait")
        subprocess.run([self.server, "--persistent"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        subprocess.run([self.wine, "wineboot", "--init"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

    def _server(self, option):
        subprocess.run([self.server, option], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)

    def start_sim(self, port, options):
        """countersim with `options` behind COM`port` (a number)."""
        link = os.path.join(self.env["WINEPREFIX"], "dosdevices", "com%d" % port)
        if os.path.lexists(link):
            os.remove(link)
        log = open(os.path.join(self.work, "com%d.out" % port), "wb")
        sim = subprocess.Popen([self.countersim, "--link", link] + options,
                               stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        self.sims.append(sim)
        for _ in range(100):
            if os.path.islink(link):
                return "COM%d" % port
            time.sleep(0.05)
        raise RuntimeError("countersim did not link %s" % link)

    def stop_sims(self):
        for sim in self.sims:
            sim.send_signal(signal.SIGTERM)
        for sim in self.sims:
            try:
                sim.wait(5)
            except subprocess.TimeoutExpired:
                sim.kill()
                sim.wait()
        self.sims = []

    def run(self, args, extra_env=None, timeout=60, stdin_text=None):
        """stdin_text: standard input (a pipe, closed after it); none: nothing to read."""
        env = dict(self.env)
        env.update(extra_env or {})
        return subprocess.run([self.wine] + args, env=env,
                              stdin=subprocess.DEVNULL if stdin_text is None else None,
                              input=None if stdin_text is None else stdin_text.encode("utf-8"),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout,
                              check=False)

    def close(self):
        self.stop_sims()
        self._server("--kill")
        shutil.rmtree(self.work, ignore_errors=True)


def run_qtest(wine, exe):
    ports = {
        "E2E_PORT_FIXED": wine.start_sim(
            1, ["--counters", "1280,65535", "--no-motion", "--door", "open"]),
        "E2E_PORT_SILENT": wine.start_sim(2, ["--no-motion", "--silent"]),
        "E2E_PORT_SETTINGS": wine.start_sim(
            3, ["--counters", "1280,65535", "--no-motion", "--address", "10", "--jitter", "12,1",
                "--sensitivity", "100"]),
    }
    # QtTest's report goes to a file: on a pipe under Wine it is lost. The platform is an
    # argument: Wine does not hand QT_* variables on to a Windows program.
    report = os.path.join(wine.work, "report.txt")
    result = wine.run([exe, "-platform", "offscreen", "-o", windows_path(report) + ",txt"], ports,
                      timeout=240)
    if os.path.exists(report):
        with open(report, encoding="utf-8", errors="replace") as f:
            sys.stdout.write(f.read())
    else:
        print("no test report")
    sys.stdout.write(result.stderr.decode("utf-8", "replace"))
    return result.returncode


KDESCRIPTION = "Датчик пассажиропотока, симулятор"
KBUS = "Датчик пассажиропотока, адрес "
DEVICE = ["--no-motion", "--counters", "1280,4096"]
BUS_OF_3 = ["--no-motion", "--devices", "05,11,2A"]
BUS_WITH_COLLISION = ["--no-motion", "--devices", "05,11,11"]

# name, countersim's options (None: no device behind the port), counterctl's arguments ("{port}"
# is the port), exit status, standard output (exact, or a regular expression when it starts with
# "^" or "(?s)^"), standard error (a regular expression; "" for none), and optionally standard
# input. Rows of tests/cli/test_counterctl.cpp with Windows port names.
CASES = [
    ("info", DEVICE, ["--port", "{port}", "info"], 0,
     "address:      05\ndescription:  " + KDESCRIPTION + "\n", ""),
    ("info_json", DEVICE, ["--port", "{port}", "--json", "info"], 0,
     "{\"address\":\"05\",\"description\":\"" + KDESCRIPTION + "\"}\n", ""),
    ("counters", DEVICE, ["--port", "{port}", "counters"], 0,
     "address:  05\nin:       1280\nout:      4096\ndoor:     closed\nreset:    false\n", ""),
    ("debounce", DEVICE + ["--jitter", "12,1"], ["--port", "{port}", "debounce"], 0,
     "address:  05\ndelay:    12\nmode:     always\n", ""),
    ("set_address_to_the_only_device", DEVICE,
     ["--port", "{port}", "set-address", "07", "--broadcast", "--verify"], 0,
     "address:   07\nverified:  true\n", ""),
    ("set_sensitivity", DEVICE, ["--port", "{port}", "set-sensitivity", "255", "--verify"], 0,
     "address:      05\nsensitivity:  255\nverified:     true\n", ""),
    ("watch_three_lines", DEVICE,
     ["--port", "{port}", "watch", "--count", "3", "--interval", "50"], 0,
     r"^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z  address 05  in 1280  out 4096  door closed\n){3}$",
     ""),
    ("scan_finds_exactly_the_three", BUS_OF_3, ["--port", "{port}", "scan"], 0,
     "05  " + KBUS + "05\n11  " + KBUS + "11\n2A  " + KBUS + "2A\n",
     r"^scan: 3 of 255 addresses answered \(00\.\.FE, time-out 46 ms, "),
    ("scan_lists_a_collision", BUS_WITH_COLLISION,
     ["--port", "{port}", "scan", "--to", "12", "--timeout", "20"], 9,
     "05  " + KBUS + "05\n11  two or more devices answer at this address (garbled answers)\n",
     r"^scan: 2 of 19 addresses answered, 1 of them by several devices at once \(00"),
    ("silent_device", DEVICE + ["--silent"],
     ["--port", "{port}", "--timeout", "100", "--retries", "1", "counters"], 3, "",
     r"^counterctl: no answer from the broadcast address FF on COM1 \(COM1\) within 100 ms "
     r"\(2 attempts\)\n$"),
    ("com_slot_without_device", None, ["--port", "COM9", "info"], 2, "",
     r"^counterctl: COM9 names no device \(only COM1\.\.COM8"),
    ("russian_counters", DEVICE, ["--lang", "ru", "--port", "{port}", "counters"], 0,
     r"^адрес:\s+05\n", ""),
    # The counts by hand read from standard input by a thread of their own: a press at each door,
    # a line that means nothing, an undo (the last press, door 2's); the input ends first.
    ("check_two_doors_with_counts_by_hand", ["--no-motion", "--devices", "06,07"],
     ["--port", "{port}", "check", "--address", "06,07", "--count", "4", "--interval", "300"], 0,
     r"(?s)^\S+Z  address 06  .*\n\ndoor:\s+1\naddress:\s+06\nin:\s+0\nout:\s+0\n"
     r"manual_in:\s+1\nmanual_out:\s+1\n.*\n\ndoor:\s+2\naddress:\s+07\nin:\s+0\nout:\s+0\n"
     r"manual_in:\s+0\nmanual_out:\s+0\n.*\n\ndoors:\s+2\n.*\naccuracy_both:\s+0\.0 %\n$",
     r"^counterctl: check: line ignored: 'sideways' is not '<door> in', '<door> out' or 'undo' "
     r"\(doors 1\.\.2: 06, 07\)\n$",
     "1 in\n07 out\nsideways\nundo\n1 out\n"),
]


def run_counterctl(wine, exe):
    config = os.path.join(wine.work, "config.ini")
    with open(config, "w", encoding="utf-8") as f:
        f.write("[MAIN PARAMETERS]\nComPort=0\n")
    failed = []
    for name, sim, args, status, out, err, *stdin_text in CASES:
        port = "COM9"
        if sim is not None:
            port = wine.start_sim(1, ["--max-seconds", "60"] + sim)
        command = [exe, "--config", windows_path(config)] + [port if a == "{port}" else a
                                                             for a in args]
        result = wine.run(command, stdin_text=stdin_text[0] if stdin_text else None)
        wine.stop_sims()
        # The C runtime's text mode ends lines with CR LF on Windows: compared as LF.
        got_out = result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        got_err = result.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
        problems = []
        if result.returncode != status:
            problems.append("exit status %d, not %d" % (result.returncode, status))
        if out.startswith("^") or out.startswith("(?s)^"):
            if not re.search(out, got_out):
                problems.append("stdout does not match %r" % out)
        elif got_out != out:
            problems.append("stdout is not %r" % out)
        if err == "":
            if got_err != "":
                problems.append("stderr is not empty")
        elif not re.search(err, got_err):
            problems.append("stderr does not match %r" % err)
        if problems:
            failed.append(name)
            print("FAIL   %s: %s\n  stdout: %r\n  stderr: %r" % (name, "; ".join(problems),
                                                                  got_out, got_err))
        else:
            print("PASS   %s" % name)
    print("%d passed, %d failed" % (len(CASES) - len(failed), len(failed)))
    return 1 if failed else 0


def main():
    if len(sys.argv) != 6 or sys.argv[4] not in ("qtest", "counterctl"):
        sys.exit(__doc__)
    wine_program, prefix, countersim, mode, exe = sys.argv[1:]
    wine = Wine(wine_program, prefix, countersim)
    try:
        if mode == "qtest":
            return run_qtest(wine, exe)
        return run_counterctl(wine, exe)
    finally:
        wine.close()


sys.exit(main())
