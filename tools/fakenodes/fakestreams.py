#!/usr/bin/python3
"""Moving test pictures on the RTSP addresses the fake input nodes announce.

    fakestreams.py --port 554 --node 10.99.0.2 --node 10.99.0.3 ...
Each node address gets its own server with the mounts /0, /1 (main and sub
stream) and /2 (preview), a moving H.264 test pattern of its own per node. A
pipeline runs only while someone watches it and is shared by its watchers.
Prints "READY" once every address listens. Ends when its standard input closes
(the fake nodes ended, however they ended), on SIGTERM or SIGINT.
Exit status 3 with one line on stderr when GStreamer's RTSP server or the H.264
encoder is missing, 1 when an address cannot be listened on.
"""
import argparse
import signal
import sys

try:
    import gi
    gi.require_version("Gst", "1.0")
    gi.require_version("GstRtspServer", "1.0")
    from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402
except (ImportError, ValueError) as exc:
    print("GStreamer's RTSP server for Python is missing (%s)" % exc, file=sys.stderr)
    sys.exit(3)

# Scrolling or animated by themselves, and each unlike the others, so that tiles
# and wall windows show which input they play and that the picture moves.
PATTERNS = ["smpte", "ball", "pinwheel", "checkers-8", "circular", "bar", "colors", "spokes"]
MOUNTS = {"/0": (1280, 720), "/1": (640, 360), "/2": (480, 270)}


def launch_line(pattern, width, height, fps):
    return ("( videotestsrc is-live=true pattern=%s horizontal-speed=%d "
            "! video/x-raw,format=I420,width=%d,height=%d,framerate=%d/1 "
            "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=%d "
            "! rtph264pay name=pay0 pt=96 config-interval=1 )"
            % (pattern, 0 if pattern == "ball" else 3, width, height, fps, fps))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=554)
    ap.add_argument("--node", action="append", default=[], help="address of an input node")
    ap.add_argument("--fps", type=int, default=25)
    args = ap.parse_args()

    Gst.init(None)
    if Gst.ElementFactory.find("x264enc") is None or Gst.ElementFactory.find("rtph264pay") is None:
        print("GStreamer's H.264 encoder (x264enc) or payloader is missing", file=sys.stderr)
        return 3

    servers = []
    for index, address in enumerate(args.node):
        server = GstRtspServer.RTSPServer()
        server.set_address(address)
        server.set_service(str(args.port))
        mounts = server.get_mount_points()
        pattern = PATTERNS[index % len(PATTERNS)]
        for mount, (width, height) in MOUNTS.items():
            factory = GstRtspServer.RTSPMediaFactory()
            factory.set_launch(launch_line(pattern, width, height, args.fps))
            factory.set_shared(True)
            mounts.add_factory(mount, factory)
        if server.attach(None) == 0:
            hint = " (in use, or below 1024 without root: run it inside scripts/netns.sh)" if args.port < 1024 else ""
            print("cannot listen on %s:%d%s" % (address, args.port, hint), file=sys.stderr)
            return 1
        servers.append(server)

    loop = GLib.MainLoop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, sig, loop.quit)
    # The fake nodes hold the other end of standard input: when it closes they are gone.
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP | GLib.IOCondition.ERR,
                      lambda *_: loop.quit() or False)
    print("READY", flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
