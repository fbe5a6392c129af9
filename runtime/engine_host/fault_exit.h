// The host program's own handling of a fault nobody handled: the framework host logs a fault in
// a message handler and passes it on, and the process ends here with the fault's code as its exit
// code. Without it, wine hands the fault to its debugger, which may end the process with code 0.
#pragma once

void EndProcessOnUnhandledFault();
