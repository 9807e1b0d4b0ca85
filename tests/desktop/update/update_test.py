#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Updates the real program as a user does: installs it from its archive, chooses the new version in the menu of the
panel, confirms, and looks at what runs then.

usage: update_test.py BUILD_FOLDER [CASE...]

Needs a private desktop (tests/support/desktop) in private namespaces (tests/support/isolated).
"""
import base64
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys

sys.path.insert(1, str(pathlib.Path(__file__).resolve().parents[1] / "windows"))
import windows  # noqa: E402
from update_case import (BIG, ENGINE_TIMEOUT, NEWS, PROJECT, Ballast, InterruptedCase, UpdateCase, ask_bus, digest,  # noqa: E402
                         fingerprint, labels, press, property_of_program, quit_program, running_process)
from windows import TIMEOUT, settings, settings_file, wait_for  # noqa: E402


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
        former_items = len(self.panel.items)
        again = self.start(site.address)
        wait_for("its item in the panel", lambda: len(self.panel.items) > former_items)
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
