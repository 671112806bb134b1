#pragma once

// Ctrl-C or SIGTERM ends long work cleanly once: CatchInterrupts installs a
// one-shot handler (a second signal ends the process at once), and the
// work looks at Interrupted() between steps. A signal the process was
// started to ignore (a background job of a script) stays ignored.
void CatchInterrupts();
// The signal that arrived, or 0.
int Interrupted();
