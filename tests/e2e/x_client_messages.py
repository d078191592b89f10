"""What a window manager sends a window, for tests: Xvfb runs none, so tests send it themselves.

close WINDOW   a close request (WM_DELETE_WINDOW), as a window manager's close button sends.
ping WINDOW    a _NET_WM_PING; returns once the window's program has answered it. GTK answers
               only when its main loop reads the ping, after it has handled every earlier
               event of that window: the answer shows that the program is running its loop and
               has handled what was sent before.

WINDOW is decimal or 0x hex; DISPLAY names the server. Exit code 0 on success.
"""

import ctypes
import os
import select
import sys
import time

CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
# Only a program that never answers gives up the wait; a loaded machine may take long.
PING_LIMIT_SECONDS = 120


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent),
                ("pad", ctypes.c_long * 24)]


def load_x11():
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


def send_protocol_message(x11, display, window, protocol, token=0, about=0):
    """Sends WM_PROTOCOLS `protocol` to the program that made `window` (an empty event mask)."""
    event = XEvent()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, protocol, 0)
    event.xclient.data[1] = token  # the timestamp field: CurrentTime, or the ping's token
    event.xclient.data[2] = about
    status = x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    return status != 0


def ping(x11, display, window):
    """True once the program has answered a ping; it answers on the root window."""
    ping_atom = x11.XInternAtom(display, b"_NET_WM_PING", 0)
    protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    root = x11.XDefaultRootWindow(display)
    x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(display, 0)
    token = (os.getpid() << 8) & 0x7FFFFFFF or 1
    if not send_protocol_message(x11, display, window, b"_NET_WM_PING", token, window):
        return False
    end = time.monotonic() + PING_LIMIT_SECONDS
    event = XEvent()
    while True:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            message = event.xclient
            if (event.type == CLIENT_MESSAGE and message.message_type == protocols
                    and message.data[0] == ping_atom and message.data[1] == token):
                return True
        left = end - time.monotonic()
        if left <= 0:
            return False
        select.select([x11.XConnectionNumber(display)], [], [], left)


def main() -> int:
    if len(sys.argv) != 3 or sys.argv[1] not in ("close", "ping"):
        print(__doc__, file=sys.stderr)
        return 2
    window = int(sys.argv[2], 0)
    x11 = load_x11()
    display = x11.XOpenDisplay(None)
    if not display:
        print("cannot open the X display", file=sys.stderr)
        return 1
    try:
        if sys.argv[1] == "close":
            return 0 if send_protocol_message(x11, display, window, b"WM_DELETE_WINDOW") else 1
        if ping(x11, display, window):
            return 0
        print(f"window {sys.argv[2]} did not answer the ping", file=sys.stderr)
        return 1
    finally:
        x11.XCloseDisplay(display)


if __name__ == "__main__":
    sys.exit(main())
