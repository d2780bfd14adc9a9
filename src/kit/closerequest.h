#ifndef CLOSEREQUEST_H
#define CLOSEREQUEST_H

// Set once the program has been asked to end (the close sequence, a termination
// signal). Long command sequences look at it at every pause, so that a request
// that arrives while they run ends them at once instead of after their last
// datagram. GUI thread only.
namespace CloseRequest {

void set();
bool isSet();
// Tests: a fresh state.
void clear();

} // namespace CloseRequest

#endif // CLOSEREQUEST_H
