/*
 * Shows the busy overlay over one page held in a process-wide guarded pointer, so a page destroyed
 * after it registered reads as null and a new guard does nothing.
 */
#include "busyoverlayguard.h"

#include "waiting_interface.h"

#include <QDebug>
#include <QWidget>

namespace {
QPointer<QWidget> &target()
{
    static QPointer<QWidget> page;
    return page;
}
} // namespace

void BusyOverlayGuard::setOverlayTarget(QWidget *page)
{
    target() = page;
}

QWidget *BusyOverlayGuard::overlayTarget()
{
    return target().data();
}

BusyOverlayGuard::BusyOverlayGuard(bool show)
{
    if (!show)
        return;
    QWidget *page = target().data();
    if (!page) {
        qDebug() << "BusyOverlayGuard::BusyOverlayGuard---no page registered, no overlay";
        return;
    }
    overlay = new Waiting_Interface(page);
    overlay->setGeometry(QRect(page->mapToGlobal(QPoint(0, 0)), page->size()));
    overlay->show();
    // Set once the overlay is shown, so isEnabled() stays false when show was false or no page was
    // registered.
    enabled = true;
}

BusyOverlayGuard::~BusyOverlayGuard()
{
    if (enabled && overlay) {
        overlay->close();
        delete overlay.data();
        overlay = nullptr;
    }
    enabled = false;
}
