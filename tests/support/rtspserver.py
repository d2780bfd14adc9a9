#!/usr/bin/python3
"""Local RTSP server for preview tests and benchmarks.

Serves H.264 test patterns from GStreamer's RTSP server:
    rtspserver.py --port 554 --stream /2=red --stream /cam=blue [--size 480x270] [--fps 30]
Prints "READY <port>" on stdout once it listens; stops on SIGTERM or SIGINT.
"""
import argparse
import signal
import sys

import gi
gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402

PATTERNS = {"smpte", "snow", "black", "white", "red", "green", "blue", "ball"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--address", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=554)
    ap.add_argument("--stream", action="append", default=[],
                    help="mount=pattern, e.g. /2=red")
    ap.add_argument("--size", default="480x270")
    ap.add_argument("--fps", type=int, default=30)
    ap.add_argument("--gop", type=int, default=30, help="key frame interval in frames")
    ap.add_argument("--shared", action="store_true", help="one encoder per mount for all clients")
    args = ap.parse_args()

    width, height = (int(v) for v in args.size.split("x"))
    streams = args.stream or ["/2=red"]

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address(args.address)
    server.set_service(str(args.port))
    mounts = server.get_mount_points()
    for entry in streams:
        mount, _, pattern = entry.partition("=")
        if pattern not in PATTERNS or not mount.startswith("/"):
            print("bad stream " + entry, file=sys.stderr)
            return 2
        launch = ("( videotestsrc is-live=true pattern=%s "
                  "! video/x-raw,format=I420,width=%d,height=%d,framerate=%d/1 "
                  "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=%d "
                  "! rtph264pay name=pay0 pt=96 config-interval=1 )"
                  % (pattern, width, height, args.fps, args.gop))
        factory = GstRtspServer.RTSPMediaFactory()
        factory.set_launch(launch)
        factory.set_shared(args.shared)
        mounts.add_factory(mount, factory)

    if server.attach(None) == 0:
        print("cannot listen on %s:%d" % (args.address, args.port), file=sys.stderr)
        return 1

    loop = GLib.MainLoop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, sig, loop.quit)
    print("READY %d" % args.port, flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
