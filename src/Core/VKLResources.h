#pragma once

// The program's built-in files (":/images/..."). They are compiled into a static library, so
// nothing registers them until this is called; every user of a resource calls it first. Cheap
// after the first call.
void loadTarnixResources();
