#ifndef XVFBRERUN_H
#define XVFBRERUN_H

// Tests that need a real display run themselves again under xvfb-run (with the "xcb"
// platform); in the first run this call does not come back when xvfb-run starts.
// Returns true in the run under Xvfb, false when there is no xvfb-run to start.
bool rerunUnderXvfb(int argc, char *argv[]);

#endif // XVFBRERUN_H
