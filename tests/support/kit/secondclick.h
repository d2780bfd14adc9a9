#ifndef SECONDCLICK_H
#define SECONDCLICK_H

#include <functional>

// Runs click as a second click while a handler waits in a modal dialog or a pause,
// and tells whether that click opened a modal dialog of its own instead of being
// refused. Such a dialog is rejected as soon as it shows, so a click that is not
// refused ends the test with a failure rather than a hang.
bool secondClickOpensModal(const std::function<void()> &click);

#endif // SECONDCLICK_H
