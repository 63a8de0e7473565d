# Sends a window, through libX11, what a window manager and another client would: the close request, and a mark painted over its picture.
"""Usage: window_requests.py WINDOW REQUEST...

Each REQUEST, in order, on one connection to $DISPLAY:
  close        the window manager's close request (WM_DELETE_WINDOW), as a
               window's close button or Alt+F4 sends it
  mark COLOUR  a 16x16 square of COLOUR (RRGGBB) painted over the window's
               top-left corner, which the game's next frame paints over
It returns once the X server has handled them all: the close request is then
on its way to the window's client, ahead of anything the server sends it
later, frames' replies included.
"""
import ctypes
import sys

CLIENT_MESSAGE = 33
MARK_SIDE = 16


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x.XCreateGC.restype = ctypes.c_void_p
    x.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
    x.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
    x.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                 ctypes.c_uint, ctypes.c_uint]
    x.XFreeGC.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("window_requests: cannot open the display")
    window = int(argv[1], 0)
    requests = argv[2:]
    while requests:
        request = requests.pop(0)
        if request == "close":
            event = Event()
            event.xclient.type = CLIENT_MESSAGE
            event.xclient.window = window
            event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            event.xclient.data[1] = 0  # CurrentTime
            if not x.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
                sys.exit("window_requests: the close request could not be sent")
        elif request == "mark" and requests:
            gc = x.XCreateGC(display, window, 0, None)
            # A screen of 24 bits: the pixel value is the colour itself.
            x.XSetForeground(display, gc, int(requests.pop(0), 16))
            x.XFillRectangle(display, window, gc, 0, 0, MARK_SIDE, MARK_SIDE)
            x.XFreeGC(display, gc)
        else:
            sys.exit(__doc__)
    # An X error (a window that is gone) ends the program through Xlib's
    # default handler, with a message and a status of 1.
    x.XSync(display, 0)
    x.XCloseDisplay(display)


if __name__ == "__main__":
    main(sys.argv)
