#!/usr/bin/python3
"""Prints a page to a PDF file in WebKitGTK, as its print dialog would, on A4.

WebKitWebDriver has no command to print, so the page's tests print in WebKit through the
engine's own print operation, in a window of this small program (on a display: Xvfb in CI).
The page is printed once `ready`, a script's expression, is true (at most 20 s).

    webkit_print.py URL OUTPUT.pdf [READY]
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

url, output = sys.argv[1], sys.argv[2]
ready = sys.argv[3] if len(sys.argv) > 3 else "document.readyState === 'complete'"
outcome = {"status": 1}

window = Gtk.Window()
window.set_default_size(1280, 900)
# A profile of its own that leaves nothing behind, as the other browsers' in the tests.
view = WebKit2.WebView(is_ephemeral=True)
window.add(view)
window.show_all()


def fail(message):
    print(f"webkit_print: {message}", file=sys.stderr)
    Gtk.main_quit()


def print_page():
    operation = WebKit2.PrintOperation.new(view)
    settings = Gtk.PrintSettings()
    settings.set_printer("Print to File")
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf")
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(output, None))
    operation.set_print_settings(settings)
    setup = Gtk.PageSetup()
    setup.set_paper_size(Gtk.PaperSize.new(Gtk.PAPER_NAME_A4))
    operation.set_page_setup(setup)

    def finished(_operation):
        outcome["status"] = 0
        Gtk.main_quit()

    operation.connect("finished", finished)
    operation.connect("failed", lambda _operation, error: fail(error.message))
    operation.print_()


attempts = {"left": 200}


def poll():
    def answered(_view, result):
        try:
            value = view.evaluate_javascript_finish(result).to_boolean()
        except GLib.Error as error:
            value = False
            print(f"webkit_print: {error.message}", file=sys.stderr)
        if value:
            print_page()
        elif attempts["left"] == 0:
            fail(f"the page was not ready in 20 s: {ready}")
        else:
            attempts["left"] -= 1
            GLib.timeout_add(100, poll)

    view.evaluate_javascript(f"!!({ready})", -1, None, None, None, answered)
    return False


view.load_uri(url)
GLib.timeout_add(100, poll)
GLib.timeout_add_seconds(60, lambda: fail("no outcome in 60 s"))
Gtk.main()
sys.exit(outcome["status"])
