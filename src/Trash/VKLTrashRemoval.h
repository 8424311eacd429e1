#pragma once

class QString;
class VKLFileEntry;

// What deleting an entry erases. An item in a trash takes its record along once it is gone (the
// removal of the file layer sees to that); a record whose item is missing is itself what goes.
namespace VKLTrashRemoval {

QString pathToRemove(const VKLFileEntry& entry);

} // namespace VKLTrashRemoval
