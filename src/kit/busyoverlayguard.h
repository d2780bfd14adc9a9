#ifndef BUSYOVERLAYGUARD_H
#define BUSYOVERLAYGUARD_H

#include <QPointer>

class QWidget;
class Waiting_Interface;

// Covers the registered page with the busy overlay for as long as the guard
// lives. The page registers itself (the home page at construction); with no
// page registered a guard shows nothing.
class BusyOverlayGuard
{
public:
    explicit BusyOverlayGuard(bool show);
    ~BusyOverlayGuard();
    BusyOverlayGuard(const BusyOverlayGuard &) = delete;
    BusyOverlayGuard &operator=(const BusyOverlayGuard &) = delete;

    static void setOverlayTarget(QWidget *page);
    static QWidget *overlayTarget();

    bool isEnabled() const { return enabled; }
    Waiting_Interface *overlayWidget() const { return overlay; }

private:
    bool enabled = false;
    // Guarded: the page (and the overlay with it) may go during a nested event loop.
    QPointer<Waiting_Interface> overlay;
};

#endif // BUSYOVERLAYGUARD_H
