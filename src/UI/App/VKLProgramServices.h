#pragma once

// The program's own answers to what the lower layers leave open (alerts, open panels, the
// preview panel, how workspaces open, where operation messages go, the sound), the style and
// the resources: what `main` puts in place before the start, so whatever builds the program's
// windows in this process builds them the same way.
void installProgramServices();

// After the event loop: no copy or archive may still write while the program's objects are
// torn down; each owner stops its own work, then every pool of ours is waited for (never Qt's
// own).
void stopProgramWork();
