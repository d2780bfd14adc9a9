#!/usr/bin/python3
"""Local RTSP server for preview tests and benchmarks.

Serves H.264 test patterns from GStreamer's RTSP server:
    rtspserver.py --port 554 --stream /2=red --stream /cam=blue [--size 480x270] [--fps 30]
Each mount runs one pipeline shared by all its clients (as a camera does), so
starting many clients measures the clients, not the server building pipelines; a
client that starts playing gets a key frame at once instead of waiting for the next
one of the stream. --separate gives each client a pipeline of its own.
Prints "READY <port>" on stdout once it listens; stops on SIGTERM or SIGINT.
"""
import argparse
import signal
import sys

import gi
gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
gi.require_version("GstVideo", "1.0")
from gi.repository import GLib, Gst, GstRtspServer, GstVideo  # noqa: E402

PATTERNS = {"smpte", "snow", "black", "white", "red", "green", "blue", "ball"}


ENCODERS = []


def on_media_configure(_factory, media):
    enc = media.get_element().get_by_name("enc")
    if enc is not None:
        ENCODERS.append(enc)
        media.connect("unprepared", lambda _m: ENCODERS.remove(enc) if enc in ENCODERS else None)


def force_key_frames():
    event = GstVideo.video_event_new_upstream_force_key_unit(Gst.CLOCK_TIME_NONE, True, 0)
    for enc in list(ENCODERS):
        pad = enc.get_static_pad("src")
        if pad is not None:
            pad.send_event(event.copy())
    return False


def on_client_connected(_server, client):
    # After the PLAY answer has gone out, so the new client receives the key frame.
    client.connect("play-request", lambda _c, _ctx: GLib.timeout_add(20, force_key_frames))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--address", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=554)
    ap.add_argument("--stream", action="append", default=[],
                    help="mount=pattern, e.g. /2=red")
    ap.add_argument("--size", default="480x270")
    ap.add_argument("--fps", type=int, default=30)
    ap.add_argument("--gop", type=int, default=30, help="key frame interval in frames")
    ap.add_argument("--separate", action="store_true", help="one pipeline per client instead of one per mount")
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
                  "! x264enc name=enc tune=zerolatency speed-preset=ultrafast key-int-max=%d "
                  "! rtph264pay name=pay0 pt=96 config-interval=1 )"
                  % (pattern, width, height, args.fps, args.gop))
        factory = GstRtspServer.RTSPMediaFactory()
        factory.set_launch(launch)
        factory.set_shared(not args.separate)
        factory.connect("media-configure", on_media_configure)
        mounts.add_factory(mount, factory)
    server.connect("client-connected", on_client_connected)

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
