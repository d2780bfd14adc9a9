#ifndef CLOSEREQUEST_H
#define CLOSEREQUEST_H

// Set once the program has been asked to end (the close sequence, a termination
// signal). Long command sequences look at it at every pause, so that a request
// that arrives while they run ends them at once instead of after their last
// datagram. GUI thread only.
namespace CloseRequest {

enum class Origin {
    Operator, // a close of the window: someone is there to answer a message box
    Signal,   // log-out, shutdown, kill: nobody may be there, nothing waits for an answer
};

void set(Origin origin = Origin::Operator);
bool isSet();
// A termination signal asked for the close (also when the operator did as well).
bool bySignal();
// Tests: a fresh state.
void clear();

} // namespace CloseRequest

#endif // CLOSEREQUEST_H
