#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Updates the real program as a user does: installs it from its archive, chooses the new version in the menu of the
panel, confirms, and looks at what runs then.

usage: update_test.py BUILD_FOLDER [CASE...]

Needs a private desktop (tests/support/desktop) in private namespaces (tests/support/isolated).
"""
import base64
import hashlib
import http.server
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(1, str(pathlib.Path(__file__).resolve().parents[1] / "windows"))
import windows  # noqa: E402
from gi.repository import Atspi, Gio, GLib  # noqa: E402
from panel import Panel  # noqa: E402
from windows import DEMO, TIMEOUT, settings, settings_file, wait_for  # noqa: E402

PROJECT = pathlib.Path(__file__).resolve().parents[3]
NAME = "it.parlivo.Parlivo"
BIG = 8 << 20
NEWS = "Più veloce.\nE capisce «perché»."
ENGINE_TIMEOUT = 200  # on a machine that is busy with everything else


class Site(http.server.ThreadingHTTPServer):
    """The product's site: a feed and an archive."""

    def __init__(self, version, archive):
        self.pages = {"/Parlivo.zip": archive}
        self.held = {}  # paths whose second half waits for an event
        super().__init__(("127.0.0.1", 0), Answer)
        self.address = f"http://127.0.0.1:{self.server_port}"
        self.pages["/updates.json"] = json.dumps({
            "version": version, "url": f"{self.address}/Parlivo.zip", "changelog": NEWS, "size": len(archive),
            "date": "2026-11-21", "sha256": hashlib.sha256(archive).hexdigest(), "further": [1, 2]}).encode()
        threading.Thread(target=self.serve_forever, daemon=True).start()


class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        page = self.server.pages.get(self.path)
        self.send_response(404 if page is None else 200)
        self.send_header("Content-Length", str(len(page or b"")))
        self.end_headers()
        half = len(page or b"") // 2
        self.wfile.write((page or b"")[:half])
        if self.path in self.server.held:
            self.server.held[self.path].wait()
        try:
            self.wfile.write((page or b"")[half:])
        except OSError:  # the program was killed
            self.close_connection = True

    def log_message(self, *_):
        pass


# --- the running program, from outside ----------------------------------------------------------------------

def ask_bus(path, interface, method, *arguments, name=NAME):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    values = GLib.Variant("(" + "s" * len(arguments) + ")", arguments)
    return bus.call_sync(name, path, interface, method, values, None, Gio.DBusCallFlags.NO_AUTO_START, 10_000).unpack()


def property_of_program(name):
    return ask_bus("/it/parlivo/Parlivo", "org.freedesktop.DBus.Properties", "Get", "it.parlivo.Parlivo1", name)[0]


def quit_program():
    ask_bus("/it/parlivo/Parlivo", "it.parlivo.Parlivo1", "Quit")


def running_process():
    """The process that has the program's name on the bus."""
    return ask_bus("/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixProcessID", NAME,
                   name="org.freedesktop.DBus")[0]


def seen(process):
    """All that a screen reader finds of a process on the screen."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application and application.get_process_id() == process:
            yield from windows.showing(application)


def labels(process):
    return {item.get_name() for item in seen(process) if item.get_role_name() == "label"}


def press(process, words):
    def pressed():
        for item in seen(process):
            if item.get_name() == words and windows.role_of(item) == "push button":
                return item.do_action(0) or True
        return False
    wait_for(f"the button “{words}”", pressed)


# --- the user's files ---------------------------------------------------------------------------------------

def digest(folder):
    """Every file of a folder -> its content."""
    return {str(path.relative_to(folder)): hashlib.sha256(path.read_bytes()).hexdigest()
            for path in sorted(folder.rglob("*")) if path.is_file()}


def fingerprint(folder):
    """All that is in a folder -> kind, mode, time and content."""
    found = {}
    for path in sorted(folder.rglob("*")):
        status = path.lstat()
        content = os.readlink(path) if path.is_symlink() else path.is_file() and hashlib.sha256(path.read_bytes()).digest()
        found[str(path.relative_to(folder))] = status.st_mode, status.st_mtime_ns, content
    return found


class Ballast:
    """Leaves so many bytes free on the disk of the temporary files."""

    def __init__(self, left):
        folder = pathlib.Path(os.environ["TMPDIR"])
        free = os.statvfs(folder)
        with open(folder / "zavorra", "wb") as ballast:
            ballast.write(bytes(free.f_bavail * free.f_frsize - left))


class UpdateCase(unittest.TestCase):
    folder = "HOME"  # whose disk the bundle is on
    package_options = ("--no-libraries",)  # a tenth of the size: most of an update does not depend on it

    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(dir="/tmp"))
        self.addCleanup(shutil.rmtree, self.scratch)
        self.processes = []
        self.addCleanup(self.end_all)
        self.panel = Panel()
        self.home = pathlib.Path(os.environ[self.folder], "Le mie \"app\" d'oro; $(touch pwned) `touch pwned`")
        self.bundle = self.home / "Parlivo.app"
        self.install()
        self.settle()
        self.archive = self.make_newer()

    def install(self):
        subprocess.run([PROJECT / "tools/package", "zip", *self.package_options, "--build", windows.PROGRAM, "--output",
                        self.scratch], check=True)
        archives = list(self.scratch.glob("Parlivo-*-linux-x86_64.zip"))
        self.assertEqual(len(archives), 1)
        self.version = archives[0].name.split("-")[1]
        self.newer = self.version + ".1"
        self.home.mkdir(parents=True)
        subprocess.run(["unzip", "-q", archives[0], "-d", self.home], check=True)

    def settle(self):
        """Settings and models of somebody who has used the program for a while."""
        settings_file().parent.mkdir(parents=True)
        settings_file().write_text(json.dumps({
            "onboardingDone": True, "cleanupLevel": "none", "dictionary": "Parlivo\nGiulia", "dictationCount": 7,
            "ofAnotherVersion": 1}))
        developers = pathlib.Path.home() / "Projects/Parlivo/models"
        developers.mkdir(parents=True)
        shutil.copy(DEMO / "ggml-model.bin", developers / "ggml-large-v3-turbo-q8_0.bin")
        self.data = pathlib.Path(os.environ["XDG_DATA_HOME"], "Parlivo")
        (self.data / "models").mkdir(parents=True)
        shutil.copy(DEMO / "cleanup.gguf", self.data / "models/qwen2.5-1.5b-instruct-q4_k_m.gguf")
        (self.data / "prompt.txt").write_text("Solo punteggiatura.")

    def make_newer(self):
        folder = self.scratch / "newer"
        contents = folder / "Parlivo.app/Contents"
        shutil.copytree(self.bundle, folder / "Parlivo.app", symlinks=True)
        plist = contents / "Info.plist"
        plist.write_text(plist.read_text().replace(f"<string>{self.version}</string>",
                                                   f"<string>{self.newer}</string>"))
        self.change(contents)
        subprocess.run(["zip", "-qry1", "../newer.zip", "Parlivo.app"], cwd=folder, check=True)
        self.expected = contents.parent
        return (self.scratch / "newer.zip").read_bytes()

    def change(self, contents):
        """What the newer version has and what it has no more."""
        (contents / "Resources/novità.txt").write_text("eccomi")
        (contents / "Resources/help/microfono.html").unlink()

    def open_site(self):
        site = Site(self.newer, self.archive)
        self.addCleanup(site.server_close)
        self.addCleanup(site.shutdown)
        return site

    def command(self):
        return [self.bundle / "Contents/MacOS/Parlivo"]

    def in_mounts_of_its_own(self, preparation):
        """The program's command after a shell command that mounts something for its eyes only; $1 is the bundle."""
        script = f'{preparation} && exec setpriv --inh-caps=-all --ambient-caps=-all "$1/Contents/MacOS/Parlivo"'
        # Root needs no user namespace for that, and gets none in a chroot.
        rights = [] if os.geteuid() == 0 else ["--user", "--map-current-user", "--keep-caps"]
        return ["unshare", *rights, "--mount", "sh", "-c", script, "sh", self.bundle]

    def start(self, address, **more):
        environment = dict(os.environ, PARLIVO_SITE_BASE=address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **more)
        process = subprocess.Popen(self.command(), env=environment)
        self.processes.append(process)
        wait_for("the program on the bus", lambda: running_process() == process.pid)
        wait_for("its state", lambda: property_of_program("State") == "idle")
        return process

    def end_all(self):
        for process in self.processes:
            if process.poll() is None:
                process.terminate()
                process.wait(TIMEOUT)
        try:
            quit_program()
        except GLib.Error:  # it has ended
            pass

    def accept_offer(self, process):
        line = f"⬆️ Aggiorna a Parlivo {self.newer}…"
        wait_for("the update in the menu", lambda: line in self.panel.lines())
        self.panel.choose(line)
        wait_for("the offer", lambda: {f"Parlivo {self.newer} è disponibile",
                                       f"Novità:\n{NEWS}\n\nL'app si riavvierà da sola al termine."} <= labels(process.pid))
        press(process.pid, "Aggiorna ora")

    def assert_nothing_left(self):
        self.assertEqual(list(pathlib.Path(os.environ["TMPDIR"]).glob("*parlivo-*")), [])
        self.assertEqual([path.name for path in self.home.iterdir() if path.name not in ("Parlivo.app", "pwned")], [])
        for folder in (pathlib.Path.cwd(), self.home, pathlib.Path.home()):
            self.assertFalse((folder / "pwned").exists(), folder)


class UpdateTest(UpdateCase):
    package_options = ()

    def test_the_new_version_takes_over(self):
        site = self.open_site()
        data = digest(self.data)
        old = self.start(site.address)
        self.assertEqual(property_of_program("Version"), self.version)
        self.accept_offer(old)
        wait_for("the old version's end", lambda: old.poll() is not None)
        self.assertEqual(old.returncode, 0)

        new = wait_for("the new version", running_process)
        self.assertNotEqual(new, old.pid)
        self.assertEqual(os.readlink(f"/proc/{new}/exe"), str(self.bundle / "Contents/MacOS/Parlivo"))
        notes = {f"Parlivo {self.newer} — Cosa c'è di nuovo", NEWS}
        wait_for("the notes", lambda: notes <= labels(new))
        self.assertEqual(property_of_program("Version"), self.newer)
        press(new, "Ottimo")
        wait_for("the notes to go", lambda: not notes & labels(new))
        self.assertEqual(property_of_program("State"), "idle")

        self.assertEqual(digest(self.bundle), digest(self.expected))
        wait_for("the version to be remembered", lambda: settings().get("lastSeenVersion") == self.newer)
        self.assertEqual({key: value for key, value in settings().items() if key != "lastSeenVersion"},
                         {"onboardingDone": True, "cleanupLevel": "none", "dictionary": "Parlivo\nGiulia",
                          "dictationCount": 7, "ofAnotherVersion": 1})
        self.assertEqual(digest(self.data), data)
        self.assert_nothing_left()
        self.assert_notes_do_not_come_back(site, new)

    def assert_notes_do_not_come_back(self, site, running):
        quit_program()
        wait_for("its end", lambda: not pathlib.Path(f"/proc/{running}").exists())
        again = self.start(site.address)
        self.assertEqual(labels(again.pid), set())
        self.assertNotIn(f"⬆️ Aggiorna a Parlivo {self.newer}…", self.panel.lines())


class CutArchiveTest(UpdateCase):
    def test_an_archive_cut_short_changes_nothing(self):
        site = self.open_site()
        site.pages["/Parlivo.zip"] = self.archive[:-1]
        before = digest(self.bundle)
        program = self.start(site.address)
        self.accept_offer(program)
        wait_for("the failure", lambda: {"Aggiornamento non riuscito",
                                         "Aggiornamento corrotto (dimensione inattesa)"} <= labels(program.pid))
        press(program.pid, "OK")
        wait_for("the message to go", lambda: not labels(program.pid))
        self.assertEqual(property_of_program("State"), "idle")
        self.assertEqual(property_of_program("Version"), self.version)
        self.assertEqual(digest(self.bundle), before)
        self.assertIn(f"⬆️ Aggiorna a Parlivo {self.newer}…", self.panel.lines())
        self.assertNotIn("pendingChangelog", settings())
        self.assert_nothing_left()


class SignedTest(UpdateCase):
    """The program was built with a public key (CMakeLists.txt)."""

    @staticmethod
    def private_key(seed):
        """A file's worth of a private Ed25519 key (RFC 8410)."""
        der = bytes.fromhex("302e020100300506032b657004220420" + seed)
        return f"-----BEGIN PRIVATE KEY-----\n{base64.b64encode(der).decode()}\n-----END PRIVATE KEY-----\n"

    def install(self):
        super().install()
        shutil.copy(pathlib.Path(windows.PROGRAM, "tests/signed/Parlivo"), self.bundle / "Contents/MacOS/Parlivo")
        # RFC 8032, 7.1, the first two tests.
        self.right_key, self.wrong_key = self.scratch / "right.pem", self.scratch / "wrong.pem"
        self.right_key.write_text(self.private_key("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"))
        self.wrong_key.write_text(self.private_key("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb"))

    def publish(self, site, *options):
        """What the maintainers' own tool makes of the archive."""
        archive, notes = self.scratch / "Parlivo.zip", self.scratch / "notes.md"
        archive.write_bytes(self.archive)
        notes.write_text(f"## {self.newer}\n{NEWS}\n")
        site.pages["/updates.json"] = subprocess.run(
            [PROJECT / "tools/update-feed", archive, "--version", self.newer, "--site", site.address,
             "--changelog", notes, *options], check=True, capture_output=True).stdout

    def test_an_update_signed_with_the_key_is_installed(self):
        site = self.open_site()
        self.publish(site, "--key", self.right_key)
        old = self.start(site.address)
        self.accept_offer(old)
        wait_for("the old version's end", lambda: old.poll() is not None)
        wait_for("the new version", running_process)
        self.assertEqual(property_of_program("Version"), self.newer)
        self.assertEqual(digest(self.bundle), digest(self.expected))
        self.assert_nothing_left()

    def test_an_update_that_is_not_signed_with_the_key_is_refused(self):
        before = digest(self.bundle)
        for options, reason in (((), "firma mancante"), (("--key", self.wrong_key), "firma non valida")):
            site = self.open_site()
            self.publish(site, *options)
            program = self.start(site.address)
            self.accept_offer(program)
            wait_for("the failure", lambda: {"Aggiornamento non riuscito",
                                             f"Aggiornamento non autentico ({reason})"} <= labels(program.pid))
            press(program.pid, "OK")
            wait_for("the message to go", lambda: not labels(program.pid))
            self.assertEqual(property_of_program("Version"), self.version)
            self.assertEqual(digest(self.bundle), before)
            self.assert_nothing_left()
            quit_program()
            wait_for("its end", lambda: program.poll() is not None)


class NotesTest(UpdateCase):
    def test_the_program_can_be_quit_while_its_notes_are_open(self):
        settings_file().write_text(json.dumps({**settings(), "pendingChangelog": NEWS, "lastSeenVersion": "0.1"}))
        program = self.start(self.open_site().address)
        wait_for("the notes", lambda: NEWS in labels(program.pid))
        quit_program()
        wait_for("its end", lambda: program.poll() is not None)
        self.assertEqual(program.returncode, 0)


class InterruptedCase(UpdateCase):
    """The program ends in the middle of an update, and is started again."""

    def start_update(self, site, step=""):
        program = self.start(site.address, **windows.halting_at(pathlib.Path(windows.PROGRAM), step))
        self.accept_offer(program)
        return program

    def leftovers(self):
        return [path for folder in (pathlib.Path(os.environ["TMPDIR"]), self.home)
                for pattern in ("parlivo-*", ".parlivo-*") for path in folder.glob(pattern)]

    def kill(self, program):
        left = self.leftovers()
        program.kill()
        program.wait()
        return left

    def assert_it_starts_and_cleans_up(self, site, version):
        program = self.start(site.address)
        self.assertEqual(property_of_program("Version"), version)
        wait_for("the left-overs to go", lambda: not self.leftovers())
        quit_program()
        program.wait(TIMEOUT)

    def assert_the_old_version_starts(self, site, before):
        self.assertEqual(digest(self.bundle), before)
        self.assert_it_starts_and_cleans_up(site, self.version)

    def hold_half_of_the_archive(self, site):
        site.held["/Parlivo.zip"] = threading.Event()
        program = self.start_update(site)
        temporary = pathlib.Path(os.environ["TMPDIR"])
        wait_for("half of the archive", lambda: [path for path in temporary.glob("parlivo-update-*.zip")
                                                 if path.stat().st_size >= len(self.archive) // 2])
        return program

    def halt(self, site, step):
        program = self.start_update(site, step)
        wait_for(step, lambda: program.pid in windows.halted("Parlivo"))
        return program


class KillTest(InterruptedCase):
    def test_killed_while_downloading_unpacking_and_replacing(self):
        site = self.open_site()
        before = digest(self.bundle)
        program = self.hold_half_of_the_archive(site)
        self.assertEqual(len(self.kill(program)), 1)
        site.held.pop("/Parlivo.zip").set()
        self.assert_the_old_version_starts(site, before)
        for step in ("Parlivo:mkdir:Parlivo.app/Contents/Resources/s", "Parlivo:exchange:Parlivo.app"):
            program = self.halt(site, step)
            self.assertEqual(len(self.kill(program)), 2, "the archive and what it holds")
            self.assertEqual(settings().get("pendingChangelog"), NEWS if "exchange" in step else None)
            self.assert_the_old_version_starts(site, before)

    def test_quit_while_downloading_unpacking_and_replacing(self):
        site = self.open_site()
        before = digest(self.bundle)
        program = self.hold_half_of_the_archive(site)
        quit_program()
        self.assertEqual(program.wait(TIMEOUT), 0)
        site.held.pop("/Parlivo.zip").set()
        self.assertEqual(self.leftovers(), [])
        self.assert_the_old_version_starts(site, before)
        for step in ("Parlivo:mkdir:Parlivo.app/Contents/Resources/s", "Parlivo:exchange:Parlivo.app"):
            program = self.halt(site, step)
            program.terminate()
            program.send_signal(signal.SIGCONT)
            self.assertEqual(program.wait(TIMEOUT), 0)
            self.assertEqual(self.leftovers(), [])
            self.assertIn(digest(self.bundle), (before, digest(self.expected)))
            if digest(self.bundle) != before:
                break
        said = subprocess.run([self.bundle / "Contents/MacOS/Parlivo", "--version"], check=True, capture_output=True, text=True)
        self.assertIn(said.stdout, (f"Parlivo {self.version}\n", f"Parlivo {self.newer}\n"))

    def test_before_the_new_version_is_started(self):
        site = self.open_site()
        program = self.start_update(site, "sh:start:")
        wait_for("the shell that is to start it", lambda: windows.halted("sh"))
        self.kill(program)
        for process in windows.halted("sh"):
            os.kill(process, signal.SIGKILL)
        self.assertEqual(digest(self.bundle), digest(self.expected))
        program = self.start(site.address)
        wait_for("the notes", lambda: NEWS in labels(program.pid))
        quit_program()
        program.wait(TIMEOUT)
        self.assert_it_starts_and_cleans_up(site, self.newer)


class CopyTest(InterruptedCase):
    """In the program's eyes the bundle is a disk of its own, so that nothing can be put in its place in one step."""

    def command(self):
        return self.in_mounts_of_its_own('mount -n --bind "$1" "$1"')

    def halt_copy(self, site):
        program = self.start_update(site, "rsync:rename:novit")
        wait_for("the copying", lambda: windows.halted("rsync"))
        return program

    def let_copy_go_on(self):
        """rsync comes to the step twice: it renames a file when it has arrived, and again when all have."""
        def ended():
            for process in windows.halted("rsync"):
                os.kill(process, signal.SIGCONT)
            return not windows.processes_named("rsync")
        wait_for("rsync to end", ended)

    def test_a_killed_programs_copy_is_finished_without_it(self):
        site = self.open_site()
        program = self.halt_copy(site)
        self.assertEqual(len(self.kill(program)), 2)
        self.let_copy_go_on()
        self.assertEqual(digest(self.bundle), digest(self.expected))
        self.assert_it_starts_and_cleans_up(site, self.newer)

    def test_quitting_waits_for_the_copy(self):
        site = self.open_site()
        program = self.halt_copy(site)
        quit_program()
        with self.assertRaises(subprocess.TimeoutExpired):
            program.wait(1)
        self.let_copy_go_on()
        self.assertEqual(program.wait(TIMEOUT), 0)
        self.assertEqual(digest(self.bundle), digest(self.expected))
        self.assertEqual(self.leftovers(), [])


class FullDiskTest(UpdateCase):
    """The disk that holds the temporary files and the bundle has little room."""

    folder = "TMPDIR"

    def change(self, contents):
        super().change(contents)
        # Small in the archive, so that there is a size that holds the one and not the other.
        (contents / "Resources/grande").write_bytes(bytes(BIG))

    def test_no_room_to_unpack_changes_nothing(self):
        before = digest(self.bundle)
        program = self.start(self.open_site().address)
        Ballast(len(self.archive) + BIG)
        self.accept_offer(program)
        wait_for("the failure", lambda: {"Aggiornamento non riuscito", "Estrazione aggiornamento fallita"} <= labels(program.pid))
        press(program.pid, "OK")
        wait_for("the message to go", lambda: not labels(program.pid))
        self.assertEqual(property_of_program("State"), "idle")
        self.assertEqual(digest(self.bundle), before)
        self.assert_nothing_left()

    def test_room_for_one_more_bundle_is_enough(self):
        unpacked = sum(path.stat().st_size + 4096 for path in self.expected.rglob("*"))
        program = self.start(self.open_site().address)
        Ballast(len(self.archive) + unpacked + BIG // 2)
        self.accept_offer(program)
        wait_for("the old version's end", lambda: program.poll() is not None)
        self.assertEqual(digest(self.bundle), digest(self.expected))
        wait_for("the new version", running_process)


class ForeignBundleTest(UpdateCase):
    """The bundle is nothing that the user can write to, as where the system's package manager has put it."""

    spoken = "Apri il documento."

    def command(self):
        # Whoever the user is, root included: in this program's eyes the bundle lies on a read-only disk.
        return self.in_mounts_of_its_own('mount -n --bind "$1" "$1" && mount -n -o remount,bind,ro "$1"')

    def test_the_failure_is_told_and_nothing_is_damaged(self):
        before = fingerprint(self.bundle)
        program = self.start(self.open_site().address)
        self.accept_offer(program)
        wait_for("the failure", lambda: {"Aggiornamento non riuscito", "Sostituzione app fallita"} <= labels(program.pid))
        self.assertEqual(fingerprint(self.bundle), before)
        press(program.pid, "OK")
        wait_for("the message to go", lambda: not labels(program.pid))
        self.assertEqual(property_of_program("State"), "idle")
        self.assertEqual(property_of_program("Version"), self.version)
        self.assertIn(f"⬆️ Aggiorna a Parlivo {self.newer}…", self.panel.lines())
        self.assertNotIn("pendingChangelog", settings())
        self.assert_nothing_left()
        self.dictate()
        self.assertEqual(fingerprint(self.bundle), before)
        self.assert_nothing_left()

    def dictate(self):
        """Says something and finds it in a window."""
        # The microphone hears the loudspeaker: the program's own sounds must go elsewhere.
        for change in ("load-module module-null-sink sink_name=cuffie", "set-default-sink cuffie"):
            subprocess.run(["pactl", *change.split()], check=True, stdout=subprocess.DEVNULL)
        voice, typed = self.scratch / "voce.wav", self.scratch / "typed"
        subprocess.run(["espeak-ng", "-v", "it", "-w", voice, "--", self.spoken], check=True)
        with subprocess.Popen(["xterm", "-e", "sh", "-c", 'read -r line; printf %s "$line" >"$0"', typed]) as window:
            self.addCleanup(window.kill)
            search = ["xdotool", "search", "--onlyvisible", "--class", "xterm", "windowfocus", "--sync"]
            wait_for("the window", lambda: subprocess.run(search, capture_output=True).returncode == 0)
            ask_bus("/it/parlivo/Parlivo", "it.parlivo.Parlivo1", "Press")
            wait_for("the recording", lambda: property_of_program("State") == "recording")
            subprocess.run(["paplay", "--device=cavo", voice], check=True)
            ask_bus("/it/parlivo/Parlivo", "it.parlivo.Parlivo1", "Release")
            wait_for("the end of the dictation", lambda: property_of_program("State") == "idle", ENGINE_TIMEOUT)
            windows.key("Return")
            wait_for("the window's end", lambda: window.poll() is not None)
        self.assertEqual(typed.read_text(), self.spoken)


if __name__ == "__main__":
    windows.main()
