#ifndef RESOURCES_H
#define RESOURCES_H

// Registers the resources compiled into the kit library: the catalogues
// ":/Language/en_CN.qm", ":/Language/zh_CN.qm" and ":/Language/qt_zh_CN.qm".
// A static library's resources are not registered by themselves: call this
// once in main (and in tests) before the catalogues are loaded. Calling it
// again does no harm.
void initKitResources();

#endif // RESOURCES_H
