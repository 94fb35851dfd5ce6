#include "one_core.h"

// Windows gives a new thread its process's cores, not its creator's, so tying this thread alone
// would part it from the thread it hands over to most: the choice is left to the system.
void KeepToThisCore() {}
